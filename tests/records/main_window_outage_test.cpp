// MainWindow when the database goes away while it is open, through the real main entry of the
// module on the demo data: a killed connection comes back by itself at the next click; a stopped
// server makes the window say so within seconds (photographed), and the window works again once
// the server goes on, without being opened anew.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "runtime/db.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/server_pause.h"
#include "testsupport/server_timing_lock.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using OpenManagement = void(std::int32_t, const char*, const char*);
using Clock = std::chrono::steady_clock;
using rt::ui::ControlRef;
namespace units = testmanage::forms::main_window;
constexpr int kMainWindow = testmanage::forms::MainWindow;

const ControlRef kTree = units::树型框_BUG;
const ControlRef kTests = units::超级列表框_BUG显示;
const ControlRef kStatus = units::状态条_提示信息;
constexpr const char* kUnreachable = "无法连接数据库，列表和内容未能读取";

int itemOf(const std::string& text) {
    for (int i = 0; i < rt::ui::treeCount(kTree); ++i) {
        if (rt::ui::treeText(kTree, i) == text) return i;
    }
    return -1;
}

std::string notice() {
    return rt::ui::statusPanelText(kStatus, 1);
}

class RecordsMainWindowOutage : public ::testing::Test {
  protected:
    // First: its connections give the server a second, which another test's pause would eat.
    testsupport::ServerTimingLock turn;
    void SetUp() override {
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(records_session::copyDemoRows(db));
        const std::string day = db.scalar(
            "select date_format(`测试提交时间`, '%Y-%m-%d') from cs_gl order by `id` limit 1");
        ASSERT_EQ(day.size(), 10U) << day;
        monthText = day.substr(0, 4) + "年" + day.substr(5, 2) + "月";
        dayText = monthText + day.substr(8, 2) + "日";
        ASSERT_TRUE(module.loaded()) << module.error();
        open = module.routine<OpenManagement>("外部接口_BUG管理");
        ASSERT_NE(open, nullptr);

        // Short timeouts, so that the stopped server costs the test little.
        rt::db::ConnectParams params = db.params();
        params.connectTimeout = 1;
        params.readTimeout = 1;
        params.writeTimeout = 1;
        std::string error;
        link = rt::db::connect(params, &error);
        ASSERT_GT(link, 0) << error;
        rt::ui::clearShownMessages();
    }
    void TearDown() override { rt::db::disconnect(link); }

    // The module's main window open on `link`, grouped by date with its month expanded, while
    // `steps` run; closed afterwards.
    void withMainWindow(const std::function<void()>& steps) {
        bool shown = false;
        rt::ui::whenShown(kMainWindow, [&] {
            shown = true;
            rt::ui::processEvents();
            rt::ui::comboUserPick(units::组合框_BUG, 0);
            rt::ui::processEvents();
            if (const int month = itemOf(monthText); month >= 0) rt::ui::treeExpand(kTree, month);
            steps();
            rt::ui::unload(kMainWindow);
        });
        const std::string employee = testsupport::gbk("1001");
        const std::string menu = testsupport::gbk("0410");
        open(link, employee.c_str(), menu.c_str());
        ASSERT_TRUE(shown) << "MainWindow did not open";
    }

    // The person chooses the day in the tree; answers the rows it listed.
    int chooseDay() {
        const int item = itemOf(dayText);
        if (item < 0) return -1;
        rt::ui::treeSetCurrent(kTree, item);
        rt::ui::EventArgs args;
        args.index = item;
        rt::ui::raise(kTree, rt::ui::Event::ItemChosen, args);
        rt::ui::processEvents();
        return rt::ui::listRowCount(kTests);
    }

    std::string connectionId() {
        const rt::db::RecordSet set(rt::db::query(link, "select connection_id() as id"));
        return rt::db::fieldText(set.handle(), "id");
    }

    testsupport::TestDatabase db;
    testsupport::HostLibrary module{"testmanage"};
    OpenManagement* open = nullptr;
    std::int32_t link = 0;
    std::string monthText;
    std::string dayText;
};

TEST_F(RecordsMainWindowOutage, KilledConnectionServesTheNextClick) {
    int before = 0;
    int after = 0;
    std::string afterNotice;
    withMainWindow([&] {
        before = chooseDay();
        db.exec("KILL CONNECTION " + connectionId());
        after = chooseDay();
        afterNotice = notice();
    });
    ASSERT_GT(before, 0) << dayText << " listed no record";
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterNotice, "");
}

TEST_F(RecordsMainWindowOutage, StoppedServerIsToldWithinSecondsAndTheWindowRecovers) {
    const std::string path =
        testsupport::buildDir() + "/screenshots/main_window_database_stopped.png";
    std::remove(path.c_str());
    int before = 0;
    double stoppedSeconds = 0;
    std::string stoppedNotice;
    std::vector<std::string> stoppedBars;
    std::vector<rt::ui::ShownMessage> messages;
    bool saved = false;
    int recovered = 0;
    std::string recoveredNotice;
    std::string recoveredRows;
    withMainWindow([&] {
        before = chooseDay();
        {
            testsupport::ServerPause pause(std::chrono::seconds(15));
            if (!pause.stopped()) return;
            const Clock::time_point start = Clock::now();
            chooseDay();
            stoppedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            stoppedNotice = notice();
            for (const ControlRef label :
                 {units::标签_页, units::标签_行, units::标签_页1, units::标签_行1})
                stoppedBars.push_back(rt::ui::text(label));
            // 修改 without a chosen record: its message comes with a text of its own.
            rt::ui::clearShownMessages();
            rt::ui::raise(units::修改, rt::ui::Event::Clicked);
            messages = rt::ui::shownMessages();
            saved = rt::ui::saveScreenshot(kMainWindow, path);
        }
        // Past the pause after the failure, the next click tries the server again.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        recovered = chooseDay();
        recoveredNotice = notice();
        recoveredRows = rt::ui::text(units::标签_行1);
    });
    ASSERT_GT(before, 0) << dayText << " listed no record";
    EXPECT_LT(stoppedSeconds, 5.0);
    EXPECT_EQ(stoppedNotice, kUnreachable);
    // Emptied and not loaded again: no count of rows that were never read.
    EXPECT_EQ(stoppedBars, (std::vector<std::string>{"-", "-", "-", "-"}));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "无法连接数据库，信息 001_041_00005 的内容无法读取。");
    EXPECT_EQ(recovered, before);
    EXPECT_EQ(recoveredNotice, "");
    EXPECT_EQ(recoveredRows, std::to_string(before));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).exists());
}

}  // namespace

namespace {

// The host empties a list before it reads the page; a read that fails leaves no count of rows.
TEST_F(RecordsMainWindowOutage, AListWhoseFillFailsCountsNoRows) {
    int before = 0;
    std::vector<std::string> stoppedBar;
    int stoppedRows = -1;
    std::vector<std::string> recoveredBar;
    withMainWindow([&] {
        before = chooseDay();
        const auto firstPage = [] {
            rt::ui::raise(units::超级按钮_首页1, rt::ui::Event::Clicked);
            rt::ui::processEvents();
            return std::vector<std::string>{rt::ui::text(units::标签_页1),
                                            rt::ui::text(units::标签_行1)};
        };
        {
            testsupport::ServerPause pause(std::chrono::seconds(15));
            if (!pause.stopped()) return;
            stoppedBar = firstPage();
            stoppedRows = rt::ui::listRowCount(kTests);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
        recoveredBar = firstPage();
    });
    ASSERT_GT(before, 0) << dayText << " listed no record";
    EXPECT_EQ(stoppedRows, 0);
    EXPECT_EQ(stoppedBar, (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(recoveredBar, (std::vector<std::string>{"1/1", std::to_string(before)}));
}

}  // namespace
