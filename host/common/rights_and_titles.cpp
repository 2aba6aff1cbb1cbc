// Rights of a user per menu and the window titles, from host_rights and host_title.
#include <cstdint>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "runtime/db.h"

using hostsupport::journalInt;
using hostsupport::journalText;
using hostsupport::kWrong;

namespace {

// The text of the first row's only column; nullopt when the query fails or finds no row.
std::optional<std::string> firstValue(std::int32_t conn, const std::string& sql) {
    rt::db::RecordSet set(rt::db::query(conn, sql));
    if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
    // Read by name, so a query passed in has to alias its column as "value".
    return rt::db::fieldText(set.handle(), "value");
}

}  // namespace

// Each failure, from an argument that does not convert to a missing row, ends in kWrong, so the
// caller cannot tell a user without rights from a query that failed.
HOST_ROUTINE const char* 外部接口_取权限(std::int32_t conn, const char* employeeNo,
                                         const char* menuNo) {
    // Thread-local, so the buffer outlives the call and is not shared between threads; the next
    // call on the same thread uses it again.
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_取权限",
                                 {journalInt(conn), journalText(employeeNo), journalText(menuNo)});
    const std::optional<std::string> employee = hostsupport::utf8Argument(employeeNo);
    const std::optional<std::string> menu = hostsupport::utf8Argument(menuNo);
    // An empty employee number is refused before any query. An empty menu number goes through and
    // can still match the '*' row.
    if (!employee || !menu || employee->empty()) return hostsupport::gbkResult(slot, kWrong);
    const std::optional<std::string> qEmployee = rt::db::quote(conn, *employee);
    const std::optional<std::string> qMenu = rt::db::quote(conn, *menu);
    if (!qEmployee || !qMenu) return hostsupport::gbkResult(slot, kWrong);

    // The menu's own row wins over the row for every menu ('*'); no row refuses the user.
    const std::optional<std::string> rights = firstValue(
        conn, "select rights as value from host_rights where employee_no = " + *qEmployee +
                  " and menu_no in (" + *qMenu + ", '*') order by menu_no = '*' limit 1");
    if (!rights) return hostsupport::gbkResult(slot, kWrong);
    return hostsupport::gbkResult(slot, *rights, kWrong);
}

HOST_ROUTINE const char* 外部接口_取主标题(std::int32_t conn) {
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_取主标题", {journalInt(conn)});
    const std::optional<std::string> title =
        firstValue(conn, "select title as value from host_title where menu_no = ''");
    // A missing row and a failed query both give an empty title here, not kWrong as for the
    // rights.
    return hostsupport::gbkResult(slot, title.value_or(std::string()));
}

HOST_ROUTINE const char* 外部接口_取副标题(std::int32_t conn, const char* menuNo) {
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_取副标题", {journalInt(conn), journalText(menuNo)});
    const std::optional<std::string> menu = hostsupport::utf8Argument(menuNo);
    // The main title's row ('') is no menu's subtitle.
    if (!menu || menu->empty()) return hostsupport::gbkResult(slot, {});
    const std::optional<std::string> qMenu = rt::db::quote(conn, *menu);
    if (!qMenu) return hostsupport::gbkResult(slot, {});
    // The comparison in "order by" yields 0 for the menu's own row and 1 for '*', so the own row
    // sorts first. With rows 'M1' and '*', menu M1 gets its own title and menu M2 gets the one
    // under '*'.
    const std::optional<std::string> title =
        firstValue(conn, "select title as value from host_title where menu_no in (" + *qMenu +
                             ", '*') order by menu_no = '*' limit 1");
    return hostsupport::gbkResult(slot, title.value_or(std::string()));
}
