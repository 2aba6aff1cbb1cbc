// The main window's lists reloaded after any change, and its record display emptied.
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "rules/main_window_keys.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/catalogue_tables.h"
#include "services/data_service.h"
#include "services/list_pager.h"
#include "services/test_record_tables.h"

namespace testmanage {
namespace {

namespace units = forms::main_window;

constexpr std::string_view kRefreshCode = "001_041_1002_013";

// The user's scheme for a list; a list without one keeps its rows.
std::string schemeOf(std::string_view listKey) {
    std::string scheme = host::defaultScheme(g_dbHandle, listKey, g_employeeNo);
    reportLocation(kRefreshCode);
    return scheme;
}

void reloadThroughPager(ListPager* pager, std::string_view listKey, rt::ui::ControlRef list,
                        std::string_view statement) {
    const std::string scheme = schemeOf(listKey);
    if (scheme.empty() || pager == nullptr) return;
    pager->LoadQuery(g_dbHandle, rt::ui::handleOf(list), scheme, statement, 1);
    reportLocation(kRefreshCode);
}

void showEmptyDocument(rt::ui::ControlRef view) {
    rt::ui::editorLoad(view, rt::Bytes{});
    rt::ui::editorSetViewSetting(view, 1);
}

}  // namespace

void DataService::RefreshMainLists() {
    reportLocation(kRefreshCode);

    // The project list has no pager: its first page only.
    const std::string projectScheme = schemeOf(rules::kProjectListKey);
    if (!projectScheme.empty()) {
        host::refreshList(g_dbHandle, rt::ui::handleOf(units::超级列表框_项目), projectScheme,
                          catalogue::kProjectListStatement, 1, 1, g_employeeNo);
        reportLocation(kRefreshCode);
    }
    // From here on the module pager serves the main window's list again, also when the module
    // settings window had borrowed it.
    reloadThroughPager(g_moduleListPager.get(), rules::kModuleListKey, units::超级列表框_模块,
                       catalogue::kModuleListStatement);
    reloadThroughPager(g_testListPager.get(), rules::kTestListKey, units::超级列表框_BUG显示,
                       records::kAllTestRecordsStatement);

    rt::ui::listClear(units::超级列表框_反馈);
    rt::ui::listClear(units::超级列表框_附件内容);
    showEmptyDocument(units::办公组件_BUG内容);
    showEmptyDocument(units::办公组件_反馈);
}

}  // namespace testmanage
