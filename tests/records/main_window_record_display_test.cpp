// The record display of MainWindow on the real window, the real database and the stand-in host:
// both documents of a chosen record, its attachment lists with their icons, and the 附件 menu's
// save and open, with stored file names that try to leave the user's folder.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "records/main_window_controller.h"
#include "records/main_window_record_display.h"
#include "runtime/codec.h"
#include "runtime/files.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/test_record_tables.h"
#include "testsupport/module_session.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using records_session::traceCodes;
namespace fs = std::filesystem;
using rt::ui::ControlRef;
namespace units = testmanage::forms::main_window;

// Each document control has an attachment list on the same side: one pair for the test text, one
// for the feedback. kTestList is the list whose chosen row decides what all four show.
const ControlRef kTestList = units::超级列表框_BUG显示;
const ControlRef kTestDocument = units::办公组件_BUG内容;
const ControlRef kFeedbackDocument = units::办公组件_反馈;
const ControlRef kTestAttachments = units::超级列表框_附件内容;
const ControlRef kFeedbackAttachments = units::超级列表框_反馈;

// Writes bytes as an SQL hex literal, so binary data needs no quoting or character conversion: the
// bytes 1F A0 become X'1FA0'. Empty input becomes NULL rather than an empty string, so the column
// ends up null.
std::string hexLiteral(const rt::Bytes& bytes) {
    if (bytes.empty()) return "NULL";
    static const char* digits = "0123456789ABCDEF";
    std::string text = "X'";
    for (std::uint8_t byte : bytes) {
        // The high half of the byte comes first: for 0x1F the shift gives 1 and the mask on the
        // next line gives F.
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text + "'";
}

// Text that has no GBK form turns into the marker "<not gbk>" instead of throwing, so a mistaken
// fixture can be recognised in the stored bytes.
rt::Bytes gbkBytes(const std::string& utf8) {
    return rt::bytesOf(rt::gbk::fromUtf8(utf8).value_or("<not gbk>"));
}

// Asks whether a code occurs anywhere in the trace, by exact match. Position and repetition do not
// count, so a test that cares about order has to index traceCodes() itself.
bool traced(const std::string& code) {
    for (const std::string& entry : traceCodes())
        if (entry == code) return true;
    return false;
}

// A folder that cannot be opened reads as an empty set, because the error_code overload then
// yields the end iterator instead of throwing. A set makes the comparison independent of directory
// order.
std::set<std::string> entriesOf(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Collects the first column in row order, so comparing the result checks the order of the rows as
// well as their texts.
std::vector<std::string> rowTexts(ControlRef list) {
    std::vector<std::string> texts;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        texts.push_back(rt::ui::listCell(list, row, 0));
    return texts;
}

// 251 letters and the four characters of ".log" make 255 bytes, the usual limit for one file name
// on Linux. The string has static lifetime, so the case table further down may keep its c_str().
const std::string kLongName = std::string(251, 'n') + ".log";

// The marker keeps a missing file apart from an empty one: comparing with any real content, even
// "", then fails visibly.
std::string readText(const fs::path& path) {
    const std::optional<rt::Bytes> bytes = rt::files::readAll(path.string());
    return bytes ? std::string(rt::viewOf(*bytes)) : "<unreadable>";
}

// Gives each test the loaded main window on a database session, with a temporary directory of its
// own as the runtime directory. Tests insert their own rows, then either raise control events or
// call the controller directly, and read the results back from the controls, the files and the
// journals.
class RecordsRecordDisplay : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        // A fatal assertion inside a called function leaves just that function. The wrapper makes
        // SetUp stop too, instead of carrying on without a session.
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        // The per-user folder lives in the session's runtime directory: a fresh one per test.
        std::string pattern = (fs::temp_directory_path() / "record-display-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs the writable buffer, and afterwards
        // pattern holds the name of the directory it made.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the directory exists. An empty sandbox_ therefore tells TearDown that
        // there is nothing to delete.
        sandbox_ = pattern;
        fs::create_directory(sandbox_ / "xdg");
        // Sets the mode to exactly 0700 whatever the umask, since a runtime directory has to
        // belong to its user alone.
        fs::permissions(sandbox_ / "xdg", fs::perms::owner_all);
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        // Copies the value before setenv can invalidate the pointer from getenv, and keeps an
        // unset variable (nullopt) apart from one set to an empty string.
        previousRuntimeDir_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("XDG_RUNTIME_DIR", (sandbox_ / "xdg").c_str(), 1);
        // Has to follow the setenv above, because the path is derived from that variable. The
        // check on the next line stops the test before it could work in the real user's folder.
        userFolder_ = rt::files::userTempDirectory();
        ASSERT_EQ(userFolder_, (sandbox_ / "xdg" / "testmanage").string());

        testmanage::registerWindows();
        startSession("1001", "0410");
        rt::ui::clearShownMessages();
        rt::ui::clearMessageQueue();
        rt::ui::clearDialogQueues();
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        testmanage::BindRecordDisplayEvents();
        // Comes last, so that the trace codes and host queries a test reads stem from its own
        // actions and not from loading the window. Tests that look at the first code or count the
        // queries depend on this.
        records_session::clearJournals();
    }

    // gtest runs this even after a fatal failure in SetUp, which is why sandbox_ may still be
    // empty here. The session ends first, while its runtime directory still exists.
    void TearDown() override {
        endSession();
        rt::ui::clearDialogQueues();
        if (previousRuntimeDir_) {
            ::setenv("XDG_RUNTIME_DIR", previousRuntimeDir_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        // With an error_code, a failed clean-up is ignored rather than thrown out of TearDown.
        std::error_code error;
        if (!sandbox_.empty()) fs::remove_all(sandbox_, error);
    }

    // A cs_gl row; `format` is an SQL literal, the documents are stored as the writers store them.
    std::int32_t insertRecord(const std::string& number, const std::string& format = "NULL",
                              const rt::Bytes& testDocument = {},
                              const rt::Bytes& feedbackDocument = {}, int testFlag = 0,
                              int feedbackFlag = 0) {
        // The values are joined into the statement unescaped, so number must not contain a quote,
        // and format brings its own quotes: "'kwd'" for a string, "NULL" for null. The attachment
        // flags are independent of the rows in cs_fj, which lets a test make the two disagree.
        db_.exec(
            "insert into cs_gl (`编号`,`格式`,`测试备注`,`反馈备注`,`是否有测试附件`,"
            "`是否有反馈附件`) values ('" +
            number + "'," + format + "," +
            hexLiteral(testmanage::records::StoredDocument(testDocument)) + "," +
            hexLiteral(testmanage::records::StoredDocument(feedbackDocument)) + "," +
            std::to_string(testFlag) + "," + std::to_string(feedbackFlag) + ")");
        // The new row is found again by its number, so a number must be unique in cs_gl. A test
        // that reuses one deletes the old rows first.
        return std::stoi(db_.scalar("select `id` from cs_gl where `编号`='" + number + "'"));
    }

    // Adds an attachment row and returns its id. The highest id is taken to be the new row's,
    // which holds as long as ids grow and nothing else inserts in between. The content goes in as
    // hex, so zero bytes survive; empty content is stored as NULL.
    std::int32_t insertAttachment(const std::string& number, const std::string& kind,
                                  const std::string& fileName, const std::string& content) {
        db_.exec("insert into cs_fj (`编号`,`附件类别`,`文件名`,`附件`) values ('" + number +
                 "','" + kind + "','" + fileName + "'," + hexLiteral(rt::bytesOf(content)) + ")");
        return std::stoi(db_.scalar("select max(`id`) from cs_fj"));
    }

    // The user chooses the record's row in the test list.
    static void chooseRecord(std::int32_t id) {
        // The list is filled by hand with one row that carries the record's id, so the test does
        // not depend on how the window loads its list. The row is made current before the event is
        // raised, so both the current row and args.index point at it.
        rt::ui::listClear(kTestList);
        rt::ui::listAddRow(kTestList, "记录", -1, id);
        rt::ui::listSetCurrentRow(kTestList, 0);
        rt::ui::EventArgs args;
        args.index = 0;
        rt::ui::raise(kTestList, rt::ui::Event::ItemChosen, args);
    }

    // An attachment row as the display leaves it, current in its list.
    static void showAttachmentRow(ControlRef list, const std::string& caption, std::int32_t id) {
        // Raises no event: the caller goes on to open, save or right-click. The other attachment
        // list is left as it was.
        rt::ui::listClear(list);
        rt::ui::listAddRow(list, caption, -1, id);
        rt::ui::listSetCurrentRow(list, 0);
    }

    // Dereferences the global pointer unchecked, and reads it anew at each call instead of keeping
    // a reference across tests.
    static testmanage::MainWindowController& controller() {
        return *testmanage::g_mainWindowController;
    }

    // Root of everything a test writes: the runtime directory "xdg" lies in it, and link targets
    // and saved files are put beside that.
    fs::path sandbox_;
    std::string userFolder_;
    std::optional<std::string> previousRuntimeDir_;
};

TEST_F(RecordsRecordDisplay, PlainTextRecordIsShownThroughTestTxtInTheUserFolder) {
    const std::string report = "程序崩溃：访问冲突\r\n地址 0x1F，模块 报表.dll";
    // The text has a Windows line end and Chinese characters. Both matter below: the control shows
    // the line end as a single \n, while the file keeps the stored GBK bytes with \r\n.
    const std::int32_t id = insertRecord("CS-001", "'kwd'", gbkBytes(report));

    chooseRecord(id);

    EXPECT_EQ(rt::ui::text(kTestDocument), "程序崩溃：访问冲突\n地址 0x1F，模块 报表.dll");
    const fs::path written = fs::path(userFolder_) / "test.txt";
    EXPECT_EQ(readText(written), std::string(rt::viewOf(gbkBytes(report))));
    // The copy belongs in the user's folder; the directory the program runs from must stay free of
    // it.
    EXPECT_FALSE(rt::files::exists(rt::files::joinPath(rt::files::runDirectory(), "test.txt")));
    EXPECT_EQ(rt::ui::text(kFeedbackDocument), "");
    EXPECT_EQ(rt::ui::editorViewSetting(kTestDocument), 1);
    EXPECT_EQ(rt::ui::editorViewSetting(kFeedbackDocument), 1);

    // Both flags of this record are 0, so reading the record itself is the one query expected.
    const auto queries = hostsupport::journal::entriesOf("外部接口_多项查询");
    ASSERT_EQ(queries.size(), 1u) << "no attachment flag, so no attachment query";
    // The statement is compared as a whole, so adding a column or changing their order fails here.
    EXPECT_EQ(queries[0].arguments.back(),
              "select `编号`,`格式`,`模块编号`,`测试备注`,`是否有测试附件`,`反馈备注`,"
              "`是否有反馈附件` from `cs_gl` where `id`='" +
                  std::to_string(id) + "'");
    const std::vector<std::string> codes = traceCodes();
    // Guarantees that the first, second and last entries are three different ones, and that
    // front() is not called on an empty vector.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), "001_041_2003_022");
    EXPECT_EQ(codes[1], "001_041_1001_009");
    EXPECT_EQ(codes.back(), "001_041_2003_022");
}

TEST_F(RecordsRecordDisplay, PlainTextDocumentIsNeverWrittenThroughALinkAtTestTxt) {
    const fs::path victim = sandbox_ / "victim.txt";
    {
        std::FILE* file = std::fopen(victim.c_str(), "w");
        std::fputs("keep", file);
        std::fclose(file);
    }
    // The link stands under the very name the plain-text display writes to, and is in place before
    // any record is chosen.
    fs::create_symlink(victim, fs::path(userFolder_) / "test.txt");
    const std::int32_t editorRecord =
        insertRecord("CS-001", "NULL", rt::bytesOf("<p>上一条记录</p>"));
    // The second record needs the file test.txt; the first does not. Showing the first one
    // beforehand puts text in the control, so a failed display that leaves it there is noticed.
    const std::int32_t plainRecord = insertRecord("CS-002", "'kwd'", gbkBytes("新报告"));

    chooseRecord(editorRecord);
    ASSERT_EQ(rt::ui::text(kTestDocument), "上一条记录");
    chooseRecord(plainRecord);

    EXPECT_EQ(readText(victim), "keep");
    // The link itself must survive as well: replacing it with a regular file would spare the
    // victim but still fail here.
    EXPECT_TRUE(fs::is_symlink(fs::path(userFolder_) / "test.txt"));
    EXPECT_EQ(rt::ui::text(kTestDocument), "") << "the previous record's document stays on show";
}

TEST_F(RecordsRecordDisplay, EditorRecordShowsItsDocumentAndItsFeedback) {
    // A null, an empty and an unrelated format must all lead to the editor display; of the formats
    // used in these tests, just 'kwd' goes through the text file.
    for (const char* format : {"NULL", "''", "'doc'"}) {
        SCOPED_TRACE(format);
        // The number CS-010 is used in each round, and insertRecord finds its row by number.
        db_.exec("delete from cs_gl");
        const std::int32_t id = insertRecord(
            "CS-010", format,
            rt::bytesOf("<html><body><p>登录页<b>确定</b>按钮无响应</p><table border=\"1\"><tr>"
                        "<td>步骤</td></tr></table></body></html>"),
            rt::bytesOf("<html><body><p>已修复，见版本 2.1</p></body></html>"));

        chooseRecord(id);

        const std::string shown = rt::ui::text(kTestDocument);
        // The bold tags sit in the middle of this phrase, so finding it unbroken shows that the
        // markup was interpreted rather than shown as text.
        EXPECT_NE(shown.find("登录页确定按钮无响应"), std::string::npos) << shown;
        EXPECT_NE(shown.find("步骤"), std::string::npos) << shown;
        const std::string html(rt::viewOf(rt::ui::editorContent(kTestDocument)));
        // The bracket is left open in the search because attributes may follow the tag name.
        EXPECT_NE(html.find("<table"), std::string::npos);
        EXPECT_EQ(rt::ui::text(kFeedbackDocument), "已修复，见版本 2.1");
        EXPECT_EQ(rt::ui::editorViewSetting(kTestDocument), 1);
        EXPECT_FALSE(fs::exists(fs::path(userFolder_) / "test.txt"));
    }
}

TEST_F(RecordsRecordDisplay, AttachmentsFillBothListsWithTheirIconsAndIds) {
    // Only the feedback flag is set, yet both lists are expected to fill: one flag is enough to
    // look up the attachments of both sides.
    const std::int32_t record = insertRecord("CS-020", "NULL", {}, {}, 0, 1);
    const std::int32_t report = insertAttachment("CS-020", "测试附件", "报告.doc", "doc");
    const std::int32_t shot = insertAttachment("CS-020", "反馈附件", "截图.png", "png");
    // A kind that is neither of the two known ones lands in the feedback list, so run.log is
    // expected there after 截图.png.
    const std::int32_t log = insertAttachment("CS-020", "其他", "run.log", "log");
    const std::int32_t sheet = insertAttachment("CS-020", "测试附件", "数据.xls", "xls");
    // Belongs to another record and must not show up under CS-020. It also gives the unflagged
    // record CS-021 a row that its flags say not to look for.
    insertAttachment("CS-021", "测试附件", "别的记录.doc", "x");
    const std::int32_t unflagged = insertRecord("CS-021");

    chooseRecord(record);

    EXPECT_EQ(rowTexts(kTestAttachments), (std::vector<std::string>{"报告.doc", "数据.xls"}));
    EXPECT_EQ(rowTexts(kFeedbackAttachments), (std::vector<std::string>{"截图.png", "run.log"}));
    EXPECT_EQ(rt::ui::listRowValue(kTestAttachments, 0), report);
    EXPECT_EQ(rt::ui::listRowValue(kTestAttachments, 1), sheet);
    EXPECT_EQ(rt::ui::listRowValue(kFeedbackAttachments, 0), shot);
    EXPECT_EQ(rt::ui::listRowValue(kFeedbackAttachments, 1), log);
    // One image per row, shared: each row's index names its own picture in both lists.
    EXPECT_EQ(rt::ui::listImageCount(kTestAttachments), 4);
    EXPECT_EQ(rt::ui::listImageCount(kFeedbackAttachments), 4);
    std::set<int> images;
    for (ControlRef list : {kTestAttachments, kFeedbackAttachments}) {
        for (int row = 0; row < rt::ui::listRowCount(list); ++row)
            images.insert(rt::ui::listRowImage(list, row));
    }
    // Four rows yielding four different indexes proves that no two rows share a picture; a set
    // would collapse duplicates and come out smaller.
    EXPECT_EQ(images, (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(traced("001_041_2007_001"));

    // Flags of 0 look nothing up, even with rows in cs_fj; the lists and icons start anew.
    chooseRecord(unflagged);
    EXPECT_EQ(rt::ui::listRowCount(kTestAttachments), 0);
    EXPECT_EQ(rt::ui::listRowCount(kFeedbackAttachments), 0);
    EXPECT_EQ(rt::ui::listImageCount(kTestAttachments), 0);

    // A record deleted meanwhile empties the whole display.
    chooseRecord(record);
    // Makes sure the list is full again, since the unflagged record had emptied it. Without this
    // the final checks would pass on a list that was empty all along.
    ASSERT_EQ(rt::ui::listRowCount(kTestAttachments), 2);
    db_.exec("delete from cs_gl where `id`=" + std::to_string(record));
    chooseRecord(record);
    EXPECT_EQ(rt::ui::listRowCount(kTestAttachments), 0);
    EXPECT_EQ(rt::ui::listRowCount(kFeedbackAttachments), 0);
}

// Left on show, the previous record would pass for the chosen one, and 打印测试内容 would print
// it as such.
TEST_F(RecordsRecordDisplay, RecordThatCannotBeReadEmptiesBothDocumentsAndAttachmentLists) {
    // Both documents and both flags are filled, so each of the four controls has something that
    // could wrongly stay behind.
    const std::int32_t shown = insertRecord("CS-030", "NULL", rt::bytesOf("<p>上一条记录</p>"),
                                            rt::bytesOf("<p>上一条反馈</p>"), 1, 1);
    insertAttachment("CS-030", "测试附件", "报告.doc", "doc");
    insertAttachment("CS-030", "反馈附件", "截图.png", "png");
    const std::int32_t unreadable = insertRecord("CS-031", "NULL", rt::bytesOf("<p>选中的</p>"));
    chooseRecord(shown);
    ASSERT_EQ(rt::ui::text(kTestDocument), "上一条记录");
    ASSERT_EQ(rt::ui::listRowCount(kFeedbackAttachments), 1);

    // Moving the table away makes the query itself fail, unlike the deleted record in the test
    // above, where the query works and finds no row.
    ASSERT_TRUE(db_.exec("rename table cs_gl to cs_gl_away"));
    chooseRecord(unreadable);

    EXPECT_EQ(rt::ui::text(kTestDocument), "");
    EXPECT_EQ(rt::ui::text(kFeedbackDocument), "");
    EXPECT_EQ(rt::ui::editorViewSetting(kTestDocument), 1);
    EXPECT_EQ(rt::ui::editorViewSetting(kFeedbackDocument), 1);
    EXPECT_EQ(rt::ui::listRowCount(kTestAttachments), 0);
    EXPECT_EQ(rt::ui::listRowCount(kFeedbackAttachments), 0);
}

// A stored document that states more than the cap is refused unread, in both views.
TEST_F(RecordsRecordDisplay, DocumentsTooLargeToShowSaySoUnread) {
    const std::int32_t id = insertRecord("CS-040");
    // Written by a direct update because insertRecord passes its documents through StoredDocument,
    // which would not leave these bytes as they are.
    ASSERT_TRUE(
        db_.exec("update cs_gl set `测试备注`=x'544D5A3101000004789C0300',"
                 "`反馈备注`=x'544D5A3101000004789C0300' where id=" +
                 std::to_string(id)));
    chooseRecord(id);
    for (const auto& view : {kTestDocument, kFeedbackDocument}) {
        EXPECT_NE(rt::ui::text(view).find("此文档无法显示"), std::string::npos);
        EXPECT_TRUE(rt::ui::editorShowsRefusal(view));
    }
}

TEST_F(RecordsRecordDisplay, OpeningWritesOnlyTheLastNameComponentIntoTheUserFolder) {
    struct Case {
        const char* stored;
        const char* written;  // nullptr: refused
    };
    // Slash and backslash both separate components, though Linux itself knows just the slash:
    // a/b\c.doc must give c.doc, not b\c.doc. A last component that is empty, "." or ".." names no
    // file and is refused, as with "trailing/" or "dir/..".
    const Case cases[] = {
        {"..\\..\\x", "x"},
        {"/etc/passwd", "passwd"},
        {"a/b\\c.doc", "c.doc"},
        {"说明 v2.txt", "说明 v2.txt"},
        {"", nullptr},
        {"..", nullptr},
        {"dir/..", nullptr},
        {"dir\\.", nullptr},
        {"trailing/", nullptr},
        // As long as a file name may be: the temporary copy beside it must fit as well.
        {kLongName.c_str(), kLongName.c_str()},
    };
    // The window's skin keeps files of its own there.
    std::set<std::string> expected = entriesOf(userFolder_);
    for (const Case& item : cases) {
        SCOPED_TRACE(item.stored);
        // The content differs from case to case, so reading the file back also shows that the
        // right attachment was fetched.
        const std::string content = std::string("content of ") + item.stored;
        const std::int32_t id = insertAttachment("CS-030", "测试附件", item.stored, content);
        showAttachmentRow(kTestAttachments, item.stored, id);
        // Opened files and messages are reset for each round, so the counts below concern this
        // case alone.
        rt::ui::clearDialogQueues();

        rt::ui::clearShownMessages();
        controller().OpenAttachment(kTestAttachments);

        const std::vector<std::string> opened = rt::ui::shellOpened();
        const std::vector<rt::ui::ShownMessage> messages = rt::ui::shownMessages();
        if (item.written == nullptr) {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].text.find("不能用作文件名"), std::string::npos)
                << messages[0].text;
            // A refused name is not added to expected, so the folder comparison after the loop
            // also shows that the refusal left no file behind.
            continue;
        }
        EXPECT_TRUE(messages.empty());
        const fs::path target = fs::path(userFolder_) / item.written;
        expected.insert(item.written);
        EXPECT_EQ(opened, std::vector<std::string>{target.string()});
        EXPECT_EQ(readText(target), content);
    }
    // Compares the whole folder, so a temporary copy left over from writing would be noticed too.
    EXPECT_EQ(entriesOf(userFolder_), expected);
    EXPECT_EQ(entriesOf(sandbox_ / "xdg"), std::set<std::string>{"testmanage"});
    // The user's folder lies two levels below sandbox_, so ..\..\x taken as a path would have
    // ended up as sandbox_/x. This check and the one before cover both levels.
    EXPECT_EQ(entriesOf(sandbox_), std::set<std::string>{"xdg"});
    EXPECT_TRUE(traced("001_041_1001_012"));
}

TEST_F(RecordsRecordDisplay, OpeningReplacesAFileButNeverFollowsALink) {
    const fs::path victim = sandbox_ / "victim.doc";
    {
        std::FILE* file = std::fopen(victim.c_str(), "w");
        std::fputs("keep", file);
        std::fclose(file);
    }
    fs::create_symlink(victim, fs::path(userFolder_) / "c.doc");
    // Its last component is c.doc, the name the link already occupies.
    const std::int32_t linked = insertAttachment("CS-040", "测试附件", "a/b\\c.doc", "evil");
    showAttachmentRow(kTestAttachments, "a/b\\c.doc", linked);

    controller().OpenAttachment(kTestAttachments);

    EXPECT_EQ(readText(victim), "keep");
    EXPECT_TRUE(fs::is_symlink(fs::path(userFolder_) / "c.doc"));
    EXPECT_TRUE(rt::ui::shellOpened().empty());

    const fs::path present = fs::path(userFolder_) / "old.txt";
    {
        std::FILE* file = std::fopen(present.c_str(), "w");
        std::fputs("old", file);
        std::fclose(file);
    }
    const std::int32_t replacing = insertAttachment("CS-040", "反馈附件", "old.txt", "new");
    showAttachmentRow(kFeedbackAttachments, "old.txt", replacing);
    controller().OpenAttachment(kFeedbackAttachments);
    EXPECT_EQ(readText(present), "new");
    // Nothing was cleared since the first attempt, so the single entry also confirms that the
    // linked name was not opened.
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{present.string()});
}

// Each way an attachment cannot be opened is told; nothing is opened.
TEST_F(RecordsRecordDisplay, OpeningSaysWhyAnAttachmentCannotBeOpened) {
    // Each case breaks one thing with inject and repairs it with undo; told is a part of the
    // message that must appear. The id matters just to the first case, whose undo is empty because
    // each round inserts a new row.
    const struct {
        const char* name;
        std::function<void(std::int32_t id)> inject;
        std::function<void()> undo;
        const char* told;
    } cases[] = {
        {"deleted meanwhile",
         [this](std::int32_t id) {
             db_.exec("delete from cs_fj where `id`=" + std::to_string(id));
         },
         [] {}, "无法读取附件“报告.doc”"},
        {"table unreadable", [this](std::int32_t) { db_.exec("rename table cs_fj to cs_fj_away"); },
         [this] { db_.exec("rename table cs_fj_away to cs_fj"); }, "无法读取附件“报告.doc”"},
        {"folder not private to the user",
         [this](std::int32_t) {
             // Adds one permission bit and leaves the rest alone; group read access is already
             // enough for the folder to be rejected. The undo sets the mode to exactly 0700 again.
             fs::permissions(userFolder_, fs::perms::group_read, fs::perm_options::add);
         },
         [this] { fs::permissions(userFolder_, fs::perms::owner_all); }, "临时文件夹"},
        {"a folder in the way",
         [this](std::int32_t) { fs::create_directory(fs::path(userFolder_) / "报告.doc"); },
         [this] { fs::remove(fs::path(userFolder_) / "报告.doc"); }, "无法将附件写入“"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int32_t id = insertAttachment("CS-042", "测试附件", "报告.doc", "content");
        showAttachmentRow(kTestAttachments, "报告.doc", id);
        rt::ui::clearDialogQueues();
        rt::ui::clearShownMessages();
        // The damage is done after the row is on show, so the list still offers an attachment that
        // can no longer be opened.
        c.inject(id);

        controller().OpenAttachment(kTestAttachments);
        // Undone before any check: the ASSERT below leaves the test on failure, and a table still
        // renamed or a folder still open to the group would then remain so.
        c.undo();

        EXPECT_TRUE(rt::ui::shellOpened().empty());
        const std::vector<rt::ui::ShownMessage> messages = rt::ui::shownMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "错误");
        EXPECT_NE(messages[0].text.find(c.told), std::string::npos) << messages[0].text;
    }
}

// A type that no program of the desktop takes: the copy is written all the same and the user
// learns where it lies, instead of seeing nothing happen.
TEST_F(RecordsRecordDisplay, OpeningATypeNoProgramTakesTellsWhereTheCopyLies) {
    // The length is given because the content starts with a zero byte; without it the string would
    // end there and be empty.
    const std::string content("\x00\x01\xfe\xff", 4);
    const std::int32_t id = insertAttachment("CS-045", "测试附件", "数据.tmzq7", content);
    showAttachmentRow(kTestAttachments, "数据.tmzq7", id);
    const fs::path written = fs::path(userFolder_) / "数据.tmzq7";

    // Without a person the shell starts nothing and answers that the file was taken.
    controller().OpenAttachment(kTestAttachments);
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{written.string()});
    EXPECT_TRUE(rt::ui::shownMessages().empty());

    rt::ui::clearDialogQueues();
    // Queued ahead for the message that the second opening brings up.
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    {
        // The scope lasts for this one call, so the checks that follow run without a person again.
        const testsupport::InteractiveScope person;
        controller().OpenAttachment(kTestAttachments);
    }
    EXPECT_EQ(readText(written), content);
    // The shell is still handed the file although nothing takes it, and the second opening writes
    // over the first copy under the same name.
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{written.string()});
    const auto messages = rt::ui::shownMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "提示");
    EXPECT_NE(messages[0].text.find(written.string()), std::string::npos) << messages[0].text;
}

// The pager bars' page labels show five-digit page counts whole at the window's font.
TEST_F(RecordsRecordDisplay, PageLabelsHoldFiveDigitPageCounts) {
    const std::string caption = rt::ui::text(units::window);
    for (const ControlRef label : {units::标签_页, units::标签_页1}) {
        // Eleven characters, put in directly: the test is about the room in the label, so no list
        // of that size is needed.
        rt::ui::setText(label, "50251/50251");
        const QLabel* widget = testsupport::childOf<QLabel>(
            caption.c_str(), label == units::标签_页 ? "标签_页" : "标签_页1");
        ASSERT_NE(widget, nullptr);
        // Measures the text in the label's own font and compares it with the contents rectangle,
        // which leaves out frame and margins. A change of font or of label width can therefore
        // break this.
        const int needed = QFontMetrics(widget->font()).horizontalAdvance(widget->text());
        EXPECT_LE(needed, widget->contentsRect().width()) << widget->text().toStdString();
    }
}

TEST_F(RecordsRecordDisplay, SaveAsWritesTheChosenPathAndTellsWhenItCannot) {
    const std::int32_t id = insertAttachment("CS-050", "测试附件", "..\\报告.doc", "report bytes");
    showAttachmentRow(kTestAttachments, "..\\报告.doc", id);
    const fs::path chosen = sandbox_ / "chosen.doc";
    // Its parent folder is never created, so writing there has to fail.
    const fs::path unwritable = sandbox_ / "no-such-folder" / "chosen.doc";

    rt::ui::queueSaveFileAnswer(chosen.string());
    controller().SaveAttachmentAs(kTestAttachments);
    EXPECT_EQ(readText(chosen), "report bytes");
    EXPECT_TRUE(rt::ui::shownMessages().empty());

    rt::ui::queueSaveFileAnswer("");
    controller().SaveAttachmentAs(kTestAttachments);
    EXPECT_TRUE(rt::ui::shownMessages().empty()) << "a cancelled dialog writes and says nothing";

    rt::ui::queueSaveFileAnswer(unwritable.string());
    controller().SaveAttachmentAs(kTestAttachments);
    EXPECT_FALSE(fs::exists(unwritable));
    const auto messages = rt::ui::shownMessages();
    // Messages have not been cleared since the test began, so a count of one also confirms that
    // the successful and the cancelled save stayed silent.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "错误");
    EXPECT_NE(messages[0].text.find(unwritable.string()), std::string::npos) << messages[0].text;
    EXPECT_TRUE(traced("001_041_1001_011"));

    // An attachment deleted meanwhile: no dialog, nothing written, and the user is told.
    db_.exec("delete from cs_fj");
    rt::ui::clearShownMessages();
    const fs::path after = sandbox_ / "after.doc";
    // No dialog is expected, but an answer is queued all the same: if one did open, it would take
    // this path and could leave the file that the next check rules out.
    rt::ui::queueSaveFileAnswer(after.string());
    controller().SaveAttachmentAs(kTestAttachments);
    EXPECT_FALSE(fs::exists(after));
    ASSERT_EQ(rt::ui::shownMessages().size(), 1u);
    EXPECT_NE(rt::ui::shownMessages()[0].text.find("无法读取附件"), std::string::npos);
}

TEST_F(RecordsRecordDisplay, AttachmentMenuActsOnTheListRightClickedLast) {
    const std::int32_t test = insertAttachment("CS-060", "测试附件", "a.txt", "test attachment");
    const std::int32_t feedback = insertAttachment("CS-060", "反馈附件", "b.txt", "feedback");
    // Some other list, which neither right-click uses, so that any change to the remembered list
    // can be seen.
    const ControlRef sentinel = units::超级列表框_项目;
    testmanage::g_attachmentMenuList = sentinel;

    // No current row: no menu, and the queued choice waits for the next popup.
    rt::ui::queueMenuChoice(units::打开);
    rt::ui::raise(kFeedbackAttachments, rt::ui::Event::RightClicked);
    EXPECT_EQ(testmanage::g_attachmentMenuList, sentinel);
    EXPECT_TRUE(traced("001_041_2003_028"));

    showAttachmentRow(kFeedbackAttachments, "b.txt", feedback);
    // Takes the choice 打开 that was queued before the first right-click, so no new one is needed
    // here.
    rt::ui::raise(kFeedbackAttachments, rt::ui::Event::RightClicked);
    EXPECT_EQ(testmanage::g_attachmentMenuList, kFeedbackAttachments);
    EXPECT_EQ(rt::ui::lastPoppedMenu(), units::附件);
    const fs::path opened = fs::path(userFolder_) / "b.txt";
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{opened.string()});
    EXPECT_EQ(readText(opened), "feedback");
    EXPECT_TRUE(traced("001_041_2003_027"));

    const fs::path saved = sandbox_ / "saved.txt";
    // The feedback list keeps its current row b.txt, so both lists could now supply an attachment
    // and the remembered list decides.
    showAttachmentRow(kTestAttachments, "a.txt", test);
    rt::ui::queueMenuChoice(units::另存为);
    rt::ui::queueSaveFileAnswer(saved.string());
    rt::ui::raise(kTestAttachments, rt::ui::Event::RightClicked);
    EXPECT_EQ(testmanage::g_attachmentMenuList, kTestAttachments);
    // The two contents differ: "feedback" here would mean the menu still acted on the list clicked
    // before.
    EXPECT_EQ(readText(saved), "test attachment");
    EXPECT_TRUE(traced("001_041_2003_029"));
    EXPECT_TRUE(traced("001_041_2003_026"));
}

}  // namespace
