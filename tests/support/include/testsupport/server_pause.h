#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "testsupport/server_timing_lock.h"

namespace testsupport {

// The test server stopped (SIGSTOP) as a hung server is, until resume() or the destructor lets
// it go on (SIGCONT). Every test of the run shares that server, so a watchdog process lets it go
// on after `atMost` whatever befalls this test: a crashed or killed test never leaves it stopped.
class ServerPause {
  public:
    explicit ServerPause(std::chrono::seconds atMost);
    ~ServerPause();
    ServerPause(const ServerPause&) = delete;
    ServerPause& operator=(const ServerPause&) = delete;

    // False (the current test failed with the reason) when the server could not be stopped.
    bool stopped() const { return stopped_; }
    void resume();

  private:
    ServerTimingLock turn_;
    pid_t server_ = 0;
    pid_t watchdog_ = 0;
    bool stopped_ = false;
};

}  // namespace testsupport
