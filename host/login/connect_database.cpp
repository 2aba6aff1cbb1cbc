// Connects the host to the database named by the shared settings file.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

// Runs path conversion, reading of the settings and connecting in that order. Each failure writes
// its own line to std::cerr, while the caller gets 0 for all of them, so only that text tells the
// causes apart.
HOST_ROUTINE std::int32_t 外部接口_连接数据库(const char* settingsFilePath) {
    hostsupport::journal::record("外部接口_连接数据库",
                                 {hostsupport::journalText(settingsFilePath)});
    const std::optional<std::string> path = hostsupport::utf8Argument(settingsFilePath);
    if (!path) {
        std::cerr << "hostlogin: the settings file path is not a valid GBK text\n";
        return 0;
    }
    const std::optional<rt::db::ConnectParams> params = rt::db::paramsFromSettingsFile(*path);
    if (!params) {
        std::cerr << "hostlogin: cannot read the settings file \"" << *path << "\"\n";
        return 0;
    }
    std::string error;
    // connect reports failure as 0 with the reason in `error`; that 0 is passed on unchanged, so
    // one return serves both outcomes.
    const std::int32_t conn = rt::db::connect(*params, &error);
    if (conn == 0) {
        std::cerr << "hostlogin: cannot connect to database \"" << params->database << "\" as \""
                  << params->user << "\": " << error << '\n';
    }
    return conn;
}
