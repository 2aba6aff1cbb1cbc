/*
 * Checks the text helpers: conversion between numbers and text, decimal rounding, trimming,
 * splitting and joining, replacement without regard to case, and logical values as words. Most
 * tests run a table of inputs and expected results through one helper, with SCOPED_TRACE naming
 * the row that failed. Some check pairs of helpers against each other, so a change to one side,
 * such as the number format, must still be readable by the other.
 */
#include "runtime/text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using rt::text::fromNumber;
using rt::text::toNumber;

// Reading skips leading blanks and stops at the first character that cannot continue the number,
// so "12abc" gives 12 and text without a number gives 0. An exponent without digits is dropped:
// "1e+" reads as 1. Words such as "inf" and hexadecimal forms are not numbers here, yet a decimal
// too large for a double becomes infinity.
TEST(Text, ToNumberReadsTheLeadingNumber) {
    const double infinity = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<std::string, double>> cases = {
        {"12abc", 12},
        {"  -3.7", -3.7},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"3.", 3},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"1e", 1},
        {"1e+", 1},
        {"+4", 4},
        {"\t42\r\n", 42},
        {"- 3", 0},
        {"+-3", 0},
        {"1,5", 1},
        {"12 34", 12},
        {".", 0},
        {"inf", 0},
        {"nan", 0},
        {"0x10", 0},
        {"007", 7},
        {"1e400", infinity},
        {"-1e400", -infinity},
        {"1e-400", 0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toNumber(text), expected);
    }
}

// Shortest means the fewest digits that still identify the double, hence the long form of 0.1 +
// 0.2. The table pins where plain digits end: 1e20 is written out but 1e21 is not, and 0.000001 is
// but 1e-7 is not. Negative zero loses its sign.
TEST(Text, FromNumberGivesTheShortestPlainForm) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0.1, "0.1"},
        {2.5, "2.5"},
        {100, "100"},
        {3, "3"},
        {-1.25, "-1.25"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e6, "1000000"},
        {123456789012.0, "123456789012"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.000001, "0.000001"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {-2.5e-300, "-2.5e-300"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(fromNumber(value), expected);
    }
}

TEST(Text, FromNumberReadsBackToTheSameValue) {
    // A fixed seed makes a failure repeatable. Random bit patterns spread over the whole exponent
    // range, which random decimals would not; infinities and NaN are skipped and do not count
    // towards the 20000.
    std::mt19937_64 random(41);
    std::uniform_int_distribution<std::uint64_t> bits;
    int checked = 0;
    while (checked < 20000) {
        const double value = std::bit_cast<double>(bits(random));
        if (!std::isfinite(value)) continue;
        ++checked;
        ASSERT_EQ(toNumber(fromNumber(value)), value) << fromNumber(value);
    }
}

TEST(Text, RoundsAsOnADeskCalculator) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    const std::vector<Case> cases = {
        {2.675, 2, 2.68},
        {0.285, 2, 0.29},
        {1.005, 2, 1.01},
        {0.125, 2, 0.13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {-0.5, 0, -1},
        {2.4999, 0, 2},
        {1234.5678, 3, 1234.568},
        {1234.5678, 1, 1234.6},
        {9.995, 2, 10},
        {99.95, 1, 100},
        {1234.5, -2, 1200},
        {1250, -2, 1300},
        {-1250, -2, -1300},
        {-1249, -1, -1250},
        {5555, -3, 6000},
        {499, -3, 0},
        {500, -3, 1000},
        {45, -1, 50},
        {12.34, 5, 12.34},  // counts beyond 3 act as 3
        {12.3456, 9, 12.346},
        {123456, -7, 123000},
        {0, 2, 0},
        {1e300, 2, 1e300},
        {3, 2, 3},
    };
    for (const auto& [value, decimals, expected] : cases) {
        SCOPED_TRACE(fromNumber(value) + " to " + std::to_string(decimals));
        EXPECT_EQ(rt::text::round(value, decimals), expected);
    }
    // A value that rounds to zero reads as 0, never as "-0".
    EXPECT_FALSE(std::signbit(rt::text::round(-0.4, 0)));
    EXPECT_FALSE(std::signbit(rt::text::round(-12, -3)));
}

TEST(Text, Trims) {
    struct Case {
        std::string text, both, left, right;
    };
    const std::vector<Case> cases = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t测试\r\n", "测试", "测试\r\n", "\t测试"},
        {"x", "x", "x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rt::text::trim(c.text), c.both);
        EXPECT_EQ(rt::text::trimLeft(c.text), c.left);
        EXPECT_EQ(rt::text::trimRight(c.text), c.right);
    }
}

// The text is scanned from the left without overlap, so "a|||b" split at "||" leaves "|b". Empty
// text gives no parts rather than one empty part, and joining no parts gives empty text again,
// which keeps the round trip exact. An empty separator leaves the text whole.
TEST(Text, SplitKeepsEmptyPartsAndJoinUndoesIt) {
    using Parts = std::vector<std::string>;
    struct Case {
        std::string text, separator;
        Parts parts;
    };
    const std::vector<Case> cases = {
        {"a,b", ",", {"a", "b"}},     {"a,,b", ",", {"a", "", "b"}},
        {",a,", ",", {"", "a", ""}},  {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},        {"a||b||", "||", {"a", "b", ""}},
        {"a|||b", "||", {"a", "|b"}}, {"测试，记录", "，", {"测试", "记录"}},
        {"abc", "", {"abc"}},         {"", ",", {}},
    };
    for (const auto& [text, separator, parts] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(rt::text::split(text, separator), parts);
        if (!separator.empty()) {
            EXPECT_EQ(rt::text::join(parts, separator), text);
        }
    }
    EXPECT_EQ(rt::text::join({}, ","), "");
    EXPECT_EQ(rt::text::join({"a", "", "b"}, ", "), "a, , b");
}

// The search goes on after the inserted text, never inside it: replacing "x" by "xx" in "xx" ends
// at "xxxx" instead of looping. Matches do not overlap, so "aaa" with "aa" replaced by "b" is
// "ba". An empty search text changes nothing.
TEST(Text, ReplacesWithoutRegardToCase) {
    struct Case {
        std::string text, from, to, expected;
    };
    const std::vector<Case> cases = {
        {"select * From t where FROM_x", "from", "FROM", "select * FROM t where FROM_x"},
        {"aAaA", "a", "b", "bbbb"},
        {"aaa", "aa", "b", "ba"},
        {"xx", "x", "xx", "xxxx"},
        {"abc", "", "x", "abc"},
        {"abc", "abcd", "x", "abc"},
        {"测试ABC测试", "abc", "-", "测试-测试"},
        {"[标题]和[标题]", "[标题]", "报告", "报告和报告"},
        {"", "a", "b", ""},
    };
    for (const auto& [text, from, to, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(rt::text::replaceNoCase(text, from, to), expected);
    }
}

}  // namespace

namespace {

TEST(Text, LogicalsAsTextOnlyTrueReadsTrue) {
    EXPECT_EQ(rt::text::fromLogical(true), "真");
    EXPECT_EQ(rt::text::fromLogical(false), "假");
    // The comparison is exact: a blank on either side, "1" and "true" all read as false.
    for (const char* text : {"假", "", "1", "true", "真 ", " 真"})
        EXPECT_FALSE(rt::text::toLogical(text)) << text;
    EXPECT_TRUE(rt::text::toLogical(rt::text::fromLogical(true)));
}

}  // namespace
