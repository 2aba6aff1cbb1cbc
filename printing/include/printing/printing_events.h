#pragma once

namespace testmanage {

// The handlers of PrintSettingsWindow and of the two formula windows.
void BindPrintingEvents();

}  // namespace testmanage
