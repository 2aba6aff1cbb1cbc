#include "testsupport/server_pause.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace testsupport {
namespace {

// The server of the test run, from the pid file that scripts/db keeps beside its socket.
pid_t testServerPid() {
    const char* dir = std::getenv("TM_TEST_DB_DIR");
    if (dir == nullptr || *dir == '\0') return 0;
    std::ifstream file(std::string(dir) + "/mariadbd.pid");
    long pid = 0;
    file >> pid;
    return file && pid > 1 ? static_cast<pid_t>(pid) : 0;
}

// A stop signal takes effect a moment after kill() returns; until every thread of the server has
// stopped, one of them may still answer.
bool allThreadsStopped(pid_t pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t afterName = line.rfind(')');
        if (afterName == std::string::npos || afterName + 2 >= line.size()) return false;
        if (line[afterName + 2] != 'T') return false;
    }
    return !error;
}

}  // namespace

ServerPause::ServerPause(std::chrono::seconds atMost) : server_(testServerPid()) {
    if (server_ == 0) {
        ADD_FAILURE() << "no pid of the test server: run the tests through ctest";
        return;
    }
    watchdog_ = fork();
    if (watchdog_ < 0) {
        ADD_FAILURE() << "cannot start the watchdog that lets the server go on";
        watchdog_ = 0;
        return;
    }
    if (watchdog_ == 0) {
        // Only async-signal-safe calls in the child of a threaded process.
        timespec wait{static_cast<time_t>(atMost.count()), 0};
        while (nanosleep(&wait, &wait) != 0) {
        }
        kill(server_, SIGCONT);
        _exit(0);
    }
    stopped_ = kill(server_, SIGSTOP) == 0;
    if (!stopped_) {
        ADD_FAILURE() << "cannot stop the test server " << server_;
        return;
    }
    for (int i = 0; i < 200 && !allThreadsStopped(server_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!allThreadsStopped(server_)) ADD_FAILURE() << "the test server did not stop";
}

ServerPause::~ServerPause() {
    resume();
}

void ServerPause::resume() {
    if (stopped_) kill(server_, SIGCONT);
    stopped_ = false;
    if (watchdog_ > 0) {
        kill(watchdog_, SIGKILL);
        waitpid(watchdog_, nullptr, 0);
        watchdog_ = 0;
    }
}

}  // namespace testsupport
