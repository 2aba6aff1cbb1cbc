#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "list_scheme.h"

// The filter scheme of an employee's list: one per employee and list key, rewritten by each
// confirmed filter, so that filtering does not pile up scheme rows.
namespace hostpick {

// The most a stored condition can hold: filter_condition is a TEXT column, counted in GBK bytes.
inline constexpr std::size_t kConditionLimit = 65535;

// Stores `condition` and the columns of `base` as the employee's filter scheme of the list,
// replacing the one stored before (and any left over beside it), and answers its number; ""
// when it could not be stored, with nothing changed. `why` then says what went wrong.
std::string storeUserFilterScheme(std::int32_t conn, const ListScheme& base,
                                  std::string_view employeeNo, std::string_view condition,
                                  std::string& why);

}  // namespace hostpick
