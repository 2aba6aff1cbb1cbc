/*
 * Registers the main window's definition with the UI runtime, then binds its events.
 */
#include "forms/register_windows.h"

#include "records/main_window_frame.h"
#include "runtime/ui/windows.h"

namespace testmanage::forms {

void registerWindows() {
    rt::ui::registerWindow(mainWindowDefinition());
    BindMainWindowEvents();
}

}  // namespace testmanage::forms
