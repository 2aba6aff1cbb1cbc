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

// Only the scheme's columns and `id` are fetched: the documents and attachments in the blob
// columns of `select *` never travel for a list.
PageRead pageQuery(const hostpick::ListScheme& scheme, const std::string& rows,
                   std::int64_t rowCount, std::int64_t offset) {
    std::string fields;
    bool hasId = false;
    for (const hostpick::SchemeColumn& column : scheme.columns) {
        if (!fields.empty()) fields += ",";
        fields += hostsupport::backQuoted(column.field);
        hasId = hasId || column.field == "id";
    }
    if (!hasId) fields += ",`id`";
    // Pages need one fixed order, or a row could show on two pages and another on none.
    const std::int64_t onPage = std::min<std::int64_t>(scheme.pageSize, rowCount - offset);
    const std::int64_t fromEnd = rowCount - offset - onPage;
    // The server walks every row it skips: a page in the back half is nearer from the end.
    if (fromEnd < offset) {
        return {"select " + fields + rows + " order by `id` desc limit " + std::to_string(fromEnd) +
                    "," + std::to_string(onPage),
                true};
    }
    return {"select " + fields + rows + " order by `id` limit " + std::to_string(offset) + "," +
                std::to_string(scheme.pageSize),
            false};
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

    const std::string rows = hostpick::derivedRows(*statement, layout.condition);
    std::int64_t rowCount = 0;
    {
        rt::db::RecordSet count(rt::db::query(conn, "select count(*) as `n`" + rows));
        if (!count.valid() || rt::db::atEnd(count.handle())) {
            reportStatementError(conn, layout.schemeNo);
            return -1;
        }
        rowCount = rt::db::fieldInt(count.handle(), "n");
    }
    if (rowCount <= 0) return 0;
    const std::int64_t pageCount = (rowCount + layout.pageSize - 1) / layout.pageSize;
    const std::int64_t shown = page < 1 ? 1 : (page > pageCount ? pageCount : page);

    const PageRead read = pageQuery(layout, rows, rowCount, (shown - 1) * layout.pageSize);
    rt::db::RecordSet set(rt::db::query(conn, read.sql));
    if (!set.valid()) {
        reportStatementError(conn, layout.schemeNo);
        return -1;
    }
    fillRows(*list, layout, set.handle(), read.descending);
    return pageCount > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(pageCount);
}
