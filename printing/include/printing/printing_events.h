#pragma once

namespace testmanage {

// The handlers of PrintSettingsWindow, of the two formula windows and of ReportGridWindow.
void BindPrintingEvents();

}  // namespace testmanage
