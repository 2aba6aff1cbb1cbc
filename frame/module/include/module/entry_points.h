#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bodies of the five exports. Texts are UTF-8 here; the exports convert at their boundary.
namespace testmanage {

// Signs the user in and opens MainWindow modally; returns when it has closed.
void OpenTestManagement(std::int32_t handle, std::string_view employeeNo, std::string_view menuNo);

// Files an error report as a test record on a connection of its own. False, with one line on
// stderr that says why, when nothing was stored.
bool SendErrorReport(std::string_view errorNo, std::string_view testerNo, std::string_view version,
                     std::string_view errorText, std::string_view remark);

// Calls one of the two public routines by its name, given as GBK bytes. `block` holds `count`
// zero-terminated GBK texts end to end; null counts as no texts.
void DispatchByRoutineName(std::int32_t handle, std::string_view employeeNo,
                           std::string_view menuNo, std::string_view routineNameGbk,
                           const char* block, std::int32_t count);
// Empties `texts`, then appends the first `count` texts of the block (GBK, as they lie there).
void UnpackArgumentBlock(std::int32_t count, const char* block, std::vector<std::string>& texts);

// The module's descriptive texts (UTF-8, CR LF line ends).
std::string GetVersionText();
std::string GetInterfaceText();

// What the module needs of the host and the platform, for the host's version check.
std::string RequirementList();

}  // namespace testmanage
