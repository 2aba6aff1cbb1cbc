#pragma once

#include "runtime/ui/window_def.h"

namespace testmanage::forms {

// Registers the module's window definitions with the runtime and binds their event handlers;
// called once at load, before any window opens.
void registerWindows();

// The definition of MainWindow as registerWindows hands it to the runtime.
rt::ui::WindowDef mainWindowDefinition();

}  // namespace testmanage::forms
