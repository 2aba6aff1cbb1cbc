// Formula columns: the test substitution as a table, the row value the engine takes, and the two
// formula windows on the real PrintSettingsWindow: validation in order, add, modify and delete
// keeping 自定义列表框, g_formulaColumns and 统计列表框 in step.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "forms/formula_column_window_units.h"
#include "print_settings_fixture.h"
#include "printing/formula_columns.h"
#include "printing/formula_row_value.h"

namespace {

using printing_fixture::checkListTexts;
using printing_fixture::formulaRows;
using printing_fixture::kAddWindow;
using printing_fixture::kEditWindow;
using printing_fixture::messageTexts;
using rt::ui::ControlRef;
using testmanage::g_formulaColumns;
namespace units = testmanage::forms::print_settings_window;
namespace add = testmanage::forms::add_formula_column_window;
namespace edit = testmanage::forms::edit_formula_column_window;

constexpr const char* kEmptyEntry = "自定义列标题或者公式填写错误！";
constexpr const char* kBadFormula = "公式设置有误！";
constexpr const char* kNameTaken = "存在同名列！";
constexpr const char* kNothingToDelete = "没有选择任何要删除的列名！";

struct SubstitutionCase {
    std::string name;
    std::string formula;
    // Holds nullopt where the brackets do not pair up, which is a different answer from an empty
    // text.
    std::optional<std::string> test;

    // GoogleTest finds this friend by the argument's type and prints the case name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const SubstitutionCase& row, std::ostream* out) { *out << row.name; }
};

class PrintingSubstituteTestValues : public ::testing::TestWithParam<SubstitutionCase> {};

TEST_P(PrintingSubstituteTestValues, GivesTheTestText) {
    EXPECT_EQ(testmanage::SubstituteTestValues(GetParam().formula), GetParam().test);
}

// Each bracketed group becomes a space and a 5. The space keeps neighbours apart: "2[a]" gives "2
// 5" and not 25, so a missing operator can still be noticed. A "[" inside an open group belongs to
// that group, so "[a[b]*2" holds one group, and a "]" left over after the groups stays in the
// text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingSubstituteTestValues,
    ::testing::Values(SubstitutionCase{"TwoGroups", "[a]+[b]", " 5+ 5"},
                      SubstitutionCase{"LetterCaseIgnored", "[a]*[A]", " 5* 5"},
                      SubstitutionCase{"OpeningInsideAGroup", "[a[b]*2", " 5*2"},
                      SubstitutionCase{"Adjacent", "[a][b]", " 5 5"},
                      SubstitutionCase{"NumberBefore", "2[a]", "2 5"},
                      SubstitutionCase{"ChineseCaptions", "[单价]*[数量]+[单价]", " 5* 5+ 5"},
                      SubstitutionCase{"NoGroup", "(1+2)*3", "(1+2)*3"},
                      SubstitutionCase{"StrayClosingAfterGroups", "[a]]", " 5]"},
                      SubstitutionCase{"NoClosing", "[a", std::nullopt},
                      SubstitutionCase{"ClosingFirst", "]a[", std::nullopt},
                      SubstitutionCase{"SecondNotClosed", "[a]+[b", std::nullopt}),
    [](const ::testing::TestParamInfo<SubstitutionCase>& row) { return row.param.name; });

struct RowCase {
    std::string name;
    std::string formula;
    std::vector<std::string> cells;  // for the captions 序号, 单价, 数量
    double value;

    friend void PrintTo(const RowCase& row, std::ostream* out) { *out << row.name; }
};

class PrintingFormulaRowValue : public ::testing::TestWithParam<RowCase> {};

// Cells belong to captions by position, so both lists have three entries in the same order. The
// third caption is in Latin letters because letter case can be tried only on those.
TEST_P(PrintingFormulaRowValue, ReadsTheCellsAsNumbers) {
    const std::vector<std::string> captions = {"序号", "单价", "Qty"};
    EXPECT_DOUBLE_EQ(testmanage::FormulaRowValue(GetParam().formula, captions, GetParam().cells),
                     GetParam().value);
}

// Cells go in as numbers, never as text: "2+3" counts as 2, so "[单价]*2" gives 4, where pasting the
// text in would give 2+3*2 = 8. Likewise 5-[单价] with -3 gives 8. A cell without a number counts as
// 0 and the rest is still worked out, but an unknown caption makes the whole result 0: "[金额]+1"
// gives 0, not 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintingFormulaRowValue,
    ::testing::Values(RowCase{"Product", "[单价]*[Qty]", {"1", "2.5", "4"}, 10},
                      RowCase{"CaptionInOtherCase", "[单价]*[qTY]", {"1", "2.5", "4"}, 10},
                      RowCase{"SerialColumn", "[序号]+[Qty]", {"3", "", "4"}, 7},
                      RowCase{"CellThatIsNoNumberCountsZero", "[单价]+[Qty]", {"1", "无", "4"}, 4},
                      RowCase{"CellTextIsNeverFormula", "[单价]*2", {"1", "2+3", "0"}, 4},
                      RowCase{"NegativeCell", "5-[单价]", {"1", "-3", "0"}, 8},
                      RowCase{"UnprintedCaptionGivesZero", "[金额]+1", {"1", "2", "3"}, 0},
                      RowCase{"DivisionByZeroGivesZero", "[单价]/[Qty]", {"1", "2", "0"}, 0},
                      RowCase{"NoFormulaGivesZero", "[单价] [Qty]", {"1", "2", "3"}, 0}),
    [](const ::testing::TestParamInfo<RowCase>& row) { return row.param.name; });

class PrintingFormulaColumns : public printing_fixture::PrintSettingsTest {};

// Of the 14 attempts, three lack a name or formula, eight have a bad formula, two clash with a
// column name and the last is accepted. They all use the same open window, so the accepted one has
// to come last: it closes the window.
TEST_F(PrintingFormulaColumns, AddValidatesInOrderAndKeepsTheWindowOpenUntilValid) {
    struct Attempt {
        std::string name;
        std::string formula;
        const char* message;  // nullptr: accepted
    };
    // Each failed attempt leaves the window open for the next one.
    const std::vector<Attempt> attempts = {
        {"", "[单价]", kEmptyEntry},
        {"金额", "", kEmptyEntry},
        {"", "", kEmptyEntry},
        {"金额", "[单价][数量]", kBadFormula},
        {"金额", "2[单价]", kBadFormula},
        {"金额", "[单价", kBadFormula},
        {"金额", "]单价[", kBadFormula},
        {"金额", "[单价]+[数量", kBadFormula},
        {"金额", "[第一列]*12(52+13)/(14-3)-[第三列]", kBadFormula},
        {"金额", "[单价]*system(\"rm -rf /\")", kBadFormula},
        {"金额", "[单价]^2", kBadFormula},
        {"单价", "[单价]*[数量]", kNameTaken},
        {"编号", "1+1", kNameTaken},
        // The divisor is 0 for the test values; the syntax is what counts.
        {"金额", "[单价]/([数量]-[编号])", nullptr},
    };
    // Results are gathered while the window is open and compared afterwards. The size check that
    // follows also catches a callback that never ran, which would otherwise let the loop compare
    // entries that are not there.
    std::vector<std::string> messages;
    std::vector<bool> stillOpen;
    // The fourth attempt is the first with a bad formula, and the focus must be read right after
    // it, before the next attempt can move it.
    bool formulaFocused = false;
    printing_fixture::PrintSettingsTest::openAdd([&] {
        for (const Attempt& attempt : attempts) {
            rt::ui::clearShownMessages();
            enter(kAddWindow, attempt.name, attempt.formula);
            const auto shown = messageTexts();
            messages.push_back(shown.empty() ? "" : shown.front());
            stillOpen.push_back(rt::ui::isLoaded(kAddWindow));
            // The first formula refused.
            if (messages.size() == 4) formulaFocused = rt::ui::hasFocus(add::公式编辑框);
        }
    });
    ASSERT_EQ(messages.size(), attempts.size());
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        SCOPED_TRACE(attempts[i].name + " / " + attempts[i].formula);
        EXPECT_EQ(messages[i], attempts[i].message ? attempts[i].message : "");
        EXPECT_EQ(stillOpen[i], attempts[i].message != nullptr);
    }
    EXPECT_TRUE(formulaFocused);
    // The list is flat, with name and formula taking turns, so one accepted column is two strings.
    // The 13 refused attempts must have left nothing in it.
    EXPECT_EQ(g_formulaColumns, (std::vector<std::string>{"金额", "[单价]/([数量]-[编号])"}));
    EXPECT_EQ(formulaRows(), g_formulaColumns);
    // The other formula column's name is taken as well.
    rt::ui::clearShownMessages();
    EXPECT_FALSE(addColumn("金额", "1"));
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kNameTaken});
}

// Whatever stands between brackets is only a caption, so this formula reads as three values joined
// by * and + and is accepted. Name and formula must come back character for character, in the list
// and in the rows alike.
TEST_F(PrintingFormulaColumns, HostileTextIsKeptAsTextAndNeverRun) {
    const std::string name = "x'); drop table cs_gl; --<b>";
    const std::string formula = "[`rm -rf /`]*[$(reboot)]+[';--]";
    ASSERT_TRUE(addColumn(name, formula));
    EXPECT_EQ(g_formulaColumns, (std::vector<std::string>{name, formula}));
    EXPECT_EQ(formulaRows(), g_formulaColumns);
}

TEST_F(PrintingFormulaColumns, ThePickerOffersTheTickedColumnsAndAppendsReferences) {
    // Ticks 2 and 3 stand for 单价 and 数量, and the picker lists just these two, in that order.
    tickColumns({2, 3});
    std::vector<std::string> offered;
    std::string formula;
    bool focused = false;
    openAdd([&] {
        const ControlRef picker = add::列内容;
        for (int i = 0; i < rt::ui::comboCount(picker); ++i)
            offered.push_back(rt::ui::comboItemText(picker, i));
        focused = rt::ui::hasFocus(add::新列名编辑框);
        rt::ui::comboUserPick(picker, 0);
        rt::ui::setText(add::公式编辑框, rt::ui::text(add::公式编辑框) + "*");
        // Each pick adds to the end of what is there: "[单价]", then "[单价]*" by hand, then
        // "[单价]*[数量]". Picking the same entry once more adds it again, as the picker does not
        // judge the formula.
        rt::ui::comboUserPick(picker, 1);
        rt::ui::comboUserPick(picker, 1);
        formula = rt::ui::text(add::公式编辑框);
    });
    EXPECT_EQ(offered, (std::vector<std::string>{"单价", "数量"}));
    EXPECT_TRUE(focused);
    EXPECT_EQ(formula, "[单价]*[数量][数量]");
}

TEST_F(PrintingFormulaColumns, ModifyReplacesThePairAndTheRowAndRefillsTheStatistics) {
    tickColumns({2});
    ASSERT_TRUE(addColumn("金额", "[单价]*2"));
    ASSERT_TRUE(addColumn("合计", "[单价]+1"));
    ASSERT_TRUE(addColumn("差", "[单价]-1"));
    // Row 1 is 合计. Row r owns the strings 2r and 2r+1 of g_formulaColumns, here 2 and 3.
    rt::ui::listSetCurrentRow(units::自定义列表框, 1);

    std::string loadedName;
    std::string loadedFormula;
    std::vector<std::string> messages;
    bool stayedOpen = false;
    openEdit([&] {
        loadedName = rt::ui::text(edit::新列名编辑框);
        loadedFormula = rt::ui::text(edit::公式编辑框);
        // 金额 belongs to row 0, so this is refused and the window stays open, which lets the second
        // entry below go through the same window.
        enter(kEditWindow, "金额", "[单价]");
        messages = messageTexts();
        stayedOpen = rt::ui::isLoaded(kEditWindow);
        enter(kEditWindow, "总计", "[单价]*3");
    });
    EXPECT_EQ(loadedName, "合计");
    EXPECT_EQ(loadedFormula, "[单价]+1");
    // The global still holds the name the window was opened with, although the column is called 总计
    // by now.
    EXPECT_EQ(testmanage::g_editedFormulaName, "合计");
    EXPECT_EQ(messages, std::vector<std::string>{kNameTaken});
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(rt::ui::isLoaded(kEditWindow));
    // The pair is replaced in its place, not removed and added at the end, so 差 stays last.
    const std::vector<std::string> expected = {"金额",     "[单价]*2", "总计",
                                               "[单价]*3", "差",       "[单价]-1"};
    EXPECT_EQ(g_formulaColumns, expected);
    EXPECT_EQ(formulaRows(), expected);
    // The ticked column comes first and the formula columns follow in list order; the old name 合计
    // must be gone.
    EXPECT_EQ(checkListTexts(units::统计列表框),
              (std::vector<std::string>{"单价", "金额", "总计", "差"}));

    // Keeping its own name is no clash.
    rt::ui::clearShownMessages();
    // Row 1 is still the current row, so this edits 总计 again. The name check has to leave out the
    // row being edited, or a formula could not be changed without renaming its column.
    openEdit([&] { enter(kEditWindow, "总计", "[单价]*4"); });
    EXPECT_TRUE(messageTexts().empty());
    EXPECT_EQ(g_formulaColumns[3], "[单价]*4");
    EXPECT_EQ(formulaRows(), g_formulaColumns);
}

TEST_F(PrintingFormulaColumns, WithoutACurrentRowModifyOpensNothingAndDeleteSays) {
    ASSERT_TRUE(addColumn("金额", "[单价]*2"));
    // Row -1 means no current row. The two menu entries differ here: modify does nothing and says
    // nothing, while delete gives a message.
    rt::ui::listSetCurrentRow(units::自定义列表框, -1);
    rt::ui::clearShownMessages();
    // The choice is queued before the click, so that it is waiting when the menu asks for one. The
    // events are then processed before anything is checked.
    rt::ui::queueMenuChoice(units::修改);
    rt::ui::raise(units::自定义列表框, rt::ui::Event::RightClicked);
    rt::ui::processEvents();
    EXPECT_FALSE(rt::ui::isLoaded(kEditWindow));
    EXPECT_TRUE(messageTexts().empty());

    rt::ui::queueMenuChoice(units::删除);
    rt::ui::raise(units::自定义列表框, rt::ui::Event::RightClicked);
    rt::ui::processEvents();
    // Modify left no message behind, so the list needs no clearing and must hold the one from
    // delete alone.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kNothingToDelete});
    // Two strings make one pair, matching the single row: nothing was deleted.
    EXPECT_EQ(g_formulaColumns.size(), 2U);
    EXPECT_EQ(rt::ui::listRowCount(units::自定义列表框), 1);
}

TEST_F(PrintingFormulaColumns, DeletingTheSecondOfThreeKeepsTheOthersInStep) {
    ASSERT_TRUE(addColumn("甲", "1"));
    ASSERT_TRUE(addColumn("乙", "2"));
    ASSERT_TRUE(addColumn("丙", "3"));
    // The statistics page is shown before its list is read. It holds the formula names alone, in
    // the order they were added.
    printing_fixture::userShowPage(2);
    ASSERT_EQ(checkListTexts(units::统计列表框), (std::vector<std::string>{"甲", "乙", "丙"}));
    // The middle row shows a wrong offset best. Row 1 owns strings 2 and 3; erasing two strings
    // from index 1 instead would leave 甲, 2, 丙, 3 and pair 甲 with the formula of 乙.
    rt::ui::listSetCurrentRow(units::自定义列表框, 1);
    rt::ui::queueMenuChoice(units::删除);
    rt::ui::raise(units::自定义列表框, rt::ui::Event::RightClicked);
    rt::ui::processEvents();
    const std::vector<std::string> expected = {"甲", "1", "丙", "3"};
    EXPECT_EQ(g_formulaColumns, expected);
    EXPECT_EQ(formulaRows(), expected);
    EXPECT_EQ(checkListTexts(units::统计列表框), (std::vector<std::string>{"甲", "丙"}));
}

}  // namespace
