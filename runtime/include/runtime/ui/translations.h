#pragma once

#include <string>

#include "runtime/export.h"

namespace rt::ui {

// Qt's own texts (the buttons and labels of its stock dialogs) in Chinese, as the windows are:
// the system locale's catalogue when the locale is Chinese, else zh_CN, from `directory`. It
// replaces the catalogue loaded before; false, and Qt's English, when `directory` has neither.
// ensureApplication loads them from Qt's translations folder.
RT_API bool useQtTranslations(const std::string& directory);

}  // namespace rt::ui
