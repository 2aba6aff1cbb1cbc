#pragma once

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of ProjectSettingsWindow, the cs_item catalogue.
// Operations it gains, in slot order after destroy: InitProjectWindow, ExpandProjectTypeNode,
// ShowProjectTypePicker, AcceptProjectType, AddProject, ModifyProject, DeleteProject.
class ProjectSettingsController {
  public:
    void destroy();

    rt::ui::ControlRef ownWindow;
    rt::ui::ControlRef typePickerTree;
    rt::ui::ControlRef projectList;
    rt::ui::ControlRef toolbar;
    rt::ui::ControlRef numberBox;
    rt::ui::ControlRef typeBox;
    rt::ui::ControlRef nameBox;
    rt::ui::ControlRef customerBox;
    rt::ui::ControlRef managerBox;
    rt::ui::ControlRef costBox;
    rt::ui::ControlRef remarkBox;
    rt::ui::ControlRef startDateBox;
    rt::ui::ControlRef endDateBox;
    rt::ui::ControlRef addButton;
    rt::ui::ControlRef modifyButton;
    rt::ui::ControlRef deleteButton;
    rt::ui::ControlRef typePickerButton;
};

void InitProjectSettingsController(ProjectSettingsController& controller);

}  // namespace testmanage
