#pragma once

#include <cstdint>
#include <optional>

#include "hostsupport/export.h"

// Scripted answers for 外部接口_版本需求检查, for tests that need the check to pass or refuse
// whatever the requirement list and the handle are. Each queued answer serves one call, in order;
// with none queued the check judges the list itself.
namespace hostsupport::versions {

HOSTSUPPORT_API void queueAnswer(std::int32_t answer);
HOSTSUPPORT_API void clear();
// The next queued answer, taken off the queue; nullopt when none is queued.
HOSTSUPPORT_API std::optional<std::int32_t> takeAnswer();

}  // namespace hostsupport::versions
