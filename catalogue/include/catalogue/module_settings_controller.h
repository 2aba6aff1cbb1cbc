#pragma once

#include <string_view>

#include "catalogue/settings_form.h"
#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of ModuleSettingsWindow, the cs_mklb catalogue.
// Operations it gains, in slot order after destroy: AddModule, ModifyModule, ShowProjectPicker,
// AcceptProject, DeleteModule.
class ModuleSettingsController {
  public:
    void destroy();
    // Refuses a (模块编号, 所属项目) pair that exists already.
    void AddModule();
    // Changing the pair carries it into the module's records and attachments.
    void ModifyModule();
    void ShowProjectPicker();
    // The picked project becomes the module's: its name in the box, its number as tag.
    void AcceptProject();
    // The module of the list's current row, with its records and attachments.
    void DeleteModule();

    // The window's controls by role.
    catalogue::SettingsForm form() const;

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

// The window's handlers (module_settings_window.cpp).
void PrepareModuleWindow();
void SwitchModuleMode(int buttonIndex);
// Shows the record of the list's current row; false when it showed none, after which no text of
// an earlier row stays in the form. Does nothing in the add mode.
bool LoadSelectedModule();
// The module list's first page through the main window's module pager, which serves this list
// from then on; the pager's own query is kept to be given back when the window closes.
void ReloadModuleList(std::string_view code, std::string_view statement);
// The window is closing: the pager serves the main window's module list again.
void ReturnModulePager();
// Binds the window's events; registerWindows calls it once.
void BindModuleSettingsWindowEvents();

}  // namespace testmanage
