// 测试 > 修改 in SubmitWindow: the chosen record loaded with its attachments, saved again in
// one transaction, refused once it has been answered, and left as it was by every failure.
#include <gtest/gtest.h>

#include <QTextEdit>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/submit_window_units.h"
#include "frame/module_state.h"
#include "hostsupport/refusals.h"
#include "records/main_window_commands.h"
#include "runtime/bytes.h"
#include "runtime/codec.h"
#include "runtime/compression.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/message_box.h"
#include "services/test_record_tables.h"
#include "submit_window_fixture.h"

namespace {

using records_session::shownMessageCodes;
using testmanage::g_pendingAttachments;
using namespace submit_window_fixture;
namespace units = testmanage::forms::submit_window;

// Stores one record with two attachments, opens it for change in SubmitWindow, edits it and
// presses save, then compares the tables, the window and the shown messages with what is expected.
// Tests change the document through the editor widget and the attachments through
// g_pendingAttachments, the shared list that opening fills and saving writes out. Where a save
// must fail, a digest of the tables is taken before it, so that an equal digest afterwards shows
// that the save left nothing behind.
constexpr const char* kDocument = "<p>原来的内容 ' \\</p>";

// Gives bytes as a MySQL hex literal, so that quotes, backslashes and zero bytes need no escaping.
// Each byte becomes two digits, high half first: 5C gives 5 from the shift and 12, the digit C,
// from the mask. No bytes give x'', an empty value.
std::string hexOf(const rt::Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex = "x'";
    for (const std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex + "'";
}

class RecordsModifyRecord : public SubmitWindowTest {
  protected:
    // M02_test_6_7 of 库存盘点, tested by 王芳, with two attachments; answers its id.
    std::int32_t storeRecord(const char* format = nullptr, const rt::Bytes* document = nullptr) {
        const rt::Bytes content =
            document != nullptr ? *document
                                : rt::Bytes(kDocument, kDocument + std::string(kDocument).size());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(db_.exec(
            "insert into cs_gl (`编号`,`测试人员`,`模块编号`,`所属项目`,`测试类型`,`测试提交时间`,"
            "`是否有测试附件`,`测试附件文件名`,`测试附件大小`,`格式`,`测试备注`) values "
            "('M02_test_6_7','王芳','M02','P01','test_6','2026-01-02 03:04:05',1,"
            "'a.txt,b''s.bin','0.01MB'," +
            (format != nullptr ? "'" + std::string(format) + "'" : std::string("NULL")) + "," +
            hexOf(rt::compression::compress(content)) + ")"));
        // Read before the attachments are inserted: last_insert_id() tells the connection's latest
        // generated id, and after the next insert that would be an attachment's.
        const std::string id = db_.scalar("select last_insert_id()");
        EXPECT_TRUE(db_.exec(
            "insert into cs_fj (`编号`,`附件类别`,`文件名`,`项目`,`模块`,`附件`) "
            "values ('M02_test_6_7','测试附件','a.txt','P01','M02'," +
            hexOf(patterned(300, 1)) + "),('M02_test_6_7','测试附件','b''s.bin','P01','M02'," +
            hexOf(patterned(20, 2)) + ")"));
        return static_cast<std::int32_t>(std::stol(id));
    }

    std::string record() {
        // concat_ws leaves out null columns together with their separator but keeps empty ones. An
        // empty list of names therefore shows as ||, and a null 格式 is turned into - so that it
        // stays visible.
        return scalar(
            "select concat_ws('|',`编号`,`测试人员`,`模块编号`,`所属项目`,`测试类型`,"
            "`测试提交时间`,`是否有测试附件`,`测试附件文件名`,`测试附件大小`,coalesce(`格式`,'-')) "
            "from cs_gl where `编号`='M02_test_6_7'");
    }

    static void save() {
        // Button 1 is the one left visible when a record is opened for change, as the first test
        // checks; button 0 is hidden then.
        rt::ui::toolbarUserClick(units::工具条, 1);
        rt::ui::processEvents();
    }
};

TEST_F(RecordsModifyRecord, LoadsTheRecordWithItsAttachmentsIntoTheWindow) {
    const std::int32_t id = storeRecord();
    records_session::clearJournals();
    ASSERT_TRUE(openForModify(id));
    EXPECT_TRUE(rt::ui::toolbarHidden(units::工具条, 0));
    EXPECT_FALSE(rt::ui::toolbarHidden(units::工具条, 1));
    EXPECT_FALSE(rt::ui::isEnabled(units::超级按钮_模块类型));
    EXPECT_FALSE(rt::ui::isEnabled(units::超级按钮_测试类型));
    EXPECT_EQ(rt::ui::text(units::编辑框_测试类型), "接口测试");
    EXPECT_EQ(rt::ui::text(units::编辑框_模块类型), "库存盘点");
    EXPECT_EQ(rt::ui::text(units::编辑框_编号), "M02_test_6_7");
    EXPECT_EQ(rt::ui::text(units::编辑框_附件), "共2个文件，0.01MB");
    ASSERT_EQ(g_pendingAttachments.size(), 2U);
    EXPECT_EQ(g_pendingAttachments[0].row, 1);
    EXPECT_EQ(g_pendingAttachments[1].row, 2);
    EXPECT_EQ(g_pendingAttachments[1].fileName, "b's.bin");
    EXPECT_EQ(g_pendingAttachments[0].data, patterned(300, 1));
    EXPECT_NE(rt::ui::editorContent(units::办公组件_发送), rt::Bytes());
    EXPECT_TRUE(shownMessageCodes().empty()) << "no numbering runs while a record loads";
    // The number names the record being changed.
    auto* box = testsupport::childOf<QWidget>("提交测试信息", "编辑框_编号");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->property("readOnly").toBool());
}

TEST_F(RecordsModifyRecord, ARecordThatWasAnsweredIsNotOpened) {
    const std::int32_t id = storeRecord();
    ASSERT_TRUE(db_.exec("update cs_gl set `修改情况`=1 where id=" + std::to_string(id)));
    records_session::clearJournals();
    EXPECT_FALSE(openForModify(id));
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00023"});
    // A refused opening must leave no attachments behind in the shared list.
    EXPECT_TRUE(g_pendingAttachments.empty());
}

TEST_F(RecordsModifyRecord, SavingReplacesTheAttachmentsAndKeepsTheRecordsKeys) {
    const std::int32_t id = storeRecord();
    // Noted before the save, so that the later count of 0 shows that even b's.bin, which stays
    // attached, was stored as a new row.
    const std::string oldIds =
        scalar("select group_concat(id) from cs_fj where `编号`='M02_test_6_7'");
    ASSERT_TRUE(openForModify(id));
    auto* edit = testsupport::childOf<QTextEdit>("提交测试信息", "办公组件_发送");
    ASSERT_NE(edit, nullptr);
    edit->insertPlainText(QString::fromUtf8("补充"));
    const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
    // Leaves b's.bin and adds a new file. Both entries then have row 2, and the names are expected
    // in the order of the vector.
    g_pendingAttachments.erase(g_pendingAttachments.begin());
    g_pendingAttachments.push_back({2, patterned(5000, 3), "新的.doc"});
    const std::string sizeText = testmanage::records::AttachmentSizeText(g_pendingAttachments);
    records_session::clearJournals();
    save();

    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00030"});
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
    // The tester changes from 王芳 to 张伟, while number, module, project, type and submit time keep
    // the values that storeRecord wrote.
    EXPECT_EQ(record(), "M02_test_6_7|张伟|M02|P01|test_6|2026-01-02 03:04:05|1|b's.bin,新的.doc|" +
                            sizeText + "|-");
    EXPECT_EQ(rt::compression::decompress(*bytesOf(
                  "select `测试备注` from cs_gl where id=" + std::to_string(id), "测试备注")),
              content);
    EXPECT_EQ(scalar("select group_concat(`文件名` order by id) from cs_fj where "
                     "`编号`='M02_test_6_7'"),
              "b's.bin,新的.doc");
    EXPECT_EQ(scalar("select count(*) from cs_fj where id in (" + oldIds + ")"), "0");
    EXPECT_EQ(scalar("select count(*) from cs_fj where `文件名`='新的.doc' and `附件`=" +
                     hexOf(patterned(5000, 3))),
              "1");
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_日志报告").empty());

    // Every attachment removed: the flag, the names and the size say so.
    ASSERT_TRUE(openForModify(id));
    // Opening the record has filled the list again. Once it is emptied, the expected text has 0
    // for the flag, || around the empty names and 0MB for the size.
    g_pendingAttachments.clear();
    save();
    EXPECT_EQ(record(), "M02_test_6_7|张伟|M02|P01|test_6|2026-01-02 03:04:05|0||0MB|-");
    EXPECT_EQ(scalar("select count(*) from cs_fj where `编号`='M02_test_6_7'"), "0");
}

// An error report's text shows as text; saved from the editor it is editor content.
TEST_F(RecordsModifyRecord, AnErrorReportLoadsAsTextAndIsSavedAsContent) {
    const std::string text = "模块版本号：\r\n1.0\r\n\r\n出错了";
    const rt::Bytes gbk = rt::bytesOf(*rt::gbk::fromUtf8(text));
    const std::int32_t id = storeRecord("kwd", &gbk);
    ASSERT_TRUE(openForModify(id));
    auto* edit = testsupport::childOf<QTextEdit>("提交测试信息", "办公组件_发送");
    ASSERT_NE(edit, nullptr);
    // QTextEdit gives one line feed between paragraphs, so each \r\n of the stored text must come
    // out as a single \n, not as an extra blank line.
    EXPECT_EQ(edit->toPlainText().toStdString(), "模块版本号：\n1.0\n\n出错了");
    save();
    EXPECT_EQ(shownMessageCodes().back(), "001_041_00030");
    // If kwd stayed in place, the editor content now stored would be shown as plain text at the
    // next opening.
    EXPECT_EQ(scalar("select coalesce(`格式`,'-') from cs_gl where id=" + std::to_string(id)), "-");
}

TEST_F(RecordsModifyRecord, ARecordAnsweredBeforeTheSaveIsLeftAsItWas) {
    const std::int32_t id = storeRecord();
    ASSERT_TRUE(openForModify(id));
    // The record is answered after it has been opened, so the check made while opening cannot
    // catch it and the save has to look again.
    ASSERT_TRUE(db_.exec("update cs_gl set `修改情况`=1 where id=" + std::to_string(id)));
    const std::string before = tablesDigest();
    records_session::clearJournals();
    save();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00023"});
    // One rollback shows that the refusal came after the transaction had begun.
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_回滚事务").size(), 1U);
    EXPECT_EQ(tablesDigest(), before);
}

// Saved from another window since it was loaded: that save stands, this one is refused and
// stays in its window.
TEST_F(RecordsModifyRecord, ARecordSavedElsewhereSinceItWasLoadedIsNotOverwritten) {
    const std::int32_t id = storeRecord();
    const std::string row = std::to_string(id);
    // Each statement touches something different: a column, the document, or the attachments' ids
    // with names and bytes unchanged. New ids are what another save leaves, since it deletes the
    // attachment rows and inserts them again.
    const char* const elsewhere[] = {
        "update cs_gl set `测试人员`='李娜' where id=",
        "update cs_gl set `测试备注`=x'00' where id=",
        "update cs_fj set id=id+1000 where `编号`='M02_test_6_7' and id>",
    };
    for (const char* change : elsewhere) {
        SCOPED_TRACE(change);
        ASSERT_TRUE(openForModify(id));
        const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
        // The statement ending in > gets 0, so that it moves the ids of both attachments; the
        // other two get the record's id.
        ASSERT_TRUE(db_.exec(change + (std::string(change).back() == '>' ? "0" : row)));
        const std::string before = tablesDigest();
        rt::ui::clearShownMessages();
        records_session::clearJournals();
        save();
        EXPECT_EQ(tablesDigest(), before);
        ASSERT_EQ(rt::ui::shownMessages().size(), 1U);
        EXPECT_NE(rt::ui::shownMessages()[0].text.find("已被别人修改"), std::string::npos);
        ASSERT_TRUE(rt::ui::isLoaded(kWindow));
        EXPECT_EQ(rt::ui::editorContent(units::办公组件_发送), content);
        // Closed without saving, so that the next pass loads the record with this pass's change
        // already in it and meets its own change alone.
        rt::ui::unload(kWindow);
        rt::ui::processEvents();
    }
}

TEST_F(RecordsModifyRecord, AFailureInsideTheSaveLeavesRecordAndAttachmentsByteIdentical) {
    struct FailureCase {
        const char* name;
        const char* inject;  // a statement, or a host routine to refuse
        const char* message;
    };
    // Each trigger lets the save get as far as one step. In the third case <=> also compares
    // nulls, so an update that leaves 测试备注 alone passes and the one that writes it is refused. In
    // the sixth, the insert into cs_fj passes and the update that brings the content is refused.
    const FailureCase cases[] = {
        {"begin refused", "外部接口_开始事务", "001_041_00014"},
        {"update refused",
         "create trigger refuse before update on cs_gl for each row signal sqlstate '45000'",
         "001_041_00027"},
        {"document refused",
         "create trigger refuse before update on cs_gl for each row if not (new.`测试备注` <=> "
         "old.`测试备注`) then signal sqlstate '45000'; end if",
         "001_041_00028"},
        {"old attachments kept",
         "create trigger refuse before delete on cs_fj for each row signal sqlstate '45000'",
         "001_041_00029"},
        {"attachment insert refused",
         "create trigger refuse before insert on cs_fj for each row signal sqlstate '45000'",
         "001_041_00018"},
        {"attachment content refused",
         "create trigger refuse before update on cs_fj for each row signal sqlstate '45000'",
         "001_041_00019"},
        {"commit answers 0", "外部接口_保存事务", "001_041_00021"},
    };
    const std::int32_t id = storeRecord();
    ASSERT_TRUE(openForModify(id));
    auto* edit = testsupport::childOf<QTextEdit>("提交测试信息", "办公组件_发送");
    ASSERT_NE(edit, nullptr);
    // Without a change in the document, the trigger of the third case might find old and new equal
    // and let the save through.
    edit->insertPlainText(QString::fromUtf8("改过"));
    const rt::Bytes content = rt::ui::editorContent(units::办公组件_发送);
    const std::string before = tablesDigest();
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool routine = std::string(c.inject).rfind("外部接口_", 0) == 0;
        if (routine) {
            hostsupport::refusals::refuseNextCall(c.inject);
        } else {
            ASSERT_TRUE(db_.exec(c.inject));
        }
        records_session::clearJournals();
        save();
        if (!routine) {
            // The triggers share one name, so each must go before the next is created. MySQL also
            // commits implicitly on drop trigger: changes that a failed save left open on this
            // connection would become permanent and show in the digest.
            ASSERT_TRUE(db_.exec("drop trigger refuse"));
        }
        EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{c.message});
        EXPECT_EQ(tablesDigest(), before);
        ASSERT_TRUE(rt::ui::isLoaded(kWindow));
        EXPECT_EQ(rt::ui::editorContent(units::办公组件_发送), content);
        EXPECT_EQ(g_pendingAttachments.size(), 2U);
    }
    records_session::clearJournals();
    // After seven failures the same window, still open, must save without the record being loaded
    // again.
    save();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00030"});
}

// A stored document that states more than the cap is never unpacked: the window says so, and
// a save, which would store an empty document over it, is refused.
TEST_F(RecordsModifyRecord, ADocumentTooLargeToShowIsNotSavedOver) {
    const std::int32_t id = storeRecord();
    // Our header: "TMZ1", then 64 MiB + 1 as the unpacked length.
    ASSERT_TRUE(db_.exec("update cs_gl set `测试备注`=x'544D5A3101000004789C0300' where id=" +
                         std::to_string(id)));
    // Opening still succeeds. The editor holds the notice in place of the document, so its content
    // is not what the record stores.
    ASSERT_TRUE(openForModify(id));
    auto* edit = testsupport::childOf<QTextEdit>("提交测试信息", "办公组件_发送");
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(edit->toPlainText().toStdString().find("此文档无法显示"), std::string::npos);
    const std::string before = tablesDigest();
    rt::ui::clearShownMessages();
    records_session::clearJournals();
    save();
    EXPECT_EQ(tablesDigest(), before);
    ASSERT_EQ(rt::ui::shownMessages().size(), 1U);
    EXPECT_NE(rt::ui::shownMessages()[0].text.find("没有读入窗口"), std::string::npos);
    // This refusal comes before a transaction is begun, unlike that of a record answered
    // meanwhile, which ends in a rollback.
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_开始事务").empty());
    EXPECT_TRUE(rt::ui::isLoaded(kWindow));
}

TEST_F(RecordsModifyRecord, TheMenuItemWantsAChosenRecord) {
    testmanage::BindMenuCommandEvents();
    // An empty list has no chosen row, so the command must stop with its message before
    // SubmitWindow is loaded.
    rt::ui::listClear(testmanage::forms::main_window::超级列表框_BUG显示);
    records_session::clearJournals();
    rt::ui::raise(testmanage::forms::main_window::修改, rt::ui::Event::Clicked);
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_041_00005"});
    EXPECT_FALSE(rt::ui::isLoaded(kWindow));
}

}  // namespace
