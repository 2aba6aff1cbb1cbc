#include "frame/module_state.h"

namespace testmanage {

// Every variable is constant-initialised (zero, empty, null), so the state is complete before
// any load hook runs, whatever the order of the library's initialisers. The variables that own
// the objects of the upper layers are defined by the module library, where their types are
// complete (module_objects.cpp).
std::string g_employeeNo;
std::int32_t g_dbHandle = 0;
std::string g_menuNo;
std::string g_permissions;
float g_treeSplitRatio = 0.0F;
rt::ui::ControlRef g_printList;
std::int32_t g_submitMode = 0;
std::vector<std::string> g_formulaColumns;
std::int32_t g_previewWindowHandle = 0;
EditorObjectSlot g_submitDocument = 0;
EditorObjectSlot g_submitTable = 0;
rt::ui::ControlRef g_attachmentMenuList;
std::int32_t g_layoutAvailableHeight = 0;
std::int32_t g_attachmentOpener = 0;
std::vector<PendingAttachment> g_pendingAttachments;
rt::Bytes g_attachmentIcons;
rt::ui::ControlRef g_attachmentSummaryBox;
rt::ui::ControlRef g_attachmentButton;
std::int32_t g_projectWindowMode = 0;
std::unique_ptr<FontRecord> g_submitFont;
std::int32_t g_submitDocumentState = 0;
std::string g_editedFormulaName;
std::int32_t g_moduleWindowMode = 0;
std::string g_versionTextResult;
std::string g_interfaceTextResult;
std::unique_ptr<FontRecord> g_feedbackFont;
EditorObjectSlot g_feedbackDocument = 0;
EditorObjectSlot g_feedbackTable = 0;
std::int32_t g_feedbackDocumentState = 0;

}  // namespace testmanage
