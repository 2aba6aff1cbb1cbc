#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The host's routines as the module calls them: UTF-8 texts in and out. Each wrapper converts
// its texts to GBK at the call and copies the host's answer back at once. A text that GBK
// cannot hold never reaches the host: the wrapper answers the routine's failure value ("{wrong}",
// 0, "") and leaves a line on stderr.
namespace testmanage::host {

inline constexpr std::string_view kWrong = "{wrong}";

// Binds every routine by name from its sibling library (beside the module, then the loader's
// search path). False when a library or a routine is missing; *missing names the first one.
bool bindHostRoutines(std::string* missing);
// The same from one directory only, without the loader's search.
bool bindHostRoutinesFrom(const std::string& directory, std::string* missing);
// Forgets every routine and closes the libraries (at unload).
void releaseHostRoutines();
bool hostRoutinesBound();
// One line on stderr naming what is missing (the main entries refuse with it).
const std::string& missingHostRoutine();

// hostcommon
std::string querySingle(std::int32_t connection, std::string_view sql, std::string_view column);
std::int32_t queryRecordSet(std::int32_t connection, std::string_view sql);
std::int32_t executeStatement(std::int32_t connection, std::string_view sql);
std::int32_t recordExists(std::int32_t connection, std::string_view sql);
std::string serverTime(std::int32_t connection);
std::int32_t checkVersions(std::int32_t connection, std::string_view requirements);
std::string fetchPermissions(std::int32_t connection, std::string_view employeeNo,
                             std::string_view menuNo);
std::int32_t showMessage(std::int32_t connection, std::string_view messageCode,
                         std::string_view extra = {});
std::string mainTitle(std::int32_t connection);
std::string subTitle(std::int32_t connection, std::string_view menuNo);

// hostbase
void reportError(std::string_view locationCode, std::string_view employeeNo,
                 std::string_view version);
void writeLog(std::int32_t connection, std::string_view employeeNo, std::string_view moduleNo,
              std::string_view action, std::string_view object);
std::int32_t beginTransaction(std::int32_t connection, std::string_view tables);
std::int32_t rollbackTransaction(std::int32_t connection, std::string_view tables);
std::int32_t commitTransaction(std::int32_t connection, std::string_view tables);
void about(std::int32_t connection, std::string_view caption, std::string_view version);

// hostlogin
std::int32_t connectDatabase(std::string_view settingsFilePath);

// hostpick
std::string defaultScheme(std::int32_t connection, std::string_view listKey,
                          std::string_view employeeNo);
std::int32_t refreshList(std::int32_t connection, std::int32_t listHandle, std::string_view scheme,
                         std::string_view sql, std::int32_t flag, std::int32_t page,
                         std::string_view employeeNo);
std::string filter(std::int32_t connection, std::string_view listKey, std::string_view employeeNo,
                   std::string_view baseSql);

// hostlayout
void layoutInit(std::int32_t mainWindow, std::string_view splitters, std::string_view panes,
                std::string_view buttons);
void layoutPane(std::int32_t mainWindow, std::int32_t pane, std::int32_t action);
void layoutSplitter(std::int32_t mainWindow, std::int32_t splitter, std::int32_t position);

// hostskin
std::int32_t backgroundColor();
std::int32_t borderColor();
std::string toolbarPictureGroupPath();
std::string superButtonPictureGroupPath();
std::string treePictureGroupPath();
std::string bannerPicturePath();
enum class PaneButton { Minimise, Maximise, Restore };
enum class PaneButtonState { Normal, Hot, Disabled, Pressed };
std::string paneButtonPicturePath(PaneButton button, PaneButtonState state);

// hostconfig
std::string config(std::int32_t connection, std::string_view key, std::string_view group);
struct CategorySettingsArguments {
    std::int32_t connection = 0;
    std::string kind, title, label, codePrefix;
    std::int32_t arg6 = 0;
    std::string arg7, arg8, arg9;
    std::int32_t arg10 = 0;
    std::string arg11, arg12, arg13, arg14, arg15;
    std::int32_t arg16 = 0;
    std::string menuNo, employeeNo;
};
std::int32_t categorySettings(const CategorySettingsArguments& arguments);

}  // namespace testmanage::host
