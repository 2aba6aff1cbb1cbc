#pragma once

#include <string>
#include <string_view>

#include "runtime/export.h"

// The per-user settings store (print settings), on the platform's native store. Keys are paths
// such as "software/打印设置/标题".
namespace rt::settings {

RT_API std::string read(std::string_view key, std::string_view fallback = {});
RT_API bool write(std::string_view key, std::string_view value);
RT_API bool remove(std::string_view key);
// Points the store at an INI file (tests); an empty path returns to the native store.
RT_API void useFile(const std::string& path);

}  // namespace rt::settings
