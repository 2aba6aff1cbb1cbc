#pragma once

#include <string>

namespace testsupport {

// A MariaDB instance of one test's own, for a test that kills its server: scripts/db starts it
// fresh in `dir` (demo database and all), kill() ends it with SIGKILL, start() brings it back on
// the same data through the server's crash recovery, and the destructor stops it and removes
// `dir`. The run's shared server is never touched.
class PrivateServer {
  public:
    explicit PrivateServer(std::string dir);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool ready() const { return ready_; }
    // What TM_TEST_DB_DIR names for a TestDatabase on this server.
    const std::string& dir() const { return dir_; }
    // False when the server was not running or did not end within seconds.
    bool kill();
    bool start();

  private:
    bool run(const char* command, bool fresh);

    std::string dir_;
    bool ready_ = false;
};

}  // namespace testsupport
