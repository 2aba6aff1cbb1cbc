#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "runtime/ui/control_ref.h"

// What the project and module settings windows share: a toolbar of modes (view, add, modify,
// delete, exit), nine inputs and three action buttons that the mode opens and closes, a list
// whose current row names the record, and a drop-down picker tree under the reference box.
namespace testmanage::catalogue {

enum WindowMode : std::int32_t { kViewMode = 0, kAddMode = 1, kModifyMode = 2, kDeleteMode = 3 };

// The toolbar's mode buttons (添加, 修改, 删除) by index.
inline constexpr std::array<int, 3> kModeButtons = {2, 3, 4};

struct SettingsForm {
    rt::ui::ControlRef window;
    rt::ui::ControlRef toolbar;
    rt::ui::ControlRef list;
    rt::ui::ControlRef numberBox;
    // The chosen project type or project: its name as text, its code as tag.
    rt::ui::ControlRef referenceBox;
    rt::ui::ControlRef pickerTree;
    rt::ui::ControlRef pickerButton;
    std::array<rt::ui::ControlRef, 9> inputs;
    // The boxes the add mode empties, the reference box among them.
    std::array<rt::ui::ControlRef, 7> textBoxes;
    rt::ui::ControlRef startDateBox;
    rt::ui::ControlRef endDateBox;
    rt::ui::ControlRef addButton;
    rt::ui::ControlRef modifyButton;
    rt::ui::ControlRef deleteButton;
    // The window's mode variable of the module state.
    std::int32_t* mode = nullptr;
    // Captions of the view, add, modify and delete buttons.
    std::array<std::string_view, 4> modeCaptions;
    // Location code of the toolbar handler, reported after each call it makes.
    std::string_view switchCode;
};

// Shows the message through the host and reports `code` after it.
void ShowCatalogueMessage(std::string_view code, std::string_view messageCode);
// A box that must not be blank, and the message that says so.
struct RequiredBox {
    rt::ui::ControlRef box;
    std::string_view messageCode;
};
// False after the message of the first box, in order, that holds only blanks.
bool RequiredFilled(std::string_view code, const std::array<RequiredBox, 3>& required);
// An audit entry of module "041" for the signed-in user, reported after.
void WriteCatalogueAudit(std::string_view code, std::string_view action, std::string_view object);

// The id of the list's current row; nullopt when no row is current.
std::optional<std::int64_t> CurrentRowId(rt::ui::ControlRef list);

// The state the window opens in and returns to after a change: inputs, reference box and the
// three action buttons disabled, the mode buttons enabled.
void ShowViewState(const SettingsForm& form);
// After a display that found no record: no text of an earlier row stays to be modified or
// deleted, and neither action can be pressed.
void ClearRecordForm(const SettingsForm& form);
// After a display that succeeded: the action of the open modify or delete mode can be pressed
// again.
void EnableModeAction(const SettingsForm& form);

// Hides each mode button whose right code the permission text lacks.
void HideMissingRights(const SettingsForm& form, const std::array<std::string_view, 3>& rights);

// A toolbar click: the mode its caption names. `showSelected` runs the row display and answers
// whether it showed a record.
using ShowSelected = bool (*)();
void SwitchSettingsMode(const SettingsForm& form, int buttonIndex, ShowSelected showSelected);

// Puts the picker under the reference box, emptied and shown.
void OpenPicker(const SettingsForm& form);
// The picker filled: it takes the focus and the mouse. Its first item is made current first, so
// that taking the focus does not choose one.
void CapturePicker(const SettingsForm& form);
// Hidden, and the mouse released.
void ClosePicker(const SettingsForm& form);
// A press at (x, y) in the tree's coordinates; outside its area the picker closes.
void PickerPressed(const SettingsForm& form, int x, int y);
// A message while the picker stays open: the mouse is free while the message shows.
void PickerMessage(const SettingsForm& form, std::string_view code, std::string_view messageCode);

}  // namespace testmanage::catalogue
