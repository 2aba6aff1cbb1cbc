/*
 * Fills the test record list for a submission date prefix, and works out the number for a new test
 * record. Both escape their text for LIKE before it enters a statement on the shared connection.
 * Numbering turns two row ids into codes, joins them into a prefix and lets a RecordNumberSeries
 * choose after it has seen the numbers stored under that prefix. An empty string tells the caller
 * that no number could be made.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "rules/main_window_keys.h"
#include "rules/record_number.h"
#include "runtime/db.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/list_pager.h"

namespace testmanage {

namespace {

constexpr std::string_view kListByDateCode = "001_041_1002_007";
constexpr std::string_view kNumberingCode = "001_041_1002_008";

}  // namespace

// The prefix is matched from the start of the stored time: `2024-03` lists a month, `2024-03-05` a
// single day.
void DataService::ListTestRecordsByDate(rt::ui::ControlRef list, const std::string& datePrefix) {
    reportLocation(kListByDateCode);
    const std::string scheme = host::defaultScheme(g_dbHandle, rules::kTestListKey, g_employeeNo);
    reportLocation(kListByDateCode);
    if (scheme.empty()) return;
    const std::optional<std::string> pattern = rt::db::escapeLike(g_dbHandle, datePrefix);
    if (!pattern || !g_testListPager) return;

    // Cleared only once scheme, pattern and pager are all there, so the early returns above leave
    // the shown rows alone.
    rt::ui::listClear(list);
    const std::int32_t listHandle = rt::ui::handleOf(list);
    g_testListPager->LoadQuery(
        g_dbHandle, listHandle, scheme,
        "select * from `cs_gl` where `测试提交时间` like '" + *pattern + "%'", 1);
    reportLocation(kListByDateCode);
}

std::string DataService::NextTestRecordNumber(std::int32_t moduleId, std::int32_t testTypeId) {
    reportLocation(kNumberingCode);
    const std::string moduleCode = host::querySingle(
        g_dbHandle, "select `模块编号` from `cs_mklb` where `id`=" + std::to_string(moduleId),
        "模块编号");
    reportLocation(kNumberingCode);
    // Without this return the failure text itself would become part of the number's prefix.
    if (moduleCode == host::kWrong) {
        host::showMessage(g_dbHandle, "001_041_00011");
        reportLocation(kNumberingCode);
        return {};
    }
    const std::string testTypeCode = host::querySingle(
        g_dbHandle,
        "select `类别编号` from `personmanage_sort` where `id`=" + std::to_string(testTypeId),
        "类别编号");
    reportLocation(kNumberingCode);
    if (testTypeCode == host::kWrong) {
        host::showMessage(g_dbHandle, "001_041_00012");
        reportLocation(kNumberingCode);
        return {};
    }

    // Module code `M1` and test type code `test_2` give `M1_test_2_`. LIKE reads `_` as any one
    // character, so the prefix is escaped before `%` is added.
    const std::string prefix = moduleCode + "_" + testTypeCode + "_";
    const std::optional<std::string> pattern = rt::db::escapeLike(g_dbHandle, prefix);
    // Stays empty when the prefix cannot be escaped, so that case and a failed query share the
    // message below.
    rt::db::RecordSet rows;
    if (pattern) {
        rows = rt::db::RecordSet(host::queryRecordSet(
            g_dbHandle, "select `编号` from `cs_gl` where `编号` like '" + *pattern + "%'"));
        reportLocation(kNumberingCode);
    }
    if (!rows.valid()) {
        host::showMessage(g_dbHandle, "001_041_00008");
        reportLocation(kNumberingCode);
        return {};
    }

    rules::RecordNumberSeries series(prefix);
    for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle()))
        series.consider(rt::db::fieldText(rows.handle(), "编号"));
    return series.next();
}

}  // namespace testmanage
