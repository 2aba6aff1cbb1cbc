// 外部接口_刷新超表: one page of a statement's rows in a report list, laid out by a scheme.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "derived_rows.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/sql_identifier.h"
#include "hostsupport/text_boundary.h"
#include "list_scheme.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"

namespace {

using rt::ui::ControlRef;

// A handle of a closed window, or of a control of another kind, names no list to fill.
std::optional<ControlRef> reportListOf(std::int32_t handle) {
    const std::optional<ControlRef> ref = rt::ui::refOfHandle(handle);
    // The handle must still be the control's own: a window loaded again has new handles.
    if (!ref || ref->unit == 0 || !rt::ui::isLoaded(ref->window) || !rt::ui::exists(*ref) ||
        rt::ui::handleOf(*ref) != handle) {
        return std::nullopt;
    }
    const rt::ui::WindowDef* definition = rt::ui::windowDefinition(ref->window);
    if (definition == nullptr) return std::nullopt;
    for (const rt::ui::UnitDef& unit : definition->units) {
        if (unit.id == ref->unit) {
            if (unit.kind != rt::ui::ControlKind::ReportList) return std::nullopt;
            return ref;
        }
    }
    return std::nullopt;
}

// Painting stays off while a page is filled, and comes back on every path.
class RedrawOff {
  public:
    explicit RedrawOff(ControlRef list) : list_(list) { rt::ui::setRedraw(list_, false); }
    ~RedrawOff() { rt::ui::setRedraw(list_, true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

  private:
    ControlRef list_;
};

// The statement for one page, and whether it reads the page from the end of the `id` order.
struct PageRead {
    std::string sql;
    bool descending = false;
};

std::string shownFields(const hostpick::ListScheme& scheme, std::string_view prefix) {
    std::string fields;
    bool hasId = false;
    for (const hostpick::SchemeColumn& column : scheme.columns) {
        if (!fields.empty()) fields += ",";
        fields.append(prefix).append(hostsupport::backQuoted(column.field));
        hasId = hasId || column.field == "id";
    }
    if (!hasId) fields.append(",").append(prefix).append("`id`");
    return fields;
}

// Where the page starts and how many rows it has; a page in the back half is counted from the
// end, since the server walks every row it skips.
struct PageWindow {
    std::int64_t skip = 0;
    std::int64_t rows = 0;
    bool fromEnd = false;
};

PageWindow pageWindow(const hostpick::ListScheme& scheme, std::int64_t rowCount,
                      std::int64_t offset) {
    const std::int64_t onPage = std::min<std::int64_t>(scheme.pageSize, rowCount - offset);
    const std::int64_t fromEnd = rowCount - offset - onPage;
    if (fromEnd < offset) return {fromEnd, onPage, true};
    return {offset, scheme.pageSize, false};
}

std::string orderAndLimit(const PageWindow& window) {
    return std::string(" order by `id`") + (window.fromEnd ? " desc" : "") + " limit " +
           std::to_string(window.skip) + "," + std::to_string(window.rows);
}

// Only the scheme's columns and `id` are fetched: the documents and attachments in the blob
// columns of `select *` never travel for a list.
PageRead derivedPageQuery(const hostpick::ListScheme& scheme, const std::string& rows,
                          const PageWindow& window) {
    // Pages need one fixed order, or a row could show on two pages and another on none.
    return {"select " + shownFields(scheme, "") + rows + orderAndLimit(window), window.fromEnd};
}

std::string whereClause(const hostpick::TableRows& rows) {
    return rows.condition.empty() ? std::string() : " where " + rows.condition;
}

std::string idsQuery(const hostpick::TableRows& rows, const std::string& hint,
                     const PageWindow& window) {
    return "select `id` from " + rows.table + hint + whereClause(rows) + orderAndLimit(window);
}

// A deferred join: the page's ids first, from the index alone, then the shown columns of those
// rows only, the ids leading the join. Ids name rows, as their row values do.
PageRead deferredPageQuery(const hostpick::ListScheme& scheme, const hostpick::TableRows& rows,
                           const std::string& ids) {
    return {"select straight_join " + shownFields(scheme, "`p`.") + " from (" + ids +
                ") as `k` join " + rows.table + " as `p` on `p`.`id` = `k`.`id` order by `p`.`id`",
            false};
}

// The server's own way to the page's ids. For `order by id limit` it may walk the table in `id`
// order, hoping to meet matches early: cheap when they are many from the start, a read of the
// whole table when they sit at its far end (the newest dates) or are few.
struct IdPlan {
    bool walksTable = false;
    std::string usableKeys;  // back-quoted, comma-joined; empty when none
};

std::optional<IdPlan> idPlanOf(std::int32_t conn, const std::string& ids) {
    rt::db::RecordSet plan(rt::db::query(conn, "explain " + ids));
    // A plan of more tables (a subquery in the condition) is the server's to choose.
    if (!plan.valid() || rt::db::rowCount(plan.handle()) != 1) return std::nullopt;
    const std::string type = rt::db::fieldText(plan.handle(), "type");
    const std::string extra = rt::db::fieldText(plan.handle(), "Extra");
    const std::string chosen = rt::db::fieldText(plan.handle(), "key");
    // Rows in `id` order that the condition then sorts out: along the primary key (a range of
    // it too), or along an index that must look each row up.
    const bool sortsOut = extra.find("Using where") != std::string::npos &&
                          extra.find("filesort") == std::string::npos;
    IdPlan idPlan;
    idPlan.walksTable =
        sortsOut && ((type == "index" && extra.find("Using index") == std::string::npos) ||
                     (chosen == "PRIMARY" && (type == "index" || type == "range")));
    // The primary key is the walk itself.
    const std::string keys = rt::db::fieldText(plan.handle(), "possible_keys");
    std::string_view rest = keys;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view key = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (key == "PRIMARY") continue;
        if (!hostsupport::isPlainIdentifier(key)) {
            idPlan.usableKeys.clear();
            break;
        }
        if (!idPlan.usableKeys.empty()) idPlan.usableKeys += ",";
        idPlan.usableKeys += hostsupport::backQuoted(key);
    }
    return idPlan;
}

// A walk is tried while it is short: it must meet the page's rows within ten times their count.
constexpr std::int64_t kLongestTriedWalk = 1000;

using Page = std::pair<rt::db::RecordSet, bool>;  // the rows, and whether they come descending

// A short walk answers the page itself: the walk reads whole rows along the primary key anyway,
// so it fetches their shown columns at once.
std::optional<Page> pageOfShortWalk(std::int32_t conn, const hostpick::ListScheme& scheme,
                                    const hostpick::TableRows& rows, const PageWindow& window,
                                    std::int64_t rowCount) {
    const std::int64_t reach = window.skip + window.rows;
    if (reach > kLongestTriedWalk) return std::nullopt;
    // Past the limit the server stops and answers the rows it has met: too few.
    rt::db::RecordSet set(rt::db::query(
        conn, "select " + shownFields(scheme, "") + " from " + rows.table + whereClause(rows) +
                  orderAndLimit(window) + " rows examined " + std::to_string(10 * reach)));
    if (!set.valid()) return std::nullopt;
    const std::int64_t expected = std::min(window.rows, rowCount - window.skip);
    if (rt::db::rowCount(set.handle()) != expected) return std::nullopt;
    return Page{std::move(set), window.fromEnd};
}

// The page's ids: the server's way when it is bounded, a walk only when it proves short, and
// else the way of an index of the condition (or, for a scan, one already in `id` order), so that
// a page costs no more than its count.
Page tablePage(std::int32_t conn, const hostpick::ListScheme& scheme,
               const hostpick::TableRows& rows, const PageWindow& window, std::int64_t rowCount) {
    std::string ids = idsQuery(rows, "", window);
    if (!rows.condition.empty()) {
        const std::optional<IdPlan> plan = idPlanOf(conn, ids);
        if (plan && plan->walksTable) {
            if (std::optional<Page> walked = pageOfShortWalk(conn, scheme, rows, window, rowCount))
                return std::move(*walked);
            ids = idsQuery(rows,
                           plan->usableKeys.empty() ? " ignore index for order by (PRIMARY)"
                                                    : " force index (" + plan->usableKeys + ")",
                           window);
        }
    }
    const PageRead read = deferredPageQuery(scheme, rows, ids);
    return {rt::db::RecordSet(rt::db::query(conn, read.sql)), read.descending};
}

std::optional<std::int64_t> countRows(std::int32_t conn, const std::string& sql) {
    rt::db::RecordSet count(rt::db::query(conn, sql));
    if (!count.valid() || rt::db::atEnd(count.handle())) return std::nullopt;
    return rt::db::fieldInt(count.handle(), "n");
}

// The statement's rows: its table's own when the statement is no more than them, the derived
// table else, and also when the server refuses the plain form.
struct StatementRows {
    std::string derived;
    std::optional<hostpick::TableRows> table;
    std::optional<std::int64_t> count;
};

StatementRows countStatementRows(std::int32_t conn, const std::string& statement,
                                 const hostpick::ListScheme& scheme) {
    StatementRows rows{hostpick::derivedRows(statement, scheme.condition),
                       hostpick::tableRows(statement, scheme.condition), std::nullopt};
    if (rows.table) {
        rows.count = countRows(
            conn, "select count(*) as `n` from " + rows.table->table + whereClause(*rows.table));
        if (!rows.count) rows.table.reset();
    }
    if (!rows.count) rows.count = countRows(conn, "select count(*) as `n`" + rows.derived);
    return rows;
}

Page readPage(std::int32_t conn, const hostpick::ListScheme& scheme, const StatementRows& rows,
              const PageWindow& window) {
    if (rows.table) {
        Page page = tablePage(conn, scheme, *rows.table, window, *rows.count);
        if (page.first.valid()) return page;
    }
    const PageRead read = derivedPageQuery(scheme, rows.derived, window);
    return {rt::db::RecordSet(rt::db::query(conn, read.sql)), read.descending};
}

void layOutColumns(ControlRef list, const hostpick::ListScheme& scheme) {
    rt::ui::listClearColumns(list);
    for (const hostpick::SchemeColumn& column : scheme.columns) {
        rt::ui::listAddColumn(list, column.caption, column.width, column.alignment);
    }
}

// A page read from the end arrives in descending order; the list shows it ascending.
void fillRows(ControlRef list, const hostpick::ListScheme& scheme, std::int32_t set,
              bool descending) {
    struct Row {
        std::int32_t id;
        std::vector<std::string> cells;
    };
    std::vector<Row> page;
    for (; !rt::db::atEnd(set); rt::db::next(set)) {
        Row row{static_cast<std::int32_t>(rt::db::fieldInt(set, "id")), {}};
        row.cells.reserve(scheme.columns.size());
        for (const hostpick::SchemeColumn& column : scheme.columns) {
            row.cells.push_back(rt::db::fieldText(set, column.field));
        }
        page.push_back(std::move(row));
    }
    if (descending) std::reverse(page.begin(), page.end());
    for (const Row& row : page) {
        const int index = rt::ui::listAddRow(list, row.cells[0], -1, row.id);
        for (std::size_t column = 1; column < row.cells.size(); ++column) {
            rt::ui::listSetCell(list, index, static_cast<int>(column), row.cells[column]);
        }
    }
}

void reportStatementError(std::int32_t conn, const std::string& schemeNo) {
    std::cerr << "hostpick: the list of scheme " << schemeNo << " could not be filled: "
              << (rt::db::isConnection(conn) ? rt::db::lastError(conn) : "no connection") << '\n';
}

}  // namespace

HOST_ROUTINE std::int32_t 外部接口_刷新超表(std::int32_t conn, std::int32_t listWindowHandle,
                                            const char* scheme, const char* sql, std::int32_t flag,
                                            std::int32_t page, const char* employeeNo) {
    using hostsupport::journalInt;
    using hostsupport::journalText;
    hostsupport::journal::record(
        "外部接口_刷新超表",
        {journalInt(conn), journalInt(listWindowHandle), journalText(scheme), journalText(sql),
         journalInt(flag), journalInt(page), journalText(employeeNo)});
    const std::optional<ControlRef> list = reportListOf(listWindowHandle);
    if (!list) return -1;

    const RedrawOff redrawOff(*list);
    rt::ui::listClear(*list);
    const std::optional<std::string> schemeNo = hostsupport::utf8Argument(scheme);
    const std::optional<std::string> statement = hostsupport::utf8Argument(sql);
    if (!schemeNo || !statement) return -1;

    const hostpick::SchemeLookup lookup = hostpick::loadScheme(conn, *schemeNo);
    if (lookup.failed) return -1;
    if (!lookup.scheme || lookup.scheme->columns.empty()) {
        rt::ui::listClearColumns(*list);
        return 0;
    }
    const hostpick::ListScheme& layout = *lookup.scheme;
    layOutColumns(*list, layout);

    const StatementRows rows = countStatementRows(conn, *statement, layout);
    if (!rows.count) {
        reportStatementError(conn, layout.schemeNo);
        return -1;
    }
    const std::int64_t rowCount = *rows.count;
    if (rowCount <= 0) return 0;
    const std::int64_t pageCount = (rowCount + layout.pageSize - 1) / layout.pageSize;
    const std::int64_t shown = page < 1 ? 1 : (page > pageCount ? pageCount : page);

    const auto [set, descending] =
        readPage(conn, layout, rows, pageWindow(layout, rowCount, (shown - 1) * layout.pageSize));
    if (!set.valid()) {
        reportStatementError(conn, layout.schemeNo);
        return -1;
    }
    fillRows(*list, layout, set.handle(), descending);
    return pageCount > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(pageCount);
}
