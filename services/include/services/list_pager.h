#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Binds one of MainWindow's report lists to its navigation bar and remembers the last query,
// whose pages the host fills into the list. pageCount is never negative and currentPage stays
// within 1 … pageCount (0 when there are no rows); no page below 1 or above pageCount is asked.
// The bar names the page the list shows and counts the rows it holds.
class ListPager {
  public:
    // Reports the instance's destroy code, then releases scheme and statement.
    void destroy();
    // A new query from page 1; the page combo is rebuilt for its pages.
    void LoadQuery(std::int32_t connection, std::int32_t list, std::string_view listScheme,
                   std::string_view sql, std::int32_t flag);
    // The query again from page 1; the page combo keeps its entries.
    void ShowFirstPage(std::int32_t connection, std::int32_t list, std::string_view listScheme,
                       std::string_view sql);
    // Page turns of the stored query.
    void ShowLastPage();
    void ShowPreviousPage();
    void ShowNextPage();
    // Pages outside 1 … pageCount are taken as the nearest end.
    void GoToPage(std::int32_t page);
    // Sets the bar from pageCount and currentPage.
    void RefreshNavigator();
    // For a list emptied or filled without this pager: the bar shows no pages, and the query is
    // forgotten so that no button brings a page of it back.
    void ForgetQuery();

    rt::ui::ControlRef firstButton;
    rt::ui::ControlRef lastButton;
    rt::ui::ControlRef previousButton;
    rt::ui::ControlRef nextButton;
    rt::ui::ControlRef pageCombo;
    rt::ui::ControlRef rowLabel;
    rt::ui::ControlRef pageLabel;
    rt::ui::ControlRef pagedList;
    std::int32_t dbHandle = 0;
    std::int32_t listHandle = 0;
    std::string scheme;
    std::string statement;
    std::int32_t refreshFlag = 0;
    std::int32_t pageCount = 0;
    std::int32_t currentPage = 0;
    // Whether an empty answer of a loading operation still refreshes the bar.
    bool refreshWhenEmpty = false;
    // The two instances report different destroy codes; the initialiser sets it.
    std::string_view destroyCode;

  private:
    // The host fills the list with one page of the stored query and answers the page count.
    std::int32_t askPage(std::int32_t page, std::int32_t flag) const;
    // A page of the stored query that exists; when the host fails the bar keeps its page.
    void turnTo(std::string_view code, std::int32_t page);
    void setPageButtonsEnabled(bool enabled);
    // The bar of a query without rows, with the single combo entry "0".
    void showNoRows();
    // "0/0" and 0 rows, or "-" for both while the database cannot be reached.
    void showNoPages();
    // A loading operation found no rows.
    void showEmptyAnswer(std::string_view code);
    // After a failed turn the host may have emptied the list.
    void countRowsHeld();
};

// Bind the module list's bar (g_moduleListPager) and the test-record list's bar
// (g_testListPager) of MainWindow; both leave the four page buttons disabled.
void InitModuleListPager(ListPager& pager);
void InitTestListPager(ListPager& pager);

}  // namespace testmanage
