#pragma once

namespace testmanage {

// Registers the module's window definitions with the runtime and binds their event handlers;
// called once at load, before any window opens.
void registerWindows();

}  // namespace testmanage
