/*
 * Gives the filled grid its look and its page setup. FormatBody draws the lines, paints the colour
 * scheme and sets fonts and heights, counting rows from the caption in row 3. It needs the final
 * set of columns and must run before footer or remark rows are added, because it addresses the
 * body by fixed row numbers. SetUpPage then fits the table to the paper, and its false result
 * means that the user chose to go back.
 */
#include "printing/report_grid_build.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::GridRange;
constexpr int kAllLines = 63;
constexpr int kPrintedMargin = 180;
constexpr int kCentringAllowance = 200;
constexpr double kDataHeight = 1.5;
constexpr double kCaptionHeight = 1.7;

int columns() {
    return rt::ui::gridColumnCount(kReportGrid);
}

// Lines are first switched on for the whole body and then taken away by type, so an unknown type
// keeps them all.
void drawLines(int lineType) {
    const int rows = rt::ui::gridRowCount(kReportGrid);
    const GridRange body{3, 1, rows, columns()};
    rt::ui::gridSetLines(kReportGrid, body, kAllLines);
    switch (lineType) {
        case 2:
            rt::ui::gridClearLines(kReportGrid, {3, 1, 1, columns()}, 32);
            // 48 is 32 + 16: the data rows lose what types 3 and 4 remove separately, while the
            // caption row above loses only 32.
            rt::ui::gridClearLines(kReportGrid, {4, 1, rows, columns()}, 48);
            break;
        case 3:
            rt::ui::gridClearLines(kReportGrid, body, 32);
            break;
        case 4:
            rt::ui::gridClearLines(kReportGrid, body, 16);
            break;
        default:
            break;
    }
}

void paintColours(const ReportBuild& build) {
    const ColourScheme& scheme = build.options.colourScheme;
    const int v = build.dataRows;
    // Mode 0 leaves the grid's own colours. Any other mode paints the caption row, and the totals
    // row if there is one.
    if (scheme.mode == 0) return;
    rt::ui::gridSetBackground(kReportGrid, {3, 1, 1, columns()}, scheme.headingColour);
    // Mode 1 is finished by this single fill; for mode 2 it is the ground that the loop below
    // paints over.
    if (scheme.mode == 1 || scheme.mode == 2)
        rt::ui::gridSetBackground(kReportGrid, {4, 1, v, columns()}, scheme.oddColour);
    if (scheme.mode == 2) {
        // Counted by record, not by grid row: record 1 in row 4 gets the odd colour.
        for (int i = 1; i <= v; ++i) {
            rt::ui::gridSetBackground(kReportGrid, {i + 3, 1, 1, columns()},
                                      i % 2 == 1 ? scheme.oddColour : scheme.evenColour);
        }
    }
    if (scheme.mode == 3) {
        rt::ui::gridSetBackground(kReportGrid, {4, 1, v, 1}, scheme.oddColour);
        // Counted by grid column, so a serial column takes the first odd place and shifts the
        // printed ones by one.
        for (int c = 1; c <= columns(); ++c) {
            rt::ui::gridSetBackground(kReportGrid, {4, c, v, 1},
                                      c % 2 == 1 ? scheme.oddColour : scheme.evenColour);
        }
    }
    if (build.hasTotals()) {
        // The totals row is found as the last row of the grid, which holds only while nothing has
        // been appended below it.
        rt::ui::gridSetBackground(kReportGrid, {rt::ui::gridRowCount(kReportGrid), 1, 1, columns()},
                                  scheme.headingColour);
    }
}

}  // namespace

void FormatBody(const ReportBuild& build) {
    const int v = build.dataRows;
    const int s = build.options.bodyFontSize;
    drawLines(build.options.lineType);
    paintColours(build);
    // The count covers the caption and the data, plus the totals row: with 10 records and totals
    // it is 12 rows, 3 to 14.
    rt::ui::gridSetFontSize(kReportGrid, {3, 1, build.hasTotals() ? v + 2 : v + 1, columns()}, s);
    rt::ui::gridSetAlignment(kReportGrid, {3, 1, 1, columns()}, 5);
    // Heights follow the font size and are cut to whole numbers: size 9 gives 13 for data rows and
    // 15 for the caption.
    rt::ui::gridSetRowHeight(kReportGrid, 4, v, static_cast<int>(s * kDataHeight));
    rt::ui::gridSetBold(kReportGrid, {3, 1, 1, columns()}, true);
    const int captionHeight = static_cast<int>(s * kCaptionHeight);
    rt::ui::gridSetRowHeight(kReportGrid, 3, 1, captionHeight);
    rt::ui::gridSetFixedRows(kReportGrid, 3);
    if (build.hasTotals()) {
        const GridRange totals{v + 4, 1, 1, columns()};
        // The totals row shares the caption's height and centring but not its bold type.
        rt::ui::gridSetBold(kReportGrid, totals, false);
        rt::ui::gridSetRowHeight(kReportGrid, v + 4, 1, captionHeight);
        rt::ui::gridSetAlignment(kReportGrid, totals, 5);
    }
}

// Works in two passes: paper and orientation go in first, because the printable width is measured
// from them, and the margins and zoom follow once the width is known.
bool SetUpPage(const ReportBuild& build) {
    const PrintOptions& o = build.options;
    const int w = build.tableWidth;
    rt::ui::GridPageSetup setup = rt::ui::gridPageSetup(kReportGrid);
    setup.paper = o.paperIndex;
    setup.orientation = o.orientation;
    setup.zoom = 100;
    rt::ui::gridSetPageSetup(kReportGrid, setup);
    const int printable = rt::ui::gridPrintableWidth(kReportGrid);
    // With a printable width of 1800 and a table of 1400, centring gives (1800 + 200 - 1400) / 2 =
    // 300.
    const int left = o.centred ? (printable + kCentringAllowance - w) / 2 : kPrintedMargin;
    // The table must fit between the margins it will print with.
    const int widthThatPrints =
        rt::ui::paperWidth(o.paperIndex, o.orientation) - left - setup.rightMargin;
    // Read again, so that the second write builds on what the grid holds after the first.
    setup = rt::ui::gridPageSetup(kReportGrid);
    setup.rowsPerPage = o.rowsPerPage;
    setup.pageNumberPosition = o.pageNumberPosition;
    if (widthThatPrints < w) {
        rt::ui::setVisible(forms::report_grid_window::window, false);
        const auto answer = rt::ui::messageBox(
            "询问", "列宽超过了设定纸张的宽度，确定将进行缩放打印，取消重新设置合适的纸张！",
            rt::ui::MessageButtons::OkCancel, rt::ui::MessageIcon::Question);
        // On cancel the rows per page and page number position are not written, though the paper
        // and orientation from the first pass already are.
        if (answer != rt::ui::MessageAnswer::Ok) return false;
        // The margins are left as they were on this path; only a table that fits gets the computed
        // ones.
        setup.zoom = -1;
    } else {
        setup.leftMargin = left;
        setup.topMargin = kPrintedMargin;
        setup.bottomMargin = kPrintedMargin;
        setup.zoom = 100;
    }
    rt::ui::gridSetPageSetup(kReportGrid, setup);
    return true;
}

}  // namespace testmanage
