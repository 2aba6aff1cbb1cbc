/*
 * Runs the current test program again as a child process, with a gtest filter and environment of
 * its own, and sends its output to a log file. The constructor spawns the child; if a step fails
 * it returns without setting pid_, and waitUntil then answers false. waitUntil polls for the end
 * and keeps the exit code, and output reads the log. The destructor kills and reaps a child that
 * was not yet seen to end.
 */
#include "testsupport/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

// RAII for the spawn's file actions.
class FileActions {
  public:
    // The default member values are applied before this body runs, so ready_ keeps the result.
    // Only a successful init may be followed by a destroy.
    FileActions() { ready_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ready_) posix_spawn_file_actions_destroy(&actions_);
    }
    // A copy would destroy the same actions a second time.
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    bool ready() const { return ready_; }
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
    bool ready_ = false;
};

// readlink writes no terminating zero, so the string is built from the returned length. A failure
// gives an empty string, which stops the constructor.
std::string ownProgram() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

ChildTestRun::ChildTestRun(const std::string& filter,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           std::string logPath)
    : logPath_(std::move(logPath)) {
    const std::string program = ownProgram();
    if (program.empty()) return;
    std::vector<std::string> arguments = {program, "--gtest_filter=" + filter};
    // The parent's environment, with the given variables set anew rather than twice.
    std::vector<std::string> variables;
    // The "=" is part of the comparison, so a given PATH replaces PATH=/bin but leaves
    // PATH_EXTRA=1 alone.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        bool replaced = false;
        for (const auto& given : environment)
            replaced = replaced || variable.starts_with(given.first + "=");
        if (!replaced) variables.push_back(variable);
    }
    for (const auto& [name, value] : environment)
        variables.push_back(name + "=" + value);

    // posix_spawn takes null-terminated arrays of char*. These point into the strings above, so
    // arguments and variables must not change or go away before the call.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // The actions run in the child in the order they are added: stdout is opened on the emptied
    // log, then stderr becomes a duplicate of it. Both share one file offset and so do not
    // overwrite each other.
    FileActions actions;
    if (!actions.ready() ||
        posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, logPath_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644) != 0 ||
        posix_spawn_file_actions_adddup2(actions.get(), STDOUT_FILENO, STDERR_FILENO) != 0) {
        return;
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
}

ChildTestRun::~ChildTestRun() {
    // Once the child has been reaped its pid may belong to another process, so it must not be
    // signalled.
    if (pid_ <= 0 || ended_) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

// The child is checked before the clock, so even a deadline already past gets one look. False
// means not ended yet, not started, or waitpid failed; a later call may try again.
bool ChildTestRun::waitUntil(std::chrono::steady_clock::time_point deadline) {
    if (pid_ <= 0) return false;
    while (!ended_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            ended_ = true;
            // A child ended by a signal has no exit status and is recorded as -1.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ended_;
}

// Reads the log afresh on each call, so while the child runs the text may be incomplete.
std::string ChildTestRun::output() const {
    std::ifstream file(logPath_);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace testsupport
