// MainWindow's frame on the real window and the stand-in host: the start state that the created
// handler leaves, the interface options of group "009", the pane manager's registration and the
// pane buttons, the skin, and the sign-in cleared on closing.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "records/main_window_created.h"
#include "runtime/datetime.h"
#include "runtime/db.h"
#include "runtime/files.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/windows.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using records_session::traceCodes;
using rt::ui::ControlRef;
using testmanage::forms::Unit;
namespace units = testmanage::forms::main_window;

// The tests pass this reference to the text, geometry and handle calls, and widgetOfMainWindow
// reads the window's current caption through it.
const ControlRef kWindow = units::window;

// Handles are joined with commas and no spaces, the form in which the journal holds a handle list:
// 11, 12 and 13 give "11,12,13", and an empty list gives an empty string. The order of the
// controls is kept, so comparing two such texts also checks the order of registration.
std::string handleText(const std::vector<ControlRef>& controls) {
    std::string text;
    for (const ControlRef& control : controls) {
        if (!text.empty()) text += ',';
        text += std::to_string(rt::ui::handleOf(control));
    }
    return text;
}

// A control's widget inside the loaded MainWindow (not one of a window closed before).
QWidget* widgetOfMainWindow(const char* name) {
    // The caption identifies the window to childOf. It is read at each call and not kept, because
    // the tests open the window under different captions. Callers assert that the result is not
    // null before they use it.
    return testsupport::childOf<QWidget>(rt::ui::text(kWindow).c_str(), name);
}

// The date panel's text for the server's current day.
std::string serverDateText(testsupport::TestDatabase& db) {
    // The day is asked of the database and not of the machine that runs the test, since the panel
    // must show the server's date. A reply that cannot be parsed gives "<no date>", which matches
    // no real date text.
    const std::optional<rt::DateTime> today =
        rt::datetime::parseMysql(db.scalar("select curdate()"));
    return today ? rt::datetime::dateText(*today) : "<no date>";
}

// Each test begins with a ready session, the windows registered, operator 1001 signed in and the
// permissions set, but with the window still closed. A test can therefore change the titles, the
// connection or the module state first and then call openMainWindow().
class RecordsMainWindowFrame : public records_session::ModuleSessionTest {
  protected:
    // The first assertion leaves SetUp when the session is not ready, and gtest then skips the
    // test body. Shown messages are cleared last, so that shownMessages() does not count those
    // from the setup.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        testmanage::registerWindows();
        startSession("1001", "0410");
        testmanage::g_permissions = kPermissions;
        rt::ui::clearShownMessages();
    }

    // gtest calls this even after a fatal failure in SetUp, so endSession() also runs for a
    // session that was never fully started.
    void TearDown() override { endSession(); }

    // What OpenTestManagement sets before the window opens.
    static void signIn(std::int32_t connection) {
        // Closing the window clears the employee number, the menu number, the permissions and the
        // database handle, so a test that opens it more than once must sign in before each
        // opening. The connection is a parameter because one test opens the window on a connection
        // that is already gone.
        records_session::signIn(connection, "1001", "0410");
        testmanage::g_permissions = kPermissions;
    }

    // SetUp and signIn share this list, so a reopened window starts with the same permissions as
    // the first one.
    static constexpr const char* kPermissions = "16,17,18,19,20,21";

    static void openMainWindow() {
        // Clearing comes before the load, so that the journal and the trace begin with what the
        // opening itself causes. Tests that count calls, such as the single subtitle lookup, or
        // compare the whole order of reports depend on it.
        records_session::clearJournals();
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
    }

    // Unloading also runs the window's closing handling, which resets the signed-in user and the
    // pending attachments.
    static void closeMainWindow() { records_session::unloadMainWindow(); }

    // Every panel of the status bar, in order: InitMainWindow's three take the place of the
    // definition's empty ones.
    static std::vector<std::string> panelTexts() {
        // The number of panels is taken from the bar and not assumed to be three, so a
        // definition's panel left beside the new ones would lengthen the result and fail the
        // comparisons.
        const ControlRef bar = units::状态条_提示信息;
        std::vector<std::string> texts;
        for (int i = 0; i < rt::ui::statusPanelCount(bar); ++i)
            texts.push_back(rt::ui::statusPanelText(bar, i));
        return texts;
    }
};

// The window is opened once with a subtitle and once with an empty one, and the whole start state
// is checked both times. The caption is the main title, " - " and the subtitle; with an empty
// subtitle the separator stays, as in "测试管理系统 - ".
TEST_F(RecordsMainWindowFrame, OpensWithTheCaptionFromTheTitlesAndTheStartState) {
    struct CaptionCase {
        const char* subtitle;
        const char* caption;
    };
    const CaptionCase cases[] = {
        {"处理测试信息", "测试管理系统 - 处理测试信息"},
        {"", "测试管理系统 - "},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.caption);
        // The subtitle must be in the table before the window opens, because the caption is
        // compared as the opening left it.
        ASSERT_TRUE(db_.exec(std::string("update host_title set title = '") + c.subtitle +
                             "' where menu_no = '*'"));
        signIn(db_.connection());
        // The server's date is read before and after the opening. If midnight passes in between,
        // the panel may show either day, and both are accepted.
        const std::string before = serverDateText(db_);
        openMainWindow();
        EXPECT_EQ(rt::ui::text(kWindow), c.caption);
        const auto subtitles = hostsupport::journal::entriesOf("外部接口_取副标题");
        // One opening makes one subtitle lookup, and its second argument is the number that signIn
        // passed on.
        ASSERT_EQ(subtitles.size(), 1U);
        EXPECT_EQ(subtitles[0].arguments.at(1), "0410");

        const std::vector<std::string> panels = panelTexts();
        ASSERT_EQ(panels.size(), 3U);
        EXPECT_EQ(panels[0], "操作员：1001");
        EXPECT_EQ(panels[1], "");
        const std::string after = serverDateText(db_);
        EXPECT_TRUE(panels[2] == before || panels[2] == after) << panels[2];
        const ControlRef bar = units::状态条_提示信息;
        // The division is in whole pixels: a bar 1000 wide gives three panels of 333, and the
        // pixel left over belongs to none of them.
        for (int panel = 0; panel < 3; ++panel)
            EXPECT_EQ(rt::ui::statusPanelWidth(bar, panel), rt::ui::width(bar) / 3) << panel;

        // Both pager bars, empty until a list is loaded.
        for (ControlRef label : {units::标签_页, units::标签_页1})
            EXPECT_EQ(rt::ui::text(label), "0/0");
        for (ControlRef label : {units::标签_行, units::标签_行1})
            EXPECT_EQ(rt::ui::text(label), "0");
        // Without a list each jump combo still has one entry, "0", in step with the "0/0" of the
        // page labels.
        for (ControlRef combo : {units::组合框_跳到, units::组合框_跳到1}) {
            ASSERT_EQ(rt::ui::comboCount(combo), 1);
            EXPECT_EQ(rt::ui::comboItemText(combo, 0), "0");
        }
        // With no page to go to, both pagers keep their first, previous, next and last buttons
        // disabled.
        for (const Unit& button :
             {units::超级按钮_首页, units::超级按钮_上页, units::超级按钮_下页,
              units::超级按钮_尾页, units::超级按钮_首页1, units::超级按钮_上页1,
              units::超级按钮_下页1, units::超级按钮_尾页1})
            EXPECT_FALSE(rt::ui::isEnabled(button)) << button.name;

        // Every opening builds the window afresh: exactly the three filter items.
        const ControlRef filter = units::组合框_筛选;
        ASSERT_EQ(rt::ui::comboCount(filter), 3);
        EXPECT_EQ(rt::ui::comboItemText(filter, 0), "测试筛选");
        EXPECT_EQ(rt::ui::comboItemText(filter, 1), "项目筛选");
        EXPECT_EQ(rt::ui::comboItemText(filter, 2), "模块筛选");
        // Index 1 is the grouping mode in which the layout shows the project list under the tree.
        EXPECT_EQ(rt::ui::comboIndex(units::组合框_BUG), 1);

        EXPECT_EQ(rt::ui::tabIndex(units::高级选择夹1), 0);
        EXPECT_EQ(rt::ui::editorItemText(units::办公组件_BUG内容, 1), "测试内容");
        EXPECT_EQ(rt::ui::editorViewSetting(units::办公组件_BUG内容), 1);
        EXPECT_EQ(rt::ui::editorViewSetting(units::办公组件_反馈), 1);
        QWidget* query = widgetOfMainWindow("编辑框_查询");
        ASSERT_NE(query, nullptr);
        // focusWidget() of the top-level window names the child that holds the focus or will get
        // it on activation, so the check does not need the window to be active on the desktop.
        EXPECT_EQ(query->window()->focusWidget(), query);
        // The next case needs a window built from nothing, so this one is closed first. That also
        // clears the sign-in, which is why signIn stands inside the loop.
        closeMainWindow();
    }
}

// The host answers "{wrong}" for the time of a connection that is gone; the date panel stays
// empty then instead of showing a date made from that text.
TEST_F(RecordsMainWindowFrame, AServerTimeTheHostCannotGiveLeavesTheDatePanelEmpty) {
    // A second connection is opened and closed, so that the test's own one in db_ stays usable.
    // The number in gone remains above 0 but no longer names a live connection, which is a
    // different case from a handle of 0.
    const std::int32_t gone = rt::db::connectLike(db_.connection());
    ASSERT_GT(gone, 0);
    rt::db::disconnect(gone);
    // The host's answer is confirmed first, so that the empty panel below can be put down to how
    // the window treats "{wrong}" and not to some other reply.
    ASSERT_EQ(testmanage::host::serverTime(gone), "{wrong}");

    signIn(gone);
    openMainWindow();
    const auto times = hostsupport::journal::entriesOf("外部接口_取服务器时间");
    // The single request must carry the closed handle, which shows that the window asked for the
    // time on the signed-in connection.
    ASSERT_EQ(times.size(), 1U);
    EXPECT_EQ(times[0].arguments.at(0), std::to_string(gone));
    EXPECT_EQ(panelTexts(), (std::vector<std::string>{"操作员：1001", "", ""}));
    // The titles fail on that connection too, and the caption is built from the empty texts.
    EXPECT_EQ(rt::ui::text(kWindow), " - ");
}

// What the person sees at the foot of the window: the operator, an empty panel and the date,
// each a third of the width, after every resize too.
TEST_F(RecordsMainWindowFrame, TheStatusPanelsShareTheBarAtEverySize) {
    openMainWindow();
    QWidget* bar = widgetOfMainWindow("状态条_提示信息");
    ASSERT_NE(bar, nullptr);
    // The date is taken once from the opened window. Resizing has to keep the panel's text, so the
    // loop compares with this value and a change of day during the test does not matter.
    const std::string date = panelTexts().back();
    // The first size returns at the end, so shrinking to 640 × 480 must not leave anything behind
    // that spoils 1000 × 700. The expected panel widths are 333, 433, 213 and 333.
    for (const auto& [width, height] :
         {std::pair{1000, 700}, std::pair{1300, 800}, std::pair{640, 480}, std::pair{1000, 700}}) {
        SCOPED_TRACE(std::to_string(width) + " × " + std::to_string(height));
        const rt::ui::Rect now = rt::ui::geometry(kWindow);
        // Left and top are passed back unchanged, so that the window is resized without being
        // moved; the events must then be processed before any size is read.
        rt::ui::setGeometry(kWindow, {now.left, now.top, width, height});
        rt::ui::processEvents();
        ASSERT_EQ(rt::ui::clientWidth(kWindow), width);

        EXPECT_EQ(panelTexts(), (std::vector<std::string>{"操作员：1001", "", date}));
        // Qt puts off layout work until it is needed; activate() carries it out now, so the
        // labels' widths below belong to the new size.
        bar->layout()->activate();
        std::vector<QLabel*> shown;
        // isVisibleTo(bar) tells whether a label would show if the bar did, which leaves out
        // hidden labels whatever the state of the window itself.
        for (QLabel* label : bar->findChildren<QLabel*>()) {
            if (label->isVisibleTo(bar)) shown.push_back(label);
        }
        // findChildren returns the labels in the order of the object tree, which need not be their
        // order on screen. Sorted by x, index 0 is the leftmost panel.
        std::sort(shown.begin(), shown.end(),
                  [](const QLabel* a, const QLabel* b) { return a->x() < b->x(); });
        ASSERT_EQ(shown.size(), 3U);
        EXPECT_EQ(shown[0]->text(), QString::fromUtf8("操作员：1001"));
        EXPECT_EQ(shown[2]->text(), QString::fromUtf8(date.c_str()));
        for (int panel = 0; panel < 3; ++panel) {
            // The width is checked twice: as the runtime stores it for the panel and as the label
            // really has it on the bar.
            EXPECT_EQ(rt::ui::statusPanelWidth(units::状态条_提示信息, panel), width / 3) << panel;
            EXPECT_EQ(shown[static_cast<std::size_t>(panel)]->width(), width / 3) << panel;
        }
    }
}

// The thin handlers of the toolbar, the search and the filter report again once the
// controller's operation has returned, as after any call of a class operation.
TEST_F(RecordsMainWindowFrame, TheToolbarSearchAndFilterHandlersReportAfterTheirOperation) {
    // handlerCode is what the event handler reports and operationCode what the operation called by
    // it reports. index selects the toolbar button; the other controls have no items to choose by
    // click and pass -1.
    struct HandlerCase {
        const char* name;
        ControlRef source;
        rt::ui::Event event;
        int index;
        const char* handlerCode;
        const char* operationCode;
    };
    const HandlerCase cases[] = {
        // 测试提交 on the button itself: the operation runs and does nothing.
        {"toolbar", units::工具条_BUG处理, rt::ui::Event::Clicked, 2, "001_041_2003_023",
         "001_041_1001_010"},
        {"查询", units::超级按钮_查询, rt::ui::Event::Clicked, -1, "001_041_2003_030",
         "001_041_1001_013"},
        {"筛选", units::超级按钮_筛选, rt::ui::Event::Clicked, -1, "001_041_2003_018",
         "001_041_1001_005"},
        {"filter combo", units::组合框_筛选, rt::ui::Event::SelectionChanged, -1,
         "001_041_2003_019", "001_041_1001_006"},
    };
    openMainWindow();
    // The click is raised by position, so the caption at position 2 is checked first: with another
    // button there, a different operation would run.
    ASSERT_EQ(rt::ui::toolbarCaption(units::工具条_BUG处理, 2), "测试提交");
    rt::ui::comboSetIndex(units::组合框_筛选, -1);  // no list chosen: the filter shows no dialog
    for (const HandlerCase& c : cases) {
        SCOPED_TRACE(c.name);
        records_session::clearJournals();
        rt::ui::EventArgs args;
        args.index = c.index;
        rt::ui::raise(c.source, c.event, args);
        // The operation's own reports, however many, stand for its call.
        std::vector<std::string> seen;
        // Codes of neither kind are dropped, and a run of operation codes becomes one, while
        // handler codes are never merged. So H, O, O, H turns into H, O, H and passes, but H, H,
        // O, H stays as it is and fails.
        for (const std::string& code : traceCodes()) {
            const bool call = code == c.operationCode;
            if (code != c.handlerCode && !call) continue;
            if (!call || seen.empty() || seen.back() != code) seen.push_back(code);
        }
        EXPECT_EQ(seen, (std::vector<std::string>{c.handlerCode, c.operationCode, c.handlerCode}));
        ASSERT_FALSE(traceCodes().empty());
        // The filtered list cannot show a foreign code that comes after the handler's closing
        // report, so the last entry of the full trace is checked as well.
        EXPECT_EQ(traceCodes().back(), c.handlerCode);
    }
}

// The rows to store and the frame they must produce. banner, toolbar and queryGroup are heights,
// column is the width shared by the tree and the grouping combo, and each of the last three flags
// covers the three buttons of its kind.
struct OptionsCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> rows;  // group "009"
    int banner, toolbar;
    bool listStyle;
    int queryGroup, column;
    bool minimise, restore, maximise;
};

// Gives all eleven keys the same value. The order counts too: the options test compares it with
// the order in which the configuration is read, so moving a key here breaks that check.
std::vector<std::pair<const char*, const char*>> allOptions(const char* value) {
    std::vector<std::pair<const char*, const char*>> rows;
    for (const char* key : {"界面图片是否存在", "界面图片存在高度", "工具条列表方式", "工具条高度",
                            "工具条是否存在", "查询分组框是否存在", "是否显示最小化",
                            "是否显示恢复", "是否显示最大化", "树型框是否存在", "树型框存在宽度"})
        rows.emplace_back(key, value);
    return rows;
}

// The options are applied many times to one open window, so each case also shows that the one
// before leaves no trace: after "abc" the banner grows from 0 to 2 and the hidden buttons come
// back.
TEST_F(RecordsMainWindowFrame, InterfaceOptionsSizeAndShowTheFrame) {
    // An empty value acts like no value and gives the default; text that is no number counts as 0.
    // Blanks are trimmed and fractions cut, so "12.9" is 12, and "-3.7" is -3, which turns a
    // switch on but makes a size 0. In "switches off" the banner's 90 is ignored because its
    // switch is 0, while the tree's 1.9 is cut to 1 and so counts as on. The list style is off for
    // each number tried here.
    const std::vector<OptionsCase> cases = {
        {"no configuration", {}, 60, 55, true, 46, 180, true, true, true},
        {"all empty", allOptions(""), 60, 55, true, 46, 180, true, true, true},
        {"all ' 0 '", allOptions(" 0 "), 0, 0, false, 0, 0, false, false, false},
        {"all 'abc'", allOptions("abc"), 0, 0, false, 0, 0, false, false, false},
        // A switch of 2 is on, except the tree's, which must be exactly 1.
        {"all '2'", allOptions("2"), 2, 2, false, 46, 0, true, true, true},
        {"all '12.9'", allOptions("12.9"), 12, 12, false, 46, 0, true, true, true},
        {"all '-3.7'", allOptions("-3.7"), 0, 0, false, 46, 0, true, true, true},
        {"sizes only",
         {{"界面图片存在高度", "12.9"}, {"工具条高度", " 40 "}, {"树型框存在宽度", "250"}},
         12,
         40,
         true,
         46,
         250,
         true,
         true,
         true},
        {"switches off",
         {{"界面图片是否存在", "0"},
          {"界面图片存在高度", "90"},
          {"工具条是否存在", " 0 "},
          {"工具条高度", "40"},
          {"树型框是否存在", "1.9"},
          {"树型框存在宽度", "-3.7"},
          {"是否显示最小化", "-3.7"},
          {"是否显示恢复", "abc"},
          {"是否显示最大化", " 0 "}},
         0,
         0,
         true,
         46,
         0,
         true,
         false,
         false},
    };

    // The group is emptied before the window opens, since the first checks are on the defaults
    // that the opening applies.
    ASSERT_TRUE(db_.exec("delete from host_config where config_group = '009'"));
    openMainWindow();
    const testmanage::InterfaceOptionControls controls = testmanage::MainWindowOptionControls();
    // What the created handler left with no configuration, before any direct call.
    EXPECT_EQ(rt::ui::height(controls.banner), 60);
    EXPECT_EQ(rt::ui::height(controls.toolbar), 55);
    EXPECT_TRUE(rt::ui::toolbarListStyle(controls.toolbar));
    EXPECT_EQ(rt::ui::height(controls.queryGroup), 46);
    EXPECT_EQ(rt::ui::width(controls.tree), 180);
    EXPECT_EQ(rt::ui::width(controls.groupingCombo), 180);

    for (const OptionsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous case must go, or they would fill in for the keys that this case
        // leaves out.
        ASSERT_TRUE(db_.exec("delete from host_config where config_group = '009'"));
        for (const auto& [key, value] : c.rows) {
            ASSERT_TRUE(db_.exec(std::string("insert into host_config values ('009', '") + key +
                                 "', '" + value + "')"));
        }
        hostsupport::journal::clear();
        hostsupport::trace::clear();
        testmanage::ApplyInterfaceOptions(db_.connection(), controls);

        EXPECT_EQ(rt::ui::height(controls.banner), c.banner);
        EXPECT_EQ(rt::ui::height(controls.toolbar), c.toolbar);
        EXPECT_EQ(rt::ui::toolbarListStyle(controls.toolbar), c.listStyle);
        EXPECT_EQ(rt::ui::height(controls.queryGroup), c.queryGroup);
        EXPECT_EQ(rt::ui::width(controls.tree), c.column);
        EXPECT_EQ(rt::ui::width(controls.groupingCombo), c.column);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rt::ui::isVisible(controls.minimiseButtons[i]), c.minimise) << i;
            EXPECT_EQ(rt::ui::isVisible(controls.restoreButtons[i]), c.restore) << i;
            EXPECT_EQ(rt::ui::isVisible(controls.maximiseButtons[i]), c.maximise) << i;
        }
        std::vector<std::string> keys;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_取配置")) {
            // In a recorded configuration read, argument 1 is the key and argument 2 the group.
            EXPECT_EQ(entry.arguments.at(2), "009");
            keys.push_back(entry.arguments.at(1));
        }
        std::vector<std::string> inOrder;
        for (const auto& [key, value] : allOptions(""))
            inOrder.emplace_back(key);
        // Each key is read once and in a fixed order, even where a switch that is off makes the
        // size next to it irrelevant.
        EXPECT_EQ(keys, inOrder);
        EXPECT_TRUE(hostsupport::trace::entries().empty());
    }
}

TEST_F(RecordsMainWindowFrame, AConnectionOfZeroShowsTheErrorAndAppliesNothing) {
    openMainWindow();
    const testmanage::InterfaceOptionControls controls = testmanage::MainWindowOptionControls();
    // The sizes 33 to 37 differ from one another and from the defaults of 60, 55, 46 and 180, so
    // even a partly applied configuration would show.
    rt::ui::setHeight(controls.banner, 33);
    rt::ui::setHeight(controls.toolbar, 34);
    rt::ui::setHeight(controls.queryGroup, 35);
    rt::ui::setWidth(controls.tree, 36);
    rt::ui::setWidth(controls.groupingCombo, 37);
    // One restore button is hidden and its neighbour left visible, so the test would notice both
    // showing and hiding.
    rt::ui::setVisible(controls.restoreButtons[1], false);
    hostsupport::journal::clear();
    rt::ui::clearShownMessages();

    // A handle of 0 has to be refused before the first configuration read: one message appears and
    // the journal holds no read at all.
    testmanage::ApplyInterfaceOptions(0, controls);

    const std::vector<rt::ui::ShownMessage> shown = rt::ui::shownMessages();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].title, "错误");
    EXPECT_EQ(shown[0].text, "句柄传递错误");
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_取配置").empty());
    EXPECT_EQ(rt::ui::height(controls.banner), 33);
    EXPECT_EQ(rt::ui::height(controls.toolbar), 34);
    EXPECT_EQ(rt::ui::height(controls.queryGroup), 35);
    EXPECT_EQ(rt::ui::width(controls.tree), 36);
    EXPECT_EQ(rt::ui::width(controls.groupingCombo), 37);
    EXPECT_FALSE(rt::ui::isVisible(controls.restoreButtons[1]));
    EXPECT_TRUE(rt::ui::isVisible(controls.restoreButtons[0]));
}

TEST_F(RecordsMainWindowFrame, RegistersSplittersPanesAndButtonsWithThePaneManager) {
    openMainWindow();
    const auto registrations = hostsupport::journal::entriesOf("外部接口_调整窗口_初始化");
    ASSERT_EQ(registrations.size(), 1U);
    const std::vector<std::string>& args = registrations[0].arguments;
    // The registration has four arguments: the window, the splitters, the panes and the buttons.
    // Each list is a single text of handles in a set order.
    ASSERT_EQ(args.size(), 4U);
    EXPECT_EQ(args[0], std::to_string(rt::ui::handleOf(kWindow)));
    EXPECT_EQ(args[1], handleText({units::分隔条_横向1, units::分隔条_横向2}));
    EXPECT_EQ(args[2],
              handleText({units::超级列表框_模块, units::超级列表框_BUG显示, units::高级选择夹1}));
    // The buttons come in threes, minimise, restore and maximise for panes 1, 2 and 3, the same
    // order as the pane and action numbers in the click test below. The label follows as the tenth
    // handle.
    EXPECT_EQ(args[3],
              handleText({units::图形按钮_最小化1, units::图形按钮_恢复1, units::图形按钮_最大化1,
                          units::图形按钮_最小化2, units::图形按钮_恢复2, units::图形按钮_最大化2,
                          units::图形按钮_最小化3, units::图形按钮_恢复3, units::图形按钮_最大化3,
                          units::标签_小图}));
    // Every handle is a live control's: none of the ten is 0.
    EXPECT_EQ(args[3].find(",0,"), std::string::npos);
    // size() - 2 is where a closing ",0" would start, so this covers the last handle, which has no
    // comma after it and escapes the search above.
    EXPECT_NE(args[3].rfind(",0"), args[3].size() - 2);
}

// Actions are numbered 0 for minimise, 1 for restore and 2 for maximise, and panes from 1.
TEST_F(RecordsMainWindowFrame, EachPaneButtonAsksTheHostForItsPaneAndAction) {
    struct ButtonCase {
        Unit unit;
        int pane;
        int action;
    };
    const ButtonCase cases[] = {
        {units::图形按钮_最小化1, 1, 0}, {units::图形按钮_恢复1, 1, 1},
        {units::图形按钮_最大化1, 1, 2}, {units::图形按钮_最小化2, 2, 0},
        {units::图形按钮_恢复2, 2, 1},   {units::图形按钮_最大化2, 2, 2},
        {units::图形按钮_最小化3, 3, 0}, {units::图形按钮_恢复3, 3, 1},
        {units::图形按钮_最大化3, 3, 2},
    };
    openMainWindow();
    // The handle is read after the opening, because it belongs to the window just built.
    const std::string window = std::to_string(rt::ui::handleOf(kWindow));
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.unit.name);
        hostsupport::journal::clear();
        hostsupport::trace::clear();
        rt::ui::raise(c.unit, rt::ui::Event::Clicked);
        const auto calls = hostsupport::journal::entriesOf("外部接口_调整窗口_执行");
        ASSERT_EQ(calls.size(), 1U);
        EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{window, std::to_string(c.pane),
                                                                std::to_string(c.action)}));
        // The pane buttons' handlers leave no location report, unlike those of the toolbar and the
        // search.
        EXPECT_TRUE(hostsupport::trace::entries().empty());
    }
}

TEST_F(RecordsMainWindowFrame, TheSkinColoursAndPicturesAndItsReports) {
    openMainWindow();
    // The colour is asked of the host and not written down here, so the test follows whatever
    // colour the host gives.
    const rt::ui::Color background = testmanage::host::backgroundColor();
    const ControlRef painted[] = {
        units::window,      units::工具条_BUG处理, units::分组框,          units::选择框1,
        units::标签_BUG,    units::标签4,          units::标签_模块,       units::标签_列表,
        units::标签1,       units::标签10,         units::标签_页1,        units::页数4,
        units::当前1,       units::分隔条_纵向,    units::分隔条_项目列表, units::状态条_提示信息,
        units::高级选择夹1, units::外形框_外形1};
    for (const ControlRef& control : painted)
        EXPECT_EQ(rt::ui::background(control), background) << control.unit;

    // The report points of the created handler, the skin and InitMainWindow, in order; the
    // layout's and the tree's own reports come in between and stand for their calls.
    std::vector<std::string> seen;
    // Codes in own are kept at each occurrence, since their number is part of the check. Those in
    // called are merged when they follow themselves, so the four reports of one first layout count
    // as one entry.
    for (const std::string& code : traceCodes()) {
        const bool own = code == "001_041_2003_001" || code == "001_041_2003_002" ||
                         code == "001_041_2003_011" || code == "001_041_1001_001";
        const bool called = code == "001_041_2002_004" || code == "001_041_1001_002";
        if (own || (called && (seen.empty() || seen.back() != code))) seen.push_back(code);
    }
    // The created handler's code opens and closes the sequence, with the others between its
    // reports. The repeat counts of 15, 8 and 3 are exact, so a report point added to or taken
    // from those routines must be matched here.
    std::vector<std::string> expected = {"001_041_2003_001"};
    expected.insert(expected.end(), 15, "001_041_2003_002");
    expected.insert(expected.end(), 8, "001_041_2003_011");
    expected.insert(expected.end(), {"001_041_2003_001", "001_041_2003_001", "001_041_2002_004",
                                     "001_041_2003_001", "001_041_2003_001"});
    expected.insert(expected.end(), 3, "001_041_1001_001");
    expected.insert(expected.end(), {"001_041_1001_002", "001_041_1001_001", "001_041_2003_001"});
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_界面色_取超级按钮图片组").size(), 6U);
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_界面色_取边框颜色").size(), 2U);

    // A super button's face shows its first picture: painting the skin's picture into it again
    // changes nothing, another picture of the group does.
    const std::optional<rt::Bytes> group =
        rt::files::readAll(testmanage::host::superButtonPictureGroupPath());
    ASSERT_TRUE(group.has_value());
    // first is the index, within the picture group, of the button's first picture. The picture
    // used for contrast lies 5 further on: 41 for the first button and 44 for the second.
    struct FaceCase {
        Unit unit;
        const char* name;
        int first;
    };
    for (const FaceCase& c : {FaceCase{units::超级按钮_查询, "超级按钮_查询", 36},
                              FaceCase{units::超级按钮_筛选, "超级按钮_筛选", 39}}) {
        SCOPED_TRACE(c.name);
        QWidget* button = widgetOfMainWindow(c.name);
        ASSERT_NE(button, nullptr);
        // This grab must come before any setStatePicture call, as it is the record of what the
        // skin itself painted.
        const QImage skinned = button->grab().toImage();
        // The other picture proves that the grab reacts to state 0 at all; without it, equal
        // images could also come from a face that shows no picture.
        rt::ui::setStatePicture(c.unit, 0, rt::ui::pictureFromGroup(*group, c.first + 5));
        const QImage other = button->grab().toImage();
        rt::ui::setStatePicture(c.unit, 0, rt::ui::pictureFromGroup(*group, c.first));
        const QImage again = button->grab().toImage();
        EXPECT_EQ(again, skinned);
        EXPECT_NE(other, skinned);
    }
}

TEST_F(RecordsMainWindowFrame, ClosingClearsTheSignedInUser) {
    // The module state gets values that differ from the cleared ones, or the checks after closing
    // would pass without anything having been cleared. One attachment has bytes and the other
    // none.
    testmanage::g_attachmentOpener = 5;
    testmanage::g_pendingAttachments = {{1, rt::Bytes{1, 2, 3}, "a.txt"}, {2, {}, "b.txt"}};
    openMainWindow();
    // The reports of the opening are dropped, so that front() below is the first report made on
    // closing.
    hostsupport::trace::clear();
    closeMainWindow();

    EXPECT_EQ(testmanage::g_employeeNo, "");
    EXPECT_EQ(testmanage::g_menuNo, "");
    EXPECT_EQ(testmanage::g_permissions, "");
    EXPECT_EQ(testmanage::g_dbHandle, 0);
    EXPECT_EQ(testmanage::g_attachmentOpener, 0);
    EXPECT_TRUE(testmanage::g_pendingAttachments.empty());
    const auto trace = hostsupport::trace::entries();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().locationCode, "001_041_2003_049");
    // The first report still names operator 1001, so it is made before the sign-in is cleared.
    // Clearing first would leave that report without its operator.
    EXPECT_EQ(trace.front().employeeNo, "1001");
}

}  // namespace
