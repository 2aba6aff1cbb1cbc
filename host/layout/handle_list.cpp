/*
 * Parses comma-joined handles, keeping one entry per part.
 */
#include "handle_list.h"

#include <charconv>
#include <string>

#include "runtime/text.h"

namespace hostlayout {

std::vector<std::int32_t> parseHandleList(std::string_view text) {
    std::vector<std::int32_t> handles;
    for (const std::string& part : rt::text::split(text, ",")) {
        const std::string digits = rt::text::trim(part);
        std::int32_t value = 0;
        const char* end = digits.data() + digits.size();
        const auto [stop, error] = std::from_chars(digits.data(), end, value);
        // The whole part must be a number: from_chars reads 12 from "12x" but stops before the
        // end, so the entry becomes 0.
        handles.push_back(error == std::errc() && stop == end ? value : 0);
    }
    return handles;
}

}  // namespace hostlayout
