#include "list_scheme.h"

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

bool loadColumns(std::int32_t conn, const std::string& quotedNo, ListScheme& scheme) {
    rt::db::RecordSet set(rt::db::query(conn,
                                        "select `field`, `caption`, `width`, `alignment` from "
                                        "`host_list_column` where `scheme_no` = " +
                                            quotedNo + " order by `position`"));
    if (!set.valid()) return false;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        SchemeColumn column;
        column.field = rt::db::fieldText(set.handle(), "field");
        column.caption = rt::db::fieldText(set.handle(), "caption");
        column.width = static_cast<int>(rt::db::fieldInt(set.handle(), "width"));
        column.alignment = alignmentOf(rt::db::fieldInt(set.handle(), "alignment"));
        scheme.columns.push_back(std::move(column));
    }
    return true;
}

}  // namespace

SchemeLookup loadScheme(std::int32_t conn, std::string_view schemeNo) {
    SchemeLookup lookup;
    if (schemeNo.empty()) return lookup;
    const std::optional<std::string> quotedNo = rt::db::quote(conn, schemeNo);
    if (!quotedNo) {
        reportFailure(conn, "list scheme could not be looked up");
        lookup.failed = true;
        return lookup;
    }
    rt::db::RecordSet set(rt::db::query(
        conn,
        "select `list_key`, `page_size`, `filter_condition` from `host_list_scheme` where "
        "`scheme_no` = " +
            *quotedNo));
    if (!set.valid()) {
        reportFailure(conn, "list scheme " + std::string(schemeNo) + " could not be read");
        lookup.failed = true;
        return lookup;
    }
    if (rt::db::atEnd(set.handle())) return lookup;

    ListScheme scheme;
    scheme.schemeNo = std::string(schemeNo);
    scheme.listKey = rt::db::fieldText(set.handle(), "list_key");
    // A page size below 1 would divide by zero; such a row gets the usual size.
    const std::int64_t pageSize = rt::db::fieldInt(set.handle(), "page_size");
    scheme.pageSize = pageSize >= 1 && pageSize <= 100000 ? static_cast<int>(pageSize) : 20;
    scheme.condition = rt::db::fieldText(set.handle(), "filter_condition");
    if (!loadColumns(conn, *quotedNo, scheme)) {
        reportFailure(conn, "columns of list scheme " + scheme.schemeNo + " could not be read");
        lookup.failed = true;
        return lookup;
    }
    for (const SchemeColumn& column : scheme.columns) {
        if (!hostsupport::isPlainIdentifier(column.field)) {
            std::cerr << "hostpick: list scheme " << scheme.schemeNo
                      << " has a column that names no plain field\n";
            lookup.failed = true;
            return lookup;
        }
    }
    lookup.scheme = std::move(scheme);
    return lookup;
}

std::string defaultSchemeNo(std::int32_t conn, std::string_view listKey,
                            std::string_view employeeNo) {
    const std::optional<std::string> key = rt::db::quote(conn, listKey);
    const std::optional<std::string> employee = rt::db::quote(conn, employeeNo);
    if (!key || !employee) return {};
    rt::db::RecordSet set(rt::db::query(
        conn, "select `scheme_no` from `host_list_scheme` where `list_key` = " + *key +
                  " and `is_filter` = 0 and (`owner` = " + *employee +
                  " or `owner` = '*') order by (`owner` = '*'), `id` limit 1"));
    if (!set.valid()) {
        reportFailure(conn, "list schemes could not be read");
        return {};
    }
    if (rt::db::atEnd(set.handle())) return {};
    return rt::db::fieldText(set.handle(), "scheme_no");
}

std::string storeFilterScheme(std::int32_t conn, const ListScheme& base,
                              std::string_view employeeNo, std::string_view condition) {
    // uuid_short() is unique on the server, so two people filtering at once get two numbers.
    std::string schemeNo;
    {
        rt::db::RecordSet set(rt::db::query(conn, "select uuid_short() as `n`"));
        if (!set.valid() || rt::db::atEnd(set.handle())) {
            reportFailure(conn, "no number for a filter scheme");
            return {};
        }
        schemeNo = base.listKey + "_filter_" + rt::db::fieldText(set.handle(), "n");
    }
    const std::optional<std::string> no = rt::db::quote(conn, schemeNo);
    const std::optional<std::string> key = rt::db::quote(conn, base.listKey);
    const std::optional<std::string> owner = rt::db::quote(conn, employeeNo);
    const std::optional<std::string> where = rt::db::quote(conn, condition);
    const std::optional<std::string> baseNo = rt::db::quote(conn, base.schemeNo);
    if (!no || !key || !owner || !where || !baseNo) return {};

    if (!rt::db::execute(conn,
                         "insert into `host_list_scheme` (`scheme_no`, `list_key`, `owner`, "
                         "`is_filter`, `page_size`, `filter_condition`) values (" +
                             *no + ", " + *key + ", " + *owner + ", 1, " +
                             std::to_string(base.pageSize) + ", " + *where + ")")) {
        reportFailure(conn, "filter scheme could not be stored");
        return {};
    }
    if (!rt::db::execute(conn,
                         "insert into `host_list_column` (`scheme_no`, `position`, `field`, "
                         "`caption`, `width`, `alignment`) select " +
                             *no +
                             ", `position`, `field`, `caption`, `width`, `alignment` from "
                             "`host_list_column` where `scheme_no` = " +
                             *baseNo)) {
        reportFailure(conn, "columns of a filter scheme could not be stored");
        // A scheme without its columns would show an empty list; better none at all.
        rt::db::execute(conn, "delete from `host_list_scheme` where `scheme_no` = " + *no);
        return {};
    }
    return schemeNo;
}

}  // namespace hostpick
