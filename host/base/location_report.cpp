// The module's location reports, kept by the support library's trace.
#include <optional>
#include <string>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/location_trace.h"
#include "hostsupport/text_boundary.h"

// Hands a location code, employee number and module version to the trace once all three have
// converted to UTF-8. If one does not convert, nothing is reported, though the journal already
// holds the call.
HOST_ROUTINE void 外部接口_错误报告(const char* locationCode, const char* employeeNo,
                                    const char* version) {
    hostsupport::journal::record("外部接口_错误报告", {hostsupport::journalText(locationCode),
                                                       hostsupport::journalText(employeeNo),
                                                       hostsupport::journalText(version)});
    std::optional<std::string> code = hostsupport::utf8Argument(locationCode);
    std::optional<std::string> employee = hostsupport::utf8Argument(employeeNo);
    std::optional<std::string> moduleVersion = hostsupport::utf8Argument(version);
    if (!code || !employee || !moduleVersion) return;
    // The local strings are not read again, so they can be moved out.
    hostsupport::trace::report(std::move(*code), std::move(*employee), std::move(*moduleVersion));
}
