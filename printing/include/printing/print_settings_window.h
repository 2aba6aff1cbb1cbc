#pragma once

#include "runtime/ui/dialogs.h"

// PrintSettingsWindow's handlers; the window has no controller.
namespace testmanage {

void InitPrintSettingsWindow();
void SelectAllPrintColumns();
void SelectAllStatisticsColumns();
// Refilled with the printed columns' captions and the formula columns' names, all unchecked.
void RefillStatisticsColumns();
void ShowSettingsPage();
void EnableStatisticsChoice();
void DisableStatisticsChoice();
void ToggleDefaultColours();
void ToggleBuiltInColours();
void ToggleRowColours();
void ToggleColumnColours();
void PickTitleFont();
void ShowFormulaColumnMenu();
void ClosePrintSettings();

// What the title font dialog holds: its first values until the user picks a font.
const rt::ui::FontChoice& TitleFontChoice();

}  // namespace testmanage
