// 外部接口_筛选: a person narrows a list down; the answer is a scheme that carries the condition.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "derived_rows.h"
#include "filter_condition.h"
#include "filter_scheme.h"
#include "filter_session.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "list_scheme.h"
#include "runtime/codec.h"
#include "runtime/db.h"
#include "runtime/ui/message_box.h"

namespace {

// The condition is tried on the list's own statement before it is stored, so that a scheme
// never holds a condition that its list cannot run.
bool conditionRuns(std::int32_t conn, const std::string& baseSql, const std::string& condition) {
    rt::db::RecordSet set(
        rt::db::query(conn, "select count(*) as `n`" + hostpick::derivedRows(baseSql, condition)));
    if (set.valid()) return true;
    std::cerr << "hostpick: a filter condition does not run on its list: "
              << rt::db::lastError(conn) << '\n';
    return false;
}

void warn(const std::string& text) {
    rt::ui::messageBox("筛选", text, rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
}

std::string chooseFilter(std::int32_t conn, const std::string& listKey,
                         const std::string& employeeNo, const std::string& baseSql) {
    const hostpick::DefaultScheme found = hostpick::defaultScheme(conn, listKey, employeeNo);
    const std::string& baseNo = found.schemeNo;
    if (baseNo.empty()) return {};
    const hostpick::SchemeLookup& base = found.lookup;
    if (base.failed || !base.scheme || base.scheme->columns.empty()) return {};

    const std::optional<std::vector<hostpick::FilterCondition>> chosen =
        hostpick::askFilterConditions(base.scheme->columns);
    if (!chosen) return {};
    // Confirming without any condition chooses the list as it is.
    if (chosen->empty()) return baseNo;

    std::vector<std::string> fields;
    for (const hostpick::SchemeColumn& column : base.scheme->columns)
        fields.push_back(column.field);
    const std::optional<std::string> condition = hostpick::conditionSql(conn, *chosen, fields);
    if (!condition) return {};
    // A condition of the scheme itself still holds under the person's.
    const std::string combined = base.scheme->condition.empty()
                                     ? *condition
                                     : "(" + base.scheme->condition + ") and " + *condition;
    // Longer would not fit the scheme; the person learns the limit instead of seeing nothing.
    const std::optional<std::string> stored = rt::gbk::fromUtf8(combined);
    if (stored && stored->size() > hostpick::kConditionLimit) {
        warn("筛选条件太长：保存的筛选条件最多 " + std::to_string(hostpick::kConditionLimit) +
             " 字节，这个条件有 " + std::to_string(stored->size()) + " 字节。请缩短筛选值。");
        return {};
    }
    if (!conditionRuns(conn, baseSql, combined)) {
        warn("这个筛选条件不能用于该列表。");
        return {};
    }
    std::string why;
    std::string schemeNo =
        hostpick::storeUserFilterScheme(conn, *base.scheme, employeeNo, combined, why);
    if (schemeNo.empty()) {
        std::cerr << "hostpick: " << why << '\n';
        warn("筛选方案无法保存，列表保持原样。");
    }
    return schemeNo;
}

}  // namespace

HOST_ROUTINE const char* 外部接口_筛选(std::int32_t conn, const char* listKey,
                                       const char* employeeNo, const char* baseSql) {
    thread_local std::string slot;
    using hostsupport::journalText;
    hostsupport::journal::record("外部接口_筛选",
                                 {hostsupport::journalInt(conn), journalText(listKey),
                                  journalText(employeeNo), journalText(baseSql)});
    const std::optional<std::string> key = hostsupport::utf8Argument(listKey);
    const std::optional<std::string> employee = hostsupport::utf8Argument(employeeNo);
    const std::optional<std::string> statement = hostsupport::utf8Argument(baseSql);
    if (!key || !employee || !statement || !rt::db::isConnection(conn)) {
        return hostsupport::gbkResult(slot, "");
    }
    return hostsupport::gbkResult(slot, chooseFilter(conn, *key, *employee, *statement));
}
