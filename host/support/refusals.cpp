/*
 * Holds the armed routine names in one list behind a mutex, where a name may stand several times,
 * once for each call to refuse.
 */
#include "hostsupport/refusals.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace hostsupport::refusals {
namespace {

struct Armed {
    std::mutex mutex;
    std::vector<std::string> routines;
};

Armed& armed() {
    static Armed instance;
    return instance;
}

}  // namespace

void refuseNextCall(std::string routine) {
    Armed& a = armed();
    std::lock_guard lock(a.mutex);
    a.routines.push_back(std::move(routine));
}

bool takeRefusal(std::string_view routine) {
    Armed& a = armed();
    std::lock_guard lock(a.mutex);
    const auto found = std::find(a.routines.begin(), a.routines.end(), routine);
    if (found == a.routines.end()) return false;
    // Erases one match only: a routine armed twice is refused twice, and its third call goes
    // through.
    a.routines.erase(found);
    return true;
}

void clear() {
    Armed& a = armed();
    std::lock_guard lock(a.mutex);
    a.routines.clear();
}

}  // namespace hostsupport::refusals
