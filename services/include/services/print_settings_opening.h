#pragma once

#include <string_view>

#include "runtime/ui/control_ref.h"

// Opens PrintSettingsWindow without blocking for a list view to print. Here, not in printing/,
// so that MainWindow's 打印 items reach it; the module library binds the window's handlers.
namespace testmanage {

// The four texts replace what the window restored for 标题, 页眉, 页脚 and 备注.
void OpenPrintSettings(rt::ui::ControlRef list, std::string_view title, std::string_view header,
                       std::string_view footer, std::string_view remark);

}  // namespace testmanage
