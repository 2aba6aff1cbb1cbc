#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of SubmitWindow, for a new record and for modifying the chosen one. The chosen ids
// and the picker mode survive from one opening of the window to the next.
class SubmitWindowController {
  public:
    void destroy();

    void InitSubmitWindow();
    void SubmitTestRecord();
    void OnModuleChanged();
    void OnTestTypeChanged();
    void ShowTestTypePicker();
    void ShowModulePicker();
    void AcceptPickerItem();
    void ExpandTestTypeNode(int itemIndex);
    void LoadRecordForEdit();
    void SaveRecordChanges();

    rt::ui::ControlRef toolbar;
    rt::ui::ControlRef formatToolbar;
    rt::ui::ControlRef tableToolbar;
    rt::ui::ControlRef moduleBox;
    rt::ui::ControlRef testTypeBox;
    rt::ui::ControlRef numberBox;
    rt::ui::ControlRef attachmentBox;
    rt::ui::ControlRef modulePickerButton;
    rt::ui::ControlRef testTypePickerButton;
    rt::ui::ControlRef attachmentButton;
    rt::ui::ControlRef fontNameCombo;
    rt::ui::ControlRef fontSizeCombo;
    rt::ui::ControlRef editor;
    rt::ui::ControlRef pickerTree;
    rt::ui::ControlRef ownWindow;
    std::int32_t chosenModuleId = 0;
    std::int32_t chosenTestTypeId = 0;
    // What pickerTree shows: 0 test types, 1 modules.
    std::int32_t pickerMode = 0;
    // cs_gl.id of the record loaded for modification: the save writes that row and no other.
    std::int32_t loadedRecordId = 0;
    // Its state when loaded: a save elsewhere since then refuses this one.
    std::string loadedVersion;

  private:
    void dropDownPicker(rt::ui::ControlRef underBox);
    void hidePicker();
    void clearAndClose(std::string_view code);
    void numberWhenBothChosen(rt::ui::ControlRef otherBox, const char* code);
};

void InitSubmitWindowController(SubmitWindowController& controller);

}  // namespace testmanage
