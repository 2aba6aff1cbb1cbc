#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testmanage {

// The name of the person with this employee number in personnel_file, looked up on g_dbHandle;
// "" when there is no such person or the lookup fails.
std::string GetStaffName(std::string_view employeeNo);
// The same on another connection (the error-report entry files on a connection of its own).
std::string GetStaffNameOn(std::int32_t connection, std::string_view employeeNo);

}  // namespace testmanage
