#include "frame/staff_name.h"

#include <optional>
#include <string>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/db.h"

namespace testmanage {

std::string GetStaffName(std::string_view employeeNo) {
    return GetStaffNameOn(g_dbHandle, employeeNo);
}

std::string GetStaffNameOn(std::int32_t connection, std::string_view employeeNo) {
    reportLocation("001_041_2007_005");
    // Escaped on the connection itself, so a GBK trail byte 0x5C stays part of its character.
    const std::optional<std::string> number = rt::db::quote(connection, employeeNo);
    if (!number) return {};
    const std::string name = host::querySingle(
        connection, "select 姓名, 员工编号 from personnel_file where 员工编号 = " + *number,
        "姓名");
    if (name == host::kWrong) return {};
    return name;
}

}  // namespace testmanage
