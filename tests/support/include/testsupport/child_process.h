#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// This test program started again as a child, running only the tests `filter` names, with
// `environment` added to the parent's; its stdout and stderr go to `logPath`. A child still
// running when the object goes is killed and reaped, so a failed test leaves no process behind.
class ChildTestRun {
  public:
    ChildTestRun(const std::string& filter,
                 const std::vector<std::pair<std::string, std::string>>& environment,
                 std::string logPath);
    ~ChildTestRun();
    ChildTestRun(const ChildTestRun&) = delete;
    ChildTestRun& operator=(const ChildTestRun&) = delete;

    bool started() const { return pid_ > 0; }
    // Waits until the child ends or the deadline passes; true once it has ended.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    // The exit code of an ended child; -1 when it has not ended or was ended by a signal.
    int exitCode() const { return exitCode_; }
    // What the child wrote so far.
    std::string output() const;

  private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    std::string logPath_;
};

}  // namespace testsupport
