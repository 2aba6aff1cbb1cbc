#pragma once

#include <cstdint>
#include <string>

// The error-report entry's own database connection: opened on first use through the host's
// login routine, reused while it answers, opened again when it no longer does. One connection
// for the module's whole life, never the one a signed-in MainWindow works on.
namespace testmanage {

// The connection, or 0 when none can be opened.
std::int32_t ErrorReportConnection();
// Closes it (at unload). A g_dbHandle that lent it is set to 0.
void CloseErrorReportConnection();

// <run directory>/sys_zr.ini; the environment variable TM_ERROR_REPORT_SETTINGS names another
// file instead, so that tests never touch the settings of the demo instance beside the program.
std::string ErrorReportSettingsPath();

}  // namespace testmanage
