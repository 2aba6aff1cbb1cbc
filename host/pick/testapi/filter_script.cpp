/*
 * Holds a first-in, first-out queue of scripts and the last recorded field text in one
 * process-wide object, with every access under its mutex. The C functions fill the queue, empty
 * both and read the text; the functions in hostpick::script take the oldest script and replace the
 * text.
 */
#include "hostpick/filter_script.h"

#include <deque>
#include <mutex>
#include <string>

namespace {

struct FilterScripts {
    std::mutex mutex;
    std::deque<std::string> queued;
    std::string offered;
};

FilterScripts& scripts() {
    static FilterScripts instance;
    return instance;
}

}  // namespace

extern "C" void hostpick_test_queue_filter(const char* script) {
    FilterScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    s.queued.emplace_back(script != nullptr ? script : "");
}

extern "C" void hostpick_test_clear() {
    FilterScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.offered.clear();
}

extern "C" const char* hostpick_test_offered_fields() {
    // One copy per thread keeps the returned pointer valid after the lock is released, until the
    // same thread calls again.
    thread_local std::string copy;
    FilterScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    copy = s.offered;
    return copy.c_str();
}

namespace hostpick::script {

std::optional<std::string> takeFilterScript() {
    FilterScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    if (s.queued.empty()) return std::nullopt;
    std::string script = std::move(s.queued.front());
    s.queued.pop_front();
    return script;
}

void recordOfferedFields(std::string lines) {
    FilterScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    s.offered = std::move(lines);
}

}  // namespace hostpick::script
