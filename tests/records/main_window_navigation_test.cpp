// MainWindow's navigation on the demo data and the stand-in host: the three grouping modes'
// trees and what choosing a node, a project or a module lists, the date nodes' prefixes, the
// month expansion, the first-page buttons, and a module row that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "records/main_window_navigation.h"
#include "runtime/bytes.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/list_pager.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using records_session::shownMessageCodes;
namespace units = testmanage::forms::main_window;
using rt::ui::ControlRef;
using Ids = std::vector<std::int32_t>;

// The helpers and tests below reach the window through these shared control references, so a
// control that is swapped here changes what every test using that name checks.
const ControlRef kTree = units::树型框_BUG;
const ControlRef kGrouping = units::组合框_BUG;
const ControlRef kScope = units::组合框_查找范围;
const ControlRef kProjects = units::超级列表框_项目;
const ControlRef kModules = units::超级列表框_模块;
const ControlRef kTests = units::超级列表框_BUG显示;
const ControlRef kTestAttachments = units::超级列表框_附件内容;
const ControlRef kFeedbackAttachments = units::超级列表框_反馈;
const ControlRef kTestDocument = units::办公组件_BUG内容;
const ControlRef kFeedbackDocument = units::办公组件_反馈;
// Row value that showStaleContent plants. A handler that forgets to clear a list leaves this row
// behind, and expectDisplayEmptied then counts 1 where it wants 0.
constexpr std::int32_t kStaleRow = -7;

// Takes its own copy, so the caller's list keeps its order. Comparing sorted lists ignores row
// order but keeps duplicates: {3, 1, 3} becomes {1, 3, 3} and differs from {1, 3}.
Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Collects the value behind each row, which the tests compare with database ids. A record listed
// twice appears twice here and fails the comparison.
Ids rowValues(ControlRef list) {
    Ids values;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        values.push_back(rt::ui::listRowValue(list, row));
    return sorted(values);
}

std::vector<std::string> treeTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < rt::ui::treeCount(kTree); ++i)
        texts.push_back(rt::ui::treeText(kTree, i));
    return texts;
}

// Returns the first match from the top, or -1 when no node has the text. Indexes shift when nodes
// are added or removed above, so look an item up again after the tree changes.
int itemOf(const std::string& text) {
    for (int i = 0; i < rt::ui::treeCount(kTree); ++i) {
        if (rt::ui::treeText(kTree, i) == text) return i;
    }
    return -1;
}

std::vector<std::string> comboTexts(ControlRef combo) {
    std::vector<std::string> texts;
    for (int i = 0; i < rt::ui::comboCount(combo); ++i)
        texts.push_back(rt::ui::comboItemText(combo, i));
    return texts;
}

// The statements that the lists were filled with, in order.
std::vector<std::string> listStatements() {
    // The statement is the fourth argument of the journalled call. at(3) throws if a call carries
    // fewer arguments, which fails the test instead of reading past the end.
    std::vector<std::string> statements;
    for (const auto& entry : hostsupport::journal::entriesOf("外部接口_刷新超表"))
        statements.push_back(entry.arguments.at(3));
    return statements;
}
// Events are processed before returning, so work that the pick has queued is finished when the
// caller reads the tree or the lists.
void pickMode(int mode) {
    rt::ui::comboUserPick(kGrouping, mode);
    rt::ui::processEvents();
}

// A fatal assertion in a helper leaves the helper, not the test that called it. With -1 from
// itemOf the failure is recorded, no event is raised, and the test goes on to its next check.
void chooseNode(int item) {
    ASSERT_GE(item, 0);
    // The current item is set before the event is raised with the same index, so a handler finds
    // the same node whether it reads the tree or the event's arguments.
    rt::ui::treeSetCurrent(kTree, item);
    rt::ui::EventArgs args;
    args.index = item;
    rt::ui::raise(kTree, rt::ui::Event::ItemChosen, args);
}

// Works like chooseNode but without a check of the row, so the caller has to pass a row that
// exists. Several tests assert the row count first for that reason.
void chooseRow(ControlRef list, int row) {
    rt::ui::listSetCurrentRow(list, row);
    rt::ui::EventArgs args;
    args.index = row;
    rt::ui::raise(list, rt::ui::Event::ItemChosen, args);
}

void click(ControlRef button) {
    rt::ui::raise(button, rt::ui::Event::Clicked);
}

// Every list one stale row, both views a document in another view setting.
void showStaleContent() {
    // Each list is cleared before the stale row goes in, so it holds exactly one row however often
    // a test calls this.
    for (ControlRef list : {kProjects, kModules, kTests, kTestAttachments, kFeedbackAttachments}) {
        rt::ui::listClear(list);
        rt::ui::listAddRow(list, "旧", -1, kStaleRow);
    }
    for (ControlRef view : {kTestDocument, kFeedbackDocument}) {
        rt::ui::editorLoad(view, rt::bytesOf("<p>旧的内容</p>"));
        // Setting 0 differs from the 1 that expectDisplayEmptied wants, so that check passes only
        // if the code under test has set the view again.
        rt::ui::editorSetViewSetting(view, 0);
    }
}

// Counterpart of showStaleContent. The documents are searched for the old text rather than
// required to have no bytes, so an emptied view may still hold some markup.
void expectDisplayEmptied() {
    for (ControlRef list : {kProjects, kModules, kTests, kTestAttachments, kFeedbackAttachments})
        EXPECT_EQ(rt::ui::listRowCount(list), 0) << list.unit;
    for (ControlRef view : {kTestDocument, kFeedbackDocument}) {
        const rt::Bytes content = rt::ui::editorContent(view);
        EXPECT_EQ(std::string(content.begin(), content.end()).find("旧的内容"), std::string::npos)
            << view.unit;
        EXPECT_EQ(rt::ui::editorViewSetting(view), 1) << view.unit;
    }
}

class RecordsNavigation : public records_session::ModuleSessionTest {
  protected:
    // Hides the base class's static function of the same name, so it has to call that one itself.
    // Windows and handlers are then set up once for the suite, not per test, and not at all unless
    // bound_ is set.
    static void SetUpTestSuite() {
        ModuleSessionTest::SetUpTestSuite();
        if (bound_) {
            testmanage::registerWindows();
            testmanage::BindNavigationEvents();
        }
    }

    void SetUp() override {
        // The wrapper is needed because a fatal failure inside the called function would not stop
        // SetUp by itself. The demo rows are copied before the session starts and the window
        // loads, so loading already finds them.
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        ASSERT_TRUE(records_session::copyDemoRows(db_));
        startSession("1001", "0410");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        // Cleared last, so calls made while the window loads are not counted by a test that
        // expects an empty journal.
        records_session::clearJournals();
    }

    void TearDown() override {
        endSession();
        // This global outlives the fixture object. Clearing it keeps the employee number of one
        // test from reaching the next.
        testmanage::g_employeeNo.clear();
    }

    // Expects a query that yields a number. std::stoi throws on an empty text, so a missing demo
    // row fails the test instead of passing as id 0.
    std::int32_t id(const std::string& sql) { return std::stoi(db_.scalar(sql)); }

    // Runs the expected condition straight against the database, independent of the lists. The
    // argument is appended as it stands and must bring its own "where". A failed query is recorded
    // as a failure and yields an empty list.
    Ids ids(const std::string& where) {
        Ids values;
        rt::db::RecordSet rows(
            rt::db::query(db_.connection(), "select `id` from `cs_gl` " + where));
        EXPECT_TRUE(rows.valid()) << where;
        for (; rows.valid() && !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle()))
            values.push_back(static_cast<std::int32_t>(rt::db::fieldInt(rows.handle(), "id")));
        return sorted(values);
    }

    // Needs the project as well as the module code, because one code can occur in several
    // projects: M01 has a row for P01 and another for P03.
    std::int32_t moduleId(const char* module, const char* project) {
        return id(std::string("select `id` from cs_mklb where `模块编号`='") + module +
                  "' and `所属项目`='" + project + "'");
    }

    // Mode 1 down to the chosen project's modules: 应用软件 holds P01 alone.
    void chooseProjectP01() {
        pickMode(1);
        chooseNode(itemOf("应用软件"));
        // Confirms that P01 is the single row, so choosing row 0 below cannot pick another
        // project.
        ASSERT_EQ(rowValues(kProjects), Ids{id("select `id` from cs_item where `编号`='P01'")});
        chooseRow(kProjects, 0);
    }

    // Finds the row by its value, so the tests do not depend on the order in which modules are
    // listed. Gives -1 when the module has no row.
    int moduleRowOf(std::int32_t moduleRowId) {
        for (int row = 0; row < rt::ui::listRowCount(kModules); ++row) {
            if (rt::ui::listRowValue(kModules, row) == moduleRowId) return row;
        }
        return -1;
    }
};

TEST_F(RecordsNavigation, ADateNodeListsTheRecordsOfItsPrefixAndOtherNodesListNothing) {
    pickMode(0);
    // Nodes the date tree never makes, added at its end: only a well-formed date node counts.
    const int notADate = rt::ui::treeAdd(kTree, -1, "2026年", 0, 0, 4);
    // Each of the three added nodes breaks a different condition: the first has a year's text with
    // value 4, this one a full day's text with value 0, the next a day's value 3 with text running
    // on after the date.
    const int noValue = rt::ui::treeAdd(kTree, -1, "2025年03月12日", 2, 2, 0);
    // The quote in this text would end the string literal if the text were put into a statement
    // unchecked. The test expects no statement at all for it.
    const int hostile = rt::ui::treeAdd(kTree, -1, "2025年03月12日' or ''='", 2, 2, 3);
    struct Case {
        int item;
        const char* prefix;  // nullptr: the node lists nothing
    };
    // "2026年" now occurs twice. itemOf returns the first match, which is the date tree's own node,
    // since the added one stands at the end.
    const Case cases[] = {
        {itemOf("2025年03月12日"), "2025-03-12"},
        {itemOf("2025年04月"), "2025-04"},
        {itemOf("2026年"), "2026"},
        {notADate, nullptr},
        {noValue, nullptr},
        {hostile, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rt::ui::treeText(kTree, c.item));
        // Stale content is planted anew for each case, so an empty display must come from this
        // choice and not from the case before.
        showStaleContent();
        hostsupport::journal::clear();
        chooseNode(c.item);
        if (c.prefix == nullptr) {
            EXPECT_TRUE(listStatements().empty());
            expectDisplayEmptied();
            continue;
        }
        // The prefix sets how wide the match is: '2025-03-12%' takes any time on that day,
        // '2025-04%' the whole month and '2026%' the whole year.
        const std::string like = std::string("like '") + c.prefix + "%'";
        EXPECT_EQ(listStatements(),
                  std::vector<std::string>{"select * from `cs_gl` where `测试提交时间` " + like});
        const Ids expected = ids("where `测试提交时间` " + like);
        // Without this check, a prefix with no demo records would let an empty list pass as
        // correct.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(rowValues(kTests), expected);
        EXPECT_EQ(rt::ui::listRowCount(kProjects), 0);
        EXPECT_EQ(rt::ui::editorViewSetting(kTestDocument), 1);
    }
}

TEST_F(RecordsNavigation, ExpandingAMonthAddsItsDaysAgainAndYearAndDayNodesStayAsTheyAre) {
    pickMode(0);
    // The last argument is the node's level: 1 for a year, 2 for a month, 3 for a day. February
    // 2008 is used because a leap year gives it 29 days, so a fixed 28 would fail.
    const int year = rt::ui::treeAdd(kTree, -1, "2008年", 0, 0, 1);
    const int month = rt::ui::treeAdd(kTree, year, "2008年02月", 1, 1, 2);
    rt::ui::treeAdd(kTree, month, "旧的日子", 2, 2, 3);
    // A node after the month shows where the days end up: they must go in before it, and removing
    // the old day must not take it away.
    rt::ui::treeAdd(kTree, -1, "之后", 0, 0, 1);
    const int before = rt::ui::treeCount(kTree);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Collapsing first makes each round a new expansion. The second round starts with 29 days
        // already there and must replace them, not add 29 more.
        rt::ui::treeCollapse(kTree, month);
        rt::ui::treeExpand(kTree, month);
        // The count taken before includes the one old day, so it loses 1 and gains 29. The same
        // total must hold after both rounds.
        EXPECT_EQ(rt::ui::treeCount(kTree), before - 1 + 29);
        EXPECT_EQ(rt::ui::treeText(kTree, month + 1), "2008年02月01日");
        EXPECT_EQ(rt::ui::treeText(kTree, month + 5), "2008年02月05日");
        EXPECT_EQ(rt::ui::treeText(kTree, month + 29), "2008年02月29日");
        EXPECT_EQ(rt::ui::treeText(kTree, month + 30), "之后");
        for (int day = month + 1; day <= month + 29; ++day) {
            EXPECT_EQ(rt::ui::treeParent(kTree, day), month);
            EXPECT_EQ(rt::ui::treeValue(kTree, day), 3);
            EXPECT_EQ(rt::ui::treeImage(kTree, day), 2);
            EXPECT_EQ(rt::ui::treeSelectedImage(kTree, day), 2);
        }
    }

    // The year node and a day node: the expanding event reaches them and changes nothing; so
    // does a month value on a node at the top.
    const int topMonth = rt::ui::treeAdd(kTree, -1, "2008年03月", 1, 1, 2);
    const std::vector<std::string> texts = treeTexts();
    // The three items are a year, the day 2008年02月05日 and a month without a year above it. The
    // event is raised directly, so it reaches the handler whatever the node's expanded state.
    for (int item : {year, month + 5, topMonth}) {
        rt::ui::EventArgs args;
        args.index = item;
        rt::ui::raise(kTree, rt::ui::Event::Expanding, args);
        EXPECT_EQ(treeTexts(), texts) << item;
    }
}

TEST_F(RecordsNavigation, ProjectTypesLeadToProjectsModulesAndTheirRecords) {
    pickMode(1);
    EXPECT_EQ(treeTexts(),
              (std::vector<std::string>{"项目类型", "应用软件", "嵌入式系统", "数据平台"}));
    EXPECT_EQ(rt::ui::treeParent(kTree, 1), 0);
    // A type node carries the id of its category row as its value, while the statements below use
    // the category's code, such as item_3.
    EXPECT_EQ(rt::ui::treeValue(kTree, 0),
              id("select `id` from personmanage_sort where `类别编号`='item_1'"));

    chooseNode(itemOf("嵌入式系统"));
    EXPECT_EQ(rowValues(kProjects), Ids{id("select `id` from cs_item where `编号`='P02'")});
    EXPECT_EQ(listStatements().back(), "select * from cs_item where `类型` ='item_3'");

    // M01 belongs to P01 and to P03: a module row lists the records of its own project only.
    chooseNode(itemOf("数据平台"));
    ASSERT_EQ(rt::ui::listRowCount(kProjects), 1);
    chooseRow(kProjects, 0);
    EXPECT_EQ(rowValues(kModules), sorted({moduleId("M01", "P03"), moduleId("M05", "P03")}));
    EXPECT_EQ(listStatements().back(), "select * from cs_mklb where `所属项目` ='P03'");
    // Choosing a project fills the modules but no tests; those wait until a module is chosen.
    EXPECT_EQ(rt::ui::listRowCount(kTests), 0);

    chooseRow(kModules, moduleRowOf(moduleId("M01", "P03")));
    const Ids expected = ids("where `模块编号`='M01' and `所属项目`='P03'");
    // A fixed count from the demo data, so the comparison below cannot pass on two empty lists.
    ASSERT_EQ(expected.size(), 5U);
    EXPECT_EQ(rowValues(kTests), expected);
    EXPECT_EQ(listStatements().back(),
              "select * from cs_gl where `模块编号` ='M01' and `所属项目`='P03'");
    // Choosing a project or a module fills its list alone.
    EXPECT_EQ(rt::ui::listRowCount(kProjects), 1);
    EXPECT_EQ(rt::ui::listRowCount(kModules), 2);
}

TEST_F(RecordsNavigation, TestTypesListTheirRecordsAndExpandIntoSubTypes) {
    // Before expansion, 功能测试 has a single placeholder child, "asdf". Expanding replaces it with
    // the real sub-type 接口测试, which is why the two expected lists differ in one entry.
    pickMode(2);
    EXPECT_EQ(treeTexts(), (std::vector<std::string>{"测试类型", "功能测试", "asdf", "性能测试",
                                                     "界面测试", "兼容性测试"}));
    rt::ui::treeExpand(kTree, itemOf("功能测试"));
    EXPECT_EQ(treeTexts(), (std::vector<std::string>{"测试类型", "功能测试", "接口测试", "性能测试",
                                                     "界面测试", "兼容性测试"}));

    // One type directly below the root and one sub-type. 接口测试 can be found here because its parent
    // was expanded above.
    for (const char* type : {"性能测试", "接口测试"}) {
        SCOPED_TRACE(type);
        showStaleContent();
        chooseNode(itemOf(type));
        const std::string code =
            db_.scalar(std::string("select `类别编号` from personmanage_sort where `类别名称`='") +
                       type + "'");
        const Ids expected = ids("where `测试类型`='" + code + "'");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(rowValues(kTests), expected);
        EXPECT_EQ(rt::ui::listRowCount(kProjects), 0);
        EXPECT_EQ(rt::ui::listRowCount(kModules), 0);
    }

    // A code from the database reaches the statement as a string literal of its own.
    ASSERT_TRUE(
        db_.exec("insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, "
                 "`分类项`) values ('test_7''\\\\', '引号测试', 'test_1', 'test')"));
    // The record uses the same code as the new type: test_7 followed by a quote and a backslash.
    // In the SQL text the quote is doubled and the backslash escaped.
    ASSERT_TRUE(
        db_.exec("insert into cs_gl (`编号`, `测试类型`) values ('Q_test_7_1', "
                 "'test_7''\\\\')"));
    // Picking the mode again rebuilds the tree from the database, which brings in the type just
    // inserted.
    pickMode(2);
    chooseNode(itemOf("引号测试"));
    EXPECT_EQ(rowValues(kTests), ids("where `编号`='Q_test_7_1'"));
    // The statement must write the quote as \' and the backslash as \\. Left bare, the quote would
    // end the literal early, and the backslash would swallow the closing quote.
    EXPECT_EQ(listStatements().back(), "select * from `cs_gl` where `测试类型` = 'test_7\\'\\\\'");
}

TEST_F(RecordsNavigation, ChoosingAPlaceholderOnlyEmptiesTheDisplay) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        pickMode(mode);
        // A root whose placeholder stays: a sub-category the tree has not loaded yet.
        const int root = rt::ui::treeAdd(kTree, -1, "未展开", 1, -1, 9999);
        const int placeholder = rt::ui::treeAdd(kTree, root, "adsfa");
        // Taken after both nodes are added, so the comparison below shows that choosing a
        // placeholder neither loads its parent's children nor removes it.
        const std::vector<std::string> texts = treeTexts();
        showStaleContent();
        hostsupport::journal::clear();
        chooseNode(placeholder);
        expectDisplayEmptied();
        EXPECT_EQ(treeTexts(), texts);
        EXPECT_TRUE(listStatements().empty());
        // The default scheme is not asked for either, so the choice ends before any list starts to
        // load.
        EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_取默认方案编号").empty());
    }
}

TEST_F(RecordsNavigation, TheGroupingModeSetsTheSearchScopeAndTheProjectListBlock) {
    struct Case {
        int mode;
        bool scopeShown;
        std::vector<std::string> scope;
    };
    const std::vector<std::string> targets = {"项目", "模块", "测试记录"};
    // Mode 1 comes twice with mode 2 between. On the second visit the scope must again hold three
    // entries, not six, so it has to be emptied on the way.
    const Case cases[] = {{0, false, {}}, {1, true, targets}, {2, false, {}}, {1, true, targets}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        showStaleContent();
        hostsupport::trace::clear();
        pickMode(c.mode);
        EXPECT_EQ(rt::ui::isVisible(kScope), c.scopeShown);
        EXPECT_EQ(comboTexts(kScope), c.scope);
        // Index 0 means the first scope is preselected; an empty combo box has no selection and
        // reports -1.
        EXPECT_EQ(rt::ui::comboIndex(kScope), c.scopeShown ? 0 : -1);
        EXPECT_EQ(rt::ui::isVisible(kProjects), c.mode == 1);
        expectDisplayEmptied();

        const auto trace = hostsupport::trace::entries();
        // Guards the indexing below. Four entries also make sure that the last one is separate
        // from the first three.
        ASSERT_GE(trace.size(), 4U);
        EXPECT_EQ(trace[0].locationCode, "001_041_2003_012");
        EXPECT_EQ(trace[1].locationCode, "001_041_2003_012");
        EXPECT_EQ(trace[2].locationCode, "001_041_1001_002");
        EXPECT_EQ(trace.back().locationCode, "001_041_2003_012");
    }
}

// The first-page buttons show page 1 of the query each list holds now, whatever loaded it (a
// selection, a search, a filter), never a query rebuilt from the tree.
TEST_F(RecordsNavigation, FirstPageButtonsShowTheQueryTheListHoldsNow) {
    // Nothing loaded yet: nothing is asked and nothing is said.
    hostsupport::journal::clear();
    click(units::超级按钮_首页);
    click(units::超级按钮_首页1);
    EXPECT_TRUE(shownMessageCodes().empty());
    EXPECT_TRUE(listStatements().empty());

    // The module list holds P01's modules.
    chooseProjectP01();
    // Removes the rows from the control but leaves the pager's query, so the rows seen after the
    // click must have been fetched again.
    rt::ui::listClear(kModules);
    hostsupport::journal::clear();
    click(units::超级按钮_首页);
    EXPECT_EQ(rowValues(kModules), sorted({moduleId("M01", "P01"), moduleId("M02", "P01")}));
    EXPECT_EQ(listStatements(),
              std::vector<std::string>{"select * from cs_mklb where `所属项目` ='P01'"});

    // A mode switch and a tree node empty it, and P01's modules are no longer its query.
    pickMode(2);
    chooseNode(itemOf("界面测试"));
    // Cleared after the mode switch and the node choice, since choosing the node lists tests and
    // would leave a statement in the journal.
    hostsupport::journal::clear();
    click(units::超级按钮_首页);
    EXPECT_TRUE(rowValues(kModules).empty());
    EXPECT_TRUE(listStatements().empty());

    // The test list holds a query that no tree node would build (as after a search).
    const std::string searched = "select * from cs_gl where `模块编号` ='M02'";
    // Loads page 1 through the pager itself, bypassing the tree and the module list. The rows are
    // then cleared so that the click has to bring them back.
    testmanage::g_testListPager->LoadQuery(
        testmanage::g_dbHandle, rt::ui::handleOf(kTests),
        testmanage::host::defaultScheme(testmanage::g_dbHandle, "041_001",
                                        testmanage::g_employeeNo),
        searched, 1);
    rt::ui::listClear(kTests);
    hostsupport::journal::clear();
    click(units::超级按钮_首页1);
    EXPECT_EQ(rowValues(kTests), ids("where `模块编号`='M02'"));
    EXPECT_EQ(listStatements(), std::vector<std::string>{searched});
}

// A module deleted after the module list was filled used to list the records that have no
// module and no project at all.
TEST_F(RecordsNavigation, AModuleRowThatIsGoneListsNothing) {
    // This record has an empty module and an empty project. If the lookup of a deleted module gave
    // empty codes and they were used as a condition, this record would be listed and the test
    // would fail.
    ASSERT_TRUE(
        db_.exec("insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试类型`, "
                 "`测试提交时间`) values ('__test_2_1', '', '', 'test_2', "
                 "'2025-03-12 18:00:00')"));
    chooseProjectP01();
    const std::int32_t m01 = moduleId("M01", "P01");
    const std::int32_t m02 = moduleId("M02", "P01");
    // Fills the test list first, so the choice of M02 has rows and a query to drop. On an empty
    // list the later checks would prove little.
    chooseRow(kModules, moduleRowOf(m01));
    EXPECT_EQ(rowValues(kTests), ids("where `模块编号`='M01' and `所属项目`='P01'"));

    // Deletes the database row while the module list still shows it, so moduleRowOf can still find
    // M02 below.
    ASSERT_TRUE(db_.exec("delete from cs_mklb where `id`=" + std::to_string(m02)));
    hostsupport::journal::clear();
    chooseRow(kModules, moduleRowOf(m02));
    EXPECT_EQ(rt::ui::listRowCount(kTests), 0);

    // The list now holds no query, so its first-page button shows nothing again either.
    click(units::超级按钮_首页1);
    EXPECT_EQ(rt::ui::listRowCount(kTests), 0);
    // With no query held, the label shows page 0 of 0 instead of the page numbers left from M01's
    // records.
    EXPECT_EQ(rt::ui::text(units::标签_页1), "0/0");

    EXPECT_TRUE(listStatements().empty());
    // The journal was cleared just before M02 was chosen, so this count covers both the choice and
    // the click: one query in total, with no list statement.
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_多项查询").size(), 1U);
    // The module list and the project list keep what they showed.
    EXPECT_EQ(rt::ui::listRowCount(kModules), 2);
    EXPECT_EQ(rt::ui::listRowCount(kProjects), 1);
}

}  // namespace
