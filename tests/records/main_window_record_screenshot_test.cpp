// MainWindow after a person has chosen a record: opened through the real main entry of the
// module on the demo data, grouped by submission date, a day chosen and its first record shown;
// the photograph must show the record's document in the document view.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "main_window_pixels.h"
#include "runtime/bytes.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using OpenManagement = void(std::int32_t, const char*, const char*);
using rt::ui::ControlRef;
namespace units = testmanage::forms::main_window;
constexpr int kMainWindow = testmanage::forms::MainWindow;

const ControlRef kTree = units::树型框_BUG;
const ControlRef kGrouping = units::组合框_BUG;
const ControlRef kTests = units::超级列表框_BUG显示;
const ControlRef kTestDocument = units::办公组件_BUG内容;

// Scans the tree in index order for an exact text match and returns the first hit, or -1 when
// there is none. The result fits the tree only as it stands at the call, so look an item up again
// after the tree is refilled.
int itemOf(const std::string& text) {
    for (int i = 0; i < rt::ui::treeCount(kTree); ++i) {
        if (rt::ui::treeText(kTree, i) == text) return i;
    }
    return -1;
}

// Raises the choice event with the index in its arguments and then drains the event queue, so that
// work the choice has queued can run before the caller reads the window. It does not move the
// selection itself; callers set the current item or row first.
void choose(ControlRef control, int index) {
    rt::ui::EventArgs args;
    args.index = index;
    rt::ui::raise(control, rt::ui::Event::ItemChosen, args);
    rt::ui::processEvents();
}

// Carries results out of the shown callback, since the window is unloaded before the checks run.
// The defaults mark steps that were not reached: -1 for a tree item, 0 for rows and the record id,
// an empty area for the editor.
struct Seen {
    bool shown = false;
    int monthItem = -1;
    int dayItem = -1;
    int testRows = 0;
    std::int32_t recordId = 0;
    std::string document;
    bool saved = false;
    QRect editorArea;
};

TEST(RecordsMainWindowRecordScreenshot, ShowsTheChosenRecordsDocument) {
    ASSERT_TRUE(testsupport::startUiApplication());
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    ASSERT_TRUE(records_session::copyDemoRows(db));
    // The day of the first record submitted, as the date tree names its month and day.
    const std::string day = db.scalar(
        "select date_format(`测试提交时间`, '%Y-%m-%d') from cs_gl order by `id` limit 1");
    // The fixed offsets below rely on the ten characters of YYYY-MM-DD: 2024-03-05 gives 2024年03月
    // for the month and 2024年03月05日 for the day.
    ASSERT_EQ(day.size(), 10U) << day;
    const std::string monthText = day.substr(0, 4) + "年" + day.substr(5, 2) + "月";
    const std::string dayText = monthText + day.substr(8, 2) + "日";

    testsupport::HostLibrary module("testmanage");
    ASSERT_TRUE(module.loaded()) << module.error();
    auto* open = module.routine<OpenManagement>("外部接口_BUG管理");
    ASSERT_NE(open, nullptr);

    const std::string path = testsupport::buildDir() + "/screenshots/main_window_record.png";
    // A picture left by an earlier run would otherwise satisfy the file checks at the end.
    std::remove(path.c_str());

    Seen seen;
    // Registered before the window is opened, and run before the open call returns. The steps in
    // here record values and skip what cannot go on; an ASSERT inside the lambda would leave only
    // the lambda, not the test.
    rt::ui::whenShown(kMainWindow, [&] {
        seen.shown = true;
        rt::ui::processEvents();
        rt::ui::comboUserPick(kGrouping, 0);
        rt::ui::processEvents();
        seen.monthItem = itemOf(monthText);
        if (seen.monthItem >= 0) rt::ui::treeExpand(kTree, seen.monthItem);
        // Searched after the month is expanded, so the index belongs to the tree in its expanded
        // state.
        seen.dayItem = itemOf(dayText);
        if (seen.dayItem >= 0) {
            rt::ui::treeSetCurrent(kTree, seen.dayItem);
            choose(kTree, seen.dayItem);
        }
        seen.testRows = rt::ui::listRowCount(kTests);
        if (seen.testRows > 0) {
            rt::ui::listSetCurrentRow(kTests, 0);
            choose(kTests, 0);
            seen.recordId = rt::ui::listRowValue(kTests, 0);
        }
        rt::ui::processEvents();
        // The content, the picture and the editor's area are all taken before the unload at the
        // end, while the window still exists.
        const rt::Bytes content = rt::ui::editorContent(kTestDocument);
        seen.document.assign(content.begin(), content.end());
        seen.saved = rt::ui::saveScreenshot(kMainWindow, path);
        if (QWidget* top = records_pixels::mainWindowWidget())
            seen.editorArea = records_pixels::areaOf(top, "办公组件_BUG内容");
        rt::ui::unload(kMainWindow);
    });
    // Named variables keep the converted strings alive for as long as the call uses their
    // pointers.
    const std::string employee = testsupport::gbk("1001");
    const std::string menu = testsupport::gbk("0410");
    open(db.connection(), employee.c_str(), menu.c_str());
    ASSERT_TRUE(seen.shown) << "MainWindow did not open";
    EXPECT_FALSE(rt::ui::isLoaded(kMainWindow));

    // Checked in the order the steps ran, so the first failure names the earliest step that went
    // wrong.
    ASSERT_GE(seen.monthItem, 0) << monthText << " is not in the date tree";
    ASSERT_GE(seen.dayItem, 0) << dayText << " is not in the date tree";
    ASSERT_GT(seen.testRows, 0) << "choosing " << dayText << " listed no record";
    ASSERT_GT(seen.recordId, 0);

    // The heading of the stored document, read from the row itself ("TMZ1" + the server's
    // compressed form).
    const std::string title = db.scalar(
        "select substring_index(substring_index(convert(uncompress(substring(`测试备注`, 5)) "
        "using utf8mb4), 'font-weight:700;\">', -1), '</span>', 1) from cs_gl where `id` = " +
        std::to_string(seen.recordId));
    // An empty title would be found in any document, and the comparison below would prove nothing.
    ASSERT_FALSE(title.empty());
    // If the style marker is missing, substring_index returns its whole input, so markup would end
    // up in the title; a '<' here reveals that.
    ASSERT_EQ(title.find('<'), std::string::npos) << title;
    ASSERT_FALSE(seen.document.empty());
    EXPECT_NE(seen.document.find(title), std::string::npos)
        << "the document view does not hold \"" << title << "\"";

    ASSERT_TRUE(seen.saved);
    const QFileInfo file(QString::fromStdString(path));
    ASSERT_TRUE(file.exists());
    // A window of one colour compresses to a few kilobytes.
    EXPECT_GT(file.size(), 20000);
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    ASSERT_FALSE(seen.editorArea.isEmpty()) << "the document view is not shown";
    // A heading and a paragraph of glyphs, not an empty page.
    EXPECT_GE(records_pixels::inkPixels(image, seen.editorArea), 300);
}

}  // namespace
