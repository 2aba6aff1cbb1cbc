// The saves and the delete of test records with the server cut at each statement they send:
// the record, its documents and its attachments all or nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "forms/feedback_window_units.h"
#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "records/main_window_commands.h"
#include "runtime/bytes.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "submit_window_fixture.h"
#include "testsupport/kill_points.h"

namespace {

using namespace submit_window_fixture;
using testmanage::g_pendingAttachments;

constexpr int kFeedbackWindow = testmanage::forms::FeedbackWindow;

// Each test supplies a preparation that rebuilds the same starting point for a run and a path that
// performs the one save or delete under test. KillPointTable runs the pair, and the outcome is
// judged for the whole table.
class RecordsSaveKillPoints : public SubmitWindowTest {
  protected:
    // The feedback window is this class's own addition, so it is unloaded here before the base
    // class takes down the rest.
    void TearDown() override {
        rt::ui::unload(kFeedbackWindow);
        SubmitWindowTest::TearDown();
    }

    // A record of 库存盘点 by 王芳 with two attachments; answers its id.
    std::int32_t storeRecord(const std::string& number) {
        // The flag and the file names in this row must agree with the two attachment rows inserted
        // below, which are tied to the record by its number.
        EXPECT_TRUE(db_.exec(
            "insert into cs_gl (`编号`,`测试人员`,`模块编号`,`所属项目`,`测试类型`,`测试提交时间`,"
            "`是否有测试附件`,`测试附件文件名`,`测试附件大小`,`修改情况`) values ('" +
            number +
            "','王芳','M02','P01','test_6','2026-01-02 03:04:05',1,'a.txt,b.bin',"
            "'0.01MB',0)"));
        // Read before the attachments are inserted, because last_insert_id() follows the
        // connection's latest insert and could then answer for cs_fj.
        const std::string id = scalar("select last_insert_id()");
        EXPECT_TRUE(
            db_.exec("insert into cs_fj (`编号`,`附件类别`,`文件名`,`项目`,`模块`,`附件`) "
                     "values ('" +
                     number + "','测试附件','a.txt','P01','M02',x'00ff01'),('" + number +
                     "','测试附件','b.bin','P01','M02',x'02')"));
        return static_cast<std::int32_t>(std::stol(id));
    }

    // Leaves a single row that carries the id as its value and is current, so the commands find
    // their record without a search filling the list.
    static void chooseRecord(std::int32_t id) {
        const ControlRef list = testmanage::forms::main_window::超级列表框_BUG显示;
        rt::ui::listClear(list);
        rt::ui::listSetCurrentRow(list, rt::ui::listAddRow(list, "chosen", -1, id));
    }

    // Every run starts with no window but MainWindow and nothing pending.
    static void resetWindows(std::int32_t connection) {
        // Windows go first and their events are drained, so nothing they leave behind survives the
        // clearing that follows. The handle is set last, giving the module the connection of this
        // run.
        rt::ui::unload(kWindow);
        rt::ui::unload(kFeedbackWindow);
        rt::ui::processEvents();
        g_pendingAttachments.clear();
        rt::ui::clearMessageQueue();
        testmanage::g_dbHandle = connection;
    }

    void expectAllOrNothing(const std::string& name,
                            const testsupport::KillPointTable::Prepare& prepare,
                            const testsupport::KillPointTable::Path& path) {
        // A table that is not ready stops the test here with its reason, before any run starts.
        testsupport::KillPointTable table(db_);
        ASSERT_TRUE(table.ready()) << table.why();
        testsupport::expectAllOrNothing(name, table.run(prepare, path));
    }
};

// The record is stored once, outside the preparation, so every run aims at the same id.
TEST_F(RecordsSaveKillPoints, DeleteTestRecord) {
    const std::int32_t id = storeRecord("M02_test_6_7");
    expectAllOrNothing(
        "DeleteTestRecord",
        [id](std::int32_t connection) {
            resetWindows(connection);
            chooseRecord(id);
            // Answers the confirmation in advance. It must follow resetWindows, which empties the
            // queue of answers.
            rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
            return true;
        },
        [] { testmanage::DeleteTestRecord(); });
}

TEST_F(RecordsSaveKillPoints, Submit) {
    expectAllOrNothing(
        "submit",
        [](std::int32_t connection) {
            resetWindows(connection);
            openWindow();
            pickModule(kStockModule);
            pickTestType(kInterfaceTest);
            write("登录后列表为空");
            // Added after resetWindows has cleared the list. Two attachments of different sizes
            // give the save more than one file to store or lose.
            g_pendingAttachments.push_back({1, patterned(3000, 1), "一.txt"});
            g_pendingAttachments.push_back({2, patterned(20, 2), "二.bin"});
            // The steps above report failures without a return value, so the loaded window serves
            // as the sign that the preparation worked.
            return rt::ui::isLoaded(kWindow);
        },
        [] { submit(); });
}

TEST_F(RecordsSaveKillPoints, Modify) {
    const std::int32_t id = storeRecord("M02_test_6_7");
    expectAllOrNothing(
        "modify",
        [id](std::int32_t connection) {
            resetWindows(connection);
            if (!openForModify(id)) return false;
            write("补充");
            // Dropping the first attachment, keeping the second and adding a new one makes a
            // single save remove, retain and insert. The erase needs a list that is not empty,
            // which the stored record's two files provide once it is open for modification.
            g_pendingAttachments.erase(g_pendingAttachments.begin());
            g_pendingAttachments.push_back({2, patterned(5000, 3), "新的.doc"});
            return true;
        },
        [] {
            // The click only counts as finished when the pending events are handled, so both
            // belong to the path.
            rt::ui::toolbarUserClick(units::工具条, 1);
            rt::ui::processEvents();
        });
}

TEST_F(RecordsSaveKillPoints, Feedback) {
    const std::int32_t id = storeRecord("M02_test_6_7");
    namespace feedback = testmanage::forms::feedback_window;
    expectAllOrNothing(
        "feedback",
        [id](std::int32_t connection) {
            resetWindows(connection);
            // The record is made current before the feedback window loads, so the window opens
            // with a record chosen.
            chooseRecord(id);
            if (!rt::ui::loadNonModal(kFeedbackWindow)) return false;
            rt::ui::processEvents();
            // Fills the editor directly once the window's loading events are done, so they cannot
            // overwrite the content.
            rt::ui::editorLoad(feedback::办公组件_发送, rt::bytesOf("<p>已修复</p>"));
            g_pendingAttachments.push_back({1, patterned(4000, 4), "修复说明.doc"});
            return rt::ui::isLoaded(kFeedbackWindow);
        },
        [] {
            rt::ui::raise(feedback::超级按钮_发送, rt::ui::Event::Clicked);
            rt::ui::processEvents();
        });
}

}  // namespace
