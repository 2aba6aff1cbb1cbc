#pragma once

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of ModuleSettingsWindow, the cs_mklb catalogue.
// Operations it gains, in slot order after destroy: AddModule, ModifyModule, ShowProjectPicker,
// AcceptProject, DeleteModule.
class ModuleSettingsController {
  public:
    void destroy();

    rt::ui::ControlRef ownWindow;
    rt::ui::ControlRef projectPickerTree;
    rt::ui::ControlRef moduleList;
    rt::ui::ControlRef toolbar;
    rt::ui::ControlRef numberBox;
    rt::ui::ControlRef projectBox;
    rt::ui::ControlRef nameBox;
    rt::ui::ControlRef versionBox;
    rt::ui::ControlRef managerBox;
    rt::ui::ControlRef testerBox;
    rt::ui::ControlRef remarkBox;
    rt::ui::ControlRef startDateBox;
    rt::ui::ControlRef endDateBox;
    rt::ui::ControlRef addButton;
    rt::ui::ControlRef modifyButton;
    rt::ui::ControlRef deleteButton;
    rt::ui::ControlRef projectPickerButton;
};

void InitModuleSettingsController(ModuleSettingsController& controller);

}  // namespace testmanage
