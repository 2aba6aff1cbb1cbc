// The arithmetic of a list's page bar.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "case_name.h"
#include "rules/pages.h"

namespace testmanage::rules {
void PrintTo(const PagerBar& bar, std::ostream* out) {
    *out << bar.pageText << " first " << bar.firstEnabled << " previous " << bar.previousEnabled
         << " next " << bar.nextEnabled << " last " << bar.lastEnabled;
}
}  // namespace testmanage::rules

namespace {

namespace rules = testmanage::rules;

struct AnswerCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const AnswerCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::int32_t answer;
    std::int32_t pages;
};

const AnswerCase kAnswerCases[] = {
    {"NoRows", 0, 0},  {"FailedFill", -1, 0},   {"FarNegative", -2147483647 - 1, 0},
    {"OnePage", 1, 1}, {"ManyPages", 250, 250},
};

class PagerPageCount : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(PagerPageCount, IsTheHostsAnswerOrNoPage) {
    EXPECT_EQ(rules::pagesOfAnswer(GetParam().answer), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(Rules, PagerPageCount, ::testing::ValuesIn(kAnswerCases),
                         caseName<AnswerCase>);

// A page asked for of a bar with pageCount pages: where a jump lands, and whether a turn to it
// asks the host at all.
struct PageCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const PageCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::int32_t page;
    std::int32_t pageCount;
    std::int32_t jumpTarget;
    bool turns;
};

const PageCase kPageCases[] = {
    {"NoPages", 1, 0, 0, false},
    {"NegativeCount", 1, -3, 0, false},
    {"PageZero", 0, 4, 1, false},
    {"BelowFirst", -3, 4, 1, false},
    {"First", 1, 4, 1, true},
    {"Inside", 2, 4, 2, true},
    {"Last", 4, 4, 4, true},
    {"OneOverLast", 5, 4, 4, false},
    {"FarAboveLast", 2147483647, 4, 4, false},
};

class PagerPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(PagerPage, JumpsToTheNearestPageAndTurnsOnlyToAPage) {
    const PageCase& c = GetParam();
    EXPECT_EQ(rules::jumpTarget(c.page, c.pageCount), c.jumpTarget);
    EXPECT_EQ(rules::isPageOf(c.page, c.pageCount), c.turns);
}

INSTANTIATE_TEST_SUITE_P(Rules, PagerPage, ::testing::ValuesIn(kPageCases), caseName<PageCase>);

struct TurnAnswerCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const TurnAnswerCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::int32_t page;
    std::int32_t answer;
    std::int32_t shown;
};

const TurnAnswerCase kTurnAnswerCases[] = {
    {"RowsUnchanged", 3, 5, 3},
    {"RowsAdded", 3, 9, 3},
    {"LastPageGone", 3, 2, 2},
    {"AllRowsGone", 3, 0, 0},
};

class PagerTurnAnswer : public ::testing::TestWithParam<TurnAnswerCase> {};

TEST_P(PagerTurnAnswer, ShowsThePageAskedOrTheHostsLast) {
    const TurnAnswerCase& c = GetParam();
    EXPECT_EQ(rules::pageAfterAnswer(c.page, c.answer), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Rules, PagerTurnAnswer, ::testing::ValuesIn(kTurnAnswerCases),
                         caseName<TurnAnswerCase>);

// Asking for the stored last page: the host shows the page asked, or its own last when there
// are fewer, and answers its count; only a count above the page asked leaves the end unshown.
struct LastPageCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const LastPageCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::int32_t asked;
    std::int32_t answer;
    std::int32_t askAgain;
};

const LastPageCase kLastPageCases[] = {
    {"CountUnchanged", 3, 3, 0},
    {"RowsAdded", 3, 5, 5},
    {"RowsAddedFarBeyond", 1, 2147483647, 2147483647},
    {"RowsGone", 3, 2, 0},
    {"AllRowsGone", 3, 0, 0},
    {"FailedFill", 3, -1, 0},
};

class PagerLastPage : public ::testing::TestWithParam<LastPageCase> {};

TEST_P(PagerLastPage, IsAskedAgainOnlyWhenTheCountGrew) {
    const LastPageCase& c = GetParam();
    EXPECT_EQ(rules::lastPageAgain(c.asked, c.answer), c.askAgain);
}

INSTANTIATE_TEST_SUITE_P(Rules, PagerLastPage, ::testing::ValuesIn(kLastPageCases),
                         caseName<LastPageCase>);

struct BarCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const BarCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::int32_t currentPage;
    std::int32_t pageCount;
    rules::PagerBar bar;
};

const BarCase kBarCases[] = {
    {"NoPages", 0, 0, {"0/0", false, false, false, false}},
    {"NegativeCount", 1, -1, {"0/0", false, false, false, false}},
    {"SinglePage", 1, 1, {"1/1", false, false, false, false}},
    {"FirstOfThree", 1, 3, {"1/3", false, false, true, true}},
    {"MiddleOfThree", 2, 3, {"2/3", true, true, true, true}},
    {"LastOfThree", 3, 3, {"3/3", true, true, false, false}},
    {"LargePageNumbers", 123456, 654321, {"123456/654321", true, true, true, true}},
};

class PagerBarState : public ::testing::TestWithParam<BarCase> {};

TEST_P(PagerBarState, ShowsThePageAndLeadsOnlyElsewhere) {
    const BarCase& c = GetParam();
    EXPECT_EQ(rules::pagerBar(c.currentPage, c.pageCount), c.bar);
}

INSTANTIATE_TEST_SUITE_P(Rules, PagerBarState, ::testing::ValuesIn(kBarCases), caseName<BarCase>);

}  // namespace
