// tm-bench-report: a list of 10 000 rows x 10 columns built into the report grid and previewed,
// then exported to PDF, beside the floor: Qt painting the same cells straight into a PDF.
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "forms/window_definitions.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "printing/print_options.h"
#include "printing/printing_events.h"
#include "printing/report_grid_build.h"
#include "printing/report_preview.h"
#include "runtime/ui/report_grid.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace {

constexpr int kRows = 10000;
constexpr int kColumns = 10;
constexpr int kListWindow = 7501;
// The unit number in this reference is also the one fillList gives the list it creates, so the
// rows and the print options address the same control.
const rt::ui::ControlRef kList{kListWindow, 1};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reads the status file word by word until the key "VmRSS:" and takes the number after it, in kB.
// Returns 0 when the file cannot be opened or has no such key.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    }
    return 0;
}

// The list and the floor both take their text from here, so they draw the same strings. Row 0,
// column 0 gives "TR1"; row 2, column 3 gives "单元23", from 2 * 10 + 3.
std::string cellText(int row, int column) {
    return column == 0 ? "TR" + std::to_string(row + 1)
                       : "单元" + std::to_string(row * kColumns + column);
}

void fillList() {
    rt::ui::WindowDef window;
    window.id = kListWindow;
    window.name = "BenchList";
    window.geometry = {0, 0, 400, 300};
    // One line per column, the title and the width parted by a tab: the first is "列1", tab, 70.
    std::string columns;
    for (int c = 0; c < kColumns; ++c)
        columns += "列" + std::to_string(c + 1) + "\t70\n";
    window.units.push_back(rt::ui::UnitDef{kList.unit,
                                           "列表",
                                           rt::ui::ControlKind::ReportList,
                                           0,
                                           {0, 0, 400, 300},
                                           {{"columns", columns}}});
    // The definition has to be registered before the window is loaded by its number, and the rows
    // below need the loaded list.
    rt::ui::registerWindow(window);
    rt::ui::loadNonModal(kListWindow, false);
    for (int r = 0; r < kRows; ++r) {
        const int row = rt::ui::listAddRow(kList, cellText(r, 0));
        for (int c = 1; c < kColumns; ++c)
            rt::ui::listSetCell(kList, row, c, cellText(r, c));
    }
}

// The same cells, rows per page and paper, painted by hand: text and a box per cell.
double floorSeconds(const std::string& path, int rowsPerPage) {
    // The clock starts before the writer exists, so opening the file counts towards the floor.
    const auto start = std::chrono::steady_clock::now();
    QPdfWriter writer(QString::fromStdString(path));
    writer.setResolution(600);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    // Makes one painter unit a tenth of a millimetre, 254 to the inch. At 600 dpi a unit is 600 /
    // 254, about 2.36 device pixels. The ten columns end at 180 + 10 * 175 = 1930, within the 2970
    // units of a landscape A4 page.
    const double perUnit = writer.logicalDpiX() / 254.0;
    painter.scale(perUnit, perUnit);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(30);
    painter.setFont(font);
    const double width = 175;
    const double height = 45;
    for (int r = 0; r < kRows; ++r) {
        // The writer starts with a page of its own, so row 0 must not ask for another. rowsPerPage
        // has to be above 0 for the remainder.
        if (r > 0 && r % rowsPerPage == 0) writer.newPage();
        // The height starts again on each page: with 35 rows to a page, row 37 is the third on its
        // page, at 180 + 2 * 45 = 270.
        const double y = 180 + (r % rowsPerPage) * height;
        for (int c = 0; c < kColumns; ++c) {
            const QRectF box(180 + c * width, y, width, height);
            painter.drawRect(box);
            painter.drawText(box.adjusted(10, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             QString::fromStdString(cellText(r, c)));
        }
    }
    // Ending the painter finishes the PDF before the clock is read; left to the destructor, that
    // work would fall outside the measured time.
    painter.end();
    return secondsSince(start);
}

}  // namespace

// Both environment variables are set before the application is created, because Qt chooses its
// platform then. The last argument 0 keeps a value the caller has already set.
int main() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TM_UI_NONINTERACTIVE", "1", 0);
    if (!rt::ui::ensureApplication()) return 1;
    rt::ui::registerWindow(testmanage::forms::printSettingsWindowDefinition());
    rt::ui::registerWindow(testmanage::forms::reportGridWindowDefinition());
    testmanage::BindPrintingEvents();
    fillList();

    testmanage::PrintOptions options;
    options.printList = kList;
    options.titleText = "基准报表";
    options.titleFaceName = "宋体";
    options.titleSize = 29;
    for (int c = 0; c < kColumns; ++c)
        options.printedColumns.push_back(c);
    options.paperIndex = 2;
    options.orientation = 1;
    options.bodyFontSize = 30;
    options.statistics = {"零"};
    options.footerParts = {"制表人", "审核人"};
    options.pageNumberPosition = 5;
    options.formulaColumns = &testmanage::g_formulaColumns;

    // Taken after the list is filled, so the list's own memory is in the "before" figure.
    const long rssBefore = residentKb();
    auto start = std::chrono::steady_clock::now();
    testmanage::BuildReportPreview(options);
    // Events still queued by the build are handled inside the timed span.
    rt::ui::processEvents();
    const double preview = secondsSince(start);
    const int pages = rt::ui::previewPageCount();
    const long rssPreview = residentKb();

    const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    start = std::chrono::steady_clock::now();
    const bool written =
        rt::ui::gridPrintToPdf(testmanage::kReportGrid, dir + "/tm-bench-report.pdf");
    const double pdf = secondsSince(start);
    const long rssPdf = residentKb();
    // Rounds up, so the floor gets about the page count of the report: 10000 rows on 286 pages
    // give 35 a page. With no page or one page, all rows go on one, which also avoids dividing by
    // zero.
    const int rowsPerPage = (pages > 1) ? (kRows + pages - 1) / pages : kRows;
    const double floor = floorSeconds(dir + "/tm-bench-report-floor.pdf", rowsPerPage);

    std::printf("report grid, %d rows x %d columns, %d pages%s\n", kRows, kColumns, pages,
                written ? "" : " (PDF NOT WRITTEN)");
    std::printf("  build + preview shown      %7.3f s   %5.2f x floor\n", preview, preview / floor);
    std::printf("  every page to PDF          %7.3f s   %5.2f x floor\n", pdf, pdf / floor);
    std::printf("  floor: Qt paints the cells %7.3f s\n", floor);
    std::printf("  resident memory: %ld MB before, %ld MB with the preview, %ld MB after the PDF\n",
                rssBefore / 1024, rssPreview / 1024, rssPdf / 1024);
    // The figures are printed even when the PDF failed; the exit code then tells the calling
    // script.
    return written ? 0 : 1;
}
