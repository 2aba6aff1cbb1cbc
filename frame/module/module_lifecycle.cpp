// Creation and release of the module's objects, in the fixed orders the start and the
// tear-down rely on.
#include "module/module_lifecycle.h"

#include <memory>
#include <string>
#include <vector>

#include "catalogue/module_settings_controller.h"
#include "catalogue/project_settings_controller.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "records/feedback_window_controller.h"
#include "records/main_window_controller.h"
#include "records/submit_window_controller.h"
#include "services/data_service.h"
#include "services/list_pager.h"

namespace testmanage {
namespace {

// The object is in its variable before its initialiser runs: an initialiser may reach it there.
template <typename T, typename Init>
void create(std::unique_ptr<T>& variable, Init initialise) {
    // An object already held here would be freed without its destroy() step, so tear-down has to
    // run before a second creation.
    variable = std::make_unique<T>();
    initialise(*variable);
}

// A null variable is skipped, so tear-down may also follow a creation that never happened or an
// earlier tear-down. The object's own destroy() runs while the variable still points to it; only
// then is it freed and the variable left null.
template <typename T>
void destroy(std::unique_ptr<T>& variable) {
    if (!variable) return;
    variable->destroy();
    variable.reset();
}

// Swapping with an empty value gives the storage back, which assigning an empty value may not.
template <typename T>
void release(T& value) {
    T().swap(value);
}

// Each call makes a new record, so the submit and the feedback window own separate fonts and a
// change to one leaves the other alone.
std::unique_ptr<FontRecord> defaultFont() {
    auto font = std::make_unique<FontRecord>();
    font->size = 9;
    font->faceName = "宋体";
    return font;
}

void releaseFont(std::unique_ptr<FontRecord>& font) {
    if (font) release(font->faceName);
    font.reset();
}

}  // namespace

// On a first run an initialiser finds the earlier objects ready and the later ones still null:
// InitMainWindowController can reach g_moduleListPager but not yet g_dataService. Reordering the
// lines changes what each initialiser may use.
void CreateModuleObjects() {
    create(g_moduleListPager, InitModuleListPager);
    create(g_mainWindowController, InitMainWindowController);
    create(g_testListPager, InitTestListPager);
    create(g_dataService, InitDataService);
    release(g_formulaColumns);
    create(g_submitWindowController, InitSubmitWindowController);
    g_submitDocument = 0;
    g_submitTable = 0;
    release(g_pendingAttachments);
    create(g_projectSettingsController, InitProjectSettingsController);
    g_submitFont = defaultFont();
    create(g_editorToolbars, InitEditorToolbars);
    create(g_moduleSettingsController, InitModuleSettingsController);
}

void CreateFeedbackWindowObjects() {
    g_feedbackFont = defaultFont();
    g_feedbackDocument = 0;
    g_feedbackTable = 0;
    create(g_feedbackWindowController, InitFeedbackWindowController);
}

// Goes through the objects in the order of their creation, not in reverse: when the data service's
// destroy() runs, both pagers and the main window controller are already null.
void DestroyModuleObjects() {
    release(g_employeeNo);
    release(g_menuNo);
    release(g_permissions);
    destroy(g_moduleListPager);
    destroy(g_mainWindowController);
    destroy(g_testListPager);
    destroy(g_dataService);
    release(g_formulaColumns);
    destroy(g_submitWindowController);
    g_submitDocument = 0;
    g_submitTable = 0;
    release(g_pendingAttachments);
    destroy(g_projectSettingsController);
    release(g_attachmentIcons);
    releaseFont(g_submitFont);
    destroy(g_editorToolbars);
    release(g_editedFormulaName);
    destroy(g_moduleSettingsController);
    release(g_versionTextResult);
    release(g_interfaceTextResult);
}

// Unlike the submit window's, this font and these slots go before their controller, whose
// destroy() therefore finds a null font and both slots at 0.
void DestroyFeedbackWindowObjects() {
    releaseFont(g_feedbackFont);
    g_feedbackDocument = 0;
    g_feedbackTable = 0;
    destroy(g_feedbackWindowController);
}

int ModuleStartRoutine() {
    reportLocation("001_041_2001_003");
    reportLocation("001_041_2001_003");
    return 0;
}

}  // namespace testmanage
