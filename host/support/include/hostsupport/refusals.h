#pragma once

#include <string>
#include <string_view>

#include "hostsupport/export.h"

// Failures of the host that a database cannot be made to produce on cue: the next call of the
// named routine answers its failure value and does nothing else, except that a refused commit
// ends the transaction as a server that refuses a commit does. Tests arm them; nothing else does.
namespace hostsupport::refusals {

HOSTSUPPORT_API void refuseNextCall(std::string routine);
// True once for each armed refusal of `routine`, which it then disarms.
HOSTSUPPORT_API bool takeRefusal(std::string_view routine);
HOSTSUPPORT_API void clear();

}  // namespace hostsupport::refusals
