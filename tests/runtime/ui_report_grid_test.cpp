// The report grid control: its description loader, cell operations, lines, and its pages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/ui/report_grid.h"
#include "runtime/ui/windows.h"
#include "testsupport/ui_window.h"

namespace {

using rt::ui::ControlRef;
using rt::ui::GridRange;

constexpr int kWindow = 7401;
const ControlRef kGrid{kWindow, 1};
// Loaded before each test: 3 rows of height 59 and 2 columns of width 312. The bad descriptions in
// the first test vary this layout.
const std::string kDescription =
    "grid 1\nrows 3\ncolumns 2\nheight 59\nwidth 312\nface 宋体\nsize 30\n";

// The window sits in an optional because it is built only after the application has started, which
// a plain member would precede. Each test gets a new window and so begins with the grid of
// kDescription.
class ReportGridControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::startUiApplication());
        window_.emplace(testsupport::windowDef(
            kWindow, "GridWindow", "表格", {0, 0, 300, 200},
            {testsupport::unit(kGrid.unit, "表格1", rt::ui::ControlKind::ReportGrid,
                               {0, 0, 300, 200})}));
        ASSERT_TRUE(rt::ui::gridLoadDescription(kGrid, rt::bytesOf(kDescription)));
    }
    void TearDown() override { window_.reset(); }

    std::optional<testsupport::LoadedWindow> window_;
};

TEST_F(ReportGridControlTest, DescriptionGivesTheStartingGridAndBadOnesChangeNothing) {
    EXPECT_EQ(rt::ui::gridRowCount(kGrid), 3);
    EXPECT_EQ(rt::ui::gridColumnCount(kGrid), 2);
    EXPECT_EQ(rt::ui::gridRowHeight(kGrid, 2), 59);
    EXPECT_EQ(rt::ui::gridColumnWidth(kGrid, 2), 312);
    EXPECT_EQ(rt::ui::gridFontName(kGrid, 3, 2), "宋体");
    EXPECT_EQ(rt::ui::gridFontSize(kGrid, 3, 2), 30);
    // Marks the grid, so that a failed load which had already reset the cells would be noticed.
    rt::ui::gridSetCell(kGrid, 1, 1, "kept");
    // In turn: nothing at all, another number after grid, a negative row count, no face, and an
    // extra line at the end.
    for (const std::string bad :
         {"", "grid 2\nrows 3\ncolumns 2\nheight 59\nwidth 312\nface a\nsize 30",
          "grid 1\nrows -1\ncolumns 2\nheight 59\nwidth 312\nface a\nsize 30",
          "grid 1\nrows 3\ncolumns 2\nheight 59\nwidth 312\nsize 30",
          "grid 1\nrows 3\ncolumns 2\nheight 59\nwidth 312\nface a\nsize 30\nextra 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(rt::ui::gridLoadDescription(kGrid, rt::bytesOf(bad)));
        EXPECT_EQ(rt::ui::gridCell(kGrid, 1, 1), "kept");
    }
}

TEST_F(ReportGridControlTest, RowsAndColumnsMoveTheirCellsAndMerges) {
    rt::ui::gridSetCell(kGrid, 2, 1, "a");
    rt::ui::gridSetCell(kGrid, 2, 2, "b");
    // Two columns go in before column 2, so b moves from column 2 to column 4.
    rt::ui::gridInsertColumns(kGrid, 2, 2);
    EXPECT_EQ(rt::ui::gridColumnCount(kGrid), 4);
    EXPECT_EQ(rt::ui::gridCell(kGrid, 2, 4), "b");
    // Nine columns are asked for and four exist, so the merge is cut to the grid. Asking at a cell
    // inside it, here column 3, gives the whole range.
    rt::ui::gridMerge(kGrid, {2, 1, 1, 9});
    EXPECT_EQ(rt::ui::gridMergeAt(kGrid, 2, 3).columns, 4);
    rt::ui::gridInsertRow(kGrid, 2);
    rt::ui::gridInsertRow(kGrid, 9);  // no such row: nothing
    EXPECT_EQ(rt::ui::gridRowCount(kGrid), 4);
    EXPECT_EQ(rt::ui::gridCell(kGrid, 3, 1), "a");
    EXPECT_EQ(rt::ui::gridMergeAt(kGrid, 3, 4).row, 3);
    // The range runs past the last column, so just column 4 goes.
    rt::ui::gridDeleteColumns(kGrid, 4, 5);
    EXPECT_EQ(rt::ui::gridColumnCount(kGrid), 3);
    rt::ui::gridAppendRows(kGrid, 2);
    EXPECT_EQ(rt::ui::gridRowCount(kGrid), 6);
    EXPECT_EQ(rt::ui::gridRowHeight(kGrid, 6), 59);
}

TEST_F(ReportGridControlTest, LinesClearedOnOneSideGoOnTheOtherToo) {
    // Of the six bits in 63, the edges of a cell show the low four: 1 left, 2 top, 4 right and 8
    // bottom, together 15.
    rt::ui::gridSetLines(kGrid, {1, 1, 3, 2}, 63);
    EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 2, 1), 15);
    // Left, right and bottom of row 2: the row below loses its top line with it.
    rt::ui::gridClearLines(kGrid, {2, 1, 1, 2}, 13);
    // 13 is 1 + 4 + 8 and applies to the outline of the range. The line between its two columns
    // lies inside, so the first cell keeps its right edge and the second its left one.
    EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 2, 1), 2 | 4);
    EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 2, 2), 1 | 2);
    EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 3, 1), 1 | 4 | 8);
    EXPECT_EQ(rt::ui::gridCellEdges(kGrid, 1, 1), 15);
}

// 3 fixed rows, then 20 body rows of 100 on A4 portrait (2970 high, margins 100): 2770 - 300
// leaves room for 24 rows a page.
TEST_F(ReportGridControlTest, PagesByRowsHeightBreaksAndZoom) {
    rt::ui::gridAppendRows(kGrid, 20);
    rt::ui::gridSetRowHeight(kGrid, 1, 23, 100);
    rt::ui::gridSetFixedRows(kGrid, 3);
    struct Case {
        const char* name;
        // 0 leaves the split to row heights and page breaks.
        int rowsPerPage;
        std::vector<int> breaks;
        int height;
        int zoom;
        int pages;
    };
    // At height 300 a page takes 2470 / 300, so 8 body rows, and 20 need 3 pages. At zoom 50 a
    // page holds twice as much, 5540 - 300 = 5240, so 17 rows and 2 pages. Six rows a page give 6,
    // 6, 6 and 2; five give 4 full pages. Breaks at 8 and 20 give 2 pages, as the rows after 20
    // open no third.
    const std::vector<Case> cases = {
        {"by height, all on one", 0, {}, 100, 100, 1},
        {"by height, rows of 300", 0, {}, 300, 100, 3},
        {"shrunk by half", 0, {}, 300, 50, 2},
        {"rows per page", 6, {}, 100, 100, 4},
        {"breaks not counted", 5, {8, 13}, 100, 100, 4},
        {"rows after the last break stay", 0, {8, 20}, 100, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts below the three fixed rows, which keep their height of 100 in each case.
        rt::ui::gridSetRowHeight(kGrid, 4, 20, c.height);
        // Breaks stay in the grid from one case to the next, so the old ones are cleared before
        // new ones are set.
        for (int r = 1; r <= 23; ++r)
            rt::ui::gridSetPageBreak(kGrid, r, false);
        for (const int r : c.breaks)
            rt::ui::gridSetPageBreak(kGrid, r, true);
        rt::ui::GridPageSetup setup;
        setup.rowsPerPage = c.rowsPerPage;
        setup.zoom = c.zoom;
        rt::ui::gridSetPageSetup(kGrid, setup);
        EXPECT_EQ(rt::ui::gridPageCount(kGrid), c.pages);
    }
    // The margins of 100 on either side come off the width, while the page height below still
    // includes its own.
    EXPECT_EQ(rt::ui::gridPrintableWidth(kGrid), 2100 - 200);
    EXPECT_EQ(rt::ui::gridPageHeight(kGrid), 2970);
}

}  // namespace
