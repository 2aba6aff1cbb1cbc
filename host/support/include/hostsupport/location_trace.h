#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "hostsupport/export.h"
#include "runtime/datetime.h"

// Where the module has been: one entry per location report, the most recent kCapacity kept in
// memory, and each also appended as a line to the file named by TM_TRACE_LOG when that is set.
// An entry holds only what the report passed, so no secret can reach it.
namespace hostsupport::trace {

struct TraceEntry {
    std::string locationCode;
    std::string employeeNo;
    std::string version;
    rt::DateTime time;
};

inline constexpr std::size_t kCapacity = 10000;

HOSTSUPPORT_API void report(std::string locationCode, std::string employeeNo, std::string version);
HOSTSUPPORT_API std::vector<TraceEntry> entries();
HOSTSUPPORT_API void clear();

}  // namespace hostsupport::trace
