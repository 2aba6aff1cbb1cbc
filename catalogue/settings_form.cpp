/*
 * Moves a settings window between viewing, adding, modifying and deleting by enabling and
 * disabling the controls that a SettingsForm refers to. SwitchSettingsMode turns a toolbar caption
 * into a mode, stores it through form.mode and shows the matching state; EnableModeAction later
 * reads that stored mode. Entering a state other than viewing locks the mode buttons until
 * ShowViewState frees them. A picker tree goes through OpenPicker, CapturePicker and ClosePicker
 * in that order.
 */
#include "catalogue/settings_form.h"

#include <string>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/datetime.h"
#include "runtime/text.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"

namespace testmanage::catalogue {
namespace {

void setModeButtonsDisabled(const SettingsForm& form, bool disabled) {
    for (const int button : kModeButtons)
        rt::ui::toolbarSetDisabled(form.toolbar, button, disabled);
}

// With numberBoxToo false the number box is skipped, not disabled: it keeps the state it had
// before the call.
void setInputsEnabled(const SettingsForm& form, bool enabled, bool numberBoxToo = true) {
    for (const rt::ui::ControlRef& input : form.inputs) {
        if (!numberBoxToo && input == form.numberBox) continue;
        rt::ui::setEnabled(input, enabled);
    }
}

void setActions(const SettingsForm& form, bool add, bool modify, bool remove) {
    rt::ui::setEnabled(form.addButton, add);
    rt::ui::setEnabled(form.modifyButton, modify);
    rt::ui::setEnabled(form.deleteButton, remove);
}

void showAddState(const SettingsForm& form) {
    setInputsEnabled(form, true);
    setActions(form, true, false, false);
    setModeButtonsDisabled(form, true);
    // Taken once, so both date boxes start with the same moment.
    const std::string now = rt::datetime::toMysql(rt::datetime::now());
    rt::ui::setDateValue(form.startDateBox, now);
    rt::ui::setDateValue(form.endDateBox, now);
    // The reference box's tag keeps the last choice, as it always has.
    for (const rt::ui::ControlRef& box : form.textBoxes)
        rt::ui::setText(box, "");
}

// Modify or delete: the record of the current row is shown first.
void showRecordState(const SettingsForm& form, WindowMode mode, ShowSelected showSelected) {
    // Tests whether a row is current, not its value, so a row whose id is 0 is accepted. Without a
    // row nothing is opened and the mode buttons stay usable.
    if (!CurrentRowId(form.list)) {
        ShowCatalogueMessage(form.switchCode, "001_041_00009");
        return;
    }
    // The result decides the action button: with false, modify and delete both stay disabled, yet
    // the mode buttons are still locked. EnableModeAction can enable the action afterwards.
    const bool shown = showSelected();
    reportLocation(form.switchCode);
    if (mode == kModifyMode) {
        setInputsEnabled(form, true);
        setActions(form, false, shown, false);
    } else {
        setInputsEnabled(form, false, false);
        setActions(form, false, false, shown);
    }
    setModeButtonsDisabled(form, true);
}

}  // namespace

void ShowCatalogueMessage(std::string_view code, std::string_view messageCode) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(code);
}

// Checks the boxes in array order and stops at the first blank one; spaces alone count as blank.
// If the second and third are both empty, just the second one's message is shown.
bool RequiredFilled(std::string_view code, const std::array<RequiredBox, 3>& required) {
    for (const RequiredBox& entry : required) {
        if (!rt::text::trim(rt::ui::text(entry.box)).empty()) continue;
        ShowCatalogueMessage(code, entry.messageCode);
        return false;
    }
    return true;
}

void WriteCatalogueAudit(std::string_view code, std::string_view action, std::string_view object) {
    host::writeLog(g_dbHandle, g_employeeNo, "041", action, object);
    reportLocation(code);
}

std::optional<std::int64_t> CurrentRowId(rt::ui::ControlRef list) {
    const int row = rt::ui::listCurrentRow(list);
    if (row < 0) return std::nullopt;
    return rt::ui::listRowValue(list, row);
}

void ShowViewState(const SettingsForm& form) {
    setInputsEnabled(form, false);
    rt::ui::setEnabled(form.referenceBox, false);
    setActions(form, false, false, false);
    setModeButtonsDisabled(form, false);
}

void ClearRecordForm(const SettingsForm& form) {
    for (const rt::ui::ControlRef& box : form.textBoxes)
        rt::ui::setText(box, "");
    rt::ui::setTag(form.referenceBox, "");
    rt::ui::setEnabled(form.modifyButton, false);
    rt::ui::setEnabled(form.deleteButton, false);
}

void EnableModeAction(const SettingsForm& form) {
    // Only while the mode's controls are open: a mode refused for want of a row opened none.
    if (!rt::ui::toolbarDisabled(form.toolbar, kModeButtons[0])) return;
    // Brings back just the button of the stored mode, after ClearRecordForm has disabled both.
    if (*form.mode == kModifyMode) rt::ui::setEnabled(form.modifyButton, true);
    if (*form.mode == kDeleteMode) rt::ui::setEnabled(form.deleteButton, true);
}

// Pairs rights[i] with kModeButtons[i], so both must keep the same order. A button whose right is
// not found in g_permissions is hidden, and nothing here shows it again.
void HideMissingRights(const SettingsForm& form, const std::array<std::string_view, 3>& rights) {
    for (std::size_t i = 0; i < rights.size(); ++i) {
        if (g_permissions.find(rights[i]) == std::string::npos)
            rt::ui::toolbarSetHidden(form.toolbar, kModeButtons[i], true);
    }
}

void SwitchSettingsMode(const SettingsForm& form, int buttonIndex, ShowSelected showSelected) {
    const std::string caption = rt::ui::toolbarCaption(form.toolbar, buttonIndex);
    if (caption.empty()) return;
    if (caption == "退出") {
        rt::ui::unload(form.window.window);
        return;
    }
    for (std::size_t m = 0; m < form.modeCaptions.size(); ++m) {
        if (caption != form.modeCaptions[m]) continue;
        // The position in modeCaptions is the mode's value, so the captions must stand in the
        // order of WindowMode.
        const auto mode = static_cast<WindowMode>(m);
        // Set before the row test, so that a refused modify or delete still leaves the row
        // display on.
        *form.mode = mode;
        if (mode == kViewMode) {
            ShowViewState(form);
        } else if (mode == kAddMode) {
            showAddState(form);
        } else {
            showRecordState(form, mode, showSelected);
        }
        return;
    }
}

void OpenPicker(const SettingsForm& form) {
    rt::ui::treeClear(form.pickerTree);
    // With the button at 400 and a tree 180 wide, the tree starts at 400 - 180 - 5 = 215 and ends
    // 5 short of the button.
    rt::ui::setLeft(form.pickerTree,
                    rt::ui::left(form.pickerButton) - rt::ui::width(form.pickerTree) - 5);
    rt::ui::setTop(form.pickerTree,
                   rt::ui::top(form.referenceBox) + rt::ui::height(form.referenceBox));
    rt::ui::setVisible(form.pickerTree, true);
}

// Needs a filled tree: OpenPicker leaves it empty, and item 0 is expanded and selected here. The
// capture also brings in presses outside the tree, which PickerPressed needs to close it.
void CapturePicker(const SettingsForm& form) {
    rt::ui::treeExpand(form.pickerTree, 0);
    rt::ui::treeSetCurrent(form.pickerTree, 0);
    rt::ui::setFocus(form.pickerTree);
    rt::ui::setCapture(form.pickerTree);
}

void ClosePicker(const SettingsForm& form) {
    rt::ui::setVisible(form.pickerTree, false);
    rt::ui::releaseCapture();
}

void PickerPressed(const SettingsForm& form, int x, int y) {
    // For a tree 180 wide, an x of 0 or 181 closes it, while 1 and 180 still count as inside.
    if (x < 1 || x > rt::ui::width(form.pickerTree) || y < 1 ||
        y > rt::ui::height(form.pickerTree)) {
        ClosePicker(form);
    }
}

void PickerMessage(const SettingsForm& form, std::string_view code, std::string_view messageCode) {
    // The capture is given up first so that the message can receive the mouse, and is taken back
    // only if the tree is still open.
    rt::ui::releaseCapture();
    ShowCatalogueMessage(code, messageCode);
    if (rt::ui::isVisible(form.pickerTree)) rt::ui::setCapture(form.pickerTree);
}

}  // namespace testmanage::catalogue
