// The preview as the user reaches it from the settings window: exported to PDF and read back
// with pdftotext, and photographed under build/screenshots/.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

#include "report_grid_fixture.h"
#include "runtime/ui/dialogs.h"
#include "testsupport/host_library.h"

namespace {

using namespace printing_fixture;

// Drives the preview from a click on the settings window through to its output.
// previewFromSettings fills in the window and clicks its preview button; the tests then either
// export through the action in the preview and search the text of each PDF page, or save a picture
// and count pixels by colour. File dialogs are answered from a queue, so the answer has to be
// there before trigger runs the action.
void trigger(const char* action) {
    auto* found = testsupport::widgetNamed<QWidget>("打印预览");
    ASSERT_NE(found, nullptr);
    auto* a = found->findChild<QAction*>(QString::fromUtf8(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
    rt::ui::processEvents();
}

class ReportPreviewOutputTest : public ReportGridTest {
  protected:
    // 打印预览 clicked on the settings window with the columns 编号 and 测试项目 ticked.
    void previewFromSettings(const std::string& rowsPerPage) {
        tickColumns({0, 1});
        rt::ui::setText(units::标题, "测试信息表");
        // The bar divides the line into parts. The first part also puts one more 项目 on each page,
        // which the counts below allow for.
        rt::ui::setText(units::页眉, "项目|部门");
        rt::ui::setText(units::页脚, "制表人|审核人");
        rt::ui::setText(units::行数, rowsPerPage);
        rt::ui::comboSetIndex(units::页号位置, 5);
        rt::ui::setChecked(units::自配色, true);
        clickButton(units::打印预览);
        rt::ui::processEvents();
    }
};

TEST_F(ReportPreviewOutputTest, EveryPageCarriesTitleFooterAndPageNumberInThePdf) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 23; ++i)
        rows.push_back({"编号" + std::to_string(i), "项目" + std::to_string(i), "1", "1"});
    fillList(rows);
    // At five rows a page, 23 rows make four full pages and a fifth with three.
    previewFromSettings("5");
    // Closed from its own button's handler, the settings window went once the handler was done.
    EXPECT_FALSE(rt::ui::isLoaded(kSettingsWindow));
    ASSERT_EQ(rt::ui::previewPageCount(), 5);

    const std::string pdf = (dir_ / "report.pdf").string();
    rt::ui::queueSaveFileAnswer(pdf);
    trigger("预览_导出PDF");
    const std::vector<std::string> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 5U);
    int rowsFound = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(occurrences(pages[p], "测试信息表"), 1);
        EXPECT_EQ(occurrences(pages[p], "制表人"), 1);
        EXPECT_EQ(occurrences(pages[p], "审核人"), 1);
        EXPECT_EQ(occurrences(pages[p], "第" + std::to_string(p + 1) + "页/共5页"), 1) << pages[p];
        const int onPage = occurrences(pages[p], "项目");
        // A full page has 项目 in five rows, once in the caption and once in the header, which makes
        // 7; the last page has 3 + 2 = 5.
        EXPECT_EQ(onPage, (p < 4 ? 5 : 3) + 1 /* 测试项目 */ + 1 /* header */);
        rowsFound += onPage - 2;
    }
    EXPECT_EQ(rowsFound, 23);
    for (int i = 1; i <= 23; ++i) {
        // The blank after the number keeps 编号1 from matching inside 编号10.
        const std::string id = "编号" + std::to_string(i) + " ";
        int seen = 0;
        for (const auto& page : pages)
            seen += occurrences(page + " ", id);
        EXPECT_EQ(seen, 1) << id;
    }
}

TEST_F(ReportPreviewOutputTest, FirstPageOnScreenInItsColoursAndOnlyVisiblePagesPainted) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 400; ++i)
        rows.push_back({"编号" + std::to_string(i), "项目" + std::to_string(i), "1", "1"});
    fillList(rows);
    previewFromSettings("10");
    ASSERT_EQ(rt::ui::previewPageCount(), 40);
    const std::string dir = testsupport::buildDir() + "/screenshots";
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/report_preview.png";
    ASSERT_TRUE(rt::ui::savePreviewScreenshot(png));
    // Out of 40 pages only the few in sight may be painted, so opening a long report does not cost
    // the drawing of all of it.
    EXPECT_LE(rt::ui::previewPaintedPages(), 3);
    EXPECT_GE(rt::ui::previewPaintedPages(), 1);

    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    int heading = 0;
    int odd = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only exact matches count, so glyph pixels and blended edges are left out of both
            // totals.
            if (pixel == qRgb(222, 223, 206)) ++heading;
            if (pixel == qRgb(239, 239, 222)) ++odd;
        }
    }
    EXPECT_GT(heading, 100);
    // A ratio instead of fixed numbers, so the check does not depend on the scale of the preview.
    EXPECT_GT(odd, 5 * heading);
}

}  // namespace
