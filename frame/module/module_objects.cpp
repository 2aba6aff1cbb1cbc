// The module state's object variables: defined here, where the classes of every layer are
// complete, in the order the state declares them.
#include <memory>

#include "catalogue/module_settings_controller.h"
#include "catalogue/project_settings_controller.h"
#include "frame/module_state.h"
#include "module/module_lifecycle.h"
#include "records/editor_toolbars.h"
#include "records/feedback_window_controller.h"
#include "records/main_window_controller.h"
#include "records/submit_window_controller.h"
#include "services/data_service.h"
#include "services/list_pager.h"

namespace testmanage {

std::unique_ptr<ListPager> g_moduleListPager;
std::unique_ptr<MainWindowController> g_mainWindowController;
std::unique_ptr<ListPager> g_testListPager;
std::unique_ptr<DataService> g_dataService;
std::unique_ptr<SubmitWindowController> g_submitWindowController;
std::unique_ptr<ProjectSettingsController> g_projectSettingsController;
std::unique_ptr<EditorToolbars> g_editorToolbars;
std::unique_ptr<ModuleSettingsController> g_moduleSettingsController;
std::unique_ptr<FeedbackWindowController> g_feedbackWindowController;

void CreateModuleState() {
    CreateModuleObjects();
    CreateFeedbackWindowObjects();
}

void ReleaseModuleState() {
    DestroyModuleObjects();
    DestroyFeedbackWindowObjects();
}

}  // namespace testmanage
