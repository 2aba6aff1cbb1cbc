#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/ui/control_ref.h"

// The module-wide variables, one set per loaded module, in their declared order. Created zero at
// load, filled by CreateModuleState and released by ReleaseModuleState (module library). The
// classes named here belong to the upper layers: this layer only holds their places.
namespace testmanage {

class ListPager;
class MainWindowController;
class DataService;
class SubmitWindowController;
class ProjectSettingsController;
class EditorToolbars;
class ModuleSettingsController;
class FeedbackWindowController;

// The document editor's current font.
struct FontRecord {
    int angle = 0;
    int bold = 0;
    int italic = 0;
    int extraStyle = 0;
    int underline = 0;
    int size = 9;
    std::string faceName = "宋体";
};

// A file waiting to be stored with a test record or a feedback: its row in the attachment list,
// its bytes and its file name without directory.
struct PendingAttachment {
    std::int32_t row = 0;
    rt::Bytes data;
    std::string fileName;
};

// A document-editor object slot: the handle of an editor's document or table object, 0 = none.
using EditorObjectSlot = std::int32_t;

extern std::string g_employeeNo;
extern std::int32_t g_dbHandle;
extern std::string g_menuNo;
extern std::string g_permissions;
extern std::unique_ptr<ListPager> g_moduleListPager;
extern float g_treeSplitRatio;
extern std::unique_ptr<MainWindowController> g_mainWindowController;
extern std::unique_ptr<ListPager> g_testListPager;
extern rt::ui::ControlRef g_printList;
extern std::unique_ptr<DataService> g_dataService;
extern std::int32_t g_submitMode;
extern std::vector<std::string> g_formulaColumns;
extern std::int32_t g_previewWindowHandle;
extern std::unique_ptr<SubmitWindowController> g_submitWindowController;
extern EditorObjectSlot g_submitDocument;
extern EditorObjectSlot g_submitTable;
extern rt::ui::ControlRef g_attachmentMenuList;
extern std::int32_t g_layoutAvailableHeight;
extern std::int32_t g_attachmentOpener;
extern std::vector<PendingAttachment> g_pendingAttachments;
extern std::unique_ptr<ProjectSettingsController> g_projectSettingsController;
extern rt::Bytes g_attachmentIcons;
extern rt::ui::ControlRef g_attachmentSummaryBox;
extern rt::ui::ControlRef g_attachmentButton;
extern std::int32_t g_projectWindowMode;
extern std::unique_ptr<FontRecord> g_submitFont;
extern std::unique_ptr<EditorToolbars> g_editorToolbars;
extern std::int32_t g_submitDocumentState;
extern std::string g_editedFormulaName;
extern std::unique_ptr<ModuleSettingsController> g_moduleSettingsController;
extern std::int32_t g_moduleWindowMode;
extern std::string g_versionTextResult;
extern std::string g_interfaceTextResult;
extern std::unique_ptr<FontRecord> g_feedbackFont;
extern EditorObjectSlot g_feedbackDocument;
extern EditorObjectSlot g_feedbackTable;
extern std::unique_ptr<FeedbackWindowController> g_feedbackWindowController;
extern std::int32_t g_feedbackDocumentState;

}  // namespace testmanage
