/*
 * Runs a separate database server in a given directory by calling scripts/db through the shell.
 * Construction starts it with TM_DB_FRESH=1, a later start passes 0, and destruction stops it and
 * removes the directory and its log. In between, a test can end the server abruptly and start it
 * again.
 */
#include "testsupport/private_server.h"

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace testsupport {
namespace {

// A path between single quotes for the shell.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A quote inside the text closes the string, adds an escaped quote and opens it again: a'b
    // becomes 'a'\''b'.
    for (const char ch : text)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Gone, or a zombie that no one has reaped yet: either holds no file or socket any more.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string id, name, state;
    if (!(stat >> id >> name >> state)) return true;
    return state == "Z" || state == "X";
}

}  // namespace

PrivateServer::PrivateServer(std::string dir) : dir_(std::move(dir)) {
    ready_ = run("start", true);
}

PrivateServer::~PrivateServer() {
    run("stop", false);
    std::error_code error;
    // The error_code overloads keep the destructor from throwing when a path cannot be removed.
    std::filesystem::remove_all(dir_, error);
    std::filesystem::remove(dir_ + ".log", error);
}

bool PrivateServer::run(const char* command, bool fresh) {
    const char* source = std::getenv("TM_SOURCE_DIR");
    if (source == nullptr || *source == '\0') return false;
    const std::string line = std::string("TM_DB_DIR=") + shellQuoted(dir_) +
                             " TM_DB_PROFILE=test TM_DB_FRESH=" + (fresh ? "1 " : "0 ") +
                             shellQuoted(std::string(source) + "/scripts/db") + " " + command +
                             " >/dev/null 2>>" + shellQuoted(dir_ + ".log");
    return std::system(line.c_str()) == 0;
}

bool PrivateServer::kill() {
    std::ifstream file(dir_ + "/mariadbd.pid");
    pid_t pid = 0;
    // A pid of 0 or below is refused because kill() would take it for a process group.
    if (!(file >> pid) || pid <= 0 || ::kill(pid, SIGKILL) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // kill() only sends the signal, so success is reported once /proc shows the process gone or a
    // zombie, within ten seconds.
    while (!ended(pid)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool PrivateServer::start() {
    return run("start", false);
}

}  // namespace testsupport
