/*
 * Runs the submit window's controls: set-up for a new or an existing record, the drop-down picker
 * for test type and module, the numbering of new records, and the clearing after a save. One tree
 * serves both pickers and is refilled at each opening. A pick stores the row's id, shows its text
 * and asks for a number once the other box is filled too. Those ids, chosenModuleId and
 * chosenTestTypeId, are what a submit later uses to look up the codes it stores.
 */
#include "records/submit_window_controller.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/submit_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "runtime/db.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"

namespace testmanage {

namespace {

namespace units = forms::submit_window;

// Positions on the toolbar, used to hide one of the two buttons. Clicks are matched by caption
// instead, so moving a button in the form means changing these numbers.
constexpr int kSubmitButton = 0;
constexpr int kModifyButton = 1;
// Root text of the module tree. AcceptPickerItem compares against it to tell which tree is
// showing, so both uses must share this constant.
constexpr std::string_view kModuleTitle = "模块名称";

}  // namespace

void SubmitWindowController::destroy() {
    reportLocation("001_041_1003_012");
}

// Must run before InitSubmitWindow, which already works through these references, as do the
// loading and saving methods.
void InitSubmitWindowController(SubmitWindowController& controller) {
    reportLocation("001_041_1003_011");
    controller.toolbar = units::工具条;
    controller.formatToolbar = units::工具条_介面;
    controller.tableToolbar = units::工具条_表格;
    controller.moduleBox = units::编辑框_模块类型;
    controller.testTypeBox = units::编辑框_测试类型;
    controller.numberBox = units::编辑框_编号;
    controller.attachmentBox = units::编辑框_附件;
    controller.modulePickerButton = units::超级按钮_模块类型;
    controller.testTypePickerButton = units::超级按钮_测试类型;
    controller.attachmentButton = units::超级按钮_附件;
    controller.fontNameCombo = units::组合框_字体;
    controller.fontSizeCombo = units::组合框_字体大小;
    controller.editor = units::办公组件_发送;
    controller.pickerTree = units::树型框_选择类别;
    controller.ownWindow = units::window;
}

void SubmitWindowController::InitSubmitWindow() {
    constexpr std::string_view kCode = "001_041_1003_001";
    reportLocation(kCode);
    FillFontNameCombo(editor, fontNameCombo);
    reportLocation(kCode);
    FillFontSizeCombo(fontSizeCombo);
    reportLocation(kCode);
    const bool modifying = g_submitMode == 1;
    // Exactly one of the two buttons is left visible: submit for a new record, modify for a loaded
    // one.
    rt::ui::toolbarSetHidden(toolbar, kSubmitButton, modifying);
    rt::ui::toolbarSetHidden(toolbar, kModifyButton, !modifying);
    if (modifying) {
        // Picking a type or module would give the record a new number, so both pickers are
        // switched off while a record is modified.
        rt::ui::setEnabled(testTypePickerButton, false);
        rt::ui::setEnabled(modulePickerButton, false);
        // The number names the record being changed; it is shown, not chosen.
        rt::ui::setReadOnly(numberBox, true);
        // Loading may find the record unusable and unload this window, so no control is touched
        // after it.
        LoadRecordForEdit();
        reportLocation(kCode);
    }
}

// Under its box, as wide as it was made, holding every press until it closes.
void SubmitWindowController::dropDownPicker(rt::ui::ControlRef underBox) {
    // The tree's left edge meets the box's, and its top is the box's bottom edge: a box at top 40
    // with height 22 puts the tree at 62.
    rt::ui::setLeft(pickerTree, rt::ui::left(underBox));
    rt::ui::setTop(pickerTree, rt::ui::top(underBox) + rt::ui::height(underBox));
}

// A closed picker holds no capture: the user's next press belongs where it lands.
void SubmitWindowController::hidePicker() {
    rt::ui::setVisible(pickerTree, false);
    rt::ui::releaseCapture();
}

void SubmitWindowController::ShowTestTypePicker() {
    constexpr std::string_view kCode = "001_041_1003_005";
    reportLocation(kCode);
    rt::ui::treeClear(pickerTree);
    dropDownPicker(testTypeBox);
    // 0 marks the test type tree, whose branches are read as they are opened; ExpandTestTypeNode
    // does nothing in any other mode.
    pickerMode = 0;
    if (g_dataService)
        g_dataService->LoadCategoryRoots(g_dbHandle, "personmanage_sort", pickerTree, "test");
    reportLocation(kCode);
    rt::ui::treeExpand(pickerTree, 0);
    rt::ui::setVisible(pickerTree, true);
    rt::ui::setFocus(pickerTree);
    // With the capture the tree also receives presses outside itself, which is how onPickerPressed
    // knows when to close it.
    rt::ui::setCapture(pickerTree);
}

void SubmitWindowController::ShowModulePicker() {
    constexpr std::string_view kCode = "001_041_1003_006";
    reportLocation(kCode);
    rt::ui::treeClear(pickerTree);
    dropDownPicker(moduleBox);
    // Keeps ExpandTestTypeNode away from this tree, whose values are ids in cs_mklb and not test
    // type ids.
    pickerMode = 1;
    if (g_dataService) {
        g_dataService->LoadNameTree(g_dbHandle, pickerTree, "cs_mklb", std::string(kModuleTitle));
    }
    reportLocation(kCode);
    rt::ui::setVisible(pickerTree, true);
    rt::ui::setFocus(pickerTree);
    rt::ui::setCapture(pickerTree);
}

void SubmitWindowController::ExpandTestTypeNode(int itemIndex) {
    constexpr std::string_view kCode = "001_041_1003_008";
    reportLocation(kCode);
    if (pickerMode != 0) return;
    // Removes the old children so that opening a branch twice does not list them twice. The first
    // child sits right after its parent, and the next moves up into its place, so the index stays
    // itemIndex + 1.
    while (rt::ui::treeHasChild(pickerTree, itemIndex))
        rt::ui::treeDelete(pickerTree, itemIndex + 1);
    const std::int32_t value = rt::ui::treeValue(pickerTree, itemIndex);
    // An item without a positive value has no row behind it whose children could be read.
    if (value <= 0) return;
    const std::string id = std::to_string(value);
    const std::int32_t exists = host::recordExists(
        g_dbHandle, "select * from personmanage_sort where `id`='" + id + "' and `分类项`='test'");
    reportLocation(kCode);
    if (exists <= 0) return;
    // Children are loaded by their parent's code, while the tree holds its id, so the code is
    // looked up first.
    const std::string code =
        host::querySingle(g_dbHandle,
                          "select `类别编号`,`id` from personmanage_sort where `id`='" + id +
                              "'and `分类项`='test' order by `id`",
                          "类别编号");
    reportLocation(kCode);
    if (code == host::kWrong) return;
    if (g_dataService) g_dataService->LoadCategoryChildren(code, itemIndex, pickerTree, "test");
    reportLocation(kCode);
}

// Takes over the current item of whichever tree is showing. Nothing is stored until the item's row
// has been found again in the database.
void SubmitWindowController::AcceptPickerItem() {
    constexpr std::string_view kCode = "001_041_1003_007";
    reportLocation(kCode);
    const int current = rt::ui::treeCurrent(pickerTree);
    if (current < 0) return;
    // Item 0 is the tree's title, not a choice: the user is told so and the picker closes with the
    // earlier choice kept.
    if (current == 0) {
        host::showMessage(g_dbHandle, "001_041_00022");
        reportLocation(kCode);
        hidePicker();
        return;
    }
    const std::int32_t value = rt::ui::treeValue(pickerTree, current);
    const bool modules = rt::ui::treeText(pickerTree, 0) == kModuleTitle;
    // The id is taken over only once its row is found: a vanished row must not be numbered.
    const std::string found =
        modules ? host::querySingle(
                      g_dbHandle,
                      "select `模块编号` from `cs_mklb` where `id`=" + std::to_string(value),
                      "模块编号")
                : host::querySingle(g_dbHandle,
                                    "select `类别编号` from `personmanage_sort` where `id`=" +
                                        std::to_string(value),
                                    "类别编号");
    reportLocation(kCode);
    // The picker stays open and the earlier choice stands, so the user can pick another item.
    if (found == host::kWrong) return;
    if (modules) {
        chosenModuleId = value;
    } else {
        chosenTestTypeId = value;
    }
    rt::ui::setText(modules ? moduleBox : testTypeBox, rt::ui::treeText(pickerTree, current));
    hidePicker();
    // The runtime reports only typing as a change, and a second module of the same name is
    // a change too: the number follows every pick.
    if (modules) {
        OnModuleChanged();
    } else {
        OnTestTypeChanged();
    }
}

void SubmitWindowController::numberWhenBothChosen(rt::ui::ControlRef otherBox, const char* code) {
    reportLocation(code);
    // The number depends on both choices, so nothing happens while the other box is empty: picking
    // a module first leaves the number alone, and picking the type afterwards fills it in.
    if (rt::ui::text(otherBox).empty() || !g_dataService) return;
    const std::string number =
        g_dataService->NextTestRecordNumber(chosenModuleId, chosenTestTypeId);
    reportLocation(code);
    rt::ui::setText(numberBox, number);
}

void SubmitWindowController::OnModuleChanged() {
    // The box passed is the other one: this one has just changed, so the type box decides whether
    // a number can be made.
    numberWhenBothChosen(testTypeBox, "001_041_1003_003");
}

void SubmitWindowController::OnTestTypeChanged() {
    numberWhenBothChosen(moduleBox, "001_041_1003_004");
}

// After a save that committed: the window empty, the main lists read again, the window gone.
void SubmitWindowController::clearAndClose(std::string_view code) {
    rt::ui::setText(moduleBox, "");
    rt::ui::setText(attachmentBox, "");
    rt::ui::setText(numberBox, "");
    rt::ui::setText(testTypeBox, "");
    rt::ui::editorLoad(editor, {});
    rt::ui::editorSetViewSetting(editor, 1);
    // The main list is emptied before it is read again, so the rows shown before the save do not
    // linger.
    rt::ui::listClear(forms::main_window::超级列表框_BUG显示);
    if (g_dataService) g_dataService->RefreshMainLists();
    reportLocation(code);
    // Comes last, because the lines above still use the window's controls. The attachment list is
    // dropped by the window's destroy handler.
    rt::ui::unload(ownWindow.window);
}

}  // namespace testmanage
