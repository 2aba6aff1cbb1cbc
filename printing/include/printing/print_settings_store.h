#pragma once

#include <string>
#include <string_view>

// The saved print settings under software/打印设置 in the settings store, one value each.
namespace testmanage {

// The store key of one saved setting, e.g. "software/打印设置/标题".
std::string PrintSettingKey(std::string_view name);

// ID = 1, then the other 21 values from PrintSettingsWindow. False when a write failed.
bool SavePrintSettings();
// ID = 0: the next opening restores nothing; the other values stay.
bool MarkPrintSettingsUnsaved();
// When ID reads 1, the saved values into PrintSettingsWindow; false when nothing was restored.
bool RestorePrintSettings();

}  // namespace testmanage
