#pragma once

#include <optional>
#include <vector>

#include "filter_condition.h"
#include "list_scheme.h"

namespace hostpick {

// Shows the filter dialog over the scheme's fields and answers the conditions confirmed with
// 确定; nullopt for 取消. Without a person at the screen a queued script answers in the
// person's place (hostpick/filter_script.h), and with no script the dialog is not shown.
std::optional<std::vector<FilterCondition>> askFilterConditions(
    const std::vector<SchemeColumn>& columns);

}  // namespace hostpick
