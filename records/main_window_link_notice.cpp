/*
 * Shows in the main window's status bar that the database cannot be reached and empties that panel
 * when it can be again. WatchDatabaseLink registers a callback whose id stays in g_linkWatch until
 * StopWatchingDatabaseLink gives it back; the callback and a check made at registration both end
 * in showLink.
 */
#include "records/main_window_link_notice.h"

#include <cstdint>
#include <string_view>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "runtime/db.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/list_pager.h"

namespace testmanage {
namespace {

namespace units = forms::main_window;

constexpr std::string_view kUnreachable = "无法连接数据库，列表和内容未能读取";
// The middle panel, which holds nothing else.
constexpr int kNoticePanel = 1;

int g_linkWatch = 0;

// An empty paged list whose bar says "0/0" and 0 rows would pass for a list without data.
void showCountUnknown(const ListPager* pager) {
    // A list that still has rows or a page count keeps its figures.
    if (pager == nullptr || pager->pageCount != 0 || rt::ui::listRowCount(pager->pagedList) != 0)
        return;
    rt::ui::setText(pager->pageLabel, "-");
    rt::ui::setText(pager->rowLabel, "-");
}

void showLink(bool reachable) {
    if (!rt::ui::isLoaded(forms::MainWindow)) return;
    if (rt::ui::statusPanelCount(units::状态条_提示信息) <= kNoticePanel) return;
    rt::ui::statusSetPanelText(units::状态条_提示信息, kNoticePanel,
                               reachable ? std::string_view() : kUnreachable);
    if (reachable) return;
    showCountUnknown(g_moduleListPager.get());
    showCountUnknown(g_testListPager.get());
}

}  // namespace

void WatchDatabaseLink() {
    // g_linkWatch holds one id, so an earlier watch must end before a new id replaces it.
    StopWatchingDatabaseLink();
    g_linkWatch = rt::db::watchReachability([](std::int32_t connection, bool reachable) {
        if (connection == g_dbHandle) showLink(reachable);
    });
    // A link that is already down is shown at once, without waiting for the callback.
    if (rt::db::isConnection(g_dbHandle) && !rt::db::reachable(g_dbHandle)) showLink(false);
}

void StopWatchingDatabaseLink() {
    if (g_linkWatch != 0) rt::db::unwatchReachability(g_linkWatch);
    g_linkWatch = 0;
}

}  // namespace testmanage
