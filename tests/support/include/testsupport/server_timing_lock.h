#pragma once

namespace testsupport {

// Held by every test that stops the shared test server or counts on it answering within a
// second: such tests take turns across all the test programs that ctest runs at once, so that
// none waits out another one's pause. Nested holders in one process share the lock.
class ServerTimingLock {
  public:
    ServerTimingLock();
    ~ServerTimingLock();
    ServerTimingLock(const ServerTimingLock&) = delete;
    ServerTimingLock& operator=(const ServerTimingLock&) = delete;
};

}  // namespace testsupport
