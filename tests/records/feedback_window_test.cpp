// FeedbackWindow on the real window, the stand-in host and a real database: opening it from
// MainWindow's toolbar for the chosen record, sending a feedback with and without attachments,
// a record answered from elsewhere before or while this one is sent, and every failure inside
// the transaction leaving nothing half made and the window as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forms/attachment_list_window_units.h"
#include "forms/feedback_window_units.h"
#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "main_window_pixels.h"
#include "module/register_windows.h"
#include "runtime/bytes.h"
#include "runtime/db.h"
#include "runtime/files.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/test_record_tables.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"

namespace {

namespace fs = std::filesystem;
using records_session::shownMessageCodes;
using rt::ui::ControlRef;
using testmanage::g_pendingAttachments;
using Strings = std::vector<std::string>;
namespace units = testmanage::forms::feedback_window;
namespace mainwin = testmanage::forms::main_window;
namespace list = testmanage::forms::attachment_list_window;

constexpr int kWindow = testmanage::forms::FeedbackWindow;
constexpr const char* kNumber = "M01_test_3_12";
// Markup and Chinese text together, so the tests can tell the stored document from its plain text:
// the last check of the attachments test expects the same sentence without the p and b tags.
constexpr const char* kFeedbackHtml = "<p>已修复：登录按钮在<b>第二次</b>点击时无响应</p>";

// Each fifth byte, starting with the first, is zero, which would cut the content short wherever it
// was handled as a C string. The rest is i * 37 + seed reduced to eight bits: seed 3 gives 0, 40,
// 77, 114, 151, 0 and so on. Different seeds make swapped attachments show up in a comparison.
rt::Bytes bytesWithNuls(std::size_t size, int seed) {
    rt::Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 5 == 0 ? 0 : i * 37 + seed);
    return bytes;
}

// High half of the byte first and in capitals, so the result can be compared directly with what
// the server's hex() returns: byte 0x4F becomes "4F".
std::string hex(const rt::Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

// Draining the event queue after the click lets work the handler only posted, such as closing the
// window, finish before the caller checks anything.
void click(ControlRef button) {
    rt::ui::raise(button, rt::ui::Event::Clicked);
    rt::ui::processEvents();
}

// Keeps the order of the set, which is the order the attachments are expected to be stored in.
std::vector<std::string> pendingNames() {
    std::vector<std::string> names;
    for (const auto& entry : g_pendingAttachments)
        names.push_back(entry.fileName);
    return names;
}

// Routines that ran after the journal was cleared, without the location reports.
Strings transactionCalls() {
    // Each entry becomes a verb and the routine's second argument, for example "begin
    // cs_gl,cs_fj", in the order of the calls. A test can thus check both how a transaction ended
    // and which tables it named.
    Strings calls;
    for (const auto& entry : hostsupport::journal::entries()) {
        if (entry.routine == "外部接口_开始事务") calls.push_back("begin " + entry.arguments[1]);
        if (entry.routine == "外部接口_保存事务") calls.push_back("commit " + entry.arguments[1]);
        if (entry.routine == "外部接口_回滚事务") calls.push_back("rollback " + entry.arguments[1]);
    }
    return calls;
}

// Works with two database connections: db_ belongs to the test and prepares, reads and disturbs
// the data, while module_ is the one the tested code uses through g_dbHandle. What the tests read
// through db_ is therefore what another user would see, not the module's own uncommitted state.
class RecordsFeedbackWindow : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "feedback-window-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(
            db_.exec("insert into personnel_file (`员工编号`,`姓名`) values "
                     "('1001','张三'),('1002','李四')"));
        // The doubled quote stores the project as P'01, so a statement that pastes this key in
        // unescaped would break. The second record is a bystander: the tests use it to show that a
        // send changes the chosen record alone.
        ASSERT_TRUE(
            db_.exec("insert into cs_gl (`编号`,`模块编号`,`所属项目`,`测试类型`,"
                     "`测试提交时间`) values ('" +
                     std::string(kNumber) +
                     "','M01','P''01','test_3','2024-05-06 10:00:00'),"
                     "('M01_test_3_13','M01','P''01','test_3','2024-05-06 11:00:00')"));
        // The id is assigned by the server, so it is looked up by number instead of being assumed.
        recordId_ = std::stoi(
            db_.scalar("select id from cs_gl where `编号`='" + std::string(kNumber) + "'"));
        testmanage::registerWindows();
        // Employee 1001 is 张三 in the rows inserted above, the name later expected in 修改人员.
        startSession("1001");
        // The module on a connection of its own: the test reads and interferes through another.
        ASSERT_NO_FATAL_FAILURE(connectModule());
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        // Loading the main window may leave messages, queued events and dialog answers behind.
        // They are dropped before the record is chosen, and the journals after it, so a test sees
        // only what it causes itself.
        rt::ui::clearShownMessages();
        rt::ui::clearMessageQueue();
        rt::ui::clearDialogQueues();
        chooseRecord(recordId_);
        records_session::clearJournals();
    }

    void TearDown() override {
        // Observers set by the tests capture locals by reference. Removing them comes first,
        // because unloading the window and ending the session may still call journaled routines
        // after those locals are gone.
        hostsupport::journal::setObserver({});
        rt::ui::unload(kWindow);
        rt::ui::processEvents();
        endSession();
        rt::db::disconnect(module_);
        rt::ui::clearDialogQueues();
        std::error_code error;
        // dir_ is still empty if SetUp stopped before the directory was made. The error_code
        // overload keeps a failed removal from throwing out of TearDown.
        if (!dir_.empty()) fs::remove_all(dir_, error);
    }

    // Replaces the module's connection, if there is one, with a fresh one opened like the test's
    // own. It can be called again within a test, which the failure test needs after a connection
    // was killed. The asserts only leave this method, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void connectModule() {
        rt::db::disconnect(module_);
        module_ = rt::db::connectLike(db_.connection());
        ASSERT_NE(module_, 0);
        testmanage::g_dbHandle = module_;
        // The server's own id for this connection, asked over that very connection. It is needed
        // to kill it or to find it among waiting transactions from another one.
        rt::db::RecordSet set(rt::db::query(module_, "select connection_id() as `id`"));
        ASSERT_TRUE(set.valid());
        moduleThread_ = rt::db::fieldText(set.handle(), "id");
    }

    // The record's row in the test list, current, as the host fills it.
    static void chooseRecord(std::int32_t id) {
        rt::ui::listClear(mainwin::超级列表框_BUG显示);
        rt::ui::listAddRow(mainwin::超级列表框_BUG显示, "记录", -1, id);
        rt::ui::listSetCurrentRow(mainwin::超级列表框_BUG显示, 0);
    }

    // Opens the window without blocking, so the test can go on working with it. Being loaded is
    // checked after the events ran, since a window that refuses its record loads first and closes
    // itself while they are handled.
    static void openWindow() {
        ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
        rt::ui::processEvents();
        ASSERT_TRUE(rt::ui::isLoaded(kWindow));
    }

    // The user writes the feedback.
    static void write(const char* html = kFeedbackHtml) {
        rt::ui::editorLoad(units::办公组件_发送, rt::bytesOf(html));
    }

    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    std::string file(const std::string& name, const rt::Bytes& content) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(rt::files::writeAll(path, content)) << path;
        return path;
    }

    // The user adds the files through the attachment list of the open window.
    static void attach(std::vector<std::string> paths) {
        // The handler is registered before the click that opens the list. Inside it the file
        // dialog's answer is queued before 添加 is pressed, since the dialog takes its answer from
        // that queue.
        rt::ui::whenShown(testmanage::forms::AttachmentListWindow, [paths = std::move(paths)] {
            rt::ui::queueOpenFileAnswer(paths);
            click(list::超级按钮_添加);
            click(list::超级按钮_列表);
        });
        click(units::超级按钮_附件);
    }

    // SQL NULL comes back as "<null>", so a column never written can be told from one written with
    // an empty string: 反馈附件文件名 is "" after a feedback without files, while 修改人员 is "<null>" before
    // any feedback.
    std::string column(const std::string& name) {
        return db_.scalar("select ifnull(`" + name +
                          "`,'<null>') from cs_gl where id=" + std::to_string(recordId_));
    }

    // Returned as hex so that zero bytes survive the text result. A document that was never
    // written gives an empty string, which expectUnanswered() relies on.
    std::string feedbackDocument() {
        return db_.scalar("select hex(`反馈备注`) from cs_gl where id=" +
                          std::to_string(recordId_));
    }

    // The stored feedback attachments in id order: 编号|文件名|模块|项目|附件 as hex.
    Strings feedbackAttachments() {
        Strings rows;
        // concat_ws leaves out NULL fields together with their separator, so a missing key shows
        // as a row with fewer parts and fails the comparison.
        rt::db::RecordSet set(
            rt::db::query(db_.connection(),
                          "select concat_ws('|',`编号`,`文件名`,`模块`,`项目`,hex(`附件`)) "
                          "as r from cs_fj where `附件类别`='反馈附件' order by id"));
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            rows.push_back(rt::db::fieldText(set.handle(), "r"));
        return rows;
    }

    // One line for each log row in the order written, such as "1001 041 00003 反馈信息": employee,
    // module, action, object.
    Strings auditEntries() {
        Strings entries;
        rt::db::RecordSet set(
            rt::db::query(db_.connection(),
                          "select concat(employee_no,' ',module_no,' ',action,' ',object) "
                          "as e from host_audit_log order by id"));
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            entries.push_back(rt::db::fieldText(set.handle(), "e"));
        return entries;
    }

    // Whether the record is as it was before any feedback.
    void expectUnanswered() {
        // The fixture's insert does not set 修改情况, so 0 is the column's value for a new record. The
        // attachment count covers the whole table, so a row left under any number or category
        // would be noticed.
        EXPECT_EQ(column("修改情况"), "0");
        EXPECT_EQ(column("修改人员"), "<null>");
        EXPECT_EQ(feedbackDocument(), "");
        EXPECT_EQ(db_.scalar("select count(*) from cs_fj"), "0");
    }

    fs::path dir_;
    std::int32_t recordId_ = 0;
    // Zero while the module has no connection; otherwise the same handle as g_dbHandle, closed in
    // TearDown.
    std::int32_t module_ = 0;
    // Kept as text because it is only ever appended to SQL statements.
    std::string moduleThread_;
};

TEST_F(RecordsFeedbackWindow, TheToolbarOpensItForTheChosenRecordOnly) {
    const int index = 0;
    ASSERT_EQ(rt::ui::toolbarCaption(mainwin::工具条_BUG处理, index), "提交修改信息");
    // Row -1 means that no row is current. The command must then stop at its message without
    // running a query.
    rt::ui::listSetCurrentRow(mainwin::超级列表框_BUG显示, -1);
    rt::ui::toolbarUserClick(mainwin::工具条_BUG处理, index);
    EXPECT_EQ(shownMessageCodes(), Strings{"001_041_00005"});
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_多项查询").empty());

    chooseRecord(recordId_);
    rt::ui::clearShownMessages();
    records_session::clearJournals();
    std::string module, testType, number, caption;
    int sizes = 0;
    std::string size;
    // The command returns only after the window has closed, so its fields have to be read while it
    // is shown, and the handler must also close it or the test would hang in the toolbar click.
    rt::ui::whenShown(kWindow, [&] {
        caption = rt::ui::text(units::window);
        module = rt::ui::text(units::编辑框_模块类别);
        testType = rt::ui::text(units::编辑框_测试类型);
        number = rt::ui::text(units::编辑框_编号);
        sizes = rt::ui::comboCount(units::组合框_字体大小);
        size = rt::ui::comboItemText(units::组合框_字体大小,
                                     rt::ui::comboIndex(units::组合框_字体大小));
        click(units::超级按钮_关闭);
    });
    rt::ui::toolbarUserClick(mainwin::工具条_BUG处理, index);
    // The modal window has closed when the command returns.
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_EQ(caption, "提交修改信息");
    EXPECT_EQ(module, "M01");
    EXPECT_EQ(testType, "test_3");
    EXPECT_EQ(number, kNumber);
    EXPECT_EQ(sizes, 34);
    EXPECT_EQ(size, "五号");
    EXPECT_TRUE(shownMessageCodes().empty());
    const Strings codes = records_session::traceCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "001_041_2003_023");
    EXPECT_NE(std::find(codes.begin(), codes.end(), "001_041_1007_001"), codes.end());
    EXPECT_EQ(codes.back(), "001_041_2003_023");
}

TEST_F(RecordsFeedbackWindow, AFeedbackWithoutAttachmentsAnswersTheRecord) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    write();
    // Taken before the click, since a successful send closes the window. It is the editor's own
    // output, which need not equal the HTML that was loaded.
    const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
    click(units::超级按钮_发送);

    EXPECT_EQ(shownMessageCodes(), Strings{"001_041_00057"});
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_EQ(column("修改情况"), "1");
    EXPECT_EQ(column("修改人员"), "张三");
    // Nineteen characters is the length of a full date and time, as in "2024-05-06 10:00:00"; the
    // value itself depends on the clock.
    EXPECT_EQ(column("修改时间").size(), 19U) << column("修改时间");
    EXPECT_EQ(column("是否有反馈附件"), "0");
    EXPECT_EQ(column("反馈附件文件名"), "");
    EXPECT_EQ(column("反馈附件大小"), "0MB");
    EXPECT_EQ(feedbackDocument(), hex(testmanage::records::StoredDocument(content)));
    EXPECT_EQ(db_.scalar("select count(*) from cs_fj"), "0");
    EXPECT_EQ(db_.scalar("select count(*) from cs_gl where `修改情况`=1"), "1") << "only this one";
    EXPECT_EQ(auditEntries(), Strings{"1001 041 00003 反馈信息"});
    EXPECT_EQ(transactionCalls(), (Strings{"begin cs_gl,cs_fj", "commit cs_gl,cs_fj"}));

    // A second feedback for it is refused on opening.
    chooseRecord(recordId_);
    records_session::clearJournals();
    // openWindow() cannot be used here: loading still succeeds, but the window is gone once the
    // events have been handled.
    ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
    rt::ui::processEvents();
    EXPECT_EQ(shownMessageCodes(), Strings{"001_041_00054"});
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
}

TEST_F(RecordsFeedbackWindow, AttachmentsAreStoredWithTheRecordsKeysInTheirOrder) {
    const rt::Bytes first = bytesWithNuls(3000, 1);
    // 70000 bytes is more than the 65535 a plain BLOB column can hold, so this file checks that
    // large content is stored whole.
    const rt::Bytes second = bytesWithNuls(70000, 2);
    const rt::Bytes third = bytesWithNuls(17, 3);
    ASSERT_NO_FATAL_FAILURE(openWindow());
    write();
    // The full-width brackets and the apostrophe test the handling of file names in SQL and in the
    // joined name list.
    attach({file("修复说明（第二版）.doc", first), file("it's.log", second)});
    EXPECT_EQ(rt::ui::text(units::超级按钮_附件), "打开附件列表");
    EXPECT_EQ(pendingNames(), (Strings{"修复说明（第二版）.doc", "it's.log"}));
    // A name as a stored record may carry it, with a backslash.
    g_pendingAttachments.push_back({3, third, "旧\\补丁.bin"});
    // Another record's number typed into the box must not move the files there.
    rt::ui::setText(units::编辑框_编号, "M01_test_3_13");

    // The busy cursor while the rows are written, and off again for the commit.
    std::vector<bool> busyAtAttachmentLog;
    // Starts as true so that the final check for false also proves that the commit was seen.
    bool busyAtCommit = true;
    // Runs inside the send, each time a routine is journaled. The log report with action "00001"
    // comes once for each attachment, after its row is inserted and before its content is written,
    // so a row added here lands exactly between those two steps.
    hostsupport::journal::setObserver([&](const hostsupport::journal::JournalEntry& entry) {
        if (entry.routine == "外部接口_日志报告" && entry.arguments.at(3) == "00001") {
            busyAtAttachmentLog.push_back(rt::ui::isBusyCursorShown());
            // Another user's attachment arrives meanwhile: it is the newest row, not ours.
            rt::db::execute(db_.connection(),
                            "insert into cs_fj (`编号`,`附件类别`,`文件名`,`附件`) values "
                            "('M01_test_3_13','测试附件','other.txt',x'4f54')");
        }
        if (entry.routine == "外部接口_保存事务") busyAtCommit = rt::ui::isBusyCursorShown();
    });
    click(units::超级按钮_发送);
    // Must happen before busyAtAttachmentLog and busyAtCommit go out of scope, as the observer
    // refers to both.
    hostsupport::journal::setObserver({});

    EXPECT_EQ(shownMessageCodes(), Strings{"001_041_00057"});
    EXPECT_EQ(column("修改情况"), "1");
    EXPECT_EQ(column("是否有反馈附件"), "1");
    EXPECT_EQ(column("反馈附件文件名"), "修复说明（第二版）.doc,it's.log,旧\\补丁.bin");
    EXPECT_EQ(column("反馈附件大小"), testmanage::records::AttachmentSizeText(
                                          std::vector<rt::Bytes>{first, second, third}));
    // The number is that of the chosen record, not the one typed into the box, and the quote and
    // backslash arrive unchanged.
    EXPECT_EQ(feedbackAttachments(),
              (Strings{std::string(kNumber) + "|修复说明（第二版）.doc|M01|P'01|" + hex(first),
                       std::string(kNumber) + "|it's.log|M01|P'01|" + hex(second),
                       std::string(kNumber) + "|旧\\补丁.bin|M01|P'01|" + hex(third)}));
    // The observer added this row once for each of the three attachments, hence the limit. Its
    // bytes would differ if the send had written its content to the newest row instead of its own.
    EXPECT_EQ(db_.scalar("select hex(`附件`) from cs_fj where `文件名`='other.txt' limit 1"),
              "4F54");
    // The record is logged first, then each file, which shows the order of the steps within the
    // send.
    EXPECT_EQ(auditEntries(), (Strings{"1001 041 00003 反馈信息", "1001 041 00001 反馈附件",
                                       "1001 041 00001 反馈附件", "1001 041 00001 反馈附件"}));
    EXPECT_EQ(busyAtAttachmentLog, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(busyAtCommit);
    EXPECT_FALSE(rt::ui::isBusyCursorShown());
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_TRUE(g_pendingAttachments.empty());

    // MainWindow's 反馈信息 tab shows the feedback once the record is chosen again.
    rt::ui::listSetCurrentRow(mainwin::超级列表框_BUG显示, -1);
    chooseRecord(recordId_);
    rt::ui::EventArgs args;
    args.index = 0;
    rt::ui::raise(mainwin::超级列表框_BUG显示, rt::ui::Event::ItemChosen, args);
    EXPECT_EQ(rt::ui::text(mainwin::办公组件_反馈), "已修复：登录按钮在第二次点击时无响应");
    Strings shown;
    for (int row = 0; row < rt::ui::listRowCount(mainwin::超级列表框_反馈); ++row)
        shown.push_back(rt::ui::listCell(mainwin::超级列表框_反馈, row, 0));
    EXPECT_EQ(shown, (Strings{"修复说明（第二版）.doc", "it's.log", "旧\\补丁.bin"}));
}

// The second send goes out without files. Had a.txt stayed in the shared set, it would have been
// stored with a feedback it was not chosen for.
TEST_F(RecordsFeedbackWindow, ClosingEmptiesThePendingSet) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    attach({file("a.txt", bytesWithNuls(10, 4))});
    ASSERT_EQ(pendingNames(), Strings{"a.txt"});
    click(units::超级按钮_关闭);
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_TRUE(g_pendingAttachments.empty());
    ASSERT_NO_FATAL_FAILURE(openWindow());
    write();
    click(units::超级按钮_发送);
    EXPECT_EQ(column("是否有反馈附件"), "0");
    EXPECT_EQ(db_.scalar("select count(*) from cs_fj"), "0");
}

// Another user answers the record after this window read it: the send is refused and the
// other feedback stays as it was, whether it was committed before or while this one was sent.
TEST_F(RecordsFeedbackWindow, ARecordAnsweredElsewhereIsNotAnsweredTwice) {
    struct Case {
        const char* name;
        bool committedBefore;  // else still open while this send waits for its row
        bool otherCommits;     // else the other one rolls back
        const char* message;
        const char* answeredBy;
    };
    // In the first two cases the other answer is committed by the time this send reaches the row,
    // so 李四 stays. In the third the rollback makes the row unanswered again, and the waiting send
    // goes through as 张三.
    const Case cases[] = {
        {"answered between loading and sending", true, true, "001_041_00054", "李四"},
        {"answered at the same time", false, true, "001_041_00054", "李四"},
        {"the other one given up meanwhile", false, false, "001_041_00057", "张三"},
    };
    const std::string otherUpdate =
        "update cs_gl set `修改情况`=1,`修改人员`='李四' where id=" + std::to_string(recordId_) +
        " and `修改情况`<>1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left the record answered, and the window would refuse to open for it.
        ASSERT_TRUE(db_.exec("update cs_gl set `修改情况`=0,`修改人员`=NULL,`反馈备注`=NULL"));
        ASSERT_TRUE(db_.exec("delete from cs_fj"));
        chooseRecord(recordId_);
        records_session::clearJournals();
        ASSERT_NO_FATAL_FAILURE(openWindow());
        write();
        // Put into the set directly; the attachment list has its own part in other tests.
        g_pendingAttachments.push_back({1, bytesWithNuls(40, 5), "fix.patch"});

        const std::int32_t other = rt::db::connectLike(db_.connection());
        ASSERT_NE(other, 0);
        // The window has already read the record as unanswered. This update now holds the row's
        // lock until the transaction ends, so a send started meanwhile has to wait for it.
        ASSERT_TRUE(rt::db::execute(other, "start transaction"));
        ASSERT_TRUE(rt::db::execute(other, otherUpdate));
        std::thread finisher;
        if (c.committedBefore) {
            ASSERT_TRUE(rt::db::execute(other, "commit"));
        } else {
            // Ends the other transaction once this send waits for the row it holds.
            finisher = std::thread([&, other] {
                // A third connection, since the module's is blocked in the send and the other one
                // holds the open transaction.
                const std::int32_t watch = rt::db::connectLike(db_.connection());
                const std::string waiting =
                    "select count(*) as n from information_schema.innodb_trx where "
                    "trx_state='LOCK WAIT' and trx_mysql_thread_id=" +
                    moduleThread_;
                // The server renews that table only when it was not read for 0.1 s.
                for (int tick = 0; tick < 100; ++tick) {
                    rt::db::RecordSet set(rt::db::query(watch, waiting));
                    if (set.valid() && rt::db::fieldInt(set.handle(), "n") > 0) break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(150));
                }
                rt::db::execute(other, c.otherCommits ? "commit" : "rollback");
                rt::db::disconnect(watch);
            });
        }
        click(units::超级按钮_发送);
        // The thread still uses the other connection, so it has to finish before that is closed.
        if (finisher.joinable()) finisher.join();
        rt::db::disconnect(other);

        EXPECT_EQ(shownMessageCodes(), Strings{c.message});
        EXPECT_EQ(column("修改情况"), "1");
        EXPECT_EQ(column("修改人员"), c.answeredBy);
        const bool sent = std::string(c.answeredBy) == "张三";
        EXPECT_EQ(feedbackAttachments().size(), sent ? 1U : 0U);
        EXPECT_EQ(feedbackDocument().empty(), !sent);
        EXPECT_EQ(rt::ui::isLoaded(kWindow), !sent);
        if (!sent) {
            // The refusal comes from inside the transaction, even when the other answer was
            // committed before the send began. The window and the pending file remain, so it is
            // closed here for the next case.
            EXPECT_EQ(transactionCalls().back(), "rollback cs_gl,cs_fj");
            EXPECT_EQ(pendingNames(), Strings{"fix.patch"});
            click(units::超级按钮_关闭);
        }
    }
}

// A failure at each step inside the transaction: its message, no row half made, and the window
// still open with the feedback and its files, the busy cursor gone.
TEST_F(RecordsFeedbackWindow, AFailureOnTheWayStoresNothingAndKeepsTheWindow) {
    struct Case {
        const char* name;
        std::function<void()> inject;
        std::function<void()> undo;
        Strings messages;
        Strings audit;
    };
    // The common end of the triggers that always fail. SQLSTATE 45000 is the general code for an
    // error raised by the user, and it makes the statement that fired the trigger fail.
    const std::string trigger = " for each row signal sqlstate '45000' set message_text='x'";
    // Ordered by how far the send gets, which the expected log entries show: none while reading
    // keys or beginning, 00004 for a failed update, 00003 once the update worked, then 00001 for
    // each inserted attachment. These entries remain although the record's changes are rolled
    // back.
    const Case cases[] = {
        {"record keys unreadable",
         [&] { db_.exec("alter table cs_gl rename column `所属项目` to `所属项目_x`"); },
         [&] { db_.exec("alter table cs_gl rename column `所属项目_x` to `所属项目`"); },
         {"001_041_00053"},
         {}},
        {"begin refused",
         [&] { rt::db::execute(module_, "xa start 'feedback_refused_begin'"); },
         [&] {
             // An open XA transaction on the module's connection makes the server refuse an
             // ordinary one. It has to be ended before it can be rolled back, and both statements
             // must run on that same connection.
             rt::db::execute(module_, "xa end 'feedback_refused_begin'");
             rt::db::execute(module_, "xa rollback 'feedback_refused_begin'");
         },
         {"001_041_00040"},
         {}},
        {"update fails",
         [&] { db_.exec("create trigger f before update on cs_gl" + trigger); },
         [&] { db_.exec("drop trigger f"); },
         {"001_041_00056"},
         {"00004 反馈信息"}},
        {"document write fails",
         [&] {
             // Fires only for a row that is already answered. The update that sets 修改情况 to 1 sees
             // the old value 0 and passes; the following one, which writes the document, sees 1
             // within the same transaction and fails.
             db_.exec(
                 "create trigger f before update on cs_gl for each row if old.`修改情况`=1 "
                 "then signal sqlstate '45000' set message_text='x'; end if");
         },
         [&] { db_.exec("drop trigger f"); },
         {"001_041_00017"},
         {"00003 反馈信息"}},
        {"attachment insert fails",
         [&] { db_.exec("create trigger f before insert on cs_fj" + trigger); },
         [&] { db_.exec("drop trigger f"); },
         {"001_041_00019"},
         {"00003 反馈信息"}},
        {"attachment content fails",
         [&] { db_.exec("create trigger f before update on cs_fj" + trigger); },
         [&] { db_.exec("drop trigger f"); },
         {"001_041_00019"},
         {"00003 反馈信息", "00001 反馈附件"}},
        // The connection dies just before its commit: the server keeps nothing, and the
        // rollback that follows cannot be run either.
        {"commit answers 0",
         [&] {
             // The kill goes through the test's connection, as the module's is about to be the
             // victim. Both the commit and the rollback after it then fail, which gives the two
             // messages.
             hostsupport::journal::setObserver([&](const hostsupport::journal::JournalEntry& e) {
                 if (e.routine == "外部接口_保存事务")
                     rt::db::execute(db_.connection(), "kill connection " + moduleThread_);
             });
         },
         [] { hostsupport::journal::setObserver({}); },
         {"001_041_00021", "001_041_00016"},
         {"00003 反馈信息", "00001 反馈附件", "00001 反馈附件"}},
    };
    const rt::Bytes first = bytesWithNuls(500, 6);
    const rt::Bytes second = bytesWithNuls(800, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts on a new connection, so nothing an earlier one did to its session
        // carries over.
        ASSERT_NO_FATAL_FAILURE(connectModule());
        // The log outlives a rollback, so the entries of the previous case would otherwise be
        // counted again.
        ASSERT_TRUE(db_.exec("delete from host_audit_log"));
        chooseRecord(recordId_);
        records_session::clearJournals();
        ASSERT_NO_FATAL_FAILURE(openWindow());
        write();
        const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
        g_pendingAttachments.push_back({1, first, "a.bin"});
        g_pendingAttachments.push_back({2, second, "b.bin"});
        // Files pushed straight into the set do not update this box, so its text is set by hand:
        // 500 + 800 bytes are about 0.001 MB. Finding it unchanged later shows that the failed
        // send did not touch it.
        rt::ui::setText(units::编辑框_附件, "共有2附件，共0.001MB");

        c.inject();
        click(units::超级按钮_发送);
        // Undone before any check, because a failing ASSERT would leave the test with the trigger
        // or the renamed column still in place.
        c.undo();

        EXPECT_EQ(shownMessageCodes(), c.messages);
        Strings audit;
        // Drops the nine characters of employee and module that all entries share: "1001 041 00003
        // 反馈信息" becomes "00003 反馈信息".
        for (const std::string& entry : auditEntries())
            audit.push_back(entry.substr(std::string("1001 041 ").size()));
        EXPECT_EQ(audit, c.audit);
        expectUnanswered();
        EXPECT_FALSE(rt::ui::isBusyCursorShown());
        ASSERT_TRUE(rt::ui::isLoaded(kWindow));
        EXPECT_EQ(rt::ui::editorContent(units::办公组件_发送), content);
        EXPECT_EQ(rt::ui::text(units::编辑框_编号), kNumber);
        EXPECT_EQ(rt::ui::text(units::编辑框_附件), "共有2附件，共0.001MB");
        EXPECT_EQ(pendingNames(), (Strings{"a.bin", "b.bin"}));
        click(units::超级按钮_关闭);
    }

    // And the next send goes through.
    ASSERT_NO_FATAL_FAILURE(connectModule());
    chooseRecord(recordId_);
    records_session::clearJournals();
    ASSERT_NO_FATAL_FAILURE(openWindow());
    write();
    click(units::超级按钮_发送);
    EXPECT_EQ(shownMessageCodes(), Strings{"001_041_00057"});
    EXPECT_EQ(column("修改情况"), "1");
}

TEST_F(RecordsFeedbackWindow, ScreenshotShowsReadableLabelsAndNoControlOnAnother) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    write();
    // Attaching through the list, not by pushing into the set, lets the window fill in its own
    // attachment texts before the picture is taken.
    attach({file("修复说明.doc", bytesWithNuls(300000, 8))});
    rt::ui::processEvents();

    records_pixels::expectTidyWindow(kWindow, "FeedbackWindow",
                                     testsupport::buildDir() + "/screenshots/feedback_window.png");
}

}  // namespace
