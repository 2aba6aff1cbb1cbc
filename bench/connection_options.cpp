/*
 * Turns the server options of a command line into connection parameters and wraps the few database
 * calls the benchmark tools share. Values from a settings file are laid down first, single options
 * replace them, then a user is filled in and a server is required. Connection owns one handle,
 * with 0 standing for none. run and scalar take the bare handle, so the owning Connection has to
 * outlive those calls.
 */
#include "connection_options.h"

#include <pwd.h>
#include <unistd.h>

#include <iostream>

namespace tmbench {

const std::set<std::string>& connectionOptionNames() {
    static const std::set<std::string> names = {"settings", "socket", "host",
                                                "port",     "user",   "password"};
    return names;
}

std::string connectionUsage() {
    return "  --settings FILE   settings INI with a [database] section (socket, database, "
           "user...)\n"
           "  --socket PATH     Unix socket of the server (scripts/db start prints it)\n"
           "  --host H --port P TCP instead of a socket\n"
           "  --user U --password P   default: the OS user without a password\n";
}

std::optional<rt::db::ConnectParams> connectionParams(const CommandLine& line, std::string* error) {
    rt::db::ConnectParams params;
    // The file has to come first: it replaces the whole of params, so reading it later would wipe
    // out --socket, --host and the rest.
    if (const auto file = line.value("settings")) {
        const auto fromFile = rt::db::paramsFromSettingsFile(*file);
        if (!fromFile) {
            *error = "cannot read the settings file " + *file;
            return std::nullopt;
        }
        params = *fromFile;
    }
    if (const auto socket = line.value("socket")) params.socket = *socket;
    if (const auto host = line.value("host")) params.host = *host;
    if (const auto port = line.value("port")) {
        const auto parsed = parseCount(*port);
        // 65535 is the highest TCP port. parseCount also takes suffixes, so "3k" means port 3000.
        if (!parsed || *parsed > 65535) {
            *error = "--port needs a port number";
            return std::nullopt;
        }
        params.port = static_cast<unsigned>(*parsed);
    }
    if (const auto user = line.value("user")) params.user = *user;
    if (const auto password = line.value("password")) params.password = *password;
    // Done after both sources, so the name of the effective OS user fills in only where neither
    // gave one.
    if (params.user.empty()) {
        if (const passwd* entry = ::getpwuid(::geteuid())) params.user = entry->pw_name;
    }
    if (params.socket.empty() && params.host.empty()) {
        *error = "name the server: --socket, --host or --settings";
        return std::nullopt;
    }
    // Bulk loads and ANALYZE of a million rows run far longer than a window may wait.
    params.readTimeout = params.writeTimeout = 3600;
    return params;
}

bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

// Closes its own handle before taking the other. Zeroing the source keeps its destructor from
// disconnecting the same handle; without the self test, reset would close the handle being kept.
Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        reset();
        handle_ = other.handle_;
        other.handle_ = 0;
    }
    return *this;
}

void Connection::reset() {
    if (handle_ != 0) rt::db::disconnect(handle_);
    handle_ = 0;
}

bool run(std::int32_t connection, std::string_view sql) {
    if (rt::db::execute(connection, sql)) return true;
    // Bulk INSERT statements can be huge, so the message shows the first 200 bytes.
    std::string shown(sql.substr(0, 200));
    std::cerr << "statement failed: " << shown << (sql.size() > 200 ? "..." : "") << "\n  "
              << rt::db::lastError(connection) << '\n';
    return false;
}

std::optional<std::string> scalar(std::int32_t connection, std::string_view sql) {
    rt::db::RecordSet set(rt::db::query(connection, sql));
    // The order matters: the handle is tested before it is asked for rows, and the row before its
    // fields.
    if (!set.valid() || rt::db::atEnd(set.handle()) || rt::db::fieldCount(set.handle()) < 1) {
        return std::nullopt;
    }
    return rt::db::fieldText(set.handle(), rt::db::fieldName(set.handle(), 0));
}

}  // namespace tmbench
