#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/report_grid_window_units.h"
#include "printing/print_options.h"
#include "runtime/ui/report_grid.h"

// The steps of BuildReportPreview on ReportGridWindow's grid, in the order the build runs
// them. V data rows stand in rows 4 to V + 3.
namespace testmanage {

inline constexpr rt::ui::ControlRef kReportGrid = forms::report_grid_window::表格1;

struct ReportBuild {
    explicit ReportBuild(const PrintOptions& o) : options(o) {}

    const PrintOptions& options;
    std::vector<int> columns;  // the printed list columns that the list still has
    // With check boxes, the ticked rows' texts in `columns`, read before the grid is built.
    std::vector<std::vector<std::string>> tickedRows;
    bool fromTickedRows = false;
    int dataRows = 0;
    int firstFormulaColumn = 0;                      // 0 when there is none
    std::vector<std::vector<double>> formulaValues;  // per formula column, per data row
    int tableWidth = 0;

    bool hasTotals() const { return !options.statistics.empty() && options.statistics[0] != "零"; }
    int printedColumn(int k) const { return options.serialColumn ? k + 2 : k + 1; }
};

// The grid description every build starts from: 3 rows, 2 columns.
const std::vector<std::uint8_t>& GridTemplate();

void FillColumnsAndRows(ReportBuild& build);
void FillFormulaColumns(ReportBuild& build);
void FillTotalsRow(const ReportBuild& build);
void FillPageHeader(const ReportBuild& build);
void FormatBody(const ReportBuild& build);
void FillPageFooter(const ReportBuild& build);
void InsertPageFooterRows(int bodyFontSize, const std::string& footerLine, int rowsPerPage,
                          int pageRoom);
void FillTitleRow(const ReportBuild& build);
void FillRemarkBlock(const ReportBuild& build);
// A page's height for the caption and data rows, on the paper, orientation, margins and title
// that will print.
int FooterRoom(const ReportBuild& build);
// False when the user declined to shrink a table wider than the paper.
bool SetUpPage(const ReportBuild& build);

}  // namespace testmanage
