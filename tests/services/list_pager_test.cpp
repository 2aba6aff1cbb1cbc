// The two pagers on MainWindow's real bars, filled by the host's list routine from the real
// database: what each sequence of operations leaves on the bar, which pages the host was asked
// for, and the bar's handlers.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "rules/pages.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/list_pager.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using records_session::clearJournals;
using records_session::traceCodes;
using rt::ui::ControlRef;
using testmanage::ListPager;
namespace units = testmanage::forms::main_window;

// Selects one of the two pagers along with its table and scheme, so that the same steps and checks
// can run on either bar.
enum class Bar { Modules, Tests };

// Where each bar's query reads from, and the host's scheme of that list.
struct BarSource {
    const char* table;
    const char* scheme;
};

BarSource sourceOf(Bar bar) {
    return bar == Bar::Modules ? BarSource{"cs_mklb", "041_003_default"}
                               : BarSource{"cs_gl", "041_001_default"};
}

// Reads the global on each call. A reference must not be kept across openMainWindow, which starts
// a new session with new pagers.
ListPager& pagerOf(Bar bar) {
    return bar == Bar::Modules ? *testmanage::g_moduleListPager : *testmanage::g_testListPager;
}

// The statement has no condition, so the number of rows in the table alone decides the number of
// pages.
std::string statementOf(Bar bar) {
    return std::string("select * from ") + sourceOf(bar).table;
}

// A window of another list that a query can fill instead of the bar's own list, as the module
// settings window does.
constexpr int kOtherWindow = 97;
constexpr int kOtherList = 1;

// Its one list fills the whole window. It is opened beside MainWindow so that a pager can be given
// a list that is not its own and that can be closed on demand.
rt::ui::WindowDef otherListWindow() {
    return testsupport::windowDef(
        kOtherWindow, "OtherListWindow", "other list", {0, 0, 400, 300},
        {testsupport::unit(kOtherList, "超级列表框_其他", rt::ui::ControlKind::ReportList,
                           {0, 0, 400, 300})});
}

// Some steps are operations of the pager; the others change the world around it between two
// operations: rows come or go, the table disappears, or the target list is closed.
enum class Step {
    Load,
    First,
    Last,
    Previous,
    Next,
    GoTo,
    AddRows,   // value: rows inserted
    KeepRows,  // value: rows kept, the rest deleted
    BreakTable,
    MendTable,
    LoadIntoOtherList,
    CloseOtherList,
};

// The value is read by GoTo, AddRows and KeepRows and stays 0 for the other steps.
struct Op {
    Step step;
    int value = 0;
};

// What the user sees, together with the pager's own page and page count, so that a bar that
// disagrees with its pager fails too.
struct BarState {
    std::string pageLabel;
    std::string rowLabel;
    std::vector<std::string> combo;
    std::string selected;         // "" when no entry is selected
    std::array<bool, 4> enabled;  // first, previous, next, last
    // Counted from 1; 0 together with a page count of 0 means that there are no rows.
    int currentPage;
    int pageCount;
};

struct BarCase {
    const char* name;
    Bar bar;
    // Both tables get this many rows, whichever bar the case is about.
    int rows;
    int pageSize;
    std::vector<Op> ops;
    BarState expected;
    // The pages requested from the host, in order, including requests that failed or found
    // nothing.
    std::vector<std::string> pagesAsked;
};

// The combo entries for 7 rows in pages of 3; 13 rows give the five entries below. The last page
// holds one row in both cases, which is why so many cases expect the row label "1".
const std::vector<std::string> kPages3 = {"1", "2", "3"};
const std::vector<std::string> kPages5 = {"1", "2", "3", "4", "5"};
constexpr std::array<bool, 4> kAllOff = {false, false, false, false};
constexpr std::array<bool, 4> kAllOn = {true, true, true, true};
// On the first page of several only next and last lead elsewhere; kAtLast is the mirror image.
// With a single page, or none, all four are off.
constexpr std::array<bool, 4> kAtFirst = {false, false, true, true};
constexpr std::array<bool, 4> kAtLast = {true, true, false, false};

BarState readBar(const ListPager& pager) {
    BarState state;
    state.pageLabel = rt::ui::text(pager.pageLabel);
    state.rowLabel = rt::ui::text(pager.rowLabel);
    for (int i = 0; i < rt::ui::comboCount(pager.pageCombo); ++i) {
        state.combo.push_back(rt::ui::comboItemText(pager.pageCombo, i));
    }
    // A negative index means that nothing is selected, which happens when the page shown has no
    // entry in the combo; it must not be used to read an item's text.
    const int index = rt::ui::comboIndex(pager.pageCombo);
    state.selected = index < 0 ? "" : rt::ui::comboItemText(pager.pageCombo, index);
    state.enabled = {rt::ui::isEnabled(pager.firstButton), rt::ui::isEnabled(pager.previousButton),
                     rt::ui::isEnabled(pager.nextButton), rt::ui::isEnabled(pager.lastButton)};
    state.currentPage = pager.currentPage;
    state.pageCount = pager.pageCount;
    return state;
}

// Compares field by field without stopping, so one run shows everything that is wrong with a bar.
void expectBar(const BarState& actual, const BarState& expected) {
    EXPECT_EQ(actual.pageLabel, expected.pageLabel);
    EXPECT_EQ(actual.rowLabel, expected.rowLabel);
    EXPECT_EQ(actual.combo, expected.combo);
    EXPECT_EQ(actual.selected, expected.selected);
    EXPECT_EQ(actual.enabled[0], expected.enabled[0]) << "first";
    EXPECT_EQ(actual.enabled[1], expected.enabled[1]) << "previous";
    EXPECT_EQ(actual.enabled[2], expected.enabled[2]) << "next";
    EXPECT_EQ(actual.enabled[3], expected.enabled[3]) << "last";
    EXPECT_EQ(actual.currentPage, expected.currentPage);
    EXPECT_EQ(actual.pageCount, expected.pageCount);
}

// The page argument of every call of the host's list routine since the journal was cleared.
std::vector<std::string> pagesAsked() {
    std::vector<std::string> pages;
    for (const auto& call : hostsupport::journal::entriesOf("外部接口_刷新超表")) {
        // The page is the sixth argument of the host's list call, after connection, list, scheme,
        // statement and one more number. at() throws if a call was recorded with fewer arguments.
        pages.push_back(call.arguments.at(5));
    }
    return pages;
}

class RecordsListPager : public records_session::ModuleSessionTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        // Binds MainWindow's handlers again, whatever an earlier test left of them.
        testmanage::registerWindows();
    }

    // Runs after tests that have already closed the window themselves, so closeMainWindow must
    // stand being called twice.
    void TearDown() override { closeMainWindow(); }

    // Fresh pagers on a freshly loaded MainWindow, with `rows` rows in each bar's table and
    // pages of `pageSize` rows.
    void openMainWindow(int rows, int pageSize) {
        // Both tables are refilled on every opening, so rows left by an earlier case or test don't
        // count.
        for (Bar bar : {Bar::Modules, Bar::Tests}) {
            const BarSource source = sourceOf(bar);
            db_.exec(std::string("delete from ") + source.table);
            // The host takes the page size from its scheme row, so it is set there and before the
            // session starts.
            db_.exec("update host_list_scheme set page_size = " + std::to_string(pageSize) +
                     " where scheme_no = '" + source.scheme + "'");
            addRows(bar, rows);
        }
        startSession("E001");
        ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow));
        // Loading the window may already fill lists; the journals are cleared so that the tests
        // see only their own calls.
        clearJournals();
    }

    // The extra window goes first, then the session, and then the tables that are still renamed
    // get their names back. Without that last step the next opening would find no table to empty
    // and fill.
    void closeMainWindow() {
        other_.reset();
        endSession();
        for (const std::string& table : broken_)
            db_.exec("rename table " + table + "_away to " + table);
        broken_.clear();
    }

    // The numbers come from a counter shared by both bars and never set back, so a row added later
    // can't repeat the number of an earlier one.
    void addRows(Bar bar, int count) {
        for (int i = 0; i < count; ++i) {
            const std::string n = std::to_string(++serial_);
            if (bar == Bar::Modules) {
                db_.exec("insert into cs_mklb (模块编号, 模块名称) values ('M" + n + "', '模块" +
                         n + "')");
            } else {
                db_.exec("insert into cs_gl (编号, 模块编号) values ('041_T" + n + "', 'M1')");
            }
        }
    }

    void keepRows(Bar bar, int count) {
        const std::string table = sourceOf(bar).table;
        // Keeps the rows with the lowest ids. The inner select is wrapped in a second one because
        // the server refuses a LIMIT directly inside `in (...)`. With a count of 0 the inner
        // result is empty, `not in` holds for every row, and the table is emptied.
        db_.exec("delete from " + table + " where id not in (select id from (select id from " +
                 table + " order by id limit " + std::to_string(count) + ") as kept)");
    }

    // Translates one step into a call. Load and First are given connection, list, scheme and
    // statement; the other page turns take none of these and work from what the pager kept from
    // its last load.
    void run(Bar bar, const Op& op) {
        ListPager& pager = pagerOf(bar);
        const std::string table = sourceOf(bar).table;
        switch (op.step) {
            case Step::Load:
                pager.LoadQuery(db_.connection(), rt::ui::handleOf(pager.pagedList),
                                sourceOf(bar).scheme, statementOf(bar), 1);
                break;
            case Step::First:
                pager.ShowFirstPage(db_.connection(), rt::ui::handleOf(pager.pagedList),
                                    sourceOf(bar).scheme, statementOf(bar));
                break;
            case Step::Last:
                pager.ShowLastPage();
                break;
            case Step::Previous:
                pager.ShowPreviousPage();
                break;
            case Step::Next:
                pager.ShowNextPage();
                break;
            case Step::GoTo:
                pager.GoToPage(op.value);
                break;
            case Step::AddRows:
                addRows(bar, op.value);
                break;
            case Step::KeepRows:
                keepRows(bar, op.value);
                break;
            case Step::BreakTable:
                // With the table renamed, the same statement fails in the database, which stands
                // for a failed fill as opposed to an empty result.
                db_.exec("rename table " + table + " to " + table + "_away");
                // Noted so that closeMainWindow can rename the table back when a case ends without
                // MendTable.
                broken_.push_back(table);
                break;
            case Step::MendTable:
                db_.exec("rename table " + table + "_away to " + table);
                // Takes the table off the list again; otherwise closing would try to rename it a
                // second time.
                std::erase(broken_, table);
                break;
            case Step::LoadIntoOtherList:
                // The bar's own query with another list as its target. The bar's own list stays as
                // it was, so the row label may read 0 while the page label reads 1/3.
                pager.LoadQuery(db_.connection(), otherListHandle_, sourceOf(bar).scheme,
                                statementOf(bar), 1);
                break;
            case Step::CloseOtherList:
                // Closes the window but leaves otherListHandle_ as it is, so a following
                // LoadIntoOtherList asks for a list that no longer exists.
                other_.reset();
                break;
        }
    }

    // Must run before any step that uses the other list; the handle is looked up once here and
    // kept.
    void openOtherList() {
        other_ = std::make_unique<testsupport::LoadedWindow>(otherListWindow());
        ASSERT_TRUE(other_->loaded());
        otherListHandle_ = rt::ui::handleOf({kOtherWindow, kOtherList});
        ASSERT_NE(otherListHandle_, 0);
    }

    int serial_ = 0;
    // Holds only the tables that are renamed at the moment.
    std::vector<std::string> broken_;
    std::unique_ptr<testsupport::LoadedWindow> other_;
    // Still holds the old number after the window is closed; the closed-list cases depend on it.
    std::int32_t otherListHandle_ = 0;
};

TEST_F(RecordsListPager, BarAfterEachSequenceOfOperations) {
    // Page labels follow from rows and page size: 7 rows in pages of 3 are 3 pages, with 1 row on
    // the last. When 6 rows are added the host counts 13 rows and 5 pages, but the combo keeps its
    // entries 1 to 3 until the next load, so on page 5 nothing is selected. When 13 rows shrink to
    // 4, a request for page 5 is answered with page 2, the last one there is.
    const std::vector<BarCase> cases = {
        // What the bar shows.
        {"no rows, module bar keeps the entry 0",
         Bar::Modules,
         0,
         3,
         {{Step::Load}},
         {"0/0", "0", {"0"}, "0", kAllOff, 0, 0},
         {"1"}},
        {"no rows, test bar ends with an empty combo",
         Bar::Tests,
         0,
         3,
         {{Step::Load}},
         {"0/0", "0", {}, "", kAllOff, 0, 0},
         {"1"}},
        {"one page",
         Bar::Tests,
         2,
         3,
         {{Step::Load}},
         {"1/1", "2", {"1"}, "1", kAllOff, 1, 1},
         {"1"}},
        {"first of three pages",
         Bar::Modules,
         7,
         3,
         {{Step::Load}},
         {"1/3", "3", kPages3, "1", kAtFirst, 1, 3},
         {"1"}},
        {"five pages, go to 3",
         Bar::Tests,
         13,
         3,
         {{Step::Load}, {Step::GoTo, 3}},
         {"3/5", "3", kPages5, "3", kAllOn, 3, 5},
         {"1", "3"}},
        {"next from 4 of 5 counts the one row shown",
         Bar::Modules,
         13,
         3,
         {{Step::Load}, {Step::GoTo, 4}, {Step::Next}},
         {"5/5", "1", kPages5, "5", kAtLast, 5, 5},
         {"1", "4", "5"}},
        {"last page",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::Last}},
         {"3/3", "1", kPages3, "3", kAtLast, 3, 3},
         {"1", "3"}},
        {"previous from the last page",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::Last}, {Step::Previous}},
         {"2/3", "3", kPages3, "2", kAllOn, 2, 3},
         {"1", "3", "2"}},
        {"first page of a grown query keeps the combo",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 3}, {Step::AddRows, 6}, {Step::First}},
         {"1/5", "3", kPages3, "1", kAtFirst, 1, 5},
         {"1", "3", "1"}},
        {"another list filled: the row label counts the bar's own list",
         Bar::Modules,
         7,
         3,
         {{Step::LoadIntoOtherList}},
         {"1/3", "0", kPages3, "1", kAtFirst, 1, 3},
         {"1"}},
        {"first page finds nothing: the module bar shows no rows",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::KeepRows, 0}, {Step::First}},
         {"0/0", "0", {"0"}, "0", kAllOff, 0, 0},
         {"1", "2", "1"}},
        {"last page finds nothing: the module bar shows no rows",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::KeepRows, 0}, {Step::Last}},
         {"0/0", "0", {"0"}, "0", kAllOff, 0, 0},
         {"1", "2", "3"}},
        {"last page of a grown query names the page shown",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::AddRows, 6}, {Step::Last}},
         {"5/5", "1", kPages3, "", kAtLast, 5, 5},
         {"1", "3", "5"}},
        {"last page of a grown query from a middle page",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::AddRows, 6}, {Step::Last}},
         {"5/5", "1", kPages3, "", kAtLast, 5, 5},
         {"1", "2", "3", "5"}},
        {"last page of a shrunk query is the host's last",
         Bar::Modules,
         13,
         3,
         {{Step::Load}, {Step::KeepRows, 4}, {Step::Last}},
         {"2/2", "1", kPages5, "2", kAtLast, 2, 2},
         {"1", "5"}},
        {"first page finds nothing: the test bar is emptied",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::KeepRows, 0}, {Step::First}},
         {"0/0", "0", {}, "", kAllOff, 0, 0},
         {"1", "2", "1"}},

        // A failed fill is no rows, and a page is asked only when it exists.
        {"failing statement on load is no rows",
         Bar::Modules,
         7,
         3,
         {{Step::BreakTable}, {Step::Load}},
         {"0/0", "0", {"0"}, "0", kAllOff, 0, 0},
         {"1"}},
        {"closed list on load is no rows",
         Bar::Tests,
         7,
         3,
         {{Step::CloseOtherList}, {Step::LoadIntoOtherList}},
         {"0/0", "0", {}, "", kAllOff, 0, 0},
         {"1"}},
        {"previous on page 1 asks nothing",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::Previous}},
         {"1/3", "3", kPages3, "1", kAtFirst, 1, 3},
         {"1"}},
        {"next on the last page asks nothing",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::Last}, {Step::Next}},
         {"3/3", "1", kPages3, "3", kAtLast, 3, 3},
         {"1", "3"}},
        {"go to a page past the end goes to the last",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 9}},
         {"3/3", "1", kPages3, "3", kAtLast, 3, 3},
         {"1", "3"}},
        {"go to page 0 or -1 goes to the first",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::GoTo, 0}, {Step::GoTo, -1}},
         {"1/3", "3", kPages3, "1", kAtFirst, 1, 3},
         {"1", "2", "1", "1"}},
        {"without rows no turn asks",
         Bar::Modules,
         0,
         3,
         {{Step::Load}, {Step::Next}, {Step::Previous}, {Step::Last}, {Step::GoTo, 1}},
         {"0/0", "0", {"0"}, "0", kAllOff, 0, 0},
         {"1"}},
        {"a failed turn keeps the page and counts the rows left",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::BreakTable}, {Step::Next}},
         {"2/3", "0", kPages3, "2", kAllOn, 2, 3},
         {"1", "2", "3"}},
        {"a failed last page keeps the page and counts the rows left",
         Bar::Modules,
         7,
         3,
         {{Step::Load}, {Step::GoTo, 2}, {Step::BreakTable}, {Step::Last}},
         {"2/3", "0", kPages3, "2", kAllOn, 2, 3},
         {"1", "2", "3"}},
        {"after a failed last page the next one starts from the page shown",
         Bar::Tests,
         7,
         3,
         {{Step::Load},
          {Step::GoTo, 2},
          {Step::BreakTable},
          {Step::Last},
          {Step::MendTable},
          {Step::Last}},
         {"3/3", "1", kPages3, "3", kAtLast, 3, 3},
         {"1", "2", "3", "3"}},
        {"after a failed turn the next one starts from the page shown",
         Bar::Tests,
         7,
         3,
         {{Step::Load},
          {Step::GoTo, 2},
          {Step::BreakTable},
          {Step::Next},
          {Step::MendTable},
          {Step::Next}},
         {"3/3", "1", kPages3, "3", kAtLast, 3, 3},
         {"1", "2", "3", "3"}},
        {"turns on a closed list keep the page",
         Bar::Tests,
         7,
         3,
         {{Step::LoadIntoOtherList}, {Step::CloseOtherList}, {Step::Next}, {Step::Previous}},
         {"1/3", "0", kPages3, "1", kAtFirst, 1, 3},
         {"1", "2"}},
        {"rows gone before a turn",
         Bar::Tests,
         7,
         3,
         {{Step::Load}, {Step::KeepRows, 0}, {Step::Next}},
         {"0/0", "0", {}, "", kAllOff, 0, 0},
         {"1", "2"}},
        {"rows fewer before a turn: the host's last page",
         Bar::Modules,
         13,
         3,
         {{Step::Load}, {Step::GoTo, 4}, {Step::KeepRows, 7}, {Step::Next}},
         {"3/3", "1", kPages5, "3", kAtLast, 3, 3},
         {"1", "4", "5"}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own session, tables and pagers, so a table broken or a page turned in
        // one case can't reach the next.
        openMainWindow(c.rows, c.pageSize);
        // Opened for every case, though few use it, so that all cases start from the same set of
        // windows.
        openOtherList();
        clearJournals();
        for (const Op& op : c.ops)
            run(c.bar, op);
        // Read only after all the steps: a case describes the final bar, and what happened on the
        // way shows in the pages asked.
        expectBar(readBar(pagerOf(c.bar)), c.expected);
        // Tells apart cases that end with the same bar. The last page of a query grown from 7 to
        // 13 rows is asked for as 3, the old last page, and then as 5, once the host has reported
        // the new count.
        EXPECT_EQ(pagesAsked(), c.pagesAsked);
        // Closing here also mends a broken table before the next case deletes from it and fills
        // it.
        closeMainWindow();
    }
}

// Every call of the host is followed by a report, and so is the bar's refresh; a turn that
// has no page to go to reports its entry only.
TEST_F(RecordsListPager, ReportsAroundTheHostCallAndTheRefresh) {
    // The steps in `before` bring the bar into position and are not checked; only the reports of
    // `op` are compared.
    struct TraceCase {
        const char* name;
        Bar bar;
        int rows;
        std::vector<Op> before;
        Op op;
        std::vector<std::string> codes;
    };
    // The first code is the entry, and the same code comes again after each host call and after
    // the refresh, which itself reports 001_041_1008_007. A last page on a grown query calls the
    // host twice and so gives five codes. A load without rows has no 007: it reports its entry and
    // the host call only.
    const std::vector<TraceCase> cases = {
        {"load",
         Bar::Tests,
         7,
         {},
         {Step::Load},
         {"001_041_1008_001", "001_041_1008_001", "001_041_1008_007", "001_041_1008_001"}},
        {"load without rows, module bar",
         Bar::Modules,
         0,
         {},
         {Step::Load},
         {"001_041_1008_001", "001_041_1008_001"}},
        {"next page",
         Bar::Modules,
         7,
         {{Step::Load}},
         {Step::Next},
         {"001_041_1008_005", "001_041_1008_005", "001_041_1008_007", "001_041_1008_005"}},
        {"previous on page 1",
         Bar::Modules,
         7,
         {{Step::Load}},
         {Step::Previous},
         {"001_041_1008_004"}},
        {"last page asked again after rows came",
         Bar::Tests,
         7,
         {{Step::Load}, {Step::AddRows, 6}},
         {Step::Last},
         {"001_041_1008_003", "001_041_1008_003", "001_041_1008_003", "001_041_1008_007",
          "001_041_1008_003"}},
    };
    for (const TraceCase& c : cases) {
        SCOPED_TRACE(c.name);
        openMainWindow(c.rows, 3);
        for (const Op& op : c.before)
            run(c.bar, op);
        // Drops what the preparing steps reported; otherwise their codes would stand before those
        // of the step under test.
        clearJournals();
        run(c.bar, c.op);
        EXPECT_EQ(traceCodes(), c.codes);
        closeMainWindow();
    }
}

// A click on a page button of either bar turns that bar's pager only, with the handler's code
// around the operation's.
TEST_F(RecordsListPager, PageButtonsTurnTheirOwnBar) {
    struct ButtonCase {
        ControlRef unit;
        Bar bar;
        const char* code;
        const char* operationCode;
        // All cases start from page 3 of 5, so previous gives 2, next 4 and last 5, and each
        // button has its own result.
        int pageAfter;
    };
    const std::vector<ButtonCase> cases = {
        {units::超级按钮_上页, Bar::Modules, "001_041_2003_036", "001_041_1008_004", 2},
        {units::超级按钮_下页, Bar::Modules, "001_041_2003_037", "001_041_1008_005", 4},
        {units::超级按钮_尾页, Bar::Modules, "001_041_2003_038", "001_041_1008_003", 5},
        {units::超级按钮_上页1, Bar::Tests, "001_041_2003_041", "001_041_1008_004", 2},
        {units::超级按钮_下页1, Bar::Tests, "001_041_2003_042", "001_041_1008_005", 4},
        {units::超级按钮_尾页1, Bar::Tests, "001_041_2003_043", "001_041_1008_003", 5},
    };
    // 13 rows in pages of 3 make five pages, enough for a middle page with neighbours on both
    // sides.
    openMainWindow(13, 3);
    for (Bar bar : {Bar::Modules, Bar::Tests}) {
        run(bar, {Step::Load});
    }
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.code);
        const Bar other = c.bar == Bar::Modules ? Bar::Tests : Bar::Modules;
        // Both bars go back to page 3 before each click, since the previous case moved one of
        // them. On a middle page every button has somewhere to lead.
        for (Bar bar : {Bar::Modules, Bar::Tests})
            pagerOf(bar).GoToPage(3);
        clearJournals();
        rt::ui::raise(c.unit, rt::ui::Event::Clicked);

        EXPECT_EQ(pagerOf(c.bar).currentPage, c.pageAfter);
        EXPECT_EQ(rt::ui::text(pagerOf(c.bar).pageLabel), std::to_string(c.pageAfter) + "/5");
        // Together with the single host call checked next, this shows that the click did not reach
        // the other pager.
        EXPECT_EQ(pagerOf(other).currentPage, 3);
        const auto calls = hostsupport::journal::entriesOf("外部接口_刷新超表");
        ASSERT_EQ(calls.size(), 1U);
        // The second argument of the host's call is the handle of the list to fill, and it must be
        // the list of the bar that was clicked.
        EXPECT_EQ(calls[0].arguments.at(1),
                  std::to_string(rt::ui::handleOf(pagerOf(c.bar).pagedList)));
        const std::vector<std::string> codes = traceCodes();
        // The checks below read the first, second and last code, so a shorter trace has to stop
        // the test here.
        ASSERT_GE(codes.size(), 3U);
        // The handler's own code opens and closes the trace, with the pager's operation reporting
        // in between.
        EXPECT_EQ(codes.front(), c.code);
        EXPECT_EQ(codes[1], c.operationCode);
        EXPECT_EQ(codes.back(), c.code);
    }
}

// A user's pick in the jump combo goes to the picked entry's page through the bound handler;
// choosing the entry from code afterwards raises nothing more.
TEST_F(RecordsListPager, PickInTheJumpComboGoesToThatPage) {
    openMainWindow(13, 3);
    for (Bar bar : {Bar::Modules, Bar::Tests}) {
        run(bar, {Step::Load});
    }
    clearJournals();
    // Entries start at page 1, so index 3 is page 4.
    rt::ui::comboUserPick(units::组合框_跳到1, 3);
    const ListPager& tests = pagerOf(Bar::Tests);
    EXPECT_EQ(tests.currentPage, 4);
    EXPECT_EQ(rt::ui::text(tests.pageLabel), "4/5");
    // A single request also shows that the bar's refresh, which selects the entry in the combo
    // again, did not set off a second jump.
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"4"});
    // From outside to inside: the handler enters, the jump enters, the host call is done, the bar
    // is refreshed, the jump reports after the refresh, and the handler leaves.
    EXPECT_EQ(traceCodes(), (std::vector<std::string>{"001_041_2003_044", "001_041_1008_006",
                                                      "001_041_1008_006", "001_041_1008_007",
                                                      "001_041_1008_006", "001_041_2003_044"}));
    EXPECT_EQ(pagerOf(Bar::Modules).currentPage, 1);

    clearJournals();
    // The same on the module bar: index 1 is page 2. The test bar has its own combo and handler
    // code, so both bindings are covered.
    rt::ui::comboUserPick(units::组合框_跳到, 1);
    EXPECT_EQ(pagerOf(Bar::Modules).currentPage, 2);
    EXPECT_EQ(rt::ui::text(pagerOf(Bar::Modules).pageLabel), "2/5");
    EXPECT_EQ(pagesAsked(), std::vector<std::string>{"2"});
    const std::vector<std::string> codes = traceCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.front(), "001_041_2003_039");
    EXPECT_EQ(codes.back(), "001_041_2003_039");
}

// The module bar's combo keeps the entry "0" for an empty list; picking it asks for no page.
TEST_F(RecordsListPager, PickingTheEmptyEntryAsksNothing) {
    openMainWindow(0, 3);
    run(Bar::Modules, {Step::Load});
    clearJournals();
    rt::ui::comboUserPick(units::组合框_跳到, 0);
    EXPECT_TRUE(pagesAsked().empty());
    // The jump reports its entry and then returns, so neither a host call nor a refresh leaves a
    // code between the two of the handler.
    EXPECT_EQ(traceCodes(), (std::vector<std::string>{"001_041_2003_039", "001_041_1008_006",
                                                      "001_041_2003_039"}));
    expectBar(readBar(pagerOf(Bar::Modules)), {"0/0", "0", {"0"}, "0", kAllOff, 0, 0});
}

// What the main window does to a paged list without going through its pager: the mode switch and
// a tree node empty both lists, a search for projects or modules empties the test records, and a
// delete reloads them.
enum class Elsewhere { PickMode, ChooseDateNode, Search, DeleteChosenRecord };

// A bar that describes the list above it: its label names the pager's page and count, its row
// label the rows that list holds, and its buttons lead only to other pages.
void expectDescribesItsList(const ListPager& pager) {
    // The expected label and buttons are worked out from the pager's own page and count, and the
    // row count is read from the list. This checks that bar, pager and list agree, not that a
    // certain page is shown.
    const testmanage::rules::PagerBar bar =
        testmanage::rules::pagerBar(pager.currentPage, pager.pageCount);
    EXPECT_EQ(rt::ui::text(pager.pageLabel), bar.pageText);
    EXPECT_EQ(rt::ui::text(pager.rowLabel), std::to_string(rt::ui::listRowCount(pager.pagedList)));
    EXPECT_EQ(rt::ui::isEnabled(pager.firstButton), bar.firstEnabled) << "first";
    EXPECT_EQ(rt::ui::isEnabled(pager.previousButton), bar.previousEnabled) << "previous";
    EXPECT_EQ(rt::ui::isEnabled(pager.nextButton), bar.nextEnabled) << "next";
    EXPECT_EQ(rt::ui::isEnabled(pager.lastButton), bar.lastEnabled) << "last";
}

// Both bars stand on their last page first; a list emptied elsewhere then has the bar of no
// query, which loads nothing.
TEST_F(RecordsListPager, ABarDescribesItsListWhateverEmptiedOrReloadedIt) {
    struct ElsewhereCase {
        const char* name;
        Elsewhere path;
        int value;  // the grouping mode, or the search scope
        // The bars whose lists must end up empty and without a query. The bars not named here only
        // have to agree with their lists.
        std::vector<Bar> emptied;
    };
    const std::vector<ElsewhereCase> cases = {
        {"grouping mode 提交时间", Elsewhere::PickMode, 0, {Bar::Modules, Bar::Tests}},
        {"grouping mode 测试类型", Elsewhere::PickMode, 2, {Bar::Modules, Bar::Tests}},
        {"a date node chosen lists no module", Elsewhere::ChooseDateNode, 0, {Bar::Modules}},
        {"a search for projects", Elsewhere::Search, 0, {Bar::Tests}},
        {"a search for modules", Elsewhere::Search, 1, {Bar::Tests}},
        {"a delete reloads both lists", Elsewhere::DeleteChosenRecord, 0, {}},
    };
    // Both bars must show this, the test bar included, although a load without rows leaves the
    // test bar's combo empty. It is the state of a bar with no query behind it, not of a query
    // that found nothing.
    const BarState noQuery = {"0/0", "0", {"0"}, "0", kAllOff, 0, 0};
    for (const ElsewhereCase& c : cases) {
        SCOPED_TRACE(c.name);
        openMainWindow(13, 3);
        // From the last page a bar that was not updated is easy to notice: it would still read 5/5
        // and have its first and previous buttons enabled.
        for (Bar bar : {Bar::Modules, Bar::Tests}) {
            run(bar, {Step::Load});
            run(bar, {Step::Last});
        }
        switch (c.path) {
            case Elsewhere::PickMode:
                rt::ui::comboUserPick(units::组合框_BUG, c.value);
                // Lets events that are still waiting run before the bars are read.
                rt::ui::processEvents();
                break;
            case Elsewhere::ChooseDateNode: {
                rt::ui::comboUserPick(units::组合框_BUG, c.value);
                rt::ui::processEvents();
                // Picking the grouping mode has just emptied both lists. They are loaded again so
                // that what the tree node does can be seen by itself.
                for (Bar bar : {Bar::Modules, Bar::Tests})
                    run(bar, {Step::Load});
                // The steps below choose node 0, so the tree must have at least one.
                ASSERT_GT(rt::ui::treeCount(units::树型框_BUG), 0);
                rt::ui::treeSetCurrent(units::树型框_BUG, 0);
                // The event carries the index of the chosen node; it is raised here with the same
                // index that was made current above.
                rt::ui::EventArgs args;
                args.index = 0;
                rt::ui::raise(units::树型框_BUG, rt::ui::Event::ItemChosen, args);
                break;
            }
            case Elsewhere::Search:
                rt::ui::setText(units::编辑框_查询, "M1");
                rt::ui::comboSetIndex(units::组合框_查找范围, c.value);
                rt::ui::raise(units::超级按钮_查询, rt::ui::Event::Clicked);
                break;
            case Elsewhere::DeleteChosenRecord:
                // The list stands on its last page, which holds a single row, so the delete takes
                // away the only row shown and the page count falls with it from 5 to 4.
                rt::ui::listSetCurrentRow(units::超级列表框_BUG显示, 0);
                rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
                rt::ui::raise(units::删除, rt::ui::Event::Clicked);
                // An answer that was not used up must not wait for a message box in a later step.
                rt::ui::clearMessageQueue();
                // One of 13 records is gone. Without this check the case would also pass if the
                // delete had done nothing, because an untouched bar still agrees with its list.
                EXPECT_EQ(db_.scalar("select count(*) from cs_gl"), "12");
                break;
        }
        for (Bar bar : {Bar::Modules, Bar::Tests}) {
            SCOPED_TRACE(bar == Bar::Modules ? "module bar" : "test bar");
            const ListPager& pager = pagerOf(bar);
            expectDescribesItsList(pager);
            // Bars that were not emptied are done at this point; the rest of the loop is about a
            // bar without a query.
            if (std::find(c.emptied.begin(), c.emptied.end(), bar) == c.emptied.end()) continue;
            expectBar(readBar(pager), noQuery);

            // No button, and no page of the combo, brings back a page of the query it held.
            clearJournals();
            // The events are raised on all four buttons although the bar shows them disabled, so
            // the check covers the pager behind the buttons and not just their look.
            for (ControlRef button :
                 {pager.firstButton, pager.previousButton, pager.nextButton, pager.lastButton})
                rt::ui::raise(button, rt::ui::Event::Clicked);
            // Index 0 is the entry "0", the only one this bar has.
            rt::ui::comboUserPick(pager.pageCombo, 0);
            EXPECT_TRUE(pagesAsked().empty());
            EXPECT_EQ(rt::ui::listRowCount(pager.pagedList), 0);
            expectBar(readBar(pager), noQuery);
        }
        closeMainWindow();
    }
}

// Heap bytes in use, as the C library counts them.
std::size_t heapInUse() {
    // Small blocks are counted in uordblks and large ones, which the allocator maps separately, in
    // hblkhd. Both are needed, since one big buffer for the combo would show up only in the
    // second.
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One million records are 50 251 pages of 20 rows. The jump combo offers every page all the
// same, but filling it and jumping to one must cost next to nothing beside the host's own work,
// in time and in memory.
TEST_F(RecordsListPager, FiftyThousandPagesCostTheBarNextToNothing) {
    constexpr int kPages = 50251;
    // A page close to the end, so that a jump whose cost grew with the page's position would show.
    // Its index in the combo is one less, 49999.
    constexpr int kPicked = 50000;
    // With one row per page, 50251 rows are enough for 50251 pages. The window is opened on empty
    // tables and the rows are added afterwards.
    openMainWindow(0, 1);
    // MariaDB's sequence table supplies the numbers, so one statement inserts all rows where
    // addRows would send one for each.
    db_.exec(
        "insert into cs_mklb (模块编号, 模块名称) select concat('M', seq), "
        "concat('模块', seq) from seq_1_to_" +
        std::to_string(kPages));
    ListPager& pager = pagerOf(Bar::Modules);
    const std::int32_t list = rt::ui::handleOf(pager.pagedList);
    const BarSource source = sourceOf(Bar::Modules);
    using Clock = std::chrono::steady_clock;
    // The shortest of three runs counts, because other load on the machine can only lengthen a
    // run.
    const auto best = [](auto&& step) {
        Clock::duration fastest = Clock::duration::max();
        for (int run = 0; run < 3; ++run) {
            const Clock::time_point start = Clock::now();
            step();
            fastest = std::min(fastest, Clock::now() - start);
        }
        return fastest;
    };
    // The host's part: the same two pages asked straight.
    const Clock::duration host = best([&] {
        testmanage::host::refreshList(db_.connection(), list, source.scheme,
                                      statementOf(Bar::Modules), 1, 1, testmanage::g_employeeNo);
        testmanage::host::refreshList(db_.connection(), list, source.scheme,
                                      statementOf(Bar::Modules), 1, kPicked,
                                      testmanage::g_employeeNo);
    });
    std::size_t heapGrowth = 0;
    const Clock::duration bar = best([&] {
        // Emptied before the measurement starts, so each run fills the combo from nothing and the
        // growth covers all of its entries.
        rt::ui::comboClear(pager.pageCombo);
        const std::size_t before = heapInUse();
        run(Bar::Modules, {Step::Load});
        // Taken before the pick, so it measures the load alone. The sizes are unsigned; the
        // minimum turns a heap that has shrunk into a growth of 0 instead of a huge number.
        heapGrowth = heapInUse() - std::min(before, heapInUse());
        rt::ui::comboUserPick(pager.pageCombo, kPicked - 1);
    });

    // The state left by the last run, which ended with the pick: fast is not enough, the bar must
    // also be right.
    EXPECT_EQ(rt::ui::text(pager.pageLabel), "50000/50251");
    EXPECT_EQ(rt::ui::comboCount(pager.pageCombo), kPages);
    // The last entry must be there with its text and value even though none of the checks above
    // had to open it.
    EXPECT_EQ(rt::ui::comboItemText(pager.pageCombo, kPages - 1), "50251");
    EXPECT_EQ(rt::ui::comboItemValue(pager.pageCombo, kPages - 1), kPages);
    EXPECT_EQ(rt::ui::comboIndex(pager.pageCombo), kPicked - 1);
    EXPECT_EQ(rt::ui::text(pager.pageCombo), "50000");
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    // Both times are the best of their runs, so the difference may even be slightly negative,
    // which passes.
    EXPECT_LT(ms(bar - host), 10.0) << "bar " << ms(bar) << " ms, host " << ms(host) << " ms";
    // The limit is 1048576 bytes, about 20 for each of the 50251 entries, which leaves no room for
    // a separate string object per page.
    EXPECT_LT(heapGrowth, std::size_t{1} << 20) << "bytes";
}

}  // namespace
