// MainWindow's toolbar and menu commands on the loaded window, the stand-in host and a real
// database: commands by caption, the drop-down menus and the 打印 menu's enabled items, printing
// the shown documents, and every outcome of deleting the chosen test record.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "records/main_window_commands.h"
#include "records/main_window_record_display.h"
#include "runtime/bytes.h"
#include "runtime/files.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/menus.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/test_record_tables.h"
#include "testsupport/module_session.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using records_session::shownMessageCodes;
using records_session::traceCodes;
using rt::ui::ControlRef;
namespace units = testmanage::forms::main_window;

const ControlRef kToolbar = units::工具条_BUG处理;
const ControlRef kTestList = units::超级列表框_BUG显示;

int buttonIndex(const char* caption) {
    for (int i = 0; i < rt::ui::toolbarButtonCount(kToolbar); ++i) {
        if (rt::ui::toolbarCaption(kToolbar, i) == caption) return i;
    }
    return -1;
}

bool traced(const std::string& code) {
    const std::vector<std::string> codes = traceCodes();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Host calls other than the location reports.
long callsBesideReports() {
    const auto entries = hostsupport::journal::entries();
    return std::count_if(entries.begin(), entries.end(),
                         [](const auto& entry) { return entry.routine != "外部接口_错误报告"; });
}

std::string hexLiteral(const rt::Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text = "X'";
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text + "'";
}

// The person picks the item with that caption in the next real popup, by the keyboard.
class PickInPopup {
  public:
    explicit PickInPopup(const char* caption) {
        QObject::connect(&poll_, &QTimer::timeout, [this, caption] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup == nullptr) {
                if (++ticks_ > 500) poll_.stop();
                return;
            }
            poll_.stop();
            for (QAction* action : popup->actions()) {
                if (action->text() == QString::fromUtf8(caption)) popup->setActiveAction(action);
            }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(popup, &enter);
        });
        poll_.start(10);
    }

  private:
    QTimer poll_;
    int ticks_ = 0;
};

class RecordsMenuCommands : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        testmanage::registerWindows();
        startSession("1001", "0410");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        testmanage::BindToolbarAndSearchEvents();
        testmanage::BindMenuCommandEvents();
        rt::ui::clearMessageQueue();
        rt::ui::clearShownMessages();
        rt::ui::clearDialogQueues();
        rt::ui::clearPrintQueue();
        records_session::clearJournals();
    }

    void TearDown() override {
        rt::ui::clearMessageQueue();
        rt::ui::clearPrintQueue();
        endSession();
    }

    // A test record with one test and one feedback attachment; answers its id.
    std::int32_t insertRecord(const std::string& number, int changeState = 0) {
        EXPECT_TRUE(
            db_.exec("insert into cs_gl (`编号`,`模块编号`,`所属项目`,`修改情况`) values ('" +
                     number + "','M1','P1'," + std::to_string(changeState) + ")"));
        const std::string id = db_.scalar("select last_insert_id()");
        EXPECT_TRUE(db_.exec("insert into cs_fj (`编号`,`附件类别`,`文件名`) values ('" + number +
                             "','测试附件','a.doc'),('" + number + "','反馈附件','b.doc')"));
        return static_cast<std::int32_t>(std::stol(id));
    }

    // The record shown and chosen in the test list, as the host fills it.
    static void chooseRecord(std::int32_t id) {
        rt::ui::listClear(kTestList);
        const int row = rt::ui::listAddRow(kTestList, "chosen", -1, id);
        rt::ui::listSetCurrentRow(kTestList, row);
    }

    std::string count(const std::string& table, const std::string& number) {
        return db_.scalar("select count(*) from " + table + " where `编号`='" + number + "'");
    }

    static void chooseDelete() {
        rt::ui::queueMenuChoice(units::删除);
        rt::ui::toolbarUserArrow(kToolbar, buttonIndex("测试提交"));
    }

    // Gives the record a test document, so that showing it shows something.
    void giveDocument(std::int32_t id, const std::string& html) {
        ASSERT_TRUE(db_.exec(
            "update cs_gl set `测试备注`=" +
            hexLiteral(testmanage::records::StoredDocument(rt::Bytes(html.begin(), html.end()))) +
            " where id=" + std::to_string(id)));
    }

    std::string recordNumbers() {
        return db_.scalar("select group_concat(`编号` order by id) from cs_gl");
    }

    // The test list filled as the host fills it, the record display bound, the window active.
    static void showAllRecords() {
        testmanage::BindRecordDisplayEvents();
        rt::ui::bringToFront({testmanage::forms::MainWindow, 0});
        rt::ui::processEvents();
        ASSERT_TRUE(testmanage::g_dataService);
        testmanage::g_dataService->RefreshMainLists();
        rt::ui::processEvents();
    }

    // Whether a chosen record is on show, as the user sees it.
    static bool recordShown() {
        return !rt::ui::text(units::办公组件_BUG内容).empty() ||
               rt::ui::isEnabled(units::打印测试内容);
    }

    static void openPrintMenu() {
        rt::ui::queueMenuChoice(0);
        rt::ui::toolbarUserArrow(kToolbar, buttonIndex("打印"));
    }
};

TEST_F(RecordsMenuCommands, ToolbarCommandsGoByTheButtonsCaption) {
    // 关于 moved to the front still shows the about box: the caption decides, not the index.
    rt::ui::toolbarClear(kToolbar);
    for (const char* caption : {"关于", "测试提交", "基础设置", "打印", "退出"}) {
        rt::ui::toolbarAddButton(kToolbar, caption, 0,
                                 std::string(caption) == "关于" || std::string(caption) == "退出"
                                     ? rt::ui::ToolButtonStyle::Button
                                     : rt::ui::ToolButtonStyle::DropDown);
    }
    rt::ui::toolbarUserClick(kToolbar, 0);
    const auto abouts = hostsupport::journal::entriesOf("外部接口_关于");
    ASSERT_EQ(abouts.size(), 1U);
    EXPECT_EQ(abouts[0].arguments,
              (std::vector<std::string>{std::to_string(db_.connection()),
                                        rt::ui::text(units::window), "2.0.00.06.1230"}));
    EXPECT_EQ(traceCodes().front(), "001_041_2003_023");
    EXPECT_TRUE(traced("001_041_1001_010"));

    // The buttons with a menu do nothing when clicked on themselves: no menu pops up.
    rt::ui::queueMenuChoice(0);
    rt::ui::popupMenu(units::附件, 0, 0);
    for (int index : {1, 2, 3}) {
        hostsupport::journal::clear();
        rt::ui::toolbarUserClick(kToolbar, index);
        EXPECT_EQ(rt::ui::lastPoppedMenu(), units::附件) << index;
        EXPECT_EQ(callsBesideReports(), 0) << index;
    }

    rt::ui::toolbarUserClick(kToolbar, 4);
    rt::ui::processEvents();
    EXPECT_FALSE(rt::ui::isLoaded(testmanage::forms::MainWindow));
    // The window's closing handler ran.
    EXPECT_EQ(testmanage::g_dbHandle, 0);
}

// Puts a file aside for a scope and back after it, whatever the test does meanwhile.
class MovedAside {
  public:
    explicit MovedAside(std::filesystem::path path) : path_(std::move(path)) {
        std::filesystem::rename(path_, aside(), error_);
    }
    ~MovedAside() {
        if (!error_) std::filesystem::rename(aside(), path_, error_);
    }
    MovedAside(const MovedAside&) = delete;
    MovedAside& operator=(const MovedAside&) = delete;
    bool moved() const { return !error_; }

  private:
    std::filesystem::path aside() const { return path_.string() + ".aside"; }
    std::filesystem::path path_;
    std::error_code error_;
};

// Removes a file when the scope ends, however the test leaves it.
struct RemovedAtEnd {
    std::filesystem::path path;
    ~RemovedAtEnd() {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
};

// The build puts the guide in help/ beside the programs, so 帮助 opens something on a fresh
// clone; the compiled help comes first when there is one.
TEST_F(RecordsMenuCommands, HelpOpensTheHelpFileOrSaysItIsMissing) {
    const std::string directory = rt::files::joinPath(rt::files::runDirectory(), "help");
    const std::string path = rt::files::joinPath(directory, "help_测试管理.chm");
    const std::string guide = rt::files::joinPath(directory, "help_测试管理.html");
    ASSERT_FALSE(rt::files::exists(path)) << "a help file is in the way: " << path;
    ASSERT_TRUE(rt::files::exists(guide)) << "the build did not copy the guide";

    rt::ui::toolbarUserClick(kToolbar, buttonIndex("帮助"));
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{guide});
    EXPECT_TRUE(rt::ui::shownMessages().empty());

    ASSERT_TRUE(rt::files::writeAll(path, rt::Bytes{'c', 'h', 'm'}));
    const RemovedAtEnd removeLater{path};
    rt::ui::clearDialogQueues();
    rt::ui::toolbarUserClick(kToolbar, buttonIndex("帮助"));
    EXPECT_EQ(rt::ui::shellOpened(), std::vector<std::string>{path});
    EXPECT_TRUE(rt::ui::shownMessages().empty());

    // A desktop with no program for either file (this one, offscreen): the user learns which.
    rt::ui::clearDialogQueues();
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    {
        const testsupport::InteractiveScope person;
        rt::ui::toolbarUserClick(kToolbar, buttonIndex("帮助"));
    }
    EXPECT_EQ(rt::ui::shellOpened(), (std::vector<std::string>{path, guide}));
    auto shown = rt::ui::shownMessages();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].text.find(guide), std::string::npos) << shown[0].text;
    std::filesystem::remove(path);

    // Neither file: where the help was looked for.
    const MovedAside away(guide);
    ASSERT_TRUE(away.moved());
    rt::ui::clearDialogQueues();
    rt::ui::clearShownMessages();
    rt::ui::toolbarUserClick(kToolbar, buttonIndex("帮助"));
    EXPECT_TRUE(rt::ui::shellOpened().empty());
    shown = rt::ui::shownMessages();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_NE(shown[0].text.find(path), std::string::npos) << shown[0].text;
}

TEST_F(RecordsMenuCommands, TheArrowsPopTheirMenusAndThePrintMenuEnablesByModeAndRow) {
    const int settings = buttonIndex("基础设置");
    const int tests = buttonIndex("测试提交");
    const int print = buttonIndex("打印");
    rt::ui::toolbarUserArrow(kToolbar, settings);
    EXPECT_EQ(rt::ui::lastPoppedMenu(), units::设置);
    rt::ui::toolbarUserArrow(kToolbar, tests);
    EXPECT_EQ(rt::ui::lastPoppedMenu(), units::测试);
    EXPECT_TRUE(traced("001_041_2003_016"));

    const std::int32_t id = insertRecord("T1");
    struct PrintMenuCase {
        int mode;
        bool rowChosen;
    };
    const PrintMenuCase cases[] = {{1, true}, {0, false}, {1, false},
                                   {2, true}, {0, true},  {2, false}};
    for (const PrintMenuCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.rowChosen ? " with row" : " no row"));
        rt::ui::comboSetIndex(units::组合框_BUG, c.mode);
        if (c.rowChosen) {
            chooseRecord(id);
        } else {
            rt::ui::listClear(kTestList);
        }
        rt::ui::toolbarUserArrow(kToolbar, print);
        EXPECT_EQ(rt::ui::lastPoppedMenu(), units::打印);
        EXPECT_EQ(rt::ui::isEnabled(units::打印模块表), c.mode == 1);
        EXPECT_TRUE(rt::ui::isEnabled(units::打印测试表));
        EXPECT_EQ(rt::ui::isEnabled(units::打印测试内容), c.rowChosen);
        EXPECT_EQ(rt::ui::isEnabled(units::打印反馈信息), c.rowChosen);
    }
}

TEST_F(RecordsMenuCommands, ThePrintItemsPrintTheShownDocuments) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "tm-commands";
    std::filesystem::create_directories(dir);
    const int print = buttonIndex("打印");
    struct PrintCase {
        int item;
        ControlRef view;
        const char* code;
    };
    const PrintCase cases[] = {{units::打印测试内容, units::办公组件_BUG内容, "001_041_2003_047"},
                               {units::打印反馈信息, units::办公组件_反馈, "001_041_2003_048"}};
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string pdf = (dir / (std::string(c.code) + ".pdf")).string();
        std::filesystem::remove(pdf);
        const std::string html = "<p>打印的内容</p>";
        rt::ui::editorLoad(c.view, rt::Bytes(html.begin(), html.end()));

        // Without a chosen record the item cannot be chosen.
        rt::ui::listClear(kTestList);
        hostsupport::trace::clear();
        rt::ui::queuePrintAnswer(true, pdf);
        rt::ui::queueMenuChoice(c.item);
        rt::ui::toolbarUserArrow(kToolbar, print);
        EXPECT_FALSE(traced(c.code));
        EXPECT_FALSE(std::filesystem::exists(pdf));

        rt::ui::listAddRow(kTestList, "chosen", -1, 1);
        rt::ui::listSetCurrentRow(kTestList, 0);
        rt::ui::queueMenuChoice(c.item);
        rt::ui::toolbarUserArrow(kToolbar, print);
        EXPECT_TRUE(traced(c.code));
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_GT(std::filesystem::file_size(pdf), 0U);
        rt::ui::clearPrintQueue();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RecordsMenuCommands, DeleteNeedsAChosenRecordAndTheUsersConsent) {
    const std::int32_t id = insertRecord("T1");
    chooseDelete();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_022_00011"});
    EXPECT_TRUE(traced("001_041_2003_033"));

    chooseRecord(id);
    hostsupport::journal::clear();
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Cancel);
    chooseDelete();
    EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_035_00041"});
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_执行语句").empty());
    EXPECT_EQ(count("cs_gl", "T1"), "1");
    EXPECT_EQ(count("cs_fj", "T1"), "2");
}

TEST_F(RecordsMenuCommands, DeleteRemovesTheRecordAndItsAttachmentsTogether) {
    const std::int32_t id = insertRecord("T1");
    insertRecord("T2");
    chooseRecord(id);
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    chooseDelete();

    EXPECT_EQ(shownMessageCodes(), (std::vector<std::string>{"001_035_00041", "001_004_00008"}));
    EXPECT_EQ(count("cs_gl", "T1"), "0");
    EXPECT_EQ(count("cs_fj", "T1"), "0");
    EXPECT_EQ(count("cs_gl", "T2"), "1");
    EXPECT_EQ(count("cs_fj", "T2"), "2");
    for (const char* routine : {"外部接口_开始事务", "外部接口_保存事务"}) {
        const auto calls = hostsupport::journal::entriesOf(routine);
        ASSERT_EQ(calls.size(), 1U) << routine;
        EXPECT_EQ(calls[0].arguments.at(1), "cs_fj,cs_gl");
    }
    const auto deletes = hostsupport::journal::entriesOf("外部接口_执行语句");
    ASSERT_EQ(deletes.size(), 2U);
    EXPECT_EQ(deletes[0].arguments.at(1), "delete from cs_fj where `编号`='T1'");
    EXPECT_EQ(deletes[1].arguments.at(1), "delete from cs_gl where id=" + std::to_string(id));
    // The main lists were reloaded: the test list shows what is left.
    EXPECT_TRUE(traced("001_041_1002_013"));
    ASSERT_EQ(rt::ui::listRowCount(kTestList), 1);
    EXPECT_EQ(rt::ui::listCell(kTestList, 0, 0), "T2");
}

TEST_F(RecordsMenuCommands, AFailedDeleteRollsBothBack) {
    struct FailureCase {
        const char* table;
        const char* message;
    };
    const FailureCase cases[] = {{"cs_fj", "001_041_00007"}, {"cs_gl", "001_037_00029"}};
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.table);
        const std::int32_t id = insertRecord("T1");
        ASSERT_TRUE(db_.exec(std::string("create trigger refuse_delete before delete on ") +
                             c.table +
                             " for each row signal sqlstate '45000' set message_text = 'refused'"));
        chooseRecord(id);
        hostsupport::journal::clear();
        hostsupport::trace::clear();
        rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
        chooseDelete();

        EXPECT_EQ(shownMessageCodes(), (std::vector<std::string>{"001_035_00041", c.message}));
        EXPECT_EQ(count("cs_gl", "T1"), "1");
        EXPECT_EQ(count("cs_fj", "T1"), "2");
        const auto rollbacks = hostsupport::journal::entriesOf("外部接口_回滚事务");
        ASSERT_EQ(rollbacks.size(), 1U);
        EXPECT_EQ(rollbacks[0].arguments.at(1), "cs_fj,cs_gl");
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_保存事务").empty());
        EXPECT_TRUE(traced("001_041_1002_013"));

        ASSERT_TRUE(db_.exec("drop trigger refuse_delete"));
        ASSERT_TRUE(db_.exec("delete from cs_fj"));
        ASSERT_TRUE(db_.exec("delete from cs_gl"));
    }
}

TEST_F(RecordsMenuCommands, RecordsThatMustStayAreNotDeleted) {
    // Another record with the same 编号 keeps the attachments that it shares.
    ASSERT_TRUE(db_.exec("alter table cs_gl drop index `uk_cs_gl_编号`"));
    const std::int32_t shared = insertRecord("S1");
    ASSERT_TRUE(db_.exec("insert into cs_gl (`编号`) values ('S1')"));
    const std::int32_t fedBack = insertRecord("F1", 1);
    const std::int32_t unnumbered = insertRecord("");
    const std::int32_t gone = insertRecord("G1");
    ASSERT_TRUE(db_.exec("delete from cs_gl where id=" + std::to_string(gone)));

    struct KeepCase {
        const char* what;
        std::int32_t id;
        std::vector<std::string> messages;
    };
    const KeepCase cases[] = {
        {"fed back", fedBack, {"001_035_00041", "001_041_00006"}},
        {"empty 编号", unnumbered, {"001_035_00041", "001_037_00029"}},
        {"deleted meanwhile", gone, {"001_035_00041"}},
    };
    for (const KeepCase& c : cases) {
        SCOPED_TRACE(c.what);
        chooseRecord(c.id);
        hostsupport::journal::clear();
        rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
        chooseDelete();
        EXPECT_EQ(shownMessageCodes(), c.messages);
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_执行语句").empty());
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_开始事务").empty());
    }
    EXPECT_EQ(count("cs_gl", "F1"), "1");
    EXPECT_EQ(count("cs_fj", "F1"), "2");
    EXPECT_EQ(count("cs_gl", ""), "1");
    EXPECT_EQ(count("cs_fj", ""), "2");
    EXPECT_EQ(count("cs_fj", "G1"), "2");

    chooseRecord(shared);
    hostsupport::journal::clear();
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    chooseDelete();
    EXPECT_EQ(shownMessageCodes(), (std::vector<std::string>{"001_035_00041", "001_004_00008"}));
    EXPECT_EQ(db_.scalar("select count(*) from cs_gl where id=" + std::to_string(shared)), "0");
    EXPECT_EQ(count("cs_gl", "S1"), "1");
    EXPECT_EQ(count("cs_fj", "S1"), "2");
}

// Qt makes the first row current, unhighlighted, when the list gains the focus by any way but a
// click; that record is nobody's choice, to show or to delete.
TEST_F(RecordsMenuCommands, TheFocusAloneChoosesNoRecordToDelete) {
    const std::int32_t first = insertRecord("T1");
    insertRecord("T2");
    ASSERT_NO_FATAL_FAILURE(giveDocument(first, "<p>第一条记录</p>"));
    const ControlRef tree = units::树型框_BUG;

    struct FocusCase {
        const char* path;
        std::function<void()> focusAndDelete;
        // Whether the focus is ours to check afterwards: the platform gives it back from a
        // closed popup when it gets round to it, which on a loaded machine can be after the
        // delete has run (and then the delete met no current row either).
        bool focusChecked;
    };
    const FocusCase cases[] = {
        {"the 测试 popup closes on 删除",
         [] {
             // The list has the focus while it is refilled, and gets it back from the popup.
             rt::ui::setFocus(kTestList);
             testmanage::g_dataService->RefreshMainLists();
             const PickInPopup person("删除");
             const testsupport::InteractiveScope interactive;
             rt::ui::toolbarUserArrow(kToolbar, buttonIndex("测试提交"));
         },
         false},
        {"the list is focused from code",
         [] {
             testmanage::g_dataService->RefreshMainLists();
             rt::ui::setFocus(kTestList);
             chooseDelete();
         },
         true},
    };
    ASSERT_NO_FATAL_FAILURE(showAllRecords());
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.path);
        // The focus lives in the active window; on a loaded machine the offscreen platform may
        // not have made MainWindow active yet.
        rt::ui::bringToFront({testmanage::forms::MainWindow, 0});
        for (int i = 0; i < 200 && QApplication::activeWindow() == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rt::ui::processEvents();
        }
        ASSERT_NE(QApplication::activeWindow(), nullptr) << "MainWindow never became active";
        rt::ui::setFocus(tree);
        rt::ui::listClear(kTestList);
        records_session::clearJournals();
        rt::ui::clearMessageQueue();
        // Consent to whatever the delete would ask, so that a wrong delete goes through.
        for (int i = 0; i < 3; ++i)
            rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);

        c.focusAndDelete();
        rt::ui::processEvents();
        // The window's activation, and with it the focus, may come a few event rounds later on
        // a loaded machine.
        for (int i = 0; i < 200 && !rt::ui::hasFocus(kTestList); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rt::ui::processEvents();
        }

        if (c.focusChecked) {
            EXPECT_TRUE(rt::ui::hasFocus(kTestList));
        }
        EXPECT_EQ(rt::ui::listRowCount(kTestList), 2);
        EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{"001_022_00011"});
        EXPECT_EQ(recordNumbers(), "T1,T2");
        EXPECT_EQ(count("cs_fj", "T1"), "2");
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_执行语句").empty());
        EXPECT_EQ(rt::ui::listCurrentRow(kTestList), -1);
        EXPECT_FALSE(traced("001_041_1001_009")) << "a record was shown";
        openPrintMenu();
        EXPECT_FALSE(recordShown());
    }
}

TEST_F(RecordsMenuCommands, AfterADeleteNoRecordIsShownUntilOneIsChosen) {
    const std::int32_t first = insertRecord("T1");
    const std::int32_t second = insertRecord("T2");
    ASSERT_NO_FATAL_FAILURE(giveDocument(first, "<p>第一条记录</p>"));
    ASSERT_NO_FATAL_FAILURE(giveDocument(second, "<p>第二条记录</p>"));
    ASSERT_NO_FATAL_FAILURE(showAllRecords());
    rt::ui::setFocus(kTestList);
    ASSERT_EQ(rt::ui::listRowValue(kTestList, 0), first);
    rt::ui::listUserChoose(kTestList, 0);
    ASSERT_EQ(rt::ui::text(units::办公组件_BUG内容), "第一条记录");

    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    chooseDelete();
    ASSERT_EQ(shownMessageCodes(), (std::vector<std::string>{"001_035_00041", "001_004_00008"}));
    ASSERT_EQ(recordNumbers(), "T2");
    ASSERT_EQ(rt::ui::listRowCount(kTestList), 1);

    // The person leaves the window and comes back: the list gets the focus again.
    records_session::clearJournals();
    {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        rt::ui::processEvents();
    }
    rt::ui::bringToFront({testmanage::forms::MainWindow, 0});
    rt::ui::processEvents();
    ASSERT_TRUE(rt::ui::hasFocus(kTestList));

    EXPECT_EQ(rt::ui::listCurrentRow(kTestList), -1);
    EXPECT_EQ(rt::ui::text(units::办公组件_BUG内容), "");
    EXPECT_EQ(rt::ui::text(units::办公组件_反馈), "");
    EXPECT_EQ(rt::ui::listRowCount(units::超级列表框_附件内容), 0);
    EXPECT_FALSE(traced("001_041_1001_009")) << "a record was shown";
    openPrintMenu();
    EXPECT_FALSE(recordShown());

    // Chosen by the user, the remaining record shows.
    rt::ui::listUserChoose(kTestList, 0);
    EXPECT_EQ(rt::ui::text(units::办公组件_BUG内容), "第二条记录");
}

}  // namespace
