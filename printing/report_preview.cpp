/*
 * Copies a report list into the shared grid kReportGrid and opens its print preview.
 * BuildReportPreview hides the settings window, checks the list and its columns, gathers the rows
 * into one ReportBuild, and passes that object through the fill, format and page set-up steps in a
 * fixed order. A list or column choice that cannot be printed, or a page set-up that fails, brings
 * the settings window back. A grid description that does not load unloads it instead.
 */
#include "printing/report_preview.h"

#include <vector>

#include "forms/print_settings_window_units.h"
#include "forms/report_grid_window_units.h"
#include "printing/preview_watch.h"
#include "printing/report_grid_build.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::MessageButtons;
using rt::ui::MessageIcon;
constexpr int kGridWindow = forms::ReportGridWindow;
constexpr int kSettingsWindow = forms::PrintSettingsWindow;

void showSettingsAgain() {
    rt::ui::setVisible(forms::print_settings_window::window, true);
}

// Leaves the normal cursor and the grid window hidden on every way out.
class BuildScope {
  public:
    BuildScope() = default;
    ~BuildScope() { rt::ui::setVisible(forms::report_grid_window::window, false); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    // Members are destroyed after the destructor body has run, so the grid window is hidden first
    // and the busy cursor goes second.
    rt::ui::BusyCursor busy_;
};

// A list changed while the settings window was open may have lost columns: those go.
std::vector<int> columnsStillThere(const PrintOptions& options) {
    // Column numbers count from 0: with 5 columns, 4 is kept and 5 is dropped. The order of
    // printedColumns is preserved.
    const int count = rt::ui::listColumnCount(options.printList);
    std::vector<int> columns;
    for (const int column : options.printedColumns) {
        if (column >= 0 && column < count) columns.push_back(column);
    }
    return columns;
}

// Needs build.columns filled first, because each copied row holds just those cells, in that order.
// A list without check boxes only has its rows counted here; with check boxes dataRows is the
// number of ticked rows, 0 when none is ticked.
void readTickedRows(ReportBuild& build) {
    const rt::ui::ControlRef list = build.options.printList;
    build.fromTickedRows = rt::ui::listHasCheckBoxes(list);
    if (!build.fromTickedRows) {
        build.dataRows = rt::ui::listRowCount(list);
        return;
    }
    for (const int row : rt::ui::listCheckedRows(list)) {
        std::vector<std::string> cells;
        cells.reserve(build.columns.size());
        for (const int column : build.columns)
            cells.push_back(rt::ui::listCell(list, row, column));
        build.tickedRows.push_back(std::move(cells));
    }
    build.dataRows = static_cast<int>(build.tickedRows.size());
}

}  // namespace

const std::vector<std::uint8_t>& GridTemplate() {
    // Built on the first call; later calls return a reference to the same bytes.
    static const std::vector<std::uint8_t> description = [] {
        const std::string_view text =
            "grid 1\nrows 3\ncolumns 2\nheight 59\nwidth 312\nface 宋体\nsize 30\n";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return description;
}

void BuildReportPreview(const PrintOptions& options) {
    rt::ui::setVisible(forms::print_settings_window::window, false);
    if (!rt::ui::isReportList(options.printList)) {
        rt::ui::messageBox("提示", "非报表型列表框，不能预览", MessageButtons::Ok,
                           MessageIcon::Information);
        showSettingsAgain();
        return;
    }
    ReportBuild build(options);
    build.columns = columnsStillThere(options);
    if (build.columns.empty()) {
        rt::ui::messageBox("错误", "没有选择要进行打印的列！", MessageButtons::Ok,
                           MessageIcon::Error);
        showSettingsAgain();
        return;
    }
    if (!rt::ui::isLoaded(kGridWindow)) rt::ui::loadNonModal(kGridWindow, true);
    rt::ui::setVisible(forms::report_grid_window::window, true);
    // Declared only once the grid window is shown, so the returns above leave that window alone
    // and each return below hides it.
    BuildScope scope;
    rt::ui::processEvents();
    readTickedRows(build);

    if (!rt::ui::gridLoadDescription(kReportGrid, GridTemplate())) {
        rt::ui::messageBox("错误", "找不到打印表格模板！", MessageButtons::Ok, MessageIcon::Error);
        rt::ui::unload(kSettingsWindow);
        return;
    }
    FillColumnsAndRows(build);
    FillFormulaColumns(build);
    FillTotalsRow(build);
    // Grid columns count from 1, unlike list columns. The sum has to wait until the columns are
    // filled, and later steps receive it in build.
    for (int c = 1; c <= rt::ui::gridColumnCount(kReportGrid); ++c)
        build.tableWidth += rt::ui::gridColumnWidth(kReportGrid, c);
    FillPageHeader(build);
    FormatBody(build);
    FillPageFooter(build);
    FillTitleRow(build);
    FillRemarkBlock(build);
    if (!SetUpPage(build)) {
        rt::ui::tabSetIndex(forms::print_settings_window::选择夹1, 0);
        showSettingsAgain();
        return;
    }
    // The settings window is kept until the page set-up has succeeded, since a failure there shows
    // it again on its first tab.
    rt::ui::unload(kSettingsWindow);
    rt::ui::setVisible(forms::report_grid_window::window, false);
    rt::ui::gridPrintPreview(kReportGrid);
    FindPreviewWindow();
    rt::ui::setTimerInterval(forms::report_grid_window::时钟1, kPreviewWatchInterval);
}

}  // namespace testmanage
