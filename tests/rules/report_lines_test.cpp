// Page header and footer lines in GBK bytes, rounded number texts and automatic page rows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "rules/report_lines.h"

namespace {

// Width is counted in GBK bytes, so a Chinese character takes two. A text that is too long is
// still returned, cut where necessary, with the flag set beside it.
struct LineCase {
    friend void PrintTo(const LineCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::vector<std::string> parts;
    int width;
    std::string text;
    bool tooLong;
};

// Blanks fill what the parts leave of the width: "a", "b", "c" in 9 leave 6, three for each gap,
// and 左 and 右 in 8 leave 4. Parts that fill the width exactly have no blank between them, which
// already counts as too long. 测试项目 takes 8 bytes; a cut at 5 would split the third character, so
// only 4 bytes stay.
const LineCase kLineCases[] = {
    {"NoParts", {}, 20, "", false},
    {"OnePartStandsAlone", {"制表人"}, 20, "制表人", false},
    {"TwoPartsAtBothEnds", {"abcd", "efgh"}, 20, "abcd" + std::string(12, ' ') + "efgh", false},
    {"ThreePartsLeftMiddleRight", {"a", "b", "c"}, 9, "a   b   c", false},
    {"ChineseCountsTwoBytes", {"左", "右"}, 8, "左    右", false},
    {"ExactlyTheWidthIsTooLongButPrintsWhole", {"abcd", "ef"}, 6, "abcdef", true},
    {"CutAtTheWidth", {"abcdefgh"}, 5, "abcde", true},
    {"NoHalfCharacterAtTheCut", {"测试项目"}, 5, "测试", true},
    {"EmptyPartsAreBlanks", {"", "", ""}, 4, "    ", false},
};

class PageLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(PageLineTest, Spreads) {
    const auto line = testmanage::rules::pageLine(GetParam().parts, GetParam().width);
    EXPECT_EQ(line.text, GetParam().text);
    EXPECT_EQ(line.tooLong, GetParam().tooLong);
}

INSTANTIATE_TEST_SUITE_P(Rules, PageLineTest, ::testing::ValuesIn(kLineCases), caseName<LineCase>);

// A negative count of decimals rounds to the left of the decimal point: -1 to tens, -3 to
// thousands.
struct NumberCase {
    friend void PrintTo(const NumberCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    double value;
    int decimals;
    bool thousands;
    const char* text;
};

// Decimals are an upper limit and not a fixed count: 10 with two decimals reads "10", without
// trailing zeros. The minus sign is no digit for the grouping, hence "-1,234".
const NumberCase kNumberCases[] = {
    {"Whole", 10, 2, false, "10"},
    {"Decimals", 2.345, 2, false, "2.35"},
    {"Tens", 1234, -1, false, "1230"},
    {"Thousands", 1234, -3, false, "1000"},
    {"Separators", 1234567.5, 1, true, "1,234,567.5"},
    {"SeparatorsNegative", -1234, 0, true, "-1,234"},
    {"NoSeparatorBelowAThousand", 999, 0, true, "999"},
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, Reads) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(testmanage::rules::roundedNumberText(c.value, c.decimals, c.thousands), c.text);
}

INSTANTIATE_TEST_SUITE_P(Rules, NumberTextTest, ::testing::ValuesIn(kNumberCases),
                         caseName<NumberCase>);

struct RowsCase {
    friend void PrintTo(const RowsCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    int room;
    int rowHeight;
    int rows;
};

// 953 / 45 holds 21 whole rows, less the four kept free gives 17. 834 / 150 holds 5, which would
// leave 1, so the minimum of two applies, as it does for negative room. A row height of zero
// cannot be divided by and gives 0 rather than that minimum.
const RowsCase kRowsCases[] = {
    {"FourRowsKeptFree", 953, 45, 17},
    {"AtLeastTwo", 834, 150, 2},
    {"RoomForNone", -50, 45, 2},
    {"NoRowHeight", 953, 0, 0},
};

class AutomaticRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(AutomaticRowsTest, Counts) {
    EXPECT_EQ(testmanage::rules::automaticPageRows(GetParam().room, GetParam().rowHeight),
              GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Rules, AutomaticRowsTest, ::testing::ValuesIn(kRowsCases),
                         caseName<RowsCase>);

}  // namespace
