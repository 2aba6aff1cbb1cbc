/*
 * Holds the queued dialog scripts and the last shown tree behind one mutex, for the test entry
 * points and the dialog session alike. Scripts leave in the order they came, one per dialog.
 */
#include "hostconfig/category_script.h"

#include <deque>
#include <mutex>
#include <string>

namespace {

struct CategoryScripts {
    std::mutex mutex;
    std::deque<std::string> queued;
    std::string shownTree;
};

CategoryScripts& scripts() {
    static CategoryScripts instance;
    return instance;
}

}  // namespace

extern "C" void hostconfig_test_queue_category_script(const char* script) {
    CategoryScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    // Null becomes an empty script, which still counts as one: the dialog opens and closes without
    // an action.
    s.queued.emplace_back(script != nullptr ? script : "");
}

extern "C" void hostconfig_test_clear() {
    CategoryScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.shownTree.clear();
}

extern "C" const char* hostconfig_test_shown_tree() {
    // A copy per thread keeps the returned pointer valid after the lock is released, until this
    // thread asks again.
    thread_local std::string copy;
    CategoryScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    copy = s.shownTree;
    return copy.c_str();
}

namespace hostconfig::script {

std::optional<std::string> takeCategoryScript() {
    CategoryScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    if (s.queued.empty()) return std::nullopt;
    std::string script = std::move(s.queued.front());
    s.queued.pop_front();
    return script;
}

void recordShownTree(std::string lines) {
    CategoryScripts& s = scripts();
    std::lock_guard lock(s.mutex);
    s.shownTree = std::move(lines);
}

}  // namespace hostconfig::script
