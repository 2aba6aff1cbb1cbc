#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/export.h"

// Text and number conversions with the semantics the module's routines rely on.
namespace rt::text {

// The leading number of the text (after leading blanks, optional sign, digits, a decimal point,
// an exponent); 0 when the text does not start with a number.
RT_API double toNumber(std::string_view text);
// Shortest decimal form without fixed decimals: 3 -> "3", 0.5 -> "0.5", -1.25 -> "-1.25".
RT_API std::string fromNumber(double value);
// Rounds half away from zero to `decimals` places; -1..-3 round to tens, hundreds, thousands.
// Counts outside -3..3 are clamped into that range.
RT_API double round(double value, int decimals);

RT_API std::string trim(std::string_view text);
RT_API std::string trimLeft(std::string_view text);
RT_API std::string trimRight(std::string_view text);
// Split at every occurrence of `separator`; empty parts are kept. An empty text gives no parts.
RT_API std::vector<std::string> split(std::string_view text, std::string_view separator);
// Replaces every occurrence of `from`, compared without regard to ASCII letter case.
RT_API std::string replaceNoCase(std::string_view text, std::string_view from, std::string_view to);
RT_API std::string join(const std::vector<std::string>& parts, std::string_view separator);

// The text form of a logical, "真" or "假"; only "真" reads back as true.
RT_API std::string fromLogical(bool value);
RT_API bool toLogical(std::string_view text);

}  // namespace rt::text
