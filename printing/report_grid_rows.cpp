/*
 * Fills the rows around the report's data: title in row 1, page header in row 2, totals below the
 * records, then page footers and the remark. The totals need the captions and the formula values
 * to be in place, and the header and footer need the table width. Inserting footers shifts the
 * rows beneath them, so steps that address data by row number, such as the totals, belong before
 * it.
 */
#include <cmath>
#include <string>
#include <vector>

#include "printing/report_grid_build.h"
#include "rules/report_lines.h"
#include "runtime/text.h"
#include "runtime/ui/message_box.h"

namespace testmanage {

namespace {

using rt::ui::GridRange;
constexpr int kLineFontSize = 30;
constexpr double kBytesPerUnit = 17;
constexpr int kRemarkHeight = 150;
constexpr int kPrintedMargin = 180;
constexpr double kCaptionHeight = 1.7;

int columns() {
    return rt::ui::gridColumnCount(kReportGrid);
}

// The column count is read on each call, so the range also covers columns added since the last
// one.
GridRange wholeRow(int row) {
    return {row, 1, 1, columns()};
}

// Turns the table width into a text length: 1700 / 17 gives 100. Rounding to the nearest can allow
// slightly more than the exact quotient.
int lineWidth(const ReportBuild& build) {
    return static_cast<int>(std::lround(build.tableWidth / kBytesPerUnit));
}

double columnSum(const ReportBuild& build, int column) {
    double sum = 0;
    // Zero-based place among the formula columns: if they start at column 6, column 7 gives 1. A
    // start of 0 means that there are none, and the sum is read from the cells.
    const int k = column - build.firstFormulaColumn;
    if (build.firstFormulaColumn > 0 && k >= 0 &&
        k < static_cast<int>(build.formulaValues.size())) {
        // A formula column's text may carry thousands separators; its values do not.
        for (const double value : build.formulaValues[static_cast<std::size_t>(k)])
            sum += value;
        return sum;
    }
    for (int row = 4; row <= build.dataRows + 3; ++row)
        sum += rt::text::toNumber(rt::ui::gridCell(kReportGrid, row, column));
    return sum;
}

// Turns an existing row into a footer. It is separate from putFooterRow because the closing footer
// uses an appended row, not an inserted one.
void makeFooterRow(int position, const std::string& footerLine) {
    rt::ui::gridMerge(kReportGrid, wholeRow(position));
    rt::ui::gridSetCell(kReportGrid, position, 1, footerLine);
    rt::ui::gridSetAlignment(kReportGrid, wholeRow(position), 1);
    rt::ui::gridSetFontSize(kReportGrid, wholeRow(position), kLineFontSize);
    rt::ui::gridClearLines(kReportGrid, wholeRow(position), 13);
    rt::ui::gridSetPageBreak(kReportGrid, position, true);
}

void putFooterRow(int position, const std::string& footerLine) {
    rt::ui::gridInsertRow(kReportGrid, position);
    makeFooterRow(position, footerLine);
}

}  // namespace

// The first word selects the kind of totals, and the words after it are column captions. The list
// must not be empty when hasTotals() is true, since its front is read unchecked.
void FillTotalsRow(const ReportBuild& build) {
    if (!build.hasTotals()) return;
    const std::vector<std::string>& words = build.options.statistics;
    const int row = build.dataRows + 4;
    // This kind shows only the number of records, in one cell merged across the table.
    if (words.front() == "一") {
        rt::ui::gridSetCell(kReportGrid, row, 1,
                            " 合计共 " + std::to_string(build.dataRows) + " 条记录");
        rt::ui::gridMerge(kReportGrid, wholeRow(row));
        return;
    }
    rt::ui::gridSetCell(kReportGrid, row, 1, "统计");
    // The dashes go in first, so a column that was not chosen keeps them and a chosen one is
    // overwritten.
    for (int c = 2; c <= columns(); ++c)
        rt::ui::gridSetCell(kReportGrid, row, c, "-----");
    for (std::size_t i = 1; i < words.size(); ++i) {
        // Matching is by caption text and does not stop at the first hit, so columns with the same
        // caption each get their own sum.
        for (int c = 1; c <= columns(); ++c) {
            if (rt::ui::gridCell(kReportGrid, 3, c) != words[i]) continue;
            rt::ui::gridSetCell(
                kReportGrid, row, c,
                rules::roundedNumberText(columnSum(build, c), build.options.statisticsDecimals,
                                         build.options.statisticsThousands));
        }
    }
}

// A header that is too long only brings up a notice; the line is still written and the report goes
// on.
void FillPageHeader(const ReportBuild& build) {
    rt::ui::gridMerge(kReportGrid, wholeRow(2));
    const rules::PageLine line = rules::pageLine(build.options.headerParts, lineWidth(build));
    if (line.tooLong) {
        rt::ui::messageBox("提示", "页眉长度超过了列宽，页眉将会打印不完全！",
                           rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Information);
    }
    rt::ui::gridSetCell(kReportGrid, 2, 1, line.text);
    rt::ui::gridSetAlignment(kReportGrid, wholeRow(2), 7);
    rt::ui::gridSetBold(kReportGrid, wholeRow(2), false);
    rt::ui::gridSetFontSize(kReportGrid, wholeRow(2), kLineFontSize);
}

int FooterRoom(const ReportBuild& build) {
    const PrintOptions& o = build.options;
    // The same three times the font size that FillTitleRow uses for the height of row 1. With
    // paper of 2970, a title of size 20 and a header row of 50, the room is 2970 - 360 - 60 - 50 =
    // 2500.
    const int titleHeight = 3 * std::max(o.titleSize, 1);
    return static_cast<int>(rt::ui::paperHeight(o.paperIndex, o.orientation) - 2 * kPrintedMargin -
                            titleHeight - rt::ui::gridRowHeight(kReportGrid, 2));
}

void FillPageFooter(const ReportBuild& build) {
    if (build.options.footerParts.empty()) return;
    const rules::PageLine line = rules::pageLine(build.options.footerParts, lineWidth(build));
    if (line.tooLong) {
        rt::ui::messageBox("提示", "页脚长度超过了列宽，页眉将会打印不完全！",
                           rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Information);
    }
    InsertPageFooterRows(build.options.bodyFontSize, line.text, build.options.rowsPerPage,
                         FooterRoom(build));
}

void InsertPageFooterRows(int bodyFontSize, const std::string& footerLine, int rowsPerPage,
                          int pageRoom) {
    // The caption row takes its share of the page too, at the factor FormatBody uses for its
    // height.
    const int room = static_cast<int>(pageRoom - bodyFontSize * kCaptionHeight);
    // Taken once before any insertion, so the loops do not run on into the footers they add.
    const int rows = rt::ui::gridRowCount(kReportGrid);
    if (rowsPerPage != 0) {
        int put = 0;
        for (int i = 1; i <= rows; ++i) {
            // Each footer already inserted pushes later rows down by one, which put makes up for.
            // With 20 rows per page the first goes to row 24, right after record 20, and the
            // second to 40 + 1 + 4 = 45.
            if (i % rowsPerPage == 0 || i == rows) putFooterRow(i + put++ + 4, footerLine);
        }
    } else {
        // With rowsPerPage 0 the page length comes from the height of a data row. A result of 0
        // adds no footers between pages, leaving the closing one.
        const int k = rules::automaticPageRows(room, rt::ui::gridRowHeight(kReportGrid, 4));
        if (k != 0) {
            const int m = rows / k;
            int put = 0;
            for (int i = 1; i <= rows; ++i) {
                // Here k counts the footer as one of the page's rows, so no shift is added. With k
                // = 10 the footers go to rows 13 and 23, with nine rows between them.
                if (i % k == 0 && put != m) putFooterRow(i + 3, footerLine), ++put;
            }
        }
    }
    // The closing footer gets a row of its own at the very end of the grid.
    rt::ui::gridAppendRows(kReportGrid, 1);
    makeFooterRow(rt::ui::gridRowCount(kReportGrid), footerLine);
}

void FillTitleRow(const ReportBuild& build) {
    const PrintOptions& o = build.options;
    rt::ui::gridMerge(kReportGrid, wholeRow(1));
    rt::ui::gridSetCell(kReportGrid, 1, 1, o.titleText);
    const GridRange title{1, 1, 1, 1};
    rt::ui::gridSetFontName(kReportGrid, title, o.titleFaceName);
    rt::ui::gridSetTextColor(kReportGrid, title, o.titleColour);
    rt::ui::gridSetFontSize(kReportGrid, title, o.titleSize);
    rt::ui::gridSetAlignment(kReportGrid, title, 5);
    if (o.titleBold) rt::ui::gridSetBold(kReportGrid, wholeRow(1), true);
    // The size is read back from the grid, so this has to follow the line that sets it.
    rt::ui::gridSetRowHeight(kReportGrid, 1, 1, 3 * rt::ui::gridFontSize(kReportGrid, 1, 1));
}

void FillRemarkBlock(const ReportBuild& build) {
    if (build.options.remarkText.empty()) return;
    // Of the three new rows the first stays blank as a gap. If the grid had 30 rows, row 31 is the
    // gap and the remark fills 32 and 33.
    rt::ui::gridAppendRows(kReportGrid, 3);
    const int last = rt::ui::gridRowCount(kReportGrid);
    rt::ui::gridSetCell(kReportGrid, last - 1, 1, build.options.remarkText);
    rt::ui::gridSetFontSize(kReportGrid, {last - 1, 1, 1, 1}, kLineFontSize);
    rt::ui::gridSetAlignment(kReportGrid, {last - 1, 1, 1, 1}, 1);
    // The remark's own two rows, over every column.
    rt::ui::gridMerge(kReportGrid, {last - 1, 1, 2, columns()});
    // The added height goes to the lower of the two merged rows, which gives a longer remark space
    // to wrap.
    rt::ui::gridSetRowHeight(kReportGrid, last, 1, kRemarkHeight);
}

}  // namespace testmanage
