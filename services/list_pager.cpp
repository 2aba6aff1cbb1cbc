/*
 * Keeps a paged list and its navigation bar in step. A load stores the query and asks the host for
 * page 1; a turn asks for another page of the stored query. The host's answer to each ask is the
 * page count, negative when it failed, and from it pageCount and currentPage are set before
 * RefreshNavigator redraws the bar. An init function has to bind the controls before any operation
 * runs, since each one writes to them.
 */
#include "services/list_pager.h"

#include <string>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "rules/pages.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

// Both pagers report these same operation codes; only the init and destroy codes tell the two
// instances apart.
constexpr std::string_view kLoadQueryCode = "001_041_1008_001";
constexpr std::string_view kShowFirstPageCode = "001_041_1008_002";
constexpr std::string_view kShowLastPageCode = "001_041_1008_003";
constexpr std::string_view kShowPreviousPageCode = "001_041_1008_004";
constexpr std::string_view kShowNextPageCode = "001_041_1008_005";
constexpr std::string_view kGoToPageCode = "001_041_1008_006";
constexpr std::string_view kRefreshNavigatorCode = "001_041_1008_007";

// Filled by position, with the last-page button in second place. Every member has the same type,
// so two swapped entries would still compile and bind the wrong control.
struct PagerUnits {
    rt::ui::ControlRef firstButton;
    rt::ui::ControlRef lastButton;
    rt::ui::ControlRef previousButton;
    rt::ui::ControlRef nextButton;
    rt::ui::ControlRef pageCombo;
    rt::ui::ControlRef rowLabel;
    rt::ui::ControlRef pageLabel;
    rt::ui::ControlRef pagedList;
};

void bindPager(ListPager& pager, const PagerUnits& bar) {
    pager.firstButton = bar.firstButton;
    pager.lastButton = bar.lastButton;
    pager.previousButton = bar.previousButton;
    pager.nextButton = bar.nextButton;
    pager.pageCombo = bar.pageCombo;
    pager.rowLabel = bar.rowLabel;
    pager.pageLabel = bar.pageLabel;
    pager.pagedList = bar.pagedList;
    // Nothing is loaded yet, so there is no page to turn to.
    if (pager.pageCount == 0) {
        rt::ui::setEnabled(pager.previousButton, false);
        rt::ui::setEnabled(pager.nextButton, false);
        rt::ui::setEnabled(pager.lastButton, false);
        rt::ui::setEnabled(pager.firstButton, false);
    }
}

}  // namespace

void ListPager::destroy() {
    reportLocation(destroyCode);
    scheme = std::string();
    statement = std::string();
}

// The single way to the host's paging. It reads the stored handles and query, so these must be
// assigned before the call. Only LoadQuery passes the caller's flag; all other operations pass 1.
std::int32_t ListPager::askPage(std::int32_t page, std::int32_t flag) const {
    return host::refreshList(dbHandle, listHandle, scheme, statement, flag, page, g_employeeNo);
}

void ListPager::setPageButtonsEnabled(bool enabled) {
    rt::ui::setEnabled(firstButton, enabled);
    rt::ui::setEnabled(lastButton, enabled);
    rt::ui::setEnabled(previousButton, enabled);
    rt::ui::setEnabled(nextButton, enabled);
}

// Leaves one selected entry "0" in the combo: comboAdd's result is the index that is then
// selected. RefreshNavigator, by contrast, leaves the combo empty when there are no pages.
void ListPager::showNoRows() {
    setPageButtonsEnabled(false);
    rt::ui::comboClear(pageCombo);
    rt::ui::comboSetIndex(pageCombo, rt::ui::comboAdd(pageCombo, "0", 0));
    showNoPages();
}

// Tests the global g_dbHandle, not the pager's own dbHandle, which ForgetQuery has already set to
// 0 when it gets here. A handle that is no connection at all gives "0/0" and "0", not dashes.
void ListPager::showNoPages() {
    // Emptied while the database is out of reach, the list has no count that is known.
    const bool unknown = rt::db::isConnection(g_dbHandle) && !rt::db::reachable(g_dbHandle);
    rt::ui::setText(pageLabel, unknown ? "-" : rules::pagerBar(0, 0).pageText);
    rt::ui::setText(rowLabel, unknown ? "-" : "0");
}

// Without refreshWhenEmpty the bar still shows that the list is empty now.
void ListPager::showEmptyAnswer(std::string_view code) {
    if (!refreshWhenEmpty) {
        showNoRows();
        return;
    }
    RefreshNavigator();
    reportLocation(code);
}

// Asks the control itself for its rows, because after a failed ask neither the old label nor the
// page count tells what the list still holds.
void ListPager::countRowsHeld() {
    rt::ui::setText(rowLabel, std::to_string(rt::ui::listRowCount(pagedList)));
}

void ListPager::ForgetQuery() {
    dbHandle = 0;
    listHandle = 0;
    scheme.clear();
    statement.clear();
    refreshFlag = 0;
    // With pageCount at 0, ShowLastPage and turnTo return before they ask the host, so the cleared
    // handles and texts are not sent.
    pageCount = 0;
    currentPage = 0;
    showNoRows();
}

void ListPager::LoadQuery(std::int32_t connection, std::int32_t list, std::string_view listScheme,
                          std::string_view sql, std::int32_t flag) {
    reportLocation(kLoadQueryCode);
    dbHandle = connection;
    listHandle = list;
    // Copied into the pager's own strings, because later page turns send them again after the
    // caller's views may have ended.
    scheme = std::string(listScheme);
    statement = std::string(sql);
    refreshFlag = flag;
    // pagesOfAnswer comes between the raw answer and pageCount to keep the count from going
    // negative. A failed load therefore ends in the branch without rows, unlike a failed turn,
    // which keeps the old page.
    pageCount = rules::pagesOfAnswer(askPage(1, refreshFlag));
    reportLocation(kLoadQueryCode);
    if (pageCount == 0) {
        currentPage = 0;
        showNoRows();
        if (!refreshWhenEmpty) return;
        // Runs after showNoRows has put "0" into the combo and clears it again, so an instance
        // with refreshWhenEmpty ends with an empty combo.
        RefreshNavigator();
        reportLocation(kLoadQueryCode);
        return;
    }
    currentPage = 1;
    // One entry per page, as numbers the combo computes: 50 000 pages cost no item each.
    rt::ui::comboSetNumberRange(pageCombo, 1, pageCount);
    rt::ui::setEnabled(firstButton, true);
    rt::ui::setEnabled(lastButton, true);
    RefreshNavigator();
    reportLocation(kLoadQueryCode);
}

void ListPager::ShowFirstPage(std::int32_t connection, std::int32_t list,
                              std::string_view listScheme, std::string_view sql) {
    reportLocation(kShowFirstPageCode);
    dbHandle = connection;
    listHandle = list;
    scheme = std::string(listScheme);
    statement = std::string(sql);
    pageCount = rules::pagesOfAnswer(askPage(1, 1));
    reportLocation(kShowFirstPageCode);
    if (pageCount == 0) {
        currentPage = 0;
        showEmptyAnswer(kShowFirstPageCode);
        return;
    }
    currentPage = 1;
    RefreshNavigator();
    reportLocation(kShowFirstPageCode);
}

void ListPager::ShowLastPage() {
    reportLocation(kShowLastPageCode);
    // Without rows there is no last page to ask for.
    if (pageCount < 1) return;
    // Example: the stored count is 5 and the host answers 7 to the ask for page 5. The end has
    // moved, so lastPageAgain names a page for a second ask. There is no third ask, even if the
    // count grows once more.
    std::int32_t asked = pageCount;
    std::int32_t answer = askPage(asked, 1);
    reportLocation(kShowLastPageCode);
    // Rows came since the count was stored: the host showed the page asked, short of the end.
    if (const std::int32_t again = rules::lastPageAgain(asked, answer); again > 0) {
        asked = again;
        answer = askPage(asked, 1);
        reportLocation(kShowLastPageCode);
    }
    if (answer < 0) {
        // As after any failed turn, the bar keeps the page to turn from again.
        countRowsHeld();
        return;
    }
    // Stored only after the check for failure. If either ask fails, pageCount and currentPage both
    // keep their former values and still belong together.
    pageCount = answer;
    if (pageCount == 0) {
        currentPage = 0;
        showEmptyAnswer(kShowLastPageCode);
        return;
    }
    currentPage = rules::pageAfterAnswer(asked, pageCount);
    RefreshNavigator();
    reportLocation(kShowLastPageCode);
}

void ListPager::ShowPreviousPage() {
    turnTo(kShowPreviousPageCode, currentPage - 1);
}

void ListPager::ShowNextPage() {
    turnTo(kShowNextPageCode, currentPage + 1);
}

void ListPager::GoToPage(std::int32_t page) {
    // The target is brought into range before turnTo checks it, so a jump past the end lands on
    // the last page, while previous and next simply do nothing at the ends.
    turnTo(kGoToPageCode, rules::jumpTarget(page, pageCount));
}

void ListPager::turnTo(std::string_view code, std::int32_t page) {
    reportLocation(code);
    // On page 5 of 5, next asks for 6 and stops here, before any state has changed. With pageCount
    // 0 no page qualifies.
    if (!rules::isPageOf(page, pageCount)) return;
    // Kept for the failure branch: turning from 3 to 4 sets currentPage to 4 before the ask, and a
    // negative answer puts 3 back.
    const std::int32_t shownPage = currentPage;
    currentPage = page;
    const std::int32_t answer = askPage(currentPage, 1);
    reportLocation(code);
    if (answer < 0) {
        // The bar keeps the page to turn from again.
        currentPage = shownPage;
        countRowsHeld();
        return;
    }
    pageCount = answer;
    // The count may have shrunk since the last answer, so the page is fitted to the new count
    // before the bar is drawn.
    currentPage = rules::pageAfterAnswer(currentPage, pageCount);
    RefreshNavigator();
    reportLocation(code);
}

void ListPager::RefreshNavigator() {
    reportLocation(kRefreshNavigatorCode);
    const rules::PagerBar bar = rules::pagerBar(currentPage, pageCount);
    if (pageCount < 1) {
        rt::ui::comboClear(pageCombo);
        setPageButtonsEnabled(false);
        showNoPages();
        return;
    }
    // Selecting from code raises no event, so GoToPage does not run again.
    rt::ui::comboSetIndex(pageCombo,
                          rt::ui::comboFindExact(pageCombo, std::to_string(currentPage)));
    rt::ui::setText(pageLabel, bar.pageText);
    rt::ui::setText(rowLabel, std::to_string(rt::ui::listRowCount(pagedList)));
    rt::ui::setEnabled(firstButton, bar.firstEnabled);
    rt::ui::setEnabled(previousButton, bar.previousEnabled);
    rt::ui::setEnabled(nextButton, bar.nextEnabled);
    rt::ui::setEnabled(lastButton, bar.lastEnabled);
}

void InitModuleListPager(ListPager& pager) {
    reportLocation("001_041_1009_008");
    // destroyCode is a view, so it needs text that outlives the pager, as a literal does.
    pager.destroyCode = "001_041_1009_009";
    pager.refreshWhenEmpty = false;
    bindPager(pager, {units::超级按钮_首页, units::超级按钮_尾页, units::超级按钮_上页,
                      units::超级按钮_下页, units::组合框_跳到, units::标签_行, units::标签_页,
                      units::超级列表框_模块});
}

void InitTestListPager(ListPager& pager) {
    reportLocation("001_041_1008_008");
    pager.destroyCode = "001_041_1008_009";
    pager.refreshWhenEmpty = true;
    bindPager(pager, {units::超级按钮_首页1, units::超级按钮_尾页1, units::超级按钮_上页1,
                      units::超级按钮_下页1, units::组合框_跳到1, units::标签_行1, units::标签_页1,
                      units::超级列表框_BUG显示});
}

}  // namespace testmanage
