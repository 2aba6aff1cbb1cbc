#pragma once

#include <optional>

#include "printing/print_options.h"

namespace testmanage {

// Checks the entries (a message, a tab page and a focus for the first that fails), saves the
// settings or marks them unsaved, and gathers PrintOptions; nullopt when a check failed.
std::optional<PrintOptions> CheckAndCollectPrintOptions();
// 打印预览: the above, then the report grid engine.
void StartPrintPreview();

}  // namespace testmanage
