/*
 * Builds the texts of the date tree's nodes and reads them back. A month text extends a year text,
 * and a day text extends a month text. The reading functions find the parts by the same marks that
 * the building ones append, so both directions must change together.
 */
#include "rules/date_nodes.h"

#include "rules/main_window_keys.h"

namespace testmanage::rules {
namespace {

constexpr std::string_view kYearMark = "年";
constexpr std::string_view kMonthMark = "月";
constexpr std::string_view kDayMark = "日";

std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

// The search resumes behind the inserted text, so a replacement is never searched again. `from`
// must not be empty, or the loop would not end.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Exactly `count` digits, with no sign or blank accepted; a text that ends too early gives
// nullopt.
std::optional<int> digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return std::nullopt;
    int number = 0;
    for (char c : text.substr(at, count)) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

std::string yearNodeText(int year) {
    return std::to_string(year) + std::string(kYearMark);
}

std::string monthNodeText(std::string_view yearText, int month) {
    return std::string(yearText) + twoDigits(month) + std::string(kMonthMark);
}

std::string dayNodeText(std::string_view monthText, int day) {
    return std::string(monthText) + twoDigits(day) + std::string(kDayMark);
}

std::optional<YearMonth> monthOfNodeText(std::string_view text) {
    const std::optional<int> year = digitsAt(text, 0, 4);
    const std::size_t yearMark = text.find(kYearMark);
    if (!year || yearMark == std::string_view::npos) return std::nullopt;
    // The offset skips the mark by its size in bytes, not as one character. What follows the two
    // digits is not examined, so a day text such as "2025年03月12日" gives 2025 and 3 too.
    const std::optional<int> month = digitsAt(text, yearMark + kYearMark.size(), 2);
    if (!month || *month < 1 || *month > 12) return std::nullopt;
    return YearMonth{*year, *month};
}

std::optional<std::string> dateNodePrefix(std::string_view nodeText, std::int32_t nodeValue) {
    std::string prefix(nodeText);
    switch (nodeValue) {
        case kDayNode:
            prefix = replaceAll(replaceAll(replaceAll(prefix, kYearMark, "-"), kMonthMark, "-"),
                                kDayMark, "");
            break;
        case kMonthNode:
            prefix = replaceAll(replaceAll(prefix, kYearMark, "-"), kMonthMark, "");
            break;
        case kYearNode:
            prefix = replaceAll(prefix, kYearMark, "");
            break;
        default:
            return std::nullopt;
    }
    if (prefix.empty()) return std::nullopt;
    // A mark left over from a deeper level fails here: a day text passed with kMonthNode still
    // holds its "日".
    for (char c : prefix) {
        if ((c < '0' || c > '9') && c != '-') return std::nullopt;
    }
    return prefix;
}

}  // namespace testmanage::rules
