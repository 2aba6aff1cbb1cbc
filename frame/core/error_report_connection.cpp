#include "frame/error_report_connection.h"

#include <cstdlib>

#include "frame/host.h"
#include "frame/module_state.h"
#include "runtime/db.h"
#include "runtime/files.h"

namespace testmanage {
namespace {

struct OwnConnection {
    std::int32_t handle = 0;
    std::string settingsPath;  // the file it was opened with
};

// At namespace scope: its destructor is registered as the library starts, so it outlives the
// tear-down at process exit, which still closes it.
OwnConnection own;

// Through the runtime, as the document is written: a host query here would run unreported.
bool answers(std::int32_t connection) {
    return rt::db::isConnection(connection) && rt::db::execute(connection, "do 1");
}

void replace(std::int32_t fresh, const std::string& settingsPath) {
    const std::int32_t old = own.handle;
    if (old != 0 && rt::db::isConnection(old)) rt::db::disconnect(old);
    if (old != 0 && g_dbHandle == old) g_dbHandle = fresh;
    own.handle = fresh;
    own.settingsPath = settingsPath;
}

}  // namespace

std::string ErrorReportSettingsPath() {
    const char* override = std::getenv("TM_ERROR_REPORT_SETTINGS");
    if (override != nullptr && *override != '\0') return override;
    return rt::files::joinPath(rt::files::runDirectory(), "sys_zr.ini");
}

std::int32_t ErrorReportConnection() {
    const std::string path = ErrorReportSettingsPath();
    if (own.handle != 0 && own.settingsPath == path && answers(own.handle)) return own.handle;
    replace(0, {});
    const std::int32_t fresh = host::connectDatabase(path);
    if (fresh <= 0) return 0;
    replace(fresh, path);
    return fresh;
}

void CloseErrorReportConnection() {
    replace(0, {});
}

}  // namespace testmanage
