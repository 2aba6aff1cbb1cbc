// SubmitWindow on the real window, the stand-in host and the demo catalogue: the two pickers, the
// number that follows them, and 立即提交 storing the record, its document and its attachments
// together or not at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTextEdit>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "hostsupport/refusals.h"
#include "main_window_pixels.h"
#include "module/register_windows.h"
#include "records/main_window_commands.h"
#include "records/submit_window_controller.h"
#include "runtime/bytes.h"
#include "runtime/compression.h"
#include "runtime/db.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/progress.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/test_record_tables.h"
#include "submit_window_fixture.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/widgets.h"

namespace {

using records_session::shownMessageCodes;
using rt::ui::ControlRef;
using testmanage::g_pendingAttachments;
using namespace submit_window_fixture;
namespace units = testmanage::forms::submit_window;

using RecordsSubmitWindow = SubmitWindowTest;

// Both pickers share the one tree kTree. A number needs both choices: module code, test type code
// and a running number, so 库存盘点 (M02) with 接口测试 (test_6) gives M02_test_6_1 as the first of its
// series. Changing either choice afterwards has to number again.
TEST_F(RecordsSubmitWindow, PickersFillTheirBoxesAndTheNumberFollowsBothPicks) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // openWindow sets g_submitMode to 0, and that mode shows toolbar item 0, the one submit()
    // clicks, and hides item 1.
    EXPECT_FALSE(rt::ui::toolbarHidden(units::工具条, 0));
    EXPECT_TRUE(rt::ui::toolbarHidden(units::工具条, 1));
    EXPECT_EQ(
        rt::ui::comboItemText(units::组合框_字体大小, rt::ui::comboIndex(units::组合框_字体大小)),
        "五号");

    rt::ui::raise(units::超级按钮_模块类型, rt::ui::Event::Clicked);
    ASSERT_TRUE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::treeText(kTree, 0), "模块名称");
    // The tree drops down directly under the box it fills: same left edge, and its top at the
    // box's top plus the box's height.
    EXPECT_EQ(rt::ui::left(kTree), rt::ui::left(units::编辑框_模块类型));
    EXPECT_EQ(rt::ui::top(kTree),
              rt::ui::top(units::编辑框_模块类型) + rt::ui::height(units::编辑框_模块类型));
    // While the picker is open it holds the mouse, so that a press elsewhere reaches the tree too
    // and can close it.
    EXPECT_EQ(rt::ui::captureHolder(), kTree);
    pick(kStockModule);
    EXPECT_EQ(rt::ui::text(units::编辑框_模块类型), "库存盘点");
    EXPECT_FALSE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::captureHolder(), ControlRef{}) << "a closed picker must not hold the mouse";
    EXPECT_EQ(rt::ui::text(units::编辑框_编号), "") << "no number before a test type";

    pickTestType(kInterfaceTest);
    EXPECT_EQ(rt::ui::text(units::编辑框_测试类型), "接口测试");
    EXPECT_EQ(rt::ui::text(units::编辑框_编号), "M02_test_6_1");
    // Another module numbers again at once, after the highest number of its series.
    ASSERT_TRUE(db_.exec("insert into cs_gl (`编号`) values ('M01_test_6_4')"));
    // M01_test_6_4 is in the table by now, so the series M01_test_6 goes on at 4 + 1 = 5, although
    // 1 to 3 are free. The test type is not picked again: the new module alone triggers the
    // numbering.
    pickModule(kReportModule);
    EXPECT_EQ(rt::ui::text(units::编辑框_编号), "M01_test_6_5");

    // Item 0, the title or the first root, is no choice.
    for (const auto& button : {units::超级按钮_模块类型, units::超级按钮_测试类型}) {
        // Each pass starts with empty records, so the second button is judged by its own message
        // and not by that of the first.
        rt::ui::clearShownMessages();
        records_session::clearJournals();
        rt::ui::raise(button, rt::ui::Event::Clicked);
        // Looks item 0 up by its own value, because pick() takes a value and not an index.
        pick(rt::ui::treeValue(kTree, 0));
        EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00022"});
        EXPECT_FALSE(rt::ui::isVisible(kTree));
    }
    // The refused picks closed the tree but left both boxes with the choices made before them.
    EXPECT_EQ(rt::ui::text(units::编辑框_模块类型), "报表中心");
    EXPECT_EQ(rt::ui::text(units::编辑框_测试类型), "接口测试");
}

// The coordinates of a press count from the tree's own top left corner: (10, 10) lies inside,
// while x = width + 5 lies just beyond the right edge.
TEST_F(RecordsSubmitWindow, APressOutsideThePickerClosesItAndOneInsideDoesNot) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    rt::ui::raise(units::超级按钮_测试类型, rt::ui::Event::Clicked);
    ASSERT_TRUE(rt::ui::isVisible(kTree));
    rt::ui::EventArgs inside;
    inside.x = 10;
    inside.y = 10;
    rt::ui::raise(kTree, rt::ui::Event::MousePressed, inside);
    EXPECT_TRUE(rt::ui::isVisible(kTree));
    rt::ui::EventArgs outside;
    outside.x = rt::ui::width(kTree) + 5;
    outside.y = 10;
    rt::ui::raise(kTree, rt::ui::Event::MousePressed, outside);
    EXPECT_FALSE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::captureHolder(), ControlRef{});
}

TEST_F(RecordsSubmitWindow, APickWhoseRowIsGoneTakesNothingOver) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    // The tree has to be filled before the row is deleted. pickModule() afterwards would click the
    // button again, and pick() needs the item to be still in the tree to get as far as the lookup
    // that fails.
    rt::ui::raise(units::超级按钮_模块类型, rt::ui::Event::Clicked);
    ASSERT_TRUE(db_.exec("delete from cs_mklb where id=5"));
    pick(kReportModule);
    // Unlike a click on item 0, which closes the picker, a choice whose row cannot be found leaves
    // it open for another pick.
    EXPECT_TRUE(rt::ui::isVisible(kTree)) << "the picker stays open";
    EXPECT_EQ(rt::ui::text(units::编辑框_模块类型), "库存盘点");
    EXPECT_EQ(rt::ui::text(units::编辑框_编号), "M02_test_6_1");
    // The stored id has to stay in step with the box: had it moved to 5 while the box still showed
    // 库存盘点, a save would go to a module the user does not see.
    EXPECT_EQ(testmanage::g_submitWindowController->chosenModuleId, kStockModule);
}

TEST_F(RecordsSubmitWindow, SubmitsARecordWithoutAttachments) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    // The quote, the backslash and the percent sign are characters that SQL text or a format
    // string would treat specially, so the document must pass through the save unchanged by
    // either.
    write("登录后列表为空 ' \\ 100%");
    // Read before submit(), because a successful save unloads the window and its editor with it.
    const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
    records_session::clearJournals();
    submit();

    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00020"});
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    const std::string where = " from cs_gl where `编号`='M02_test_6_1'";
    // concat_ws skips NULL but keeps empty strings, so the two bars side by side in the expected
    // text show that the file name column holds an empty string. With NULL there, the end would
    // read 0|0MB|0.
    EXPECT_EQ(scalar("select concat_ws('|',`测试人员`,`模块编号`,`所属项目`,`测试类型`,"
                     "`是否有测试附件`,`测试附件文件名`,`测试附件大小`,`修改情况`)" +
                     where),
              "张伟|M02|P01|test_6|0||0MB|0");
    // Both times come from the database server, so a clock on the test machine that differs from
    // it does not matter.
    EXPECT_EQ(scalar("select timestampdiff(second, `测试提交时间`, now()) < 60" + where), "1");
    const std::optional<rt::Bytes> stored = bytesOf("select `测试备注`" + where, "测试备注");
    ASSERT_TRUE(stored.has_value());
    // The column holds the document compressed. Comparing after decompression checks the content
    // and not the particular compressed bytes.
    EXPECT_EQ(rt::compression::decompress(*stored), content);
    EXPECT_EQ(scalar("select count(*) from cs_fj where `编号`='M02_test_6_1'"), "0");
    // The save reports one entry for the record itself; attachments would add one entry each.
    EXPECT_EQ(auditEntries(), std::vector<std::string>{"00001 测试报告"});
    // The main lists were loaded again, the new record among them.
    const ControlRef list = testmanage::forms::main_window::超级列表框_BUG显示;
    EXPECT_GT(rt::ui::listRowCount(list), 0);
    EXPECT_TRUE(g_pendingAttachments.empty());
}

TEST_F(RecordsSubmitWindow, SubmitsThreeAttachmentsInTheirOrderByteForByte) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("三个附件");
    // The names carry a quote, a backslash and full-width brackets. The contents start with a zero
    // byte, which would end a C string at once: patterned(3, 2) is 0, 39, 76, where 39 is also the
    // code of a quote. The sizes run from 3 bytes to 17 past one MiB.
    const std::vector<std::pair<std::string, rt::Bytes>> files = {
        {"O'Brien's log.txt", patterned(70000, 1)},
        {"back\\slash.bin", patterned(3, 2)},
        {"测试报告（终稿）.doc", patterned(1048576 + 17, 3)}};
    // The number is taken from the list's size before the push, so the three entries get 1, 2 and
    // 3.
    for (const auto& [name, bytes] : files)
        g_pendingAttachments.push_back(
            {static_cast<std::int32_t>(g_pendingAttachments.size() + 1), bytes, name});
    // Computed before submit(), since a successful save empties the pending list. The stored text
    // is compared with this one, and the later check against 0MB makes sure that the two do not
    // agree on an empty answer.
    const std::string sizeText = testmanage::records::AttachmentSizeText(g_pendingAttachments);
    records_session::clearJournals();
    submit();

    ASSERT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00020"});
    const std::string where = " from cs_gl where `编号`='M02_test_6_1'";
    EXPECT_EQ(scalar("select `是否有测试附件`" + where), "1");
    EXPECT_EQ(scalar("select `测试附件文件名`" + where),
              "O'Brien's log.txt,back\\slash.bin,测试报告（终稿）.doc");
    EXPECT_EQ(scalar("select `测试附件大小`" + where), sizeText);
    EXPECT_NE(sizeText, "0MB");
    // Ordered by id, the rows come in the order they were inserted, which lets the loop below walk
    // the record set and the files side by side.
    rt::db::RecordSet rows(
        rt::db::query(db_.connection(),
                      "select `文件名`,`附件类别`,`项目`,`模块`,`附件` from cs_fj where "
                      "`编号`='M02_test_6_1' order by id"));
    ASSERT_TRUE(rows.valid());
    // The loop reads a row for each file without asking whether one is left, so the count has to
    // be certain first.
    ASSERT_EQ(rt::db::rowCount(rows.handle()), 3);
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(rt::db::fieldText(rows.handle(), "文件名"), name);
        EXPECT_EQ(rt::db::fieldText(rows.handle(), "附件类别"), "测试附件");
        EXPECT_EQ(rt::db::fieldText(rows.handle(), "项目"), "P01");
        EXPECT_EQ(rt::db::fieldText(rows.handle(), "模块"), "M02");
        EXPECT_EQ(rt::db::fieldBytes(rows.handle(), "附件"), bytes);
        rt::db::next(rows.handle());
    }
    // The record is reported first, then each attachment, in that order.
    EXPECT_EQ(auditEntries(), (std::vector<std::string>{"00001 测试报告", "00001 测试附件",
                                                        "00001 测试附件", "00001 测试附件"}));
    EXPECT_TRUE(g_pendingAttachments.empty());
}

// The document goes to the row this save inserted, also where another row carries the same
// number (a table without the unique key), and the attachment's content to its own row.
TEST_F(RecordsSubmitWindow, WritesOnlyIntoTheRowsItInserted) {
    // With the unique key in place the second row with the same number could not be inserted at
    // all.
    ASSERT_TRUE(db_.exec("alter table cs_gl drop index `uk_cs_gl_编号`"));
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    // Inserted after the picks: the window has already proposed M02_test_6_1. A row present
    // earlier would have moved the proposal on to M02_test_6_2, and the two would not collide.
    ASSERT_TRUE(db_.exec("insert into cs_gl (`编号`,`测试备注`) values ('M02_test_6_1','other')"));
    write("mine");
    g_pendingAttachments.push_back({1, patterned(100, 4), "a.bin"});
    submit();
    ASSERT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00020"});
    // A document written by number instead of by the row's own id would have replaced this text as
    // well.
    EXPECT_EQ(scalar("select count(*) from cs_gl where `测试备注`='other'"), "1");
    EXPECT_EQ(scalar("select count(*) from cs_gl where `编号`='M02_test_6_1'"), "2");
    EXPECT_EQ(scalar("select count(*) from cs_fj where `文件名`='a.bin' and length(`附件`)=100"),
              "1");
}

TEST_F(RecordsSubmitWindow, StopsBeforeStoringWhatCannotBeStored) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    write("kept");
    // The digest covers cs_gl and cs_fj but not cs_mklb, so it stays comparable after the module's
    // row is deleted further down.
    const std::string before = tablesDigest();
    // A module without a test type is refused, and the window stays open for the missing choice.
    submit();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00013"});
    EXPECT_TRUE(rt::ui::isLoaded(kWindow));

    // The module's row went away after it was picked: no record without a module.
    pickTestType(kInterfaceTest);
    ASSERT_TRUE(db_.exec("delete from cs_mklb where id=2"));
    rt::ui::clearShownMessages();
    records_session::clearJournals();
    submit();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00011"});
    // The missing module is noticed before the transaction starts, so there is nothing to roll
    // back.
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_开始事务").empty());
    EXPECT_EQ(tablesDigest(), before);
    EXPECT_TRUE(rt::ui::isLoaded(kWindow));
}

// The database answers nothing the save needs: the user hears that nothing was stored.
TEST_F(RecordsSubmitWindow, ASaveThatCannotReadWhatItNeedsSaysNothingWasStored) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("kept");
    // With the table away the query itself fails, which differs from a query that runs and finds
    // no row, as in the test before.
    ASSERT_TRUE(db_.exec("rename table cs_mklb to cs_mklb_away"));
    rt::ui::clearShownMessages();
    records_session::clearJournals();
    submit();
    // Renamed back before the first check, because a failing ASSERT leaves the test at once and
    // the table would keep its other name.
    ASSERT_TRUE(db_.exec("rename table cs_mklb_away to cs_mklb"));
    ASSERT_EQ(rt::ui::shownMessages().size(), 1U);
    EXPECT_NE(rt::ui::shownMessages()[0].text.find("没有保存任何内容"), std::string::npos);
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_开始事务").empty());
    EXPECT_TRUE(rt::ui::isLoaded(kWindow));
}

// Each failure inside the transaction: its message, a rollback, both tables as before, and the
// window still open with the document and the pending attachments.
TEST_F(RecordsSubmitWindow, AFailureInsideTheSaveLeavesNothingAndKeepsTheWindow) {
    struct FailureCase {
        const char* name;
        const char* inject;  // a statement, or a host routine to refuse
        // Null for a host routine: refuseNextCall concerns one call, so there is nothing to take
        // back.
        const char* undo;
        // The expected codes in order. A second code also tells the loop to have the rollback
        // refused.
        std::vector<std::string> messages;
        // Whether the save asks for a rollback, also where the host then refuses it. A refused
        // begin leaves no transaction to end.
        bool rolledBack;
    };
    // The cases follow the steps of a save. It inserts a row first and fills in the content by an
    // update, for the record as for each attachment, so an insert trigger and an update trigger on
    // the same table stop it at different steps. The triggers share one name, so each has to be
    // dropped before the next is created.
    const FailureCase cases[] = {
        {"begin refused", "外部接口_开始事务", nullptr, {"001_041_00014"}, false},
        {"insert refused",
         "create trigger refuse before insert on cs_gl for each row signal sqlstate '45000'",
         "drop trigger refuse",
         {"001_041_00015"},
         true},
        {"document write refused",
         "create trigger refuse before update on cs_gl for each row signal sqlstate '45000'",
         "drop trigger refuse",
         {"001_041_00017"},
         true},
        {"attachment insert refused",
         "create trigger refuse before insert on cs_fj for each row signal sqlstate '45000'",
         "drop trigger refuse",
         {"001_041_00018"},
         true},
        {"attachment content refused",
         "create trigger refuse before update on cs_fj for each row signal sqlstate '45000'",
         "drop trigger refuse",
         {"001_041_00019"},
         true},
        {"commit answers 0", "外部接口_保存事务", nullptr, {"001_041_00021"}, true},
        {"rollback answers 0 too",
         "create trigger refuse before update on cs_gl for each row signal sqlstate '45000'",
         "drop trigger refuse",
         {"001_041_00017", "001_041_00016"},
         true},
    };
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("保留的内容");
    const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
    g_pendingAttachments.push_back({1, patterned(5000, 5), "one.bin"});
    g_pendingAttachments.push_back({2, patterned(7, 6), "two.bin"});
    // Taken once for all cases: each must leave the tables as they were, so a leftover of one case
    // would show in the next ones too.
    const std::string before = tablesDigest();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // rfind with position 0 can match at the start only, which makes this a test for the
        // prefix that the host routines share and the SQL statements lack.
        const bool routine = std::string(c.inject).rfind("外部接口_", 0) == 0;
        if (routine) {
            hostsupport::refusals::refuseNextCall(c.inject);
        } else {
            ASSERT_TRUE(db_.exec(c.inject));
        }
        if (c.messages.size() > 1) hostsupport::refusals::refuseNextCall("外部接口_回滚事务");
        rt::ui::clearShownMessages();
        records_session::clearJournals();
        submit();
        // A rollback the host reported as failed did nothing; this one ends what it left,
        // before a DDL statement would commit it.
        if (c.messages.size() > 1) {
            ASSERT_TRUE(db_.exec("rollback"));
        }
        if (!routine) {
            ASSERT_TRUE(db_.exec(c.undo));
        }

        EXPECT_EQ(shownMessageCodes(), c.messages);
        EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_回滚事务").size(),
                  c.rolledBack ? 1U : 0U);
        EXPECT_EQ(tablesDigest(), before);
        // Must hold before the editor and the boxes are read, as they belong to the window.
        ASSERT_TRUE(rt::ui::isLoaded(kWindow));
        EXPECT_EQ(rt::ui::editorContent(units::办公组件_发送), content);
        // The rolled back row does not count towards the series, so the number is still the first.
        EXPECT_EQ(rt::ui::text(units::编辑框_编号), "M02_test_6_1");
        ASSERT_EQ(g_pendingAttachments.size(), 2U);
        EXPECT_EQ(g_pendingAttachments[1].data, patterned(7, 6));
    }
    records_session::clearJournals();
    // Nothing is picked, written or attached again: the save has to succeed with just what the
    // window kept through the failures. Two attachment rows, and not more, show that no earlier
    // try left one behind.
    submit();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00020"});
    EXPECT_EQ(scalar("select count(*) from cs_fj where `编号`='M02_test_6_1'"), "2");
}

// Another user saved the proposed number first: the unique key refuses ours, the window numbers
// again and the next 立即提交 stores the record.
TEST_F(RecordsSubmitWindow, ANumberTakenMeanwhileIsReplacedByTheNextFreeOne) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("second");
    // The window proposed this number at the picks above, so the insert takes it away without the
    // window noticing before the save.
    ASSERT_TRUE(db_.exec("insert into cs_gl (`编号`) values ('M02_test_6_1')"));
    submit();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00015"});
    EXPECT_EQ(rt::ui::text(units::编辑框_编号), "M02_test_6_2");
    records_session::clearJournals();
    // The window kept its picks and its text, so a second click is enough and stores under
    // M02_test_6_2.
    submit();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00020"});
    EXPECT_EQ(scalar("select count(*) from cs_gl where `编号`='M02_test_6_2'"), "1");
}

// A save of megabytes tells how far it came; a small one shows no notice at all.
TEST_F(RecordsSubmitWindow, ALargeSaveShowsItsProgressToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("small");
    g_pendingAttachments.push_back({1, patterned(1000, 8), "small.bin"});
    // Empties the list of finished notices, so that what is found after the save comes from this
    // save.
    rt::ui::clearFinishedProgress();
    submit();
    ASSERT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00020"});
    EXPECT_TRUE(rt::ui::finishedProgress().empty());

    // The first save closed the window, so it is opened and filled in afresh for the large one.
    ASSERT_NO_FATAL_FAILURE(openWindow());
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("large");
    // The document is sent compressed, so its share of the total is the compressed size. It is
    // worked out here because the editor is gone after the save.
    const rt::Bytes document =
        rt::compression::compress(rt::ui::editorContent(units::办公组件_发送));
    g_pendingAttachments.push_back({1, patterned(std::size_t{6} << 20, 9), "large.bin"});
    g_pendingAttachments.push_back({2, patterned(3000, 10), "more.bin"});
    submit();
    const auto records = rt::ui::finishedProgress();
    // One notice covers the whole save, not one for each attachment.
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].title, "提交测试信息");
    // Measuring the attachments, then sending the document and them.
    EXPECT_EQ(records[0].total, document.size() + 2 * ((std::size_t{6} << 20) + 3000));
    EXPECT_EQ(records[0].done, records[0].total);
}

TEST_F(RecordsSubmitWindow, ExitAndCloseEmptyThePendingAttachments) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // The pending list is a global and not part of the window, so leaving without a save has to
    // empty it, or the files would wait there for another record.
    g_pendingAttachments.push_back({1, patterned(10, 7), "a.bin"});
    rt::ui::toolbarUserClick(units::工具条, 3);
    rt::ui::processEvents();
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    EXPECT_TRUE(g_pendingAttachments.empty());
}

TEST_F(RecordsSubmitWindow, MenuItemOpensTheWindow) {
    // Registered before the click: it closes the window as soon as it is shown, so the command can
    // come to its end without a user.
    rt::ui::whenShown(kWindow, [] { rt::ui::unload(kWindow); });
    testmanage::BindMenuCommandEvents();
    // Starts from the mode for modifying, so that the 0 found afterwards must have been set by the
    // command itself.
    testmanage::g_submitMode = 1;
    rt::ui::raise(testmanage::forms::main_window::提交, rt::ui::Event::Clicked);
    EXPECT_EQ(testmanage::g_submitMode, 0);
    EXPECT_EQ(records_session::traceCodes().front(), "001_041_2003_031");
    const auto codes = records_session::traceCodes();
    // Searched for anywhere in the trace, because other steps may be traced before the window's
    // own; the command's code above has to be the very first.
    EXPECT_NE(std::find(codes.begin(), codes.end(), "001_041_1003_001"), codes.end())
        << "the window was created and initialised";
}

TEST_F(RecordsSubmitWindow, ScreenshotShowsEveryControlReadableAndNoneOnAnother) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // The boxes and the editor are filled first, so that the check for readable controls meets
    // real text in them.
    pickModule(kStockModule);
    pickTestType(kInterfaceTest);
    write("截图：测试内容");
    // The picker tree stays hidden until it drops down over the others.
    records_pixels::expectTidyWindow(kWindow, "SubmitWindow",
                                     testsupport::buildDir() + "/screenshots/submit_window.png",
                                     {kTree.unit});
}

}  // namespace
