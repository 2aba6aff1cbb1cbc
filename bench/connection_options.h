#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "command_line.h"
#include "runtime/db.h"

namespace tmbench {

// --settings FILE (the [database] section of a settings INI), then --socket, --host, --port,
// --user, --password override it; the user defaults to the OS user, as the private instance
// expects.
const std::set<std::string>& connectionOptionNames();
std::string connectionUsage();
std::optional<rt::db::ConnectParams> connectionParams(const CommandLine& line, std::string* error);

// Database names go into statements bare (in back quotes), so only plain ones are taken.
bool isPlainName(std::string_view name);

// A connection that is closed on every path.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::int32_t handle) : handle_(handle) {}
    ~Connection() { reset(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : handle_(other.handle_) { other.handle_ = 0; }
    Connection& operator=(Connection&& other) noexcept;

    std::int32_t handle() const { return handle_; }
    bool valid() const { return handle_ != 0; }
    void reset();

  private:
    std::int32_t handle_ = 0;
};

// Runs a statement and says on stderr what failed; false on failure.
bool run(std::int32_t connection, std::string_view sql);
// The first column of the first row as text; nullopt on failure or without a row.
std::optional<std::string> scalar(std::int32_t connection, std::string_view sql);

}  // namespace tmbench
