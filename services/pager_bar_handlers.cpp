/*
 * Connects the buttons and jump combos of both navigation bars to their pagers. BindPagerBarEvents
 * describes each bar by its pager, control ids and trace codes, and bindBar turns that into four
 * event handlers. When an event fires, the handler looks at the pager pointer at that moment and
 * does nothing but report its code if the pointer is empty.
 */
#include "services/pager_bar_handlers.h"

#include <memory>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "services/list_pager.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;
using PageTurn = void (ListPager::*)();

// Each handler reports its code around the pager's operation.
void turnPage(std::string_view code, const std::unique_ptr<ListPager>& pager, PageTurn turn) {
    reportLocation(code);
    if (pager) ((*pager).*turn)();
    reportLocation(code);
}

void jumpToChosenPage(std::string_view code, const std::unique_ptr<ListPager>& pager) {
    reportLocation(code);
    if (pager) {
        const int chosen = rt::ui::comboIndex(pager->pageCombo);
        // Passes the value of the chosen entry, not its index: entries start at page 1, so index 0
        // stands for page 1.
        pager->GoToPage(rt::ui::comboItemValue(pager->pageCombo, chosen));
    }
    reportLocation(code);
}

struct BarHandlers {
    // Refers to the owning pointer itself, not to the pager, so a pager created or replaced after
    // binding is still found.
    const std::unique_ptr<ListPager>& pager;
    int previousButton;
    int nextButton;
    int lastButton;
    int pageCombo;
    std::string_view previousCode;
    std::string_view nextCode;
    std::string_view lastCode;
    std::string_view jumpCode;
};

void bindBar(const BarHandlers& bar) {
    // Capturing pager by reference reaches the pointer bar.pager refers to, not the short-lived
    // BarHandlers, so handlers stay valid after bindBar returns. The codes are views of literals.
    const auto clicked = [](int unit, std::string_view code,
                            const std::unique_ptr<ListPager>& pager, PageTurn turn) {
        rt::ui::bind(forms::MainWindow, unit, rt::ui::Event::Clicked,
                     [code, &pager, turn](rt::ui::EventArgs&) { turnPage(code, pager, turn); });
    };
    clicked(bar.previousButton, bar.previousCode, bar.pager, &ListPager::ShowPreviousPage);
    clicked(bar.nextButton, bar.nextCode, bar.pager, &ListPager::ShowNextPage);
    clicked(bar.lastButton, bar.lastCode, bar.pager, &ListPager::ShowLastPage);
    rt::ui::bind(forms::MainWindow, bar.pageCombo, rt::ui::Event::SelectionChanged,
                 [code = bar.jumpCode, &pager = bar.pager](rt::ui::EventArgs&) {
                     jumpToChosenPage(code, pager);
                 });
}

}  // namespace

void BindPagerBarEvents() {
    bindBar({g_moduleListPager, units::超级按钮_上页, units::超级按钮_下页, units::超级按钮_尾页,
             units::组合框_跳到, "001_041_2003_036", "001_041_2003_037", "001_041_2003_038",
             "001_041_2003_039"});
    bindBar({g_testListPager, units::超级按钮_上页1, units::超级按钮_下页1, units::超级按钮_尾页1,
             units::组合框_跳到1, "001_041_2003_041", "001_041_2003_042", "001_041_2003_043",
             "001_041_2003_044"});
}

}  // namespace testmanage
