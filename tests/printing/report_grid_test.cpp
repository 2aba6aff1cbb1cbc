// BuildReportPreview on a list of 5 rows: the grid cell by cell, its rows around the data, its
// formats and page setup, and the preview it opens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_grid_fixture.h"
#include "runtime/ui/bars.h"

namespace {

using namespace printing_fixture;
using rt::ui::MessageAnswer;
using Cells = std::vector<std::string>;

// Builds the report grid from options that differ in a few fields and compares the cells, merges,
// formats and page setup that come out. Row 1 of the grid holds the title, row 2 the header line
// and row 3 the captions; data starts at row 4, followed by totals, footers or remarks as the
// options ask. A build that goes through closes the settings window, so tests that build more than
// once open it again first, while a refused build leaves it showing. Questions asked during a
// build take their answers from a queue filled beforehand.
TEST_F(ReportGridTest, PrintedColumnsInTheirOrderWithAndWithoutTheSerialColumn) {
    struct Case {
        bool serial;
        std::vector<int> columns;
        Cells captions;
        std::vector<int> widths;
        Cells firstRow;
    };
    // Columns {3, 1} are 数量 and 测试项目 in that order, not in list order. The serial column comes
    // before them, adding a width of 100 and the number 1 in the first row.
    const std::vector<Case> cases = {
        {true, {3, 1}, {"序号", "数量", "测试项目"}, {100, 150, 300}, {"1", "4", "登录"}},
        {false, {3, 1}, {"数量", "测试项目"}, {150, 300}, {"4", "登录"}},
        {false, {1}, {"测试项目"}, {300}, {"登录"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.front());
        // The build of the previous case closed the settings window; the first case finds it open
        // already.
        if (!rt::ui::isLoaded(kSettingsWindow)) open();
        build(options(c.columns, c.serial));
        EXPECT_EQ(gridRow(3), c.captions);
        std::vector<int> widths;
        for (int col = 1; col <= rt::ui::gridColumnCount(kGrid); ++col)
            widths.push_back(rt::ui::gridColumnWidth(kGrid, col));
        EXPECT_EQ(widths, c.widths);
        EXPECT_EQ(gridRow(4), c.firstRow);
        // Title, header line and captions, then the five data rows.
        EXPECT_EQ(rt::ui::gridRowCount(kGrid), 3 + 5);
        EXPECT_EQ(rt::ui::gridCell(kGrid, 1, 1), "测试报表");
        closePreviews();
    }
}

TEST_F(ReportGridTest, OnlyTickedRowsPrintNumberedFromOne) {
    rt::ui::listSetCheckBoxes(kList, true);
    // List rows count from 0, so rows 1 and 4 are T2 and T5; in print they are numbered 1 and 2,
    // not 2 and 5.
    rt::ui::listSetRowChecked(kList, 1, true);
    rt::ui::listSetRowChecked(kList, 4, true);
    build(options({0, 1}, true));
    EXPECT_EQ(rt::ui::gridRowCount(kGrid), 3 + 2);
    EXPECT_EQ(gridRow(4), (Cells{"1", "T2", "查询"}));
    EXPECT_EQ(gridRow(5), (Cells{"2", "T5", "备份"}));
}

TEST_F(ReportGridTest, FormulaColumnsAfterThePrintedOnesWithRoundingAndStatistics) {
    // A flat list of pairs, each a column name followed by its formula.
    testmanage::g_formulaColumns = {"金额",     "[单价]*[数量]", "双倍",
                                    "[金额]*2", "均价",          "[单价]/([数量]-[数量])"};
    auto o = options({2, 3}, true);
    // Minus one rounds to tens: T2 gives 1234 * 1 = 1234, printed as 1,230 with the thousands
    // mark.
    o.formulaDecimals = -1;
    o.formulaThousands = true;
    // The first word picks the kind of totals row and the others name the columns to add up;
    // columns not named show dashes. T4 gives 0.5 * 2 = 1, which rounds to 0 before it is added.
    // 数量 sums to 4 + 1 + 0 + 2 + 3 = 10, its "x" counting as 0.
    o.statistics = {"二", "金额", "数量"};
    build(o);
    EXPECT_EQ(gridRow(3), (Cells{"序号", "单价", "数量", "金额", "双倍", "均价"}));
    // 10 -> 10, 1234 -> 1,230; a cell "x" counts 0; another formula column and a division by
    // zero print 0.
    EXPECT_EQ(gridRow(4), (Cells{"1", "2.5", "4", "10", "0", "0"}));
    EXPECT_EQ(gridRow(5), (Cells{"2", "1234", "1", "1,230", "0", "0"}));
    EXPECT_EQ(gridRow(6)[3], "0");
    // The sum of the values 10 + 1230 + 0 + 0 + 30, not of the texts "1,230" and the rest.
    EXPECT_EQ(gridRow(9), (Cells{"统计", "-----", "10", "1270", "-----", "-----"}));
    EXPECT_EQ(rt::ui::gridAlignment(kGrid, 4, 4), 5);
    EXPECT_EQ(rt::ui::gridAlignment(kGrid, 4, 1), 5);
}

TEST_F(ReportGridTest, TotalsRowByModeWord) {
    auto o = options({0, 3});
    // This word asks for one line with the number of records, while "二" below asks for sums under
    // the named columns.
    o.statistics = {"一"};
    build(o);
    EXPECT_EQ(rt::ui::gridCell(kGrid, 9, 1), " 合计共 5 条记录");
    // Asked at column 2, the merge still reports both columns, so the count line runs across the
    // whole table.
    const auto merged = rt::ui::gridMergeAt(kGrid, 9, 2);
    EXPECT_EQ(merged.row, 9);
    EXPECT_EQ(merged.columns, 2);
    closePreviews();
    // The first build closed the settings window, and the second one starts from it again.
    open();
    o.statistics = {"二", "数量"};
    o.statisticsDecimals = 0;
    build(o);
    EXPECT_EQ(gridRow(9), (Cells{"统计", "10"}));
    EXPECT_EQ(rt::ui::gridRowHeight(kGrid, 9), rt::ui::gridRowHeight(kGrid, 3));
}

TEST_F(ReportGridTest, HeaderAndFooterLinesOverTheTableWidth) {
    // Width 300 + 300 = 600 units: lines of 35 bytes.
    auto o = options({1, 1});
    // Two parts go to the two ends of the line with blanks between. Each Chinese character takes
    // two places, so 4 + 27 + 4 fills the 35.
    o.headerParts = {"左边", "右边"};
    o.footerParts = {"第一页脚"};
    // More than the five data rows, so there is one page and one footer, in row 3 + 5 + 1 = 9.
    o.rowsPerPage = 10;
    build(o);
    EXPECT_EQ(rt::ui::gridCell(kGrid, 2, 1), "左边" + std::string(27, ' ') + "右边");
    EXPECT_EQ(rt::ui::gridAlignment(kGrid, 2, 1), 7);
    // A footer of one part is that part, in the row after the data and closing the grid.
    EXPECT_EQ(rt::ui::gridCell(kGrid, 9, 1), "第一页脚");
    EXPECT_EQ(rt::ui::gridCell(kGrid, rt::ui::gridRowCount(kGrid), 1), "第一页脚");
    EXPECT_TRUE(messageTexts().empty());
    closePreviews();
    open();
    // Forty characters do not fit into 35: the line is cut at the table width and a message tells
    // the user, where the shorter header above gave none.
    o.headerParts = {std::string(40, 'h')};
    build(o);
    EXPECT_EQ(rt::ui::gridCell(kGrid, 2, 1), std::string(35, 'h'));
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{"页眉长度超过了列宽，页眉将会打印不完全！"}));
}

TEST_F(ReportGridTest, FooterRowsEveryRowsPerPageAndByPageHeight) {
    auto o = options({0});
    o.footerParts = {"页脚"};
    // Five rows at two a page: data in rows 4 and 5, footer in 6, data in 7 and 8, footer in 9,
    // the last row in 10 and its footer in 11.
    o.rowsPerPage = 2;
    build(o);
    std::vector<int> footers;
    for (int r = 4; r <= rt::ui::gridRowCount(kGrid); ++r) {
        if (rt::ui::gridCell(kGrid, r, 1) == "页脚") footers.push_back(r);
    }
    EXPECT_EQ(footers, (std::vector<int>{6, 9, 11}));
    EXPECT_EQ(rt::ui::gridPageCount(kGrid), 3);
    closePreviews();

    // By height on the 97 x 151 mm paper that will print: 16 rows a page, not the template's 53.
    std::vector<std::vector<std::string>> many;
    for (int i = 1; i <= 40; ++i)
        many.push_back({std::string("R").append(std::to_string(i)), "x", "1", "1"});
    fillList(many);
    open();
    // Zero leaves the number of rows to the page height. At 16 a page, 40 rows split into 16, 16
    // and 8: data in rows 4 to 19, 21 to 36 and 38 to 45, each block followed by its footer.
    o.rowsPerPage = 0;
    o.paperIndex = 8;
    o.orientation = 0;
    o.printedColumns = {0};
    build(o);
    footers.clear();
    for (int r = 4; r <= rt::ui::gridRowCount(kGrid); ++r) {
        if (rt::ui::gridCell(kGrid, r, 1) == "页脚") footers.push_back(r);
    }
    EXPECT_EQ(footers, (std::vector<int>{20, 37, 46}));
    // The first row after the first footer continues with the seventeenth record, so none is lost
    // or repeated at the page break.
    EXPECT_EQ(rt::ui::gridCell(kGrid, 21, 1), "R17");
    EXPECT_EQ(rt::ui::gridPageCount(kGrid), 3);
    closePreviews();

    // A body font so large that a page holds no data row still prints a row a page.
    open();
    o.bodyFontSize = 100;
    fillList(kRows);
    build(o);
    // T1 is alone in row 4, so its footer follows at once and T2 starts the next page.
    EXPECT_EQ(rt::ui::gridCell(kGrid, 5, 1), "页脚");
    EXPECT_EQ(rt::ui::gridCell(kGrid, 6, 1), "T2");
}

TEST_F(ReportGridTest, TitleAndRemarkRows) {
    auto o = options({0, 1});
    o.titleSize = 66;
    o.titleBold = true;
    o.titleColour = 255;
    o.remarkText = "备注内容";
    build(o);
    // The row height follows the title size: 66 * 3 = 198.
    EXPECT_EQ(rt::ui::gridRowHeight(kGrid, 1), 198);
    EXPECT_TRUE(rt::ui::gridBold(kGrid, 1, 1));
    EXPECT_EQ(rt::ui::gridTextColor(kGrid, 1, 1), 255);
    EXPECT_EQ(rt::ui::gridMergeAt(kGrid, 1, 2).columns, 2);
    const int last = rt::ui::gridRowCount(kGrid);
    // Three rows above the data, five data rows, then an empty row and the two rows of the remark.
    EXPECT_EQ(last, 3 + 5 + 3);
    EXPECT_EQ(gridRow(last - 2), (Cells{"", ""}));
    EXPECT_EQ(rt::ui::gridCell(kGrid, last - 1, 1), "备注内容");
    // The remark's own two rows over every column.
    const auto remark = rt::ui::gridMergeAt(kGrid, last, 2);
    EXPECT_EQ(remark.row, last - 1);
    EXPECT_EQ(remark.rows, 2);
    EXPECT_EQ(remark.columns, 2);
    EXPECT_EQ(rt::ui::gridRowHeight(kGrid, last), 150);
}

TEST_F(ReportGridTest, LinesByLineType) {
    // Edges of the caption cell (3, 1) and of the data cells (4, 1) and (5, 2): 1 left, 2 top,
    // 4 right, 8 bottom.
    struct Case {
        int lineType;
        int caption, firstData, innerData;
    };
    // The values are sums of the edges: 15 is all four, 3 is left and top, 12 is right and bottom.
    // Type 2 thus frames the table without inner lines, type 3 keeps the vertical lines (5 is left
    // and right) and type 4 the horizontal ones.
    for (const Case& c :
         {Case{1, 15, 15, 15}, Case{2, 15, 3, 12}, Case{3, 7, 5, 13}, Case{4, 11, 11, 14}}) {
        SCOPED_TRACE(c.lineType);
        if (!rt::ui::isLoaded(kSettingsWindow)) open();
        auto o = options({0, 1});
        o.lineType = c.lineType;
        build(o);
        EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 3, 1), c.caption);
        EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 4, 1), c.firstData);
        // Row 8, column 2 is the last data cell, so in types 2 to 4 it carries the right and
        // bottom edges of the frame.
        EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 8, 2), c.innerData);
        EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 1, 1), 0);
        closePreviews();
    }
}

TEST_F(ReportGridTest, BackgroundsByColourMode) {
    // Small distinct numbers instead of real colours, so that a mismatch shows which of the three
    // was used.
    constexpr int kHead = 1, kOdd = 2, kEven = 3;
    struct Case {
        int mode;
        int caption, row1col1, row2col1, row2col2;
    };
    // Mode 0 sets no background, read back as -1. Mode 1 gives all data the odd colour, mode 2
    // alternates by row and mode 3 by column; row 2, column 2 tells the last two apart from mode
    // 1.
    for (const Case& c : {Case{0, -1, -1, -1, -1}, Case{1, kHead, kOdd, kOdd, kOdd},
                          Case{2, kHead, kOdd, kEven, kEven}, Case{3, kHead, kOdd, kOdd, kEven}}) {
        SCOPED_TRACE(c.mode);
        if (!rt::ui::isLoaded(kSettingsWindow)) open();
        auto o = options({0, 1}, true);
        o.colourScheme = {c.mode, kHead, kOdd, kEven};
        o.statistics = {"一"};
        build(o);
        EXPECT_EQ(rt::ui::gridBackground(kGrid, 3, 2), c.caption);
        EXPECT_EQ(rt::ui::gridBackground(kGrid, 4, 1), c.row1col1);
        EXPECT_EQ(rt::ui::gridBackground(kGrid, 5, 1), c.row2col1);
        EXPECT_EQ(rt::ui::gridBackground(kGrid, 5, 2), c.row2col2);
        // The totals row takes the colour of the captions.
        EXPECT_EQ(rt::ui::gridBackground(kGrid, 9, 1), c.caption);
        closePreviews();
    }
}

TEST_F(ReportGridTest, PageSetupNarrowWideAndDeclined) {
    // A4 landscape: 2970 wide, 2770 between the template's margins.
    auto o = options({0, 1});
    o.centred = true;
    o.rowsPerPage = 4;
    o.pageNumberPosition = 5;
    build(o);
    auto setup = rt::ui::gridPageSetup(kGrid);
    // The usable 2770 plus both margins of 100 is the paper width of 2970; less the table of 500
    // and halved, that leaves 1235 on each side.
    EXPECT_EQ(setup.leftMargin, (2770 + 200 - 500) / 2);
    EXPECT_EQ(setup.topMargin, 180);
    EXPECT_EQ(setup.zoom, 100);
    EXPECT_EQ(setup.rowsPerPage, 4);
    EXPECT_EQ(setup.pageNumberPosition, 5);
    // A build that goes through closes the settings window and leaves a handle for the watch to
    // follow.
    EXPECT_FALSE(rt::ui::isLoaded(kSettingsWindow));
    EXPECT_NE(testmanage::g_previewWindowHandle, 0);
    closePreviews();

    // 2700 wide fits 2770 but not the 2690 left by the margin of 180 that will print.
    rt::ui::listClearColumns(kList);
    rt::ui::listAddColumn(kList, "宽列", 1040);
    rt::ui::listAddColumn(kList, "窄", 40);
    fillList(kRows);
    open();
    o = options({0, 1});
    o.rowsPerPage = 4;
    o.pageNumberPosition = 5;
    // Queued before the build, because the question about the excess width is asked while the
    // build runs.
    rt::ui::queueMessageAnswer(MessageAnswer::Ok);
    build(o);
    setup = rt::ui::gridPageSetup(kGrid);
    EXPECT_EQ(setup.zoom, -1);
    EXPECT_EQ(setup.rowsPerPage, 4);
    EXPECT_EQ(setup.pageNumberPosition, 5);
    EXPECT_EQ(messageTexts().size(), 1U);
    closePreviews();

    open();
    rt::ui::queueMessageAnswer(MessageAnswer::Cancel);
    build(o);
    // Declined, the settings come back on their first page; the grid stays loaded but hidden.
    EXPECT_TRUE(rt::ui::isVisible(units::window));
    EXPECT_EQ(rt::ui::tabIndex(units::选择夹1), 0);
    EXPECT_TRUE(rt::ui::isLoaded(kGridWindow));
    EXPECT_FALSE(rt::ui::isVisible(testmanage::forms::report_grid_window::window));
    rt::ui::queueMessageAnswer(MessageAnswer::Ok);
    // No open() here: the settings window is still there, and the build has to cope with the grid
    // left from the declined one.
    build(o);
    // Five data rows at four a page.
    EXPECT_EQ(rt::ui::previewPageCount(), 2);
}

TEST_F(ReportGridTest, RefusalsShowTheSettingsAgain) {
    // The list has columns 0 to 3, so an index of 7 leaves nothing to print.
    build(options({7}));
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"没有选择要进行打印的列！"}));
    EXPECT_TRUE(rt::ui::isVisible(units::window));
    rt::ui::clearShownMessages();
    auto o = options({0});
    // An existing control that is no report list, to reach the second refusal.
    o.printList = units::标题;
    build(o);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"非报表型列表框，不能预览"}));
    EXPECT_TRUE(rt::ui::isVisible(units::window));
    EXPECT_FALSE(rt::ui::isLoaded(kGridWindow));
}

TEST_F(ReportGridTest, TheWatchUnloadsTheGridOnceNoPreviewIsLeft) {
    build(options({0, 1}));
    ASSERT_NE(testmanage::g_previewWindowHandle, 0);
    // A second window with the same caption as the preview. closePreviews goes by object name and
    // leaves it open, so the watch still finds a window with that caption.
    testsupport::LoadedWindow other(
        testsupport::windowDef(7302, "Other", "打印预览", {0, 0, 100, 50}, {}));
    const ControlRef tick = testmanage::forms::report_grid_window::时钟1;
    // The timer event is raised by hand, so the test does not wait for the clock.
    rt::ui::raise(tick, rt::ui::Event::Timer);
    EXPECT_TRUE(rt::ui::isLoaded(kGridWindow));
    closePreviews();
    // The preview paints from its own copy: the grid window is still there, but need not be.
    rt::ui::raise(tick, rt::ui::Event::Timer);
    rt::ui::processEvents();
    EXPECT_TRUE(rt::ui::isLoaded(kGridWindow));
    rt::ui::unload(7302);
    // With the last such window gone, this tick unloads the grid and clears the handle.
    rt::ui::raise(tick, rt::ui::Event::Timer);
    rt::ui::processEvents();
    EXPECT_FALSE(rt::ui::isLoaded(kGridWindow));
    EXPECT_EQ(testmanage::g_previewWindowHandle, 0);
}

}  // namespace
