#include "module/register_windows.h"

#include "forms/window_definitions.h"
#include "records/main_window_frame.h"
#include "runtime/ui/windows.h"

namespace testmanage {

void registerWindows() {
    rt::ui::registerWindow(forms::mainWindowDefinition());
    BindMainWindowEvents();
}

}  // namespace testmanage
