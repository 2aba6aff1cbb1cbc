// MainWindow after a search that leaves one row, which the list then gets the focus over without a
// click: opened through the real main entry of the module on the demo data. Qt makes that row
// current without highlighting it; the photograph must show no highlighted row and no record,
// and 删除 must ask for a record to be chosen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QItemSelectionModel>
#include <QPalette>
#include <QTreeView>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "hostsupport/call_journal.h"
#include "main_window_pixels.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using OpenManagement = void(std::int32_t, const char*, const char*);
using rt::ui::ControlRef;
namespace units = testmanage::forms::main_window;
constexpr int kMainWindow = testmanage::forms::MainWindow;

const ControlRef kTests = units::超级列表框_BUG显示;
const ControlRef kToolbar = units::工具条_BUG处理;

int buttonIndex(const char* caption) {
    for (int i = 0; i < rt::ui::toolbarButtonCount(kToolbar); ++i) {
        if (rt::ui::toolbarCaption(kToolbar, i) == caption) return i;
    }
    return -1;
}

// Pixels of the area near the colour that a highlighted row is painted with; the style shades
// it a little.
int highlightPixels(const QImage& image, const QRect& area, QRgb highlight) {
    constexpr int kNear = 40;
    const auto near = [](int a, int b) { return a - b < kNear && b - a < kNear; };
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += near(qRed(pixel), qRed(highlight)) && near(qGreen(pixel), qGreen(highlight)) &&
                             near(qBlue(pixel), qBlue(highlight))
                         ? 1
                         : 0;
        }
    }
    return count;
}

struct Seen {
    bool shown = false;
    int rows = 0;
    bool qtCurrent = false;
    bool qtSelection = true;
    int currentRow = 0;
    std::string document = "<unread>";
    bool printItemEnabled = true;
    std::vector<std::string> deleteMessages;
    bool saved = false;
    QRect listArea;
    QRgb highlight = 0;
    QImage chosenPhoto;
};

TEST(RecordsMainWindowUnchosenRowScreenshot, FocusOverTheOneRowLeftShowsAndDeletesNothing) {
    ASSERT_TRUE(testsupport::startUiApplication());
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    ASSERT_TRUE(records_session::copyDemoRows(db));
    // A record without feedback, so that a wrong delete would go through, whose number the
    // search (编号, 模块编号 or 测试类型 equal to it) finds once.
    const std::string number =
        db.scalar("select `编号` from cs_gl where coalesce(`修改情况`,0)<>1 order by `id` limit 1");
    ASSERT_FALSE(number.empty());
    const std::string total = db.scalar("select count(*) from cs_gl");
    ASSERT_EQ(db.scalar("select count(*) from cs_gl where `编号`='" + number + "' or `模块编号`='" +
                        number + "' or `测试类型`='" + number + "'"),
              "1");

    testsupport::HostLibrary module("testmanage");
    ASSERT_TRUE(module.loaded()) << module.error();
    auto* open = module.routine<OpenManagement>("外部接口_BUG管理");
    ASSERT_NE(open, nullptr);

    const std::string path = testsupport::buildDir() + "/screenshots/main_window_unchosen_row.png";
    std::remove(path.c_str());

    Seen seen;
    rt::ui::whenShown(kMainWindow, [&] {
        seen.shown = true;
        rt::ui::bringToFront({kMainWindow, 0});
        rt::ui::processEvents();
        rt::ui::comboUserPick(units::组合框_BUG, 0);
        rt::ui::setText(units::编辑框_查询, number);
        rt::ui::setChecked(units::选择框1, false);
        rt::ui::raise(units::超级按钮_查询, rt::ui::Event::Clicked);
        rt::ui::setFocus(kTests);
        rt::ui::processEvents();

        seen.rows = rt::ui::listRowCount(kTests);
        if (auto* view = testsupport::widgetNamed<QTreeView>("超级列表框_BUG显示")) {
            seen.qtCurrent = view->currentIndex().isValid();
            seen.qtSelection = view->selectionModel()->hasSelection();
            seen.highlight = view->palette().color(QPalette::Active, QPalette::Highlight).rgb();
        }
        seen.currentRow = rt::ui::listCurrentRow(kTests);
        seen.document = rt::ui::text(units::办公组件_BUG内容);
        seen.saved = rt::ui::saveScreenshot(kMainWindow, path);
        QWidget* top = records_pixels::mainWindowWidget();
        if (top != nullptr) seen.listArea = records_pixels::areaOf(top, "超级列表框_BUG显示");

        rt::ui::queueMenuChoice(0);
        rt::ui::toolbarUserArrow(kToolbar, buttonIndex("打印"));
        seen.printItemEnabled = rt::ui::isEnabled(units::打印测试内容);

        // Consent to whatever the delete asks, so that a wrong delete would go through.
        hostsupport::journal::clear();
        for (int i = 0; i < 3; ++i)
            rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
        rt::ui::queueMenuChoice(units::删除);
        rt::ui::toolbarUserArrow(kToolbar, buttonIndex("测试提交"));
        seen.deleteMessages = records_session::shownMessageCodes();
        rt::ui::clearMessageQueue();

        // The same photograph with the row chosen, to show that a highlight would be seen.
        rt::ui::listUserChoose(kTests, 0);
        rt::ui::processEvents();
        if (top != nullptr) seen.chosenPhoto = top->grab().toImage();
        rt::ui::unload(kMainWindow);
    });
    const std::string employee = testsupport::gbk("1001");
    const std::string menu = testsupport::gbk("0410");
    open(db.connection(), employee.c_str(), menu.c_str());
    ASSERT_TRUE(seen.shown) << "MainWindow did not open";

    ASSERT_EQ(seen.rows, 1) << "the search for " << number << " should leave one row";
    // The fixture reaches the fault: Qt made the row current and highlighted nothing.
    ASSERT_TRUE(seen.qtCurrent);
    EXPECT_FALSE(seen.qtSelection);
    EXPECT_EQ(seen.currentRow, -1);
    EXPECT_EQ(seen.document, "");
    EXPECT_FALSE(seen.printItemEnabled);
    EXPECT_EQ(seen.deleteMessages, std::vector<std::string>{"001_022_00011"});
    EXPECT_EQ(db.scalar("select count(*) from cs_gl"), total);
    EXPECT_EQ(db.scalar("select count(*) from cs_gl where `编号`='" + number + "'"), "1");

    ASSERT_TRUE(seen.saved);
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    ASSERT_FALSE(seen.listArea.isEmpty()) << "the test list is not shown";
    EXPECT_EQ(highlightPixels(image, seen.listArea, seen.highlight), 0)
        << "a row is highlighted in the photograph";
    ASSERT_FALSE(seen.chosenPhoto.isNull());
    EXPECT_GT(highlightPixels(seen.chosenPhoto, seen.listArea, seen.highlight), 100)
        << "a chosen row shows no highlight, so the check above sees nothing";
}

}  // namespace
