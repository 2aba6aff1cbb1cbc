#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/export.h"

// The one codec between the module's UTF-8 texts and code page 936 (GBK) at the boundaries.
namespace rt::gbk {

// nullopt when the text holds a character GBK lacks or is not valid UTF-8.
RT_API std::optional<std::string> fromUtf8(std::string_view utf8);
// nullopt when the bytes are not valid GBK.
RT_API std::optional<std::string> toUtf8(std::string_view gbk);
// For texts read back from storage for display: invalid bytes become U+FFFD, visibly.
RT_API std::string toUtf8Lenient(std::string_view gbk);

}  // namespace rt::gbk
