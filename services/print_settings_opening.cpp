/*
 * Records which list is to be printed, loads the settings window or raises the one already open,
 * and writes the four texts last so that they win over restored ones.
 */
#include "services/print_settings_opening.h"

#include "forms/print_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace units = forms::print_settings_window;

void OpenPrintSettings(rt::ui::ControlRef list, std::string_view title, std::string_view header,
                       std::string_view footer, std::string_view remark) {
    // Set before loading, so anything that runs while the window loads can already read the new
    // list.
    g_printList = list;
    // A window already open keeps its lists and comes to the front.
    if (!rt::ui::loadNonModal(forms::PrintSettingsWindow)) rt::ui::bringToFront(units::window);
    rt::ui::setText(units::标题, title);
    rt::ui::setText(units::页眉, header);
    rt::ui::setText(units::页脚, footer);
    rt::ui::setText(units::备注, remark);
}

}  // namespace testmanage
