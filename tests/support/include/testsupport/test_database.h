#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/db.h"

namespace testsupport {

// The private test server of this run ($TM_TEST_DB_DIR/socket.path), as the MariaDB user named
// like the OS user, without a password. The socket is empty when the server is not known.
rt::db::ConnectParams serverParams(const std::string& database = {});

// A fresh database of its own for one test: every table of the template database
// ($TM_TEST_TEMPLATE_DB, default "testmanage") is created empty, and the host's tables
// ("host_…") get their default rows. Dropped again by the destructor. When the server cannot be
// reached, the current test fails with the reason and ready() is false.
class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ready() const { return connection_ > 0; }
    std::int32_t connection() const { return connection_; }
    const std::string& name() const { return name_; }
    const rt::db::ConnectParams& params() const { return params_; }

    // Opens both connections again, after the server was restarted under them.
    bool reconnect();

    // Runs a statement on connection(); a failure fails the current test with the server's
    // reason.
    bool exec(std::string_view sql);
    // The first field of the first row as text; "" with no row. A failure fails the test.
    std::string scalar(std::string_view sql);
    // Writes dir/settings.ini with the [database] section for this database and answers its
    // path ("" when it cannot be written).
    std::string writeSettingsFile(const std::string& dir) const;

  private:
    bool setUp();

    rt::db::ConnectParams params_;
    std::string name_;
    std::int32_t admin_ = 0;  // no database selected: creates and drops name_
    std::int32_t connection_ = 0;
};

}  // namespace testsupport
