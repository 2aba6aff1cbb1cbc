// The module's start when the library is loaded and its tear-down when it is unloaded.
#include <cstdlib>
#include <iostream>
#include <string>

#include "forms/window_ids.h"
#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/ui/events.h"

namespace {

bool moduleLoaded = false;

void tearDown(bool closeHostLibraries) {
    if (!moduleLoaded) return;
    moduleLoaded = false;
    testmanage::ReleaseModuleState();
    // The handlers are code of this library.
    for (int window = testmanage::forms::MainWindow;
         window <= testmanage::forms::EditFormulaColumnWindow; ++window) {
        rt::ui::unbindWindow(window);
    }
    testmanage::CloseErrorReportConnection();
    if (closeHostLibraries) testmanage::host::releaseHostRoutines();
}

// At process exit without an unload, this runs before the state's own destructors; the loader
// then finalises the host libraries itself.
void tearDownAtExit() {
    tearDown(false);
}

__attribute__((constructor)) void loadModule() {
    // A missing routine is reported by the two main entries, which then refuse.
    testmanage::host::bindHostRoutines(nullptr);
    testmanage::registerWindows();
    testmanage::CreateModuleState();
    testmanage::ModuleStartRoutine();
    moduleLoaded = true;
    std::atexit(tearDownAtExit);
}

__attribute__((destructor)) void unloadModule() {
    tearDown(true);
}

}  // namespace
