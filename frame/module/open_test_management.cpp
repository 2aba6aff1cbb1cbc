// The main entry: signs the user in and opens MainWindow.
#include <iostream>
#include <string>

#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "module/entry_points.h"
#include "runtime/ui/windows.h"

namespace testmanage {

void OpenTestManagement(std::int32_t handle, std::string_view employeeNo, std::string_view menuNo) {
    constexpr const char* kCode = "001_041_2001_001";
    reportLocation(kCode);
    if (!host::hostRoutinesBound()) {
        std::cerr << host::missingHostRoutine() << '\n';
        return;
    }
    g_dbHandle = handle;
    g_menuNo = menuNo;
    if (host::checkVersions(g_dbHandle, RequirementList()) == 0) return;

    g_permissions = host::fetchPermissions(g_dbHandle, employeeNo, menuNo);
    if (g_permissions == host::kWrong) {
        // Without rights the window still opens; no right code is found in "{wrong}".
        host::showMessage(g_dbHandle, "001_003_00004");
        reportLocation(kCode);
    }
    if (handle == 0) {
        host::showMessage(g_dbHandle, "001_041_00001");
        reportLocation(kCode);
        return;
    }
    if (employeeNo.empty()) {
        host::showMessage(g_dbHandle, "001_041_00002");
        reportLocation(kCode);
        return;
    }
    g_employeeNo = employeeNo;

    if (!rt::ui::ensureApplication()) {
        std::cerr << "testmanage: no window platform can be opened\n";
        return;
    }
    // MainWindow's closing handler clears the sign-in again.
    if (!rt::ui::loadModal(forms::MainWindow)) {
        std::cerr << "testmanage: the main window could not be opened\n";
    }
}

}  // namespace testmanage
