// 外部接口_刷新超表: one page of a statement's rows in a report list, laid out by a scheme.
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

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

// Only the scheme's columns and `id` are fetched: the documents and attachments in the blob
// columns of `select *` never travel for a list.
std::string pageQuery(const hostpick::ListScheme& scheme, const std::string& rows,
                      std::int64_t offset) {
    std::string fields;
    bool hasId = false;
    for (const hostpick::SchemeColumn& column : scheme.columns) {
        if (!fields.empty()) fields += ",";
        fields += hostsupport::backQuoted(column.field);
        hasId = hasId || column.field == "id";
    }
    if (!hasId) fields += ",`id`";
    // Pages need one fixed order, or a row could show on two pages and another on none.
    return "select " + fields + rows + " order by `id` limit " + std::to_string(offset) + "," +
           std::to_string(scheme.pageSize);
}

void layOutColumns(ControlRef list, const hostpick::ListScheme& scheme) {
    rt::ui::listClearColumns(list);
    for (const hostpick::SchemeColumn& column : scheme.columns) {
        rt::ui::listAddColumn(list, column.caption, column.width, column.alignment);
    }
}

void fillRows(ControlRef list, const hostpick::ListScheme& scheme, std::int32_t set) {
    for (; !rt::db::atEnd(set); rt::db::next(set)) {
        const auto id = static_cast<std::int32_t>(rt::db::fieldInt(set, "id"));
        const int row =
            rt::ui::listAddRow(list, rt::db::fieldText(set, scheme.columns[0].field), -1, id);
        for (std::size_t column = 1; column < scheme.columns.size(); ++column) {
            rt::ui::listSetCell(list, row, static_cast<int>(column),
                                rt::db::fieldText(set, scheme.columns[column].field));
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

    rt::db::RecordSet set(
        rt::db::query(conn, pageQuery(layout, rows, (shown - 1) * layout.pageSize)));
    if (!set.valid()) {
        reportStatementError(conn, layout.schemeNo);
        return -1;
    }
    fillRows(*list, layout, set.handle());
    return pageCount > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(pageCount);
}
