/*
 * Passes location codes to the host's error routine with the module version; g_employeeNo is read
 * at each call, so it goes out empty until filled.
 */
#include "frame/trace.h"

#include "frame/host.h"
#include "frame/module_state.h"

namespace testmanage {

void reportLocation(std::string_view locationCode) {
    host::reportError(locationCode, g_employeeNo, kModuleVersion);
}

void reportLocationAs(std::string_view locationCode, std::string_view employeeNo) {
    host::reportError(locationCode, employeeNo, kModuleVersion);
}

}  // namespace testmanage
