/*
 * Splits a text into lines and each line into its tab-separated fields without copying characters,
 * so the result may be used only while the text behind it lives.
 */
#include "tab_lines.h"

#include <utility>

namespace rt::ui::detail {

std::vector<TabLine> tabLines(std::string_view value, EmptyLines empty) {
    std::vector<TabLine> lines;
    while (!value.empty()) {
        const std::size_t end = value.find('\n');
        std::string_view line = value.substr(0, end);
        value = end == std::string_view::npos ? std::string_view{} : value.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() && empty == EmptyLines::Skip) continue;
        std::vector<std::string_view> fields;
        // Two tabs in a row give an empty field between them, and an empty line that is kept gives
        // one empty field.
        for (;;) {
            const std::size_t tab = line.find('\t');
            fields.push_back(line.substr(0, tab));
            if (tab == std::string_view::npos) break;
            line.remove_prefix(tab + 1);
        }
        lines.emplace_back(std::move(fields));
    }
    return lines;
}

}  // namespace rt::ui::detail
