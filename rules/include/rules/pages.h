#pragma once

#include <cstdint>
#include <string>

// The arithmetic of a list's page bar: pages are 1 … pageCount, and 0 stands for none.
namespace testmanage::rules {

// The page count of a query the host has just filled: an answer below 1 (a failed fill, or no
// rows) is no page, never a count.
std::int32_t pagesOfAnswer(std::int32_t answer);

// The page that a jump to `page` shows: the nearest end for a page outside 1 … pageCount, 0
// when there are no pages.
std::int32_t jumpTarget(std::int32_t page, std::int32_t pageCount);

// Whether a turn to `page` asks the host for it.
bool isPageOf(std::int32_t page, std::int32_t pageCount);

// The page shown after the host answered `pageCount` for `page`: rows may have gone since the
// last count, and the host then shows its last page.
std::int32_t pageAfterAnswer(std::int32_t page, std::int32_t pageCount);

// The page to ask for again after asking for the stored last page `asked` and hearing of
// `answer` pages: rows came since the count was stored, so the page shown is not the last.
// 0 when the page shown is the last one, or there is none.
std::int32_t lastPageAgain(std::int32_t asked, std::int32_t answer);

struct PagerBar {
    std::string pageText;  // "current/count"
    bool firstEnabled = false;
    bool previousEnabled = false;
    bool nextEnabled = false;
    bool lastEnabled = false;
    bool operator==(const PagerBar&) const = default;
};
// The bar for the current page: "0/0" and no button without pages; the buttons lead only
// to pages other than the current one.
PagerBar pagerBar(std::int32_t currentPage, std::int32_t pageCount);

}  // namespace testmanage::rules
