#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The nodes of the date tree: each node's text is its parent's with its own part appended,
// "2025年", "2025年03月", "2025年03月12日".
namespace testmanage::rules {

std::string yearNodeText(int year);
// Months and days are written with two digits.
std::string monthNodeText(std::string_view yearText, int month);
std::string dayNodeText(std::string_view monthText, int day);

struct YearMonth {
    int year = 0;
    int month = 0;
    bool operator==(const YearMonth&) const = default;
};
// The year and month of a month node's text; nullopt when it names no month 1 to 12.
std::optional<YearMonth> monthOfNodeText(std::string_view text);

// The prefix of `测试提交时间` that a chosen node stands for: YYYY, YYYY-MM or YYYY-MM-DD, by
// the node's value (kYearNode, kMonthNode, kDayNode). nullopt for another value, and for a text
// that gives anything but digits and "-", which must not reach the statement.
std::optional<std::string> dateNodePrefix(std::string_view nodeText, std::int32_t nodeValue);

}  // namespace testmanage::rules
