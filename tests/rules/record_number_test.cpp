// The next record number of a series from the numbers stored.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "case_name.h"
#include "rules/record_number.h"

namespace {

// The stored texts are considered in the order given, and some do not begin with the prefix at
// all. The expected text is the whole record number, prefix included, so a prefix returned in
// another letter case or without its blank would fail as well.
struct SeriesCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const SeriesCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    const char* prefix;
    std::vector<std::string> stored;
    const char* next;
};

// A largest number taken by text order would be wrong: "M01_test_3_2" sorts after "M01_test_3_10",
// yet 10 is the larger and the next is 11. A remainder counts only when it is digits throughout
// and leaves room for one more in 64 signed bits: 9223372036854775806 still gives
// 9223372036854775807, while 9223372036854775807 itself counts as zero.
const SeriesCase kSeriesCases[] = {
    {"NoneStored", "M01_test_3_", {}, "M01_test_3_1"},
    {"NumericNotTextualLargest",
     "M01_test_3_",
     {"M01_test_3_1", "M01_test_3_10", "M01_test_3_2"},
     "M01_test_3_11"},
    {"LeadingZeros", "M01_test_3_", {"M01_test_3_007"}, "M01_test_3_8"},
    {"UnderscoresInTheCodes",
     "M_01_test_3_",
     {"M_01_test_3_4", "M_01_test_3_12"},
     "M_01_test_3_13"},
    // test_3_1 is another test type: its records are no running number of test_3.
    {"LongerTestTypeCountsZero", "M01_test_3_", {"M01_test_3_1_50"}, "M01_test_3_1"},
    {"LettersCountZero", "M01_test_3_", {"M01_test_3_abc", "M01_test_3_7x"}, "M01_test_3_1"},
    {"SignCountsZero", "M01_test_3_", {"M01_test_3_-9", "M01_test_3_+9"}, "M01_test_3_1"},
    {"DecimalPointCountsZero", "M01_test_3_", {"M01_test_3_7.9"}, "M01_test_3_1"},
    {"BlankCountsZero", "M01_test_3_", {"M01_test_3_ 9", "M01_test_3_9 "}, "M01_test_3_1"},
    {"EmptyRemainderCountsZero", "M01_test_3_", {"M01_test_3_"}, "M01_test_3_1"},
    {"ShorterThanThePrefixCountsZero", "M01_test_3_", {"M01_", ""}, "M01_test_3_1"},
    {"Beyond32Bits", "M01_test_3_", {"M01_test_3_4294967296"}, "M01_test_3_4294967297"},
    {"LargestWithRoomForOneMore",
     "M01_test_3_",
     {"M01_test_3_9223372036854775806"},
     "M01_test_3_9223372036854775807"},
    {"Int64MaxCountsZero", "M01_test_3_", {"M01_test_3_9223372036854775807"}, "M01_test_3_1"},
    {"Beyond64BitsCountsZero",
     "M01_test_3_",
     {"M01_test_3_18446744073709551616", "M01_test_3_99999999999999999999999"},
     "M01_test_3_1"},
    {"NoRoomHidesNoSmallerNumber",
     "M01_test_3_",
     {"M01_test_3_5", "M01_test_3_9223372036854775807"},
     "M01_test_3_6"},
    // Codes of another letter case are other modules and test types.
    {"PrefixOfAnotherCaseCountsZero",
     "M01_test_3_",
     {"m01_TEST_3_7", "M01_TEST_3_8", "M01_test_3_2"},
     "M01_test_3_3"},
    {"PrefixWithABlankCountsZero", "M2 _test_3_", {"M2_test_3_15", "M2 _test_3_1"}, "M2 _test_3_2"},
    {"MultibytePrefix", "乗_test_3_", {"乗_test_3_4", "乗_test_3_x"}, "乗_test_3_5"},
};

class RecordNumberSeriesNext : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(RecordNumberSeriesNext, IsOneMoreThanTheLargestRunningNumber) {
    const SeriesCase& c = GetParam();
    // Each row gets its own series, since the largest number seen is kept between calls and would
    // carry over into the next row.
    testmanage::rules::RecordNumberSeries series(c.prefix);
    // Order matters for a row such as 5 followed by the 64-bit maximum: the later text must leave
    // the 5 in place, so that next() gives 6.
    for (const std::string& number : c.stored)
        series.consider(number);
    // With nothing stored, or nothing that counts, the largest is zero and the series starts at 1.
    EXPECT_EQ(series.next(), c.next);
}

INSTANTIATE_TEST_SUITE_P(Rules, RecordNumberSeriesNext, ::testing::ValuesIn(kSeriesCases),
                         caseName<SeriesCase>);

}  // namespace
