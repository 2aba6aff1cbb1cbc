#include "services/list_pager.h"

#include <algorithm>
#include <string>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

constexpr std::string_view kLoadQueryCode = "001_041_1008_001";
constexpr std::string_view kShowFirstPageCode = "001_041_1008_002";
constexpr std::string_view kShowLastPageCode = "001_041_1008_003";
constexpr std::string_view kShowPreviousPageCode = "001_041_1008_004";
constexpr std::string_view kShowNextPageCode = "001_041_1008_005";
constexpr std::string_view kGoToPageCode = "001_041_1008_006";
constexpr std::string_view kRefreshNavigatorCode = "001_041_1008_007";

// A failed fill answers below 0; for a loading operation that is no rows, never a count.
std::int32_t pagesOf(std::int32_t answer) {
    return answer < 1 ? 0 : answer;
}

struct PagerUnits {
    int firstButton;
    int lastButton;
    int previousButton;
    int nextButton;
    int pageCombo;
    int rowLabel;
    int pageLabel;
    int pagedList;
};

rt::ui::ControlRef mainWindowUnit(int unit) {
    return {forms::MainWindow, unit};
}

void bindPager(ListPager& pager, const PagerUnits& bar) {
    pager.firstButton = mainWindowUnit(bar.firstButton);
    pager.lastButton = mainWindowUnit(bar.lastButton);
    pager.previousButton = mainWindowUnit(bar.previousButton);
    pager.nextButton = mainWindowUnit(bar.nextButton);
    pager.pageCombo = mainWindowUnit(bar.pageCombo);
    pager.rowLabel = mainWindowUnit(bar.rowLabel);
    pager.pageLabel = mainWindowUnit(bar.pageLabel);
    pager.pagedList = mainWindowUnit(bar.pagedList);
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

std::int32_t ListPager::askPage(std::int32_t page, std::int32_t flag) const {
    return host::refreshList(dbHandle, listHandle, scheme, statement, flag, page, g_employeeNo);
}

void ListPager::setPageButtonsEnabled(bool enabled) {
    rt::ui::setEnabled(firstButton, enabled);
    rt::ui::setEnabled(lastButton, enabled);
    rt::ui::setEnabled(previousButton, enabled);
    rt::ui::setEnabled(nextButton, enabled);
}

void ListPager::LoadQuery(std::int32_t connection, std::int32_t list, std::string_view listScheme,
                          std::string_view sql, std::int32_t flag) {
    reportLocation(kLoadQueryCode);
    dbHandle = connection;
    listHandle = list;
    scheme = std::string(listScheme);
    statement = std::string(sql);
    refreshFlag = flag;
    pageCount = pagesOf(askPage(1, refreshFlag));
    reportLocation(kLoadQueryCode);
    if (pageCount == 0) {
        currentPage = 0;
        rt::ui::setText(rowLabel, "0");
        setPageButtonsEnabled(false);
        rt::ui::comboClear(pageCombo);
        rt::ui::comboSetIndex(pageCombo, rt::ui::comboAdd(pageCombo, "0", 0));
        rt::ui::setText(pageLabel, "0/0");
        if (!refreshWhenEmpty) return;
        RefreshNavigator();
        reportLocation(kLoadQueryCode);
        return;
    }
    currentPage = 1;
    rt::ui::comboClear(pageCombo);
    for (std::int32_t page = 1; page <= pageCount; ++page) {
        rt::ui::comboAdd(pageCombo, std::to_string(page), page);
    }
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
    pageCount = pagesOf(askPage(1, 1));
    reportLocation(kShowFirstPageCode);
    if (pageCount == 0) {
        currentPage = 0;
        if (!refreshWhenEmpty) return;
    } else {
        currentPage = 1;
    }
    RefreshNavigator();
    reportLocation(kShowFirstPageCode);
}

void ListPager::ShowLastPage() {
    reportLocation(kShowLastPageCode);
    // Without rows there is no last page to ask for.
    if (pageCount < 1) return;
    pageCount = pagesOf(askPage(pageCount, 1));
    reportLocation(kShowLastPageCode);
    if (pageCount == 0) {
        currentPage = 0;
        if (!refreshWhenEmpty) return;
    } else {
        currentPage = pageCount;
    }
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
    turnTo(kGoToPageCode, pageCount < 1 ? 0 : std::clamp(page, 1, pageCount));
}

void ListPager::turnTo(std::string_view code, std::int32_t page) {
    reportLocation(code);
    if (page < 1 || page > pageCount) return;
    const std::int32_t shownPage = currentPage;
    currentPage = page;
    const std::int32_t answer = askPage(currentPage, 1);
    reportLocation(code);
    if (answer < 0) {
        // The page shown is still the old one.
        currentPage = shownPage;
        return;
    }
    pageCount = answer;
    // Rows may have gone since the last count; the host then shows its last page.
    currentPage = std::min(currentPage, pageCount);
    RefreshNavigator();
    reportLocation(code);
}

void ListPager::RefreshNavigator() {
    reportLocation(kRefreshNavigatorCode);
    if (pageCount < 1) {
        rt::ui::comboClear(pageCombo);
        setPageButtonsEnabled(false);
        rt::ui::setText(pageLabel, "0/0");
        rt::ui::setText(rowLabel, "0");
        return;
    }
    if (pageCount == 1) setPageButtonsEnabled(false);
    const std::string current = std::to_string(currentPage);
    // Selecting from code raises no event, so GoToPage does not run again.
    rt::ui::comboSetIndex(pageCombo, rt::ui::comboFindExact(pageCombo, current));
    rt::ui::setText(pageLabel, current + "/" + std::to_string(pageCount));
    rt::ui::setText(rowLabel, std::to_string(rt::ui::listRowCount(pagedList)));
    rt::ui::setEnabled(lastButton, true);
    const bool atFirst = currentPage == 1;
    rt::ui::setEnabled(previousButton, !atFirst);
    rt::ui::setEnabled(firstButton, !atFirst);
    const bool atLast = currentPage == pageCount;
    rt::ui::setEnabled(nextButton, !atLast);
    rt::ui::setEnabled(lastButton, !atLast);
}

void InitModuleListPager(ListPager& pager) {
    reportLocation("001_041_1009_008");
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
