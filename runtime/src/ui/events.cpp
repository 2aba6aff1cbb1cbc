/*
 * Keeps one process-wide table of handlers, keyed by window, unit and event, and passes raised
 * events to the window manager. Binding, unbinding and lookup all hold the table's mutex.
 */
#include "runtime/ui/events.h"

#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "live_window.h"
#include "window_manager.h"

namespace rt::ui::detail {

namespace {

using HandlerKey = std::tuple<int, int, Event>;

struct HandlerTable {
    std::mutex mutex;
    std::map<HandlerKey, Handler> handlers;
};

HandlerTable& table() {
    // Never destroyed: controls may still raise events while the process ends.
    static HandlerTable* instance = new HandlerTable;
    return *instance;
}

}  // namespace

// Returns a copy, so the caller can run the handler with the lock released, and the handler may
// itself call bind without a deadlock. An empty Handler means none is bound.
Handler boundHandler(int window, int unit, Event event) {
    HandlerTable& t = table();
    std::lock_guard lock(t.mutex);
    const auto found = t.handlers.find(HandlerKey{window, unit, event});
    return found == t.handlers.end() ? Handler() : found->second;
}

bool LiveWindow::dispatch(Event event, EventArgs& args) {
    return WindowManager::instance().dispatch(*this, event, args);
}

}  // namespace rt::ui::detail

namespace rt::ui {

void bind(int window, int unit, Event event, Handler handler) {
    detail::HandlerTable& t = detail::table();
    std::lock_guard lock(t.mutex);
    const detail::HandlerKey key{window, unit, event};
    // Binding the same key again replaces the earlier handler.
    if (handler) {
        t.handlers[key] = std::move(handler);
    } else {
        t.handlers.erase(key);
    }
}

void unbindWindow(int window) {
    detail::HandlerTable& t = detail::table();
    std::lock_guard lock(t.mutex);
    // Keys sort by window first, so a window's entries lie side by side, starting at the smallest
    // unit.
    auto it = t.handlers.lower_bound(
        detail::HandlerKey{window, std::numeric_limits<int>::min(), Event{}});
    while (it != t.handlers.end() && std::get<0>(it->first) == window)
        it = t.handlers.erase(it);
}

bool raise(ControlRef source, Event event, EventArgs args) {
    detail::Control* control = detail::findControl(source);
    if (control == nullptr) return false;
    args.source = source;
    return control->window().dispatch(event, args);
}

}  // namespace rt::ui
