/*
 * Puts the captions, data rows and formula columns of a report into the grid. Row 3 holds the
 * captions and the data starts at row 4, so record n stands in row n + 3. FillColumnsAndRows must
 * run first: it leaves one spare column at the right end, which FillFormulaColumns removes, with
 * or without formulas. The formula results are also kept as numbers in the build, for the totals.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "printing/formula_row_value.h"
#include "printing/report_grid_build.h"
#include "rules/report_lines.h"
#include "runtime/text.h"
#include "runtime/ui/progress.h"
#include "runtime/ui/report_list.h"

namespace testmanage {

namespace {

using rt::ui::GridRange;
constexpr int kSerialWidth = 100;
// List widths are multiplied by this and cut to a whole number: 80 becomes 200, and 75 becomes
// 187.
constexpr double kWidthPerPixel = 2.5;
constexpr int kCentred = 5;
constexpr int kRowsPerAdvance = 256;

// The list's left, centre and right become the grid's middle left, centre and right.
int dataAlignment(rt::ui::Alignment alignment) {
    switch (alignment) {
        case rt::ui::Alignment::Center:
            return 5;
        case rt::ui::Alignment::Right:
            return 6;
        default:
            return 4;
    }
}

// The wait notice advances in steps, so that a long list is not slowed by its own notice.
class Progress {
  public:
    explicit Progress(std::uint64_t total)
        : notice_("打印预览", "正在生成预览，请稍等... ...", total) {}
    // With 600 steps the notice moves at 256 and 512, and the destructor reports the final 600.
    void step() {
        if (++done_ % kRowsPerAdvance == 0) notice_.advance(done_);
    }
    // Reports the remainder that did not fill a whole step, also when the work ends early through
    // an exception.
    ~Progress() { notice_.advance(done_); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

  private:
    rt::ui::ProgressNotice notice_;
    std::uint64_t done_ = 0;
};

// Cell writes without a repaint for each.
class Detached {
  public:
    Detached() { rt::ui::gridSetDataSource(kReportGrid, ""); }
    ~Detached() { rt::ui::gridSetDataSource(kReportGrid, "数据源1"); }
    Detached(const Detached&) = delete;
    Detached& operator=(const Detached&) = delete;
};

// The list alternates name and formula, so two entries make one column. A name without a formula
// at the end is dropped by the division: five entries give two pairs. A null list counts as no
// formulas.
std::size_t formulaPairs(const ReportBuild& build) {
    return build.options.formulaColumns == nullptr ? 0 : build.options.formulaColumns->size() / 2;
}

}  // namespace

void FillColumnsAndRows(ReportBuild& build) {
    const PrintOptions& o = build.options;
    const rt::ui::ControlRef list = o.printList;
    const int printed = static_cast<int>(build.columns.size());
    const int v = build.dataRows;
    // With a serial column the printed columns begin at 2, otherwise at 1, hence one fewer to
    // insert. Either way the grid's last column stays spare until FillFormulaColumns deletes it.
    rt::ui::gridInsertColumns(kReportGrid, 2, o.serialColumn ? printed : printed - 1);
    // The extra row is the totals row, at v + 4.
    rt::ui::gridAppendRows(kReportGrid, build.hasTotals() ? v + 1 : v);
    if (o.serialColumn) {
        rt::ui::gridSetColumnWidth(kReportGrid, 1, 1, kSerialWidth);
        rt::ui::gridSetCell(kReportGrid, 3, 1, "序号");
    }
    for (int k = 0; k < printed; ++k) {
        // Two numberings meet here: k counts the printed columns, listColumn is the place in the
        // on-screen list, and printedColumn gives the place in the grid.
        const int listColumn = build.columns[static_cast<std::size_t>(k)];
        const int column = build.printedColumn(k);
        rt::ui::gridSetColumnWidth(
            kReportGrid, column, 1,
            static_cast<int>(rt::ui::listColumnWidth(list, listColumn) * kWidthPerPixel));
        rt::ui::gridSetCell(kReportGrid, 3, column, rt::ui::listColumnCaption(list, listColumn));
        rt::ui::gridSetAlignment(kReportGrid, GridRange{4, column, v, 1},
                                 dataAlignment(rt::ui::listColumnAlignment(list, listColumn)));
    }
    const std::size_t pairs = formulaPairs(build);
    Progress progress(static_cast<std::uint64_t>(v) * (1 + pairs));
    Detached detached;
    for (int n = 1; n <= v; ++n) {
        if (o.serialColumn) rt::ui::gridSetCell(kReportGrid, n + 3, 1, std::to_string(n));
        for (int k = 0; k < printed; ++k) {
            // Ticked rows already hold just the printed columns, so k indexes them directly, while
            // the list needs its own column number. There must be at least dataRows ticked rows.
            const std::string text =
                build.fromTickedRows
                    ? build.tickedRows[static_cast<std::size_t>(n - 1)][static_cast<std::size_t>(k)]
                    : rt::ui::listCell(list, n - 1, build.columns[static_cast<std::size_t>(k)]);
            rt::ui::gridSetCell(kReportGrid, n + 3, build.printedColumn(k), text);
        }
        progress.step();
    }
}

void FillFormulaColumns(ReportBuild& build) {
    const std::size_t pairs = formulaPairs(build);
    const int v = build.dataRows;
    if (pairs > 0) {
        const auto& formulas = *build.options.formulaColumns;
        // The spare last column is not counted, so n is the number of serial and printed columns.
        const int n = rt::ui::gridColumnCount(kReportGrid) - 1;
        const int f = static_cast<int>(pairs);
        rt::ui::gridInsertColumns(kReportGrid, n + 1, f);
        // For pair k the name is at 2k - 2 and the formula at 2k - 1: the second pair uses entries
        // 2 and 3.
        for (int k = 1; k <= f; ++k)
            rt::ui::gridSetCell(kReportGrid, 3, n + k,
                                formulas[static_cast<std::size_t>(2 * k - 2)]);
        // The inserted columns pushed the spare one to the end, so the last column is again the
        // one to delete.
        rt::ui::gridDeleteColumns(kReportGrid, rt::ui::gridColumnCount(kReportGrid), 1);
        // Captions and cells are matched by position, so both are read from columns 1 to n in the
        // same order.
        build.firstFormulaColumn = n + 1;
        // A formula sees the serial and printed columns, never another formula column.
        std::vector<std::string> captions;
        for (int c = 1; c <= n; ++c)
            captions.push_back(rt::ui::gridCell(kReportGrid, 3, c));
        Progress progress(static_cast<std::uint64_t>(v) * pairs);
        Detached detached;
        std::vector<std::string> cells(static_cast<std::size_t>(n));
        // Indexed by formula first and then by record, both from 0, so that one column can be
        // summed in a single pass.
        build.formulaValues.assign(pairs, std::vector<double>(static_cast<std::size_t>(v), 0.0));
        for (int r = 1; r <= v; ++r) {
            for (int c = 1; c <= n; ++c)
                cells[static_cast<std::size_t>(c - 1)] = rt::ui::gridCell(kReportGrid, r + 3, c);
            for (int k = 1; k <= f; ++k) {
                // The value is rounded before it is stored, so a total adds up the same rounded
                // figures that are printed.
                const double value = rt::text::round(
                    FormulaRowValue(formulas[static_cast<std::size_t>(2 * k - 1)], captions, cells),
                    build.options.formulaDecimals);
                build.formulaValues[static_cast<std::size_t>(k - 1)]
                                   [static_cast<std::size_t>(r - 1)] = value;
                rt::ui::gridSetCell(kReportGrid, r + 3, n + k,
                                    rules::roundedNumberText(value, build.options.formulaDecimals,
                                                             build.options.formulaThousands));
                progress.step();
            }
        }
        rt::ui::gridSetAlignment(kReportGrid, GridRange{4, n + 1, v, f}, kCentred);
    } else {
        // Without formulas the spare column still has to go, or it would print as an empty one.
        rt::ui::gridDeleteColumns(kReportGrid, rt::ui::gridColumnCount(kReportGrid), 1);
    }
    if (build.options.serialColumn)
        rt::ui::gridSetAlignment(kReportGrid, GridRange{4, 1, v, 1}, kCentred);
}

}  // namespace testmanage
