#pragma once

#include <string_view>

#include "catalogue/settings_form.h"
#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of ProjectSettingsWindow, the cs_item catalogue.
// Operations it gains, in slot order after destroy: InitProjectWindow, ExpandProjectTypeNode,
// ShowProjectTypePicker, AcceptProjectType, AddProject, ModifyProject, DeleteProject.
class ProjectSettingsController {
  public:
    void destroy();
    // The window's created handler; reports only.
    void InitProjectWindow();
    // The picker's item is expanding: its placeholder makes way for its child categories.
    void ExpandProjectTypeNode(int itemIndex);
    void ShowProjectTypePicker();
    // The picked category becomes the project's type: its name in the box, its code as tag.
    void AcceptProjectType();
    void AddProject();
    // Changing the number carries it into the project's modules, records and attachments.
    void ModifyProject();
    // The project of the list's current row, with its modules, records and attachments.
    void DeleteProject();

    // The window's controls by role.
    catalogue::SettingsForm form() const;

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

// The window's handlers (project_settings_window.cpp).
void PrepareProjectWindow();
void SwitchProjectMode(int buttonIndex);
// Shows the record of the list's current row; false when it showed none, after which no text of
// an earlier row stays in the form. Does nothing in the add mode.
bool LoadSelectedProject();
// The project list's first page through the user's scheme of "041_002".
void ReloadProjectList(std::string_view code);
// Binds the window's events; registerWindows calls it once.
void BindProjectSettingsWindowEvents();

}  // namespace testmanage
