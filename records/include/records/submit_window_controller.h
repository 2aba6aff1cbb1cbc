#pragma once

#include <cstdint>

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of SubmitWindow, for a new record and for modifying the chosen one. The chosen ids
// and the picker mode survive from one opening of the window to the next.
// Operations it gains, in slot order after destroy: InitSubmitWindow, SubmitTestRecord,
// OnModuleChanged, OnTestTypeChanged, ShowTestTypePicker, ShowModulePicker, AcceptPickerItem,
// ExpandTestTypeNode, LoadRecordForEdit, SaveRecordChanges.
class SubmitWindowController {
  public:
    void destroy();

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
};

void InitSubmitWindowController(SubmitWindowController& controller);

}  // namespace testmanage
