#include "module/register_windows.h"

#include "forms/window_definitions.h"
#include "printing/printing_events.h"
#include "records/attachment_list_window.h"
#include "records/main_window_frame.h"
#include "runtime/ui/windows.h"

namespace testmanage {

void registerWindows() {
    rt::ui::registerWindow(forms::mainWindowDefinition());
    BindMainWindowEvents();
    rt::ui::registerWindow(forms::attachmentListWindowDefinition());
    BindAttachmentListWindowEvents();
    rt::ui::registerWindow(forms::printSettingsWindowDefinition());
    rt::ui::registerWindow(forms::addFormulaColumnWindowDefinition());
    rt::ui::registerWindow(forms::editFormulaColumnWindowDefinition());
    BindPrintingEvents();
}

}  // namespace testmanage
