/*
 * Counts the commits still to be refused in one atomic integer, so no mutex is needed.
 */
#include "hostsupport/commit_script.h"

#include <atomic>

namespace hostsupport::commits {
namespace {

std::atomic<int>& refusals() {
    static std::atomic<int> count{0};
    return count;
}

}  // namespace

void refuseNext(int count) {
    refusals() += count;
}

void clear() {
    refusals() = 0;
}

bool takeRefusal() {
    int left = refusals().load();
    while (left > 0) {
        // A failed exchange reloads left, so two threads cannot take the same refusal.
        if (refusals().compare_exchange_weak(left, left - 1)) return true;
    }
    return false;
}

}  // namespace hostsupport::commits
