/*
 * Holds the module's shared state as global variables and offers the two calls that fill and empty
 * it. The sign-in values, the controllers and the windows' working values live here, so code in
 * different layers reaches the same objects without passing them along. The object pointers are
 * null until CreateModuleState has run and null again after ReleaseModuleState, so they may be
 * used only between the two calls.
 */
#include "frame/module_state.h"

#include "catalogue/module_settings_controller.h"
#include "catalogue/project_settings_controller.h"
#include "frame/module_lifecycle.h"
#include "records/data_service.h"
#include "records/editor_toolbars.h"
#include "records/feedback_window_controller.h"
#include "records/list_pager.h"
#include "records/main_window_controller.h"
#include "records/submit_window_controller.h"

namespace testmanage {

// Every variable is constant-initialised (zero, empty, null), so the state is complete before
// any load hook runs, whatever the order of the library's initialisers.
std::string g_employeeNo;
// Set by OpenTestManagement before its checks, so it can hold 0 or a refused handle.
// DestroyModuleObjects does not reset it.
std::int32_t g_dbHandle = 0;
std::string g_menuNo;
// Holds host::kWrong when the host finds no rights; the main window opens even then.
std::string g_permissions;
std::unique_ptr<ListPager> g_moduleListPager;
float g_treeSplitRatio = 0.0F;
std::unique_ptr<MainWindowController> g_mainWindowController;
std::unique_ptr<ListPager> g_testListPager;
rt::ui::ControlRef g_printList;
std::unique_ptr<DataService> g_dataService;
std::int32_t g_submitMode = 0;
std::vector<std::string> g_formulaColumns;
std::int32_t g_previewWindowHandle = 0;
std::unique_ptr<SubmitWindowController> g_submitWindowController;
// The slots are plain numbers that free nothing themselves; 0 is the value that creation and
// tear-down both write.
EditorObjectSlot g_submitDocument = 0;
EditorObjectSlot g_submitTable = 0;
rt::ui::ControlRef g_attachmentMenuList;
std::int32_t g_layoutAvailableHeight = 0;
std::int32_t g_attachmentOpener = 0;
std::vector<std::int32_t> g_pendingAttachmentRows;
std::vector<rt::Bytes> g_pendingAttachmentData;
std::vector<std::string> g_pendingAttachmentNames;
std::unique_ptr<ProjectSettingsController> g_projectSettingsController;
rt::Bytes g_attachmentIcons;
rt::ui::ControlRef g_attachmentSummaryBox;
rt::ui::ControlRef g_attachmentButton;
std::int32_t g_projectWindowMode = 0;
std::unique_ptr<FontRecord> g_submitFont;
std::unique_ptr<EditorToolbars> g_editorToolbars;
std::int32_t g_submitDocumentState = 0;
std::string g_editedFormulaName;
std::unique_ptr<ModuleSettingsController> g_moduleSettingsController;
std::int32_t g_moduleWindowMode = 0;
std::string g_versionTextResult;
std::string g_interfaceTextResult;
std::unique_ptr<FontRecord> g_feedbackFont;
EditorObjectSlot g_feedbackDocument = 0;
EditorObjectSlot g_feedbackTable = 0;
std::unique_ptr<FeedbackWindowController> g_feedbackWindowController;
std::int32_t g_feedbackDocumentState = 0;

void CreateModuleState() {
    CreateModuleObjects();
    CreateFeedbackWindowObjects();
}

// Follows the order of creation, so the module's controllers are already gone when the feedback
// window's controller is destroyed.
void ReleaseModuleState() {
    DestroyModuleObjects();
    DestroyFeedbackWindowObjects();
}

}  // namespace testmanage
