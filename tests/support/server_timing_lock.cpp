/*
 * Makes holders in different processes take turns through an exclusive lock on a file in the build
 * directory. Within one process the lock is counted: the first holder takes it and the last one
 * gives it back.
 */
#include "testsupport/server_timing_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "testsupport/host_library.h"

namespace testsupport {
namespace {

struct Held {
    std::mutex mutex;
    int depth = 0;
    int fd = -1;
};

Held& held() {
    static Held instance;
    return instance;
}

}  // namespace

ServerTimingLock::ServerTimingLock() {
    Held& h = held();
    // Kept while flock() waits, so other threads of this process wait here as well.
    std::lock_guard lock(h.mutex);
    if (h.depth++ > 0) return;
    const std::string path = buildDir() + "/server-timing.lock";
    h.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Without the file the tests still run, only without taking turns.
    if (h.fd >= 0) ::flock(h.fd, LOCK_EX);
}

ServerTimingLock::~ServerTimingLock() {
    Held& h = held();
    std::lock_guard lock(h.mutex);
    if (--h.depth > 0 || h.fd < 0) return;
    ::flock(h.fd, LOCK_UN);
    ::close(h.fd);
    h.fd = -1;
}

}  // namespace testsupport
