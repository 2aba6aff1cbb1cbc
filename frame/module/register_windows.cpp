/*
 * Pairs each window's definition with the code that handles its events, so that the runtime can
 * open the window later by its id. The first six windows are registered and bound one after the
 * other; the last four are registered together and followed by a single bind call.
 */
#include "module/register_windows.h"

#include "catalogue/module_settings_controller.h"
#include "catalogue/project_settings_controller.h"
#include "forms/window_definitions.h"
#include "printing/printing_events.h"
#include "records/attachment_list_window.h"
#include "records/feedback_window.h"
#include "records/main_window_frame.h"
#include "records/submit_window.h"
#include "runtime/ui/windows.h"

namespace testmanage {

// Tear-down unbinds the ids from MainWindow to EditFormulaColumnWindow, so a window added here
// needs an id within that range.
void registerWindows() {
    rt::ui::registerWindow(forms::mainWindowDefinition());
    BindMainWindowEvents();
    rt::ui::registerWindow(forms::attachmentListWindowDefinition());
    BindAttachmentListWindowEvents();
    rt::ui::registerWindow(forms::submitWindowDefinition());
    BindSubmitWindowEvents();
    rt::ui::registerWindow(forms::feedbackWindowDefinition());
    BindFeedbackWindowEvents();
    rt::ui::registerWindow(forms::projectSettingsWindowDefinition());
    BindProjectSettingsWindowEvents();
    rt::ui::registerWindow(forms::moduleSettingsWindowDefinition());
    BindModuleSettingsWindowEvents();
    rt::ui::registerWindow(forms::printSettingsWindowDefinition());
    rt::ui::registerWindow(forms::reportGridWindowDefinition());
    rt::ui::registerWindow(forms::addFormulaColumnWindowDefinition());
    rt::ui::registerWindow(forms::editFormulaColumnWindowDefinition());
    BindPrintingEvents();
}

}  // namespace testmanage
