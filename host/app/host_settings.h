#pragma once

#include <optional>
#include <string>

#include "runtime/db.h"

// The host's settings file sys_zr.ini beside the program: [database] for the connection (read
// by the login library), [host] for the employee and menu a bare `testhost` signs in with.
namespace testhost {

struct HostSettings {
    std::string path;
    rt::db::ConnectParams database;
    std::string employee;
    std::string menu;
};

inline constexpr const char* kSettingsFileName = "sys_zr.ini";
inline constexpr const char* kDefaultEmployee = "1001";
inline constexpr const char* kDefaultMenu = "0410";

// nullopt with a one-line reason in *error when the file is missing, unreadable or names no
// database.
std::optional<HostSettings> readSettings(const std::string& path, std::string* error);

// Where a connection goes, for messages: database, socket or host, user; never the password.
std::string describeDatabase(const rt::db::ConnectParams& params);

}  // namespace testhost
