#pragma once

#include <string_view>

namespace testmanage {

inline constexpr std::string_view kModuleVersion = "2.0.00.06.1230";

// Reports a LocationCode with the signed-in user's employee number and the module version.
void reportLocation(std::string_view locationCode);
// The same with another employee number (the error-report entry reports its reporter).
void reportLocationAs(std::string_view locationCode, std::string_view employeeNo);

}  // namespace testmanage
