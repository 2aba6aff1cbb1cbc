// 外部接口_取默认方案编号: which scheme lays out a list for an employee.
#include <cstdint>
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "list_scheme.h"

HOST_ROUTINE const char* 外部接口_取默认方案编号(std::int32_t conn, const char* listKey,
                                                 const char* employeeNo) {
    // Lives as long as its thread, so a pointer into it can outlast this call, which a plain local
    // would not allow. The next call on the same thread uses the same slot again.
    thread_local std::string slot;
    hostsupport::journal::record("外部接口_取默认方案编号",
                                 {hostsupport::journalInt(conn), hostsupport::journalText(listKey),
                                  hostsupport::journalText(employeeNo)});
    const std::optional<std::string> key = hostsupport::utf8Argument(listKey);
    const std::optional<std::string> employee = hostsupport::utf8Argument(employeeNo);
    // Text that does not convert gives an empty result, and the lookup is not run.
    if (!key || !employee) return hostsupport::gbkResult(slot, "");
    return hostsupport::gbkResult(slot, hostpick::defaultSchemeNo(conn, *key, *employee));
}
