// The report grid built from a list of 5 rows x 4 columns (编号, 测试项目, 单价, 数量), with the
// settings window open as the engine finds it. Header-only, like the settings fixture.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "forms/report_grid_window_units.h"
#include "frame/module_state.h"
#include "print_settings_fixture.h"
#include "printing/preview_watch.h"
#include "printing/print_options.h"
#include "printing/report_preview.h"
#include "runtime/ui/report_grid.h"

namespace printing_fixture {

// Supplies the data, the options and the readers for tests of the report grid. SetUp puts kRows
// into the list, options() describes a print job on it, and build() hands that job to
// BuildReportPreview and lets pending events run; gridRow then reads the resulting grid, while
// pdfPages reads an exported file. The preview handle is a global shared with the code under test,
// so TearDown closes the previews, unloads the grid and resets the handle before the settings
// fixture is taken down.
constexpr int kGridWindow = testmanage::forms::ReportGridWindow;
const ControlRef kGrid = testmanage::forms::report_grid_window::表格1;

// 编号, 测试项目, 单价, 数量 per row.
const std::vector<std::vector<std::string>> kRows = {
    {"T1", "登录", "2.5", "4"}, {"T2", "查询", "1234", "1"}, {"T3", "打印", "3", "x"},
    {"T4", "导出", "0.5", "2"}, {"T5", "备份", "10", "3"},
};

// The first cell creates the row and the rest are set by column, so each row needs at least one
// cell and the list must already have its columns.
inline void fillList(const std::vector<std::vector<std::string>>& rows) {
    rt::ui::listClear(kList);
    for (const auto& cells : rows) {
        const int row = rt::ui::listAddRow(kList, cells[0]);
        for (int c = 1; c < static_cast<int>(cells.size()); ++c)
            rt::ui::listSetCell(kList, row, c, cells[static_cast<std::size_t>(c)]);
    }
}

// Grid columns count from 1 but the vector from 0: gridRow(6)[3] is the cell in column 4.
inline std::vector<std::string> gridRow(int row) {
    std::vector<std::string> cells;
    for (int c = 1; c <= rt::ui::gridColumnCount(kGrid); ++c)
        cells.push_back(rt::ui::gridCell(kGrid, row, c));
    return cells;
}

// Texts of each page of a PDF, as pdftotext reads them.
inline std::vector<std::string> pdfPages(const std::string& path) {
    const std::string command = "pdftotext -layout '" + path + "' - 2>/dev/null";
    // pclose is the deleter, so the pipe is closed on every way out; a failed popen leaves the
    // text empty and the result without pages.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    if (pipe) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
            text.append(buffer, n);
    }
    std::vector<std::string> pages(1);
    for (const char c : text) {
        if (c == '\f') {
            pages.emplace_back();
        } else {
            pages.back() += c;
        }
    }
    // pdftotext ends each page with a form feed, so "a\fb\f" splits into "a", "b" and an empty
    // string that is no page.
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// The search resumes one byte after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
inline int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

inline void closePreviews() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("打印预览")) widget->close();
    }
    rt::ui::processEvents();
}

class ReportGridTest : public PrintSettingsTest {
  protected:
    // This hides the static method of the base class, which therefore has to be called by name.
    static void SetUpTestSuite() {
        PrintSettingsTest::SetUpTestSuite();
        rt::ui::registerWindow(testmanage::forms::reportGridWindowDefinition());
    }

    void SetUp() override {
        PrintSettingsTest::SetUp();
        fillList(kRows);
    }

    void TearDown() override {
        closePreviews();
        rt::ui::unload(kGridWindow);
        rt::ui::processEvents();
        testmanage::g_previewWindowHandle = 0;
        PrintSettingsTest::TearDown();
    }

    // What the settings window hands over on a fresh window with these columns ticked.
    static testmanage::PrintOptions options(std::vector<int> columns, bool serial = false) {
        testmanage::PrintOptions o;
        o.printList = kList;
        o.titleText = "测试报表";
        o.titleFaceName = "宋体";
        o.titleSize = 29;
        // List columns count from 0 and print in the order given here.
        o.printedColumns = std::move(columns);
        o.serialColumn = serial;
        o.paperIndex = 2;
        o.orientation = 1;
        o.bodyFontSize = 30;
        o.statistics = {"零"};
        // A pointer to the global, not a copy: formulas changed after this call still reach the
        // build.
        o.formulaColumns = &testmanage::g_formulaColumns;
        return o;
    }

    static void build(const testmanage::PrintOptions& o) {
        testmanage::BuildReportPreview(o);
        rt::ui::processEvents();
    }
};

}  // namespace printing_fixture
