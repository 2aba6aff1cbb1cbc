/*
 * Turns the settings file into the values the host signs in and connects with, and words a
 * connection for messages. A file without a database is refused, while a missing employee or menu
 * falls back to a default.
 */
#include "host_settings.h"

#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/text.h"

namespace testhost {

// Every failure writes to *error without a check, so the pointer must not be null.
std::optional<HostSettings> readSettings(const std::string& path, std::string* error) {
    if (!rt::files::exists(path)) {
        *error = "the settings file is missing: " + path;
        return std::nullopt;
    }
    const std::optional<rt::IniFile> ini = rt::IniFile::load(path);
    const std::optional<rt::db::ConnectParams> params = rt::db::paramsFromSettingsFile(path);
    if (!ini || !params) {
        *error = "cannot read the settings file " + path;
        return std::nullopt;
    }
    if (params->database.empty()) {
        *error = "the settings file " + path + " names no database ([database] database=)";
        return std::nullopt;
    }
    HostSettings settings;
    settings.path = path;
    settings.database = *params;
    // Trimming comes before the test for empty, so a value of blanks alone also yields the default
    // employee 1001.
    settings.employee = rt::text::trim(ini->value("host", "employee"));
    if (settings.employee.empty()) settings.employee = kDefaultEmployee;
    settings.menu = rt::text::trim(ini->value("host", "menu"));
    if (settings.menu.empty()) settings.menu = kDefaultMenu;
    return settings;
}

// A socket takes precedence, and host and port are then left out. With no socket, an empty host
// and port 3307 the middle part reads "on localhost:3307"; port 0 is not shown.
std::string describeDatabase(const rt::db::ConnectParams& params) {
    std::string where;
    if (!params.socket.empty()) {
        where = "through socket " + params.socket;
    } else {
        where = "on " + (params.host.empty() ? std::string("localhost") : params.host);
        if (params.port != 0) where.append(":").append(std::to_string(params.port));
    }
    return "database \"" + params.database + "\" " + where + " as user \"" + params.user + "\"";
}

}  // namespace testhost
