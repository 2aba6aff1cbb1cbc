/*
 * Measures and lays out report texts by their GBK length while the strings themselves stay UTF-8.
 * pageLine joins its parts, measures them with gbkLength, and then either cuts them with gbkPrefix
 * or pads between them. Both measuring functions fall back on gbkBytes for single characters, so
 * they agree on widths.
 */
#include "rules/report_lines.h"

#include <algorithm>
#include <cmath>

#include "runtime/codec.h"
#include "runtime/text.h"

namespace testmanage::rules {

namespace {

// Bytes of one UTF-8 character starting with this byte.
std::size_t utf8Width(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return 4;
}

// A character that GBK cannot hold counts as two bytes.
int gbkBytes(std::string_view character) {
    const auto gbk = rt::gbk::fromUtf8(character);
    return gbk ? static_cast<int>(gbk->size()) : 2;
}

}  // namespace

// The whole text is converted at once when possible; one unconvertible character makes the
// conversion fail, and the length is then summed character by character.
int gbkLength(std::string_view utf8) {
    const auto gbk = rt::gbk::fromUtf8(utf8);
    if (gbk) return static_cast<int>(gbk->size());
    int length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n =
            std::min(utf8Width(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        // The width is capped at the bytes left, so a character truncated at the end of the text
        // cannot carry the index past it.
        length += gbkBytes(utf8.substr(i, n));
        i += n;
    }
    return length;
}

std::string gbkPrefix(std::string_view utf8, int bytes) {
    int used = 0;
    std::size_t end = 0;
    while (end < utf8.size()) {
        const std::size_t n =
            std::min(utf8Width(static_cast<unsigned char>(utf8[end])), utf8.size() - end);
        const int width = gbkBytes(utf8.substr(end, n));
        // Stops at the first character that does not fit: "中文" cut to 3 bytes gives "中".
        if (used + width > bytes) break;
        used += width;
        end += n;
    }
    return std::string(utf8.substr(0, end));
}

PageLine pageLine(const std::vector<std::string>& parts, int width) {
    if (parts.empty()) return {};
    std::string joined;
    for (const std::string& part : parts)
        joined += part;
    const int length = gbkLength(joined);
    // A negative width is cut as zero, giving an empty text.
    if (length >= width) return {gbkPrefix(joined, std::max(width, 0)), true};
    if (parts.size() == 1) return {parts.front(), false};
    // Here the length is below the width and there are at least two parts, so the gap is not
    // negative and the divisor not zero. Three parts of 4 bytes in a width of 20 get gaps of (20 -
    // 12) / 2 = 4 blanks.
    const auto gap =
        static_cast<std::size_t>((width - length) / static_cast<int>(parts.size() - 1));
    std::string line = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        line += std::string(gap, ' ') + parts[i];
    return {line, false};
}

std::string roundedNumberText(double value, int decimals, bool thousands) {
    const std::string text = rt::text::fromNumber(rt::text::round(value, decimals));
    if (!thousands) return text;
    const std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    std::size_t end = text.find_first_not_of("0123456789", start);
    if (end == std::string::npos) end = text.size();
    std::string grouped = text.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        // Counts digits back from the end of the integer part, leaving sign and fraction alone:
        // "-1234567.5" becomes "-1,234,567.5".
        if (i > start && (end - i) % 3 == 0) grouped += ',';
        grouped += text[i];
    }
    return grouped + text.substr(end);
}

int automaticPageRows(int room, int rowHeight) {
    if (rowHeight <= 0) return 0;
    // Room 500 with rows of 20 gives 25 - 4 = 21; room 100 gives 1, raised to 2.
    return std::max(room / rowHeight - 4, 2);
}

}  // namespace testmanage::rules
