/*
 * Derives page numbers and the page bar from the counts the host answers, keeping no state between
 * calls.
 */
#include "rules/pages.h"

#include <algorithm>

namespace testmanage::rules {

std::int32_t pagesOfAnswer(std::int32_t answer) {
    return answer < 1 ? 0 : answer;
}

std::int32_t jumpTarget(std::int32_t page, std::int32_t pageCount) {
    // std::clamp needs its lower bound not above the upper one, so a count below 1 is answered
    // first.
    return pageCount < 1 ? 0 : std::clamp(page, 1, pageCount);
}

bool isPageOf(std::int32_t page, std::int32_t pageCount) {
    return page >= 1 && page <= pageCount;
}

std::int32_t pageAfterAnswer(std::int32_t page, std::int32_t pageCount) {
    return std::min(page, pageCount);
}

std::int32_t lastPageAgain(std::int32_t asked, std::int32_t answer) {
    // Asked 5 and answered 7 gives 7; answered 5 or fewer gives 0.
    return answer > asked ? answer : 0;
}

PagerBar pagerBar(std::int32_t currentPage, std::int32_t pageCount) {
    if (pageCount < 1) return {"0/0"};
    const bool atFirst = currentPage == 1;
    const bool atLast = currentPage == pageCount;
    return {std::to_string(currentPage) + "/" + std::to_string(pageCount), !atFirst, !atFirst,
            !atLast, !atLast};
}

}  // namespace testmanage::rules
