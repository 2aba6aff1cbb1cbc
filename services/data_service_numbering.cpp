#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "services/data_service.h"
#include "services/list_pager.h"
#include "runtime/db.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

constexpr std::string_view kListByDateCode = "001_041_1002_007";
constexpr std::string_view kNumberingCode = "001_041_1002_008";

// The running number of a record numbered `prefix` + n: the whole remainder as a 64-bit
// number, so module and test-type codes may hold "_" themselves. A remainder that is not all
// digits, or that leaves no room for one more, counts 0.
std::int64_t runningNumber(std::string_view number, std::size_t prefixLength) {
    if (number.size() <= prefixLength) return 0;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() - 1;
    std::int64_t value = 0;
    for (char c : number.substr(prefixLength)) {
        if (c < '0' || c > '9') return 0;
        const int digit = c - '0';
        if (value > (kLargest - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

void DataService::ListTestRecordsByDate(rt::ui::ControlRef list, const std::string& datePrefix) {
    reportLocation(kListByDateCode);
    const std::string scheme = host::defaultScheme(g_dbHandle, "041_001", g_employeeNo);
    reportLocation(kListByDateCode);
    if (scheme.empty()) return;
    const std::optional<std::string> pattern = rt::db::escapeLike(g_dbHandle, datePrefix);
    if (!pattern || !g_testListPager) return;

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

    const std::string prefix = moduleCode + "_" + testTypeCode + "_";
    const std::optional<std::string> pattern = rt::db::escapeLike(g_dbHandle, prefix);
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

    std::int64_t largest = 0;
    for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle())) {
        const std::int64_t n =
            runningNumber(rt::db::fieldText(rows.handle(), "编号"), prefix.size());
        if (n > largest) largest = n;
    }
    return prefix + std::to_string(largest + 1);
}

}  // namespace testmanage
