#pragma once

#include <string>
#include <string_view>

namespace hostpick {

// " from (<statement>) as `t` [where (<condition>)]": the statement as a derived table, so
// that its own columns, joins and conditions stay as the caller wrote them and a scheme's
// condition applies to its rows.
std::string derivedRows(std::string_view statement, std::string_view condition);

}  // namespace hostpick
