#include "list_scheme.h"

#include <chrono>
#include <iostream>

#include "hostsupport/sql_identifier.h"
#include "runtime/db.h"

namespace hostpick {
namespace {

rt::ui::Alignment alignmentOf(std::int64_t code) {
    switch (code) {
        case 1:
            return rt::ui::Alignment::Right;
        case 2:
            return rt::ui::Alignment::Center;
        default:
            return rt::ui::Alignment::Left;
    }
}

void reportFailure(std::int32_t conn, std::string_view what) {
    std::cerr << "hostpick: " << what << ": "
              << (rt::db::isConnection(conn) ? rt::db::lastError(conn) : "no connection") << '\n';
}

// The columns that a scheme's rows carry from the join with `host_list_column`, one per row;
// a scheme without columns gives one row with none.
bool readColumns(std::int32_t set, ListScheme& scheme) {
    for (; !rt::db::atEnd(set); rt::db::next(set)) {
        if (rt::db::isNull(set, "field")) continue;
        SchemeColumn column;
        column.field = rt::db::fieldText(set, "field");
        column.caption = rt::db::fieldText(set, "caption");
        column.width = static_cast<int>(rt::db::fieldInt(set, "width"));
        column.alignment = alignmentOf(rt::db::fieldInt(set, "alignment"));
        scheme.columns.push_back(std::move(column));
    }
    for (const SchemeColumn& column : scheme.columns) {
        if (!hostsupport::isPlainIdentifier(column.field)) {
            std::cerr << "hostpick: list scheme " << scheme.schemeNo
                      << " has a column that names no plain field\n";
            return false;
        }
    }
    return true;
}

// The scheme of the set's first row and the columns of all of them.
SchemeLookup schemeOfRows(std::int32_t set, std::string schemeNo) {
    SchemeLookup lookup;
    if (rt::db::atEnd(set)) return lookup;
    ListScheme scheme;
    scheme.schemeNo = std::move(schemeNo);
    scheme.listKey = rt::db::fieldText(set, "list_key");
    // A page size below 1 would divide by zero; such a row gets the usual size.
    const std::int64_t pageSize = rt::db::fieldInt(set, "page_size");
    scheme.pageSize = pageSize >= 1 && pageSize <= 100000 ? static_cast<int>(pageSize) : 20;
    scheme.condition = rt::db::fieldText(set, "filter_condition");
    if (!readColumns(set, scheme)) {
        lookup.failed = true;
        return lookup;
    }
    lookup.scheme = std::move(scheme);
    return lookup;
}

// A scheme with its columns in one statement; `which` picks at most one row of
// `host_list_scheme` as `s`.
std::string schemeWithColumns(const std::string& which) {
    return "select `s`.`scheme_no`, `s`.`list_key`, `s`.`page_size`, `s`.`filter_condition`, "
           "`c`.`field`, `c`.`caption`, `c`.`width`, `c`.`alignment` from `host_list_scheme` as "
           "`s` left join `host_list_column` as `c` on `c`.`scheme_no` = `s`.`scheme_no` where " +
           which + " order by `c`.`position`";
}

// The default scheme that 外部接口_取默认方案编号 answered last, read with its columns, for the
// list refresh that follows it on the same connection: one statement instead of three. It
// serves once, and only at once; connection handles are never reused.
struct RecentDefault {
    std::int32_t conn = 0;
    std::chrono::steady_clock::time_point at;
    ListScheme scheme;
};
constexpr std::chrono::seconds kRecentDefaultLife{1};

std::optional<RecentDefault>& recentDefault() {
    thread_local std::optional<RecentDefault> recent;
    return recent;
}

std::optional<ListScheme> takeRecentDefault(std::int32_t conn, std::string_view schemeNo) {
    std::optional<RecentDefault>& recent = recentDefault();
    if (!recent) return std::nullopt;
    std::optional<RecentDefault> taken = std::move(recent);
    recent.reset();
    if (taken->conn != conn || taken->scheme.schemeNo != schemeNo ||
        std::chrono::steady_clock::now() - taken->at > kRecentDefaultLife) {
        return std::nullopt;
    }
    return std::move(taken->scheme);
}

}  // namespace

SchemeLookup loadScheme(std::int32_t conn, std::string_view schemeNo) {
    if (std::optional<ListScheme> recent = takeRecentDefault(conn, schemeNo)) {
        SchemeLookup lookup;
        lookup.scheme = std::move(recent);
        return lookup;
    }
    SchemeLookup lookup;
    if (schemeNo.empty()) return lookup;
    const std::optional<std::string> quotedNo = rt::db::quote(conn, schemeNo);
    if (!quotedNo) {
        reportFailure(conn, "list scheme could not be looked up");
        lookup.failed = true;
        return lookup;
    }
    rt::db::RecordSet set(rt::db::query(conn, schemeWithColumns("`s`.`scheme_no` = " + *quotedNo)));
    if (!set.valid()) {
        reportFailure(conn, "list scheme " + std::string(schemeNo) + " could not be read");
        lookup.failed = true;
        return lookup;
    }
    return schemeOfRows(set.handle(), std::string(schemeNo));
}

DefaultScheme defaultScheme(std::int32_t conn, std::string_view listKey,
                            std::string_view employeeNo) {
    DefaultScheme found;
    const std::optional<std::string> key = rt::db::quote(conn, listKey);
    const std::optional<std::string> employee = rt::db::quote(conn, employeeNo);
    if (!key || !employee) return found;
    rt::db::RecordSet set(rt::db::query(
        conn,
        schemeWithColumns("`s`.`id` = (select `id` from `host_list_scheme` where `list_key` = " +
                          *key + " and `is_filter` = 0 and (`owner` = " + *employee +
                          " or `owner` = '*') order by (`owner` = '*'), `id` limit 1)")));
    if (!set.valid()) {
        reportFailure(conn, "list schemes could not be read");
        return found;
    }
    if (rt::db::atEnd(set.handle())) return found;
    found.schemeNo = rt::db::fieldText(set.handle(), "scheme_no");
    found.lookup = schemeOfRows(set.handle(), found.schemeNo);
    return found;
}

std::string defaultSchemeNo(std::int32_t conn, std::string_view listKey,
                            std::string_view employeeNo) {
    DefaultScheme found = defaultScheme(conn, listKey, employeeNo);
    std::optional<RecentDefault>& recent = recentDefault();
    recent.reset();
    if (found.lookup.scheme) {
        recent =
            RecentDefault{conn, std::chrono::steady_clock::now(), std::move(*found.lookup.scheme)};
    }
    return found.schemeNo;
}

}  // namespace hostpick
