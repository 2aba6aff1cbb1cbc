// The version check, rights, titles, messages and the about box, called by name through the
// loaded libraries with GBK texts, as the module calls them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostsupport/call_journal.h"
#include "hostsupport/version_script.h"
#include "runtime/ui/message_box.h"
#include "testsupport/host_library.h"
#include "testsupport/qt_application.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::gbk;
using testsupport::HostLibrary;
using testsupport::utf8;

using VersionCheck = std::int32_t(std::int32_t, const char*);
using Rights = const char*(std::int32_t, const char*, const char*);
using MessageByCode = std::int32_t(std::int32_t, const char*, const char*);
using MainTitle = const char*(std::int32_t);
using SubTitle = const char*(std::int32_t, const char*);
using About = void(std::int32_t, const char*, const char*);

// The list the module hands over at its start.
std::string moduleRequirements(const std::vector<std::string>& libraries) {
    // The list has two parts. Each module line holds a file name, the version needed and the word
    // 至少, parted by commas; the library names follow alone, one to a line.
    const char* siblings[] = {"hostbase.dll",    "hostskin.dll",   "hostcommon.dll",
                              "hostconfig.dll",  "hostpick.dll",   "hostdocs.dll",
                              "hostdocview.dll", "hostlayout.dll", "hosttransfer.dll",
                              "hostmanual",      "hostlogin.dll"};
    std::vector<std::string> lines;
    for (const char* sibling : siblings)
        lines.push_back(std::string(sibling) + ",2.0.00.06.1127,至少");
    // This empty element becomes the blank line that parts the modules from the libraries.
    lines.emplace_back();
    lines.insert(lines.end(), libraries.begin(), libraries.end());
    std::string list;
    // The break goes before each line except the first, so the list does not end in one. With one
    // library the end reads "hostlogin.dll,2.0.00.06.1127,至少\r\n\r\nlibruntime.so".
    for (std::size_t i = 0; i < lines.size(); ++i)
        list += (i == 0 ? "" : "\r\n") + lines[i];
    return list;
}

// Runs the host's services against a test database and watches their message boxes through rt::ui.
// A test can queue the answer to a box beforehand and read afterwards what was shown. The queue,
// the log of shown boxes and the environment variable belong to the process and not to the
// fixture, so SetUp and TearDown put them in order around each test.
class HostServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(common.loaded()) << common.error();
        ASSERT_TRUE(base.loaded()) << base.error();
        versionCheck = common.routine<VersionCheck>("外部接口_版本需求检查");
        rights = common.routine<Rights>("外部接口_取权限");
        messageByCode = common.routine<MessageByCode>("外部接口_信息框");
        mainTitle = common.routine<MainTitle>("外部接口_取主标题");
        subTitle = common.routine<SubTitle>("外部接口_取副标题");
        about = base.routine<About>("外部接口_关于");
        ASSERT_TRUE(versionCheck && rights && messageByCode && mainTitle && subTitle && about);
        conn = db.connection();
        ASSERT_GT(conn, 0);
        // An answer or a shown box left by an earlier test would otherwise be taken for one of
        // this test, and the counts of shown messages would be wrong.
        rt::ui::clearMessageQueue();
        rt::ui::clearShownMessages();
        // Whatever the environment says, no unscripted box of these tests waits for a person.
        if (const char* previous = std::getenv("TM_UI_NONINTERACTIVE"))
            savedNonInteractive = previous;
        setenv("TM_UI_NONINTERACTIVE", "1", 1);
    }
    // Queued answers that were not used are dropped here, so they cannot answer a box in a later
    // test. The variable is put back for the tests that follow, also after a derived fixture has
    // removed it.
    void TearDown() override {
        rt::ui::clearMessageQueue();
        // No saved value means that the variable was not set at all, so it is removed rather than
        // set to an empty text.
        if (savedNonInteractive) {
            setenv("TM_UI_NONINTERACTIVE", savedNonInteractive->c_str(), 1);
        } else {
            unsetenv("TM_UI_NONINTERACTIVE");
        }
    }

    std::int32_t check(std::string_view list) { return versionCheck(conn, gbk(list).c_str()); }

    // Holds a copy, because the pointer from getenv need not stay valid once setenv has changed
    // the variable.
    std::optional<std::string> savedNonInteractive;
    testsupport::TestDatabase db;
    std::int32_t conn = 0;
    HostLibrary common{"hostcommon"};
    HostLibrary base{"hostbase"};
    VersionCheck* versionCheck = nullptr;
    Rights* rights = nullptr;
    MessageByCode* messageByCode = nullptr;
    MainTitle* mainTitle = nullptr;
    SubTitle* subTitle = nullptr;
    About* about = nullptr;
};

TEST_F(HostServicesTest, VersionCheckAcceptsTheModulesOwnList) {
    EXPECT_NE(check(moduleRequirements({"libruntime.so", "libz.so.1"})), 0);
    // Acceptance is silent; a box appears when the check refuses.
    EXPECT_TRUE(rt::ui::shownMessages().empty());
    // Parts compare as integers: 10000 is more than 1127.
    ASSERT_TRUE(
        db.exec("update host_module_version set version = '2.0.00.06.10000' "
                "where file_name = 'hostskin.dll'"));
    // Compared as text, "10000" would sort before "1127" at its second character and the newer
    // module would be refused.
    EXPECT_NE(check(moduleRequirements({"libruntime.so"})), 0);
}

TEST_F(HostServicesTest, VersionCheckRefusesWithOneMessageNamingTheFault) {
    struct Case {
        const char* what;
        const char* setup;  // SQL run before the check, or empty
        const char* undo;   // SQL run after it, or empty
        std::string list;
        const char* named;  // in the message
    };
    // Each undo restores what its setup changed, so the next case fails for its own reason alone.
    // In the older module, 999 is below 1127 as a number, though as text "999" would sort after
    // it. The malformed line lacks the third part, and the malformed version has a part that is
    // not a number.
    const Case cases[] = {
        {"missing module", "delete from host_module_version where file_name = 'hostpick.dll'",
         "insert into host_module_version values ('hostpick.dll', '2.0.00.06.1230')",
         moduleRequirements({"libruntime.so"}), "hostpick.dll"},
        {"older module",
         "update host_module_version set version = '2.0.00.06.999' where file_name = "
         "'hostskin.dll'",
         "update host_module_version set version = '2.0.00.06.1230' where file_name = "
         "'hostskin.dll'",
         moduleRequirements({"libruntime.so"}), "hostskin.dll"},
        {"unknown module", "", "", "hostnothere.dll,1.0,至少\r\n\r\nlibruntime.so",
         "hostnothere.dll"},
        {"missing library", "", "", moduleRequirements({"libruntime.so", "libnothere.so.7"}),
         "libnothere.so.7"},
        {"malformed line", "", "", "hostbase.dll,2.0.00.06.1127\r\n\r\nlibruntime.so",
         "hostbase.dll,2.0.00.06.1127"},
        {"malformed version", "", "", "hostbase.dll,2.0.x,至少", "hostbase.dll,2.0.x,至少"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (*c.setup != '\0') {
            ASSERT_TRUE(db.exec(c.setup));
        }
        // The log grows across the cases, so it is emptied to let the count below cover this one
        // check.
        rt::ui::clearShownMessages();
        EXPECT_EQ(check(c.list), 0);
        const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "提示");
        EXPECT_NE(shown[0].text.find(c.named), std::string::npos) << shown[0].text;
        // The lists made by moduleRequirements contain hostlogin.dll in a version that is met, so
        // its name in the message would mean that the whole list was printed and not just the
        // fault.
        EXPECT_EQ(shown[0].text.find("hostlogin.dll"), std::string::npos)
            << "met lines are no fault";
        if (*c.undo != '\0') {
            ASSERT_TRUE(db.exec(c.undo));
        }
    }
}

// A scripted answer serves one call, whatever the list and the handle; then the host judges
// again.
TEST_F(HostServicesTest, VersionCheckTakesEachScriptedAnswerOnce) {
    // The shared SetUp clears neither the scripted versions nor the journal, so this test does it
    // before it counts entries.
    hostsupport::versions::clear();
    hostsupport::journal::clear();
    hostsupport::versions::queueAnswer(1);
    hostsupport::versions::queueAnswer(0);
    const std::string list = moduleRequirements({"libruntime.so"});
    // Handle 0 would be refused by a real check, as shown below, so the 1 can come only from the
    // script.
    EXPECT_EQ(versionCheck(0, gbk(list).c_str()), 1);
    // Answers are served in the order they were queued. This list would pass a real check, so the
    // 0 is the second scripted answer.
    EXPECT_EQ(check(list), 0);
    EXPECT_TRUE(rt::ui::shownMessages().empty()) << "a scripted answer shows nothing";
    // Scripted calls are written to the journal as well, even though the host did not judge them.
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_版本需求检查").size(), 2U);

    EXPECT_EQ(versionCheck(0, gbk(list).c_str()), 0) << "judged: no versions through handle 0";
    EXPECT_EQ(rt::ui::shownMessages().size(), 1U);
    // With the queue used up, the same list that was scripted to fail is judged on its merits and
    // accepted.
    EXPECT_NE(check(list), 0);
}

TEST_F(HostServicesTest, RightsPreferTheMenusOwnRowAndRefuseStrangers) {
    // Employee 1002 now has a row for menu 0410 beside the general one, so the cases can tell
    // which of the two wins.
    ASSERT_TRUE(db.exec("insert into host_rights values ('1002', '0410', '16')"));
    struct Case {
        const char* employee;
        const char* menu;
        const char* expected;
    };
    // Employee 1002 gets "16" on menu 0410 but the full list on 0500, so an own row replaces the
    // general one for its menu and is not merged with it. In "1001'--" the quote would end an SQL
    // literal and the dashes would comment out the rest; taken as plain text it matches no
    // employee.
    const Case cases[] = {
        {"1001", "0410", "16,17,18,19,20,21"},
        {"1002", "0410", "16"},
        {"1002", "0500", "16,17,18,19,20,21"},
        {"9999", "0410", "{wrong}"},
        {"", "0410", "{wrong}"},
        {"1001'--", "0410", "{wrong}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8(rights(conn, c.employee, c.menu)), c.expected)
            << c.employee << " " << c.menu;
    }
    // The row with menu '*' is the one that serves menus without a row of their own. With it gone,
    // 1003 has nothing to fall back on.
    ASSERT_TRUE(db.exec("delete from host_rights where employee_no = '1003' and menu_no = '*'"));
    EXPECT_EQ(utf8(rights(conn, "1003", "0410")), "{wrong}") << "no row refuses";
}

TEST_F(HostServicesTest, TitlesComeFromTheTitleTable) {
    // Emptied first, so the answers can come only from the three rows inserted next: '' for the
    // main title, '*' for any menu and 0777 for one menu.
    ASSERT_TRUE(db.exec("delete from host_title"));
    ASSERT_TRUE(
        db.exec("insert into host_title values ('', '测试管理系统'), "
                "('*', '处理测试信息'), ('0777', '缺陷处理')"));
    EXPECT_EQ(utf8(mainTitle(conn)), "测试管理系统");
    EXPECT_EQ(utf8(subTitle(conn, "0777")), "缺陷处理");
    EXPECT_EQ(utf8(subTitle(conn, "0999")), "处理测试信息") << "the row for every menu";
    ASSERT_TRUE(db.exec("delete from host_title where menu_no in ('', '*')"));
    // A missing title is an empty text, not the "{wrong}" that the rights routine gives.
    EXPECT_EQ(utf8(mainTitle(conn)), "");
    EXPECT_EQ(utf8(subTitle(conn, "0999")), "");
    EXPECT_EQ(utf8(mainTitle(0)), "");
}

TEST_F(HostServicesTest, MessageAnswersZeroOnlyWhenConfirmed) {
    ASSERT_TRUE(db.exec("insert into host_message values ('001_041_90001', '确定删除吗？', 2, 3)"));
    const std::string code = gbk("001_041_90001");
    struct Case {
        const char* what;
        bool scripted;
        rt::ui::MessageAnswer answer;
        bool confirmed;
    };
    // In the last case nothing is queued, and SetUp has set TM_UI_NONINTERACTIVE, so no box opens
    // and the answer is NotShown. That must count as a refusal: nobody agreed to the deletion.
    const Case cases[] = {
        {"scripted OK", true, rt::ui::MessageAnswer::Ok, true},
        {"scripted Cancel", true, rt::ui::MessageAnswer::Cancel, false},
        {"nobody to ask", false, rt::ui::MessageAnswer::NotShown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::ui::clearShownMessages();
        if (c.scripted) rt::ui::queueMessageAnswer(c.answer);
        const std::int32_t result = messageByCode(conn, code.c_str(), "");
        // Compares whether the result is zero, not its value; callers can rely on 0 for confirmed
        // and on nothing about the other numbers.
        EXPECT_EQ(result == 0, c.confirmed) << result;
        const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
        // The box is logged even when it was not put on screen, so title and text can be checked
        // in all three cases.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "询问");
        EXPECT_EQ(shown[0].text, "确定删除吗？");
        EXPECT_EQ(shown[0].answer, c.answer);
    }
}

TEST_F(HostServicesTest, MessageOfAnUnknownCodeNamesTheCode) {
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    messageByCode(conn, "001_041_99999", gbk("补充").c_str());
    std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    // Three separate searches leave the order and the wording around them open: the code, the
    // notice that it is undefined, and the caller's extra text, which must not be lost.
    EXPECT_NE(shown[0].text.find("001_041_99999"), std::string::npos);
    EXPECT_NE(shown[0].text.find("未定义的信息"), std::string::npos);
    EXPECT_NE(shown[0].text.find("补充"), std::string::npos);
}

// A text that cannot be read still gives a box, which names the code and asks nothing.
TEST_F(HostServicesTest, MessageWhoseTextCannotBeReadNamesTheCodeAndConfirmsNothing) {
    struct Case {
        const char* what;
        bool connected;
        const char* says;
    };
    const Case cases[] = {
        {"no connection", false, "无法连接数据库，信息 001_035_00041 的内容无法读取。"},
        {"no message table", true, "信息 001_035_00041 的内容无法从数据库读取。"},
    };
    // Renaming the table makes the lookup fail on a working connection, which is a different
    // failure from handle 0 and has a message of its own.
    ASSERT_TRUE(db.exec("rename table host_message to host_message_away"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::ui::clearShownMessages();
        // OK is queued to show that even a confirmed box gives a result other than 0 here: the
        // person did not see the real question, so the answer must not count as consent.
        rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
        EXPECT_NE(messageByCode(c.connected ? conn : 0, "001_035_00041", gbk("补充").c_str()), 0);
        const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
        ASSERT_EQ(shown.size(), 1u);
        // The whole text is compared; the caller's extra text follows on a line of its own.
        EXPECT_EQ(shown[0].text, std::string(c.says) + "\n补充");
    }
}

TEST_F(HostServicesTest, AboutBoxShowsCaptionAndVersion) {
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    about(conn, gbk("测试管理").c_str(), "2.0.00.06.1230");
    const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
    ASSERT_EQ(shown.size(), 1u);
    // The caption passed in becomes the window title, converted from GBK.
    EXPECT_EQ(shown[0].title, "测试管理");
    EXPECT_NE(shown[0].text.find("2.0.00.06.1230"), std::string::npos);
}

// A real dialog on the offscreen platform: the answer is the button the person presses.
class RealMessageDialogTest : public HostServicesTest {
  protected:
    // The base SetUp sets the variable that keeps boxes off the screen, so it has to be removed
    // after that call, not before. The application object must exist before the tests start a
    // timer or open a box.
    void SetUp() override {
        HostServicesTest::SetUp();
        testsupport::qtApplication();
        unsetenv("TM_UI_NONINTERACTIVE");
    }

    // Presses `button` of the message box once it is up.
    void pressWhenShown(QMessageBox::StandardButton button) {
        // Has to be called before the routine that opens the box, because that call does not
        // return until the box is closed. The timer fires inside the box's own event loop.
        auto* timer = new QTimer(QApplication::instance());
        QObject::connect(timer, &QTimer::timeout, [timer, button, this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box is not up yet; the timer keeps running and looks again at the next tick.
            if (box == nullptr) return;
            // Text and title are copied before the click, since the click closes the box and it
            // may be gone afterwards.
            shownText = box->text().toStdString();
            shownTitle = box->windowTitle().toStdString();
            // Stopped before the click, so that this timer cannot press its button on a later box:
            // the one for OK would otherwise answer the box that is meant to be cancelled.
            timer->stop();
            // The timer is still emitting its signal here, so it is left to the event loop to
            // delete and not deleted at once.
            timer->deleteLater();
            box->button(button)->click();
        });
        timer->start(10);
    }

    // Filled by the timer while the routine is running, so these are read after the routine has
    // returned.
    std::string shownText;
    std::string shownTitle;
};

TEST_F(RealMessageDialogTest, PressedButtonIsTheAnswer) {
    ASSERT_TRUE(db.exec("insert into host_message values ('001_041_90002', '保存修改吗？', 2, 3)"));
    pressWhenShown(QMessageBox::Ok);
    EXPECT_EQ(messageByCode(conn, "001_041_90002", ""), 0);
    EXPECT_EQ(shownText, "保存修改吗？");
    EXPECT_EQ(shownTitle, "询问");

    pressWhenShown(QMessageBox::Cancel);
    EXPECT_NE(messageByCode(conn, "001_041_90002", ""), 0);
    const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
    // Boxes that were really shown go into the same log as scripted ones, in the order they were
    // answered.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].answer, rt::ui::MessageAnswer::Ok);
    EXPECT_EQ(shown[1].answer, rt::ui::MessageAnswer::Cancel);
}

}  // namespace
