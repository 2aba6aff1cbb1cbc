// The date tree's node texts, the month a node names, and the time prefix a chosen node
// stands for.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "case_name.h"
#include "rules/date_nodes.h"
#include "rules/main_window_keys.h"

namespace testmanage::rules {
void PrintTo(const YearMonth& month, std::ostream* out) {
    *out << month.year << "-" << month.month;
}
}  // namespace testmanage::rules

namespace {

namespace rules = testmanage::rules;

struct PrefixCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const PrefixCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    const char* text;
    std::int32_t value;
    std::optional<std::string> prefix;
};

const PrefixCase kPrefixCases[] = {
    {"Year", "2025年", rules::kYearNode, "2025"},
    {"Month", "2025年03月", rules::kMonthNode, "2025-03"},
    {"Day", "2025年03月12日", rules::kDayNode, "2025-03-12"},
    {"NoNodeValue", "2025年03月12日", 0, std::nullopt},
    {"UnknownNodeValue", "2025年", 4, std::nullopt},
    {"EmptyText", "", rules::kYearNode, std::nullopt},
    {"MarkAlone", "年", rules::kYearNode, std::nullopt},
    {"LettersForDigits", "abcd年", rules::kYearNode, std::nullopt},
    {"QuoteAppended", "2025年03月12日' or ''='", rules::kDayNode, std::nullopt},
    {"PercentAppended", "2025年03月%", rules::kMonthNode, std::nullopt},
    {"MonthTextWithYearValue", "2025年03月", rules::kYearNode, std::nullopt},
    {"DayTextWithMonthValue", "2025年03月12日", rules::kMonthNode, std::nullopt},
    // Digits and dashes only: a shorter text still gives a prefix.
    {"YearTextWithDayValue", "2025年", rules::kDayNode, "2025-"},
};

class DateNodePrefix : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(DateNodePrefix, IsTheSubmissionTimePrefixOfTheNode) {
    const PrefixCase& c = GetParam();
    EXPECT_EQ(rules::dateNodePrefix(c.text, c.value), c.prefix);
}

INSTANTIATE_TEST_SUITE_P(Rules, DateNodePrefix, ::testing::ValuesIn(kPrefixCases),
                         caseName<PrefixCase>);

// The texts the tree writes for a day, and what a chosen node of each level stands for.
struct NodeTextCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const NodeTextCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    int year;
    int month;
    int day;
    const char* yearText;
    const char* monthText;
    const char* dayText;
    const char* monthPrefix;
    const char* dayPrefix;
};

const NodeTextCase kNodeTextCases[] = {
    {"OneDigitMonthAndDayPadded", 2025, 3, 7, "2025年", "2025年03月", "2025年03月07日", "2025-03",
     "2025-03-07"},
    {"TwoDigitMonthAndDay", 2024, 12, 31, "2024年", "2024年12月", "2024年12月31日", "2024-12",
     "2024-12-31"},
    {"TenthMonthFirstDay", 2006, 10, 1, "2006年", "2006年10月", "2006年10月01日", "2006-10",
     "2006-10-01"},
};

class DateNodeText : public ::testing::TestWithParam<NodeTextCase> {};

TEST_P(DateNodeText, IsTheParentsTextWithTheLevelAppended) {
    const NodeTextCase& c = GetParam();
    const std::string yearText = rules::yearNodeText(c.year);
    const std::string monthText = rules::monthNodeText(yearText, c.month);
    const std::string dayText = rules::dayNodeText(monthText, c.day);
    EXPECT_EQ(yearText, c.yearText);
    EXPECT_EQ(monthText, c.monthText);
    EXPECT_EQ(dayText, c.dayText);
    EXPECT_EQ(rules::dateNodePrefix(yearText, rules::kYearNode), std::to_string(c.year));
    EXPECT_EQ(rules::dateNodePrefix(monthText, rules::kMonthNode), c.monthPrefix);
    EXPECT_EQ(rules::dateNodePrefix(dayText, rules::kDayNode), c.dayPrefix);
    EXPECT_EQ(rules::monthOfNodeText(monthText), (rules::YearMonth{c.year, c.month}));
}

INSTANTIATE_TEST_SUITE_P(Rules, DateNodeText, ::testing::ValuesIn(kNodeTextCases),
                         caseName<NodeTextCase>);

struct MonthCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const MonthCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    const char* text;
    std::optional<rules::YearMonth> month;
};

const MonthCase kMonthCases[] = {
    {"February", "2008年02月", rules::YearMonth{2008, 2}},
    {"December", "2008年12月", rules::YearMonth{2008, 12}},
    {"MonthZero", "2008年00月", std::nullopt},
    {"MonthThirteen", "2008年13月", std::nullopt},
    {"OneDigitMonth", "2008年2月", std::nullopt},
    {"YearAlone", "2008年", std::nullopt},
    {"ThreeDigitYear", "999年02月", std::nullopt},
    {"NoYearMark", "2008-02", std::nullopt},
    {"EmptyText", "", std::nullopt},
    // A day's text names its month; the caller tells the levels apart by value and depth.
    {"DayText", "2008年02月29日", rules::YearMonth{2008, 2}},
};

class DateNodeMonth : public ::testing::TestWithParam<MonthCase> {};

TEST_P(DateNodeMonth, IsReadFromAMonthNodesText) {
    const MonthCase& c = GetParam();
    EXPECT_EQ(rules::monthOfNodeText(c.text), c.month);
}

INSTANTIATE_TEST_SUITE_P(Rules, DateNodeMonth, ::testing::ValuesIn(kMonthCases),
                         caseName<MonthCase>);

}  // namespace
