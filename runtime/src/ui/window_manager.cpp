/*
 * Builds windows from registered definitions, carries Qt's window events to the bound handlers and
 * takes the windows down again. Loading puts a record into live_; unloading raises Destroying,
 * moves the record to dying_ and hides the window. The widgets are deleted only when no handler of
 * that window is running, which DispatchScope tracks by counting depth. Each load gets a new
 * serial, and widgets, timers and handles refer to a window by it, so a late call cannot hit a
 * newer window with the same id. The functions at the end forward to the single manager.
 */
#include "window_manager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>

#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/windows.h"

namespace rt::ui::detail {

namespace {

// Read for the unit's parent, whatever the unit's kind.
constexpr std::string_view kPageKey = "page";

// The first "page" property decides. Digits at the start are enough, so "3x" gives 3, while a
// value that does not start with a number gives -1, the same as no property.
int pageOf(const UnitDef& unit) {
    for (const auto& [name, value] : unit.properties) {
        if (name != kPageKey) continue;
        int page = -1;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), page);
        (void)end;
        return error == std::errc{} ? page : -1;
    }
    return -1;
}

bool readsKey(PropertyKeys keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A modal window stays above the window it was opened from.
void makeModal(QWidget& top) {
    top.setWindowModality(Qt::ApplicationModal);
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr || owner == &top) return;
    // Asking for the id makes Qt create the native window; until then windowHandle() is null and
    // no transient parent can be set.
    top.winId();
    if (top.windowHandle() != nullptr && owner->windowHandle() != nullptr)
        top.windowHandle()->setTransientParent(owner->windowHandle());
}

// A window opened without blocking while a modal one runs (the print settings over the main
// window) takes input too: Qt blocks every window that is not the modal one's own.
void keepUsableBesideModal(QWidget& top) {
    QWindow* modal = QGuiApplication::modalWindow();
    // Without a running modal window nothing blocks the new one, and it stays independent.
    if (modal == nullptr) return;
    top.winId();
    if (top.windowHandle() != nullptr) top.windowHandle()->setTransientParent(modal);
}

}  // namespace

bool onGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    // Before an application object exists there is no GUI thread to compare with, so any thread
    // passes.
    return app == nullptr || QThread::currentThread() == app->thread();
}

// The widget knows only its serial and not its record, so an event that arrives after the record
// is gone simply finds nothing.
WindowWidget::WindowWidget(std::uint64_t serial) : QWidget(nullptr, Qt::Window), serial_(serial) {}

bool WindowWidget::event(QEvent* event) {
    // The handler may unload this window, yet the base call below still has a live widget: while a
    // handler runs, the destruction is put off to a later timer.
    if (event->type() == QEvent::WindowActivate) WindowManager::instance().activated(serial_);
    return QWidget::event(event);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The base class is not called; closeRequested alone accepts or ignores the event.
    WindowManager::instance().closeRequested(serial_, *event);
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    WindowManager::instance().resized(serial_);
}

void WindowWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    WindowManager::instance().shown(serial_);
}

WindowManager::DispatchScope::DispatchScope(WindowManager& manager, Record& record)
    : manager_(manager), record_(record) {
    // Counts the handlers of this window that are on the stack, nested ones included.
    ++record_.depth;
}

WindowManager::DispatchScope::~DispatchScope() {
    // Only the outermost scope of a closed window schedules the destruction. With two handlers
    // nested, leaving the inner one takes depth from 2 to 1 and nothing happens yet.
    if (--record_.depth == 0 && record_.phase == Phase::Closed) manager_.scheduleDestroy(record_);
}

WindowManager& WindowManager::instance() {
    // Never destroyed: widgets must not die among the static destructors, after Qt.
    static WindowManager* manager = new WindowManager;
    return *manager;
}

// Gathers the faults instead of stopping at the first, so that a caller can report them together.
// An empty result means that the definition is accepted.
std::vector<std::string> definitionFaults(const WindowDef& definition) {
    std::vector<std::string> faults;
    if (definition.id <= 0) faults.push_back("window \"" + definition.name + "\" has no id");
    for (const UnitDef& unit : definition.units) {
        const KindInfo kind = kindInfo(unit.kind);
        for (const auto& [key, value] : unit.properties) {
            // A key passes when it is the page key, one common to all controls, or one that the
            // unit's kind lists.
            if (key == kPageKey || readsKey(Control::kCommonKeys, key) || readsKey(kind.keys, key))
                continue;
            faults.push_back("window " + std::to_string(definition.id) + ": unit " +
                             std::to_string(unit.id) + " (\"" + unit.name + "\", " + kind.name +
                             ") has no property \"" + key + "\"");
        }
    }
    return faults;
}

bool WindowManager::registerWindow(const WindowDef& definition) {
    const std::vector<std::string> faults = definitionFaults(definition);
    for (const std::string& fault : faults)
        std::fprintf(stderr, "runtime: %s; definition refused\n", fault.c_str());
    // A refused definition leaves an earlier one for the same id in force.
    if (!faults.empty()) return false;
    // A loaded window keeps the definition it was built from. The new one waits until unload puts
    // it in place, and a later registration overwrites the waiting one.
    if (live_.count(definition.id) != 0) {
        pendingDefinitions_[definition.id] = definition;
        return true;
    }
    // Records share ownership of their definition, so replacing the entry does not pull it away
    // from a window that is still being taken down.
    definitions_[definition.id] = std::make_shared<const WindowDef>(definition);
    return true;
}

const WindowDef* WindowManager::definition(int window) const {
    const auto found = definitions_.find(window);
    return found == definitions_.end() ? nullptr : found->second.get();
}

// Returns the first unit with that name. 0 means not found; as a unit number, 0 stands for the
// window itself.
int WindowManager::unitId(int window, std::string_view unitName) const {
    const WindowDef* def = definition(window);
    if (def == nullptr) return 0;
    for (const UnitDef& unit : def->units) {
        if (unit.name == unitName) return unit.id;
    }
    return 0;
}

bool WindowManager::load(int window, bool modal, bool visible) {
    if (!onGuiThread() || !rt::ui::ensureApplication()) return false;
    const auto def = definitions_.find(window);
    // A window id can be loaded once at a time. One that is only waiting in dying_ does not count,
    // so it can be loaded again before its old widgets are gone.
    if (def == definitions_.end() || live_.count(window) != 0) return false;

    auto owned = std::make_unique<Record>();
    owned->definition = def->second;
    owned->serial = ++lastSerial_;
    owned->window = std::make_unique<LiveWindow>(*owned->definition);
    Record& record = *owned;
    // The record is entered before the controls are built, so that lookups made during the build
    // already find it. The reference stays valid because only the owning pointer moves.
    live_[window] = std::move(owned);
    build(record);
    // Done before the window is shown, since Qt does not apply a new modality to a visible window
    // until it is hidden and shown again.
    if (modal) {
        makeModal(*record.window->widget());
    } else {
        keepUsableBesideModal(*record.window->widget());
    }

    EventArgs created;
    raiseWindowEvent(record, Event::Created, created);
    // A Created handler may have unloaded the window; its record then waits for destruction.
    if (record.phase == Phase::Live && visible) record.window->widget()->show();
    if (!modal) return true;

    const std::uint64_t serial = record.serial;
    // Loops quit by someone else (an application quit) are entered again: the window decides.
    while (Record* current = recordBySerial(serial)) {
        QEventLoop loop;
        current->loop = &loop;
        loop.exec();
        // The loop is a local object, so the record must not keep its address once exec has
        // returned.
        if (Record* after = recordBySerial(serial)) after->loop = nullptr;
    }
    return true;
}

// Creates the top-level widget as unit 0 and then the units in the order of the definition. A unit
// that cannot be placed or created is reported and skipped, and units naming it as parent are
// skipped in turn, because their parent is not found.
bool WindowManager::build(Record& record) {
    LiveWindow& live = *record.window;
    const WindowDef& def = *record.definition;
    auto* top = new WindowWidget(record.serial);
    live.widget_.reset(top);
    top->setObjectName(qText(def.name));
    top->setWindowTitle(qText(def.caption));
    live.handle_ = newHandle(ControlRef{def.id, 0}, record.serial, top);
    live.controls_[0] = makeWindowControl(live);
    place(record);

    for (const UnitDef& unit : def.units) {
        // Ids must be positive, as 0 is taken by the window. Of repeated ids the first unit built
        // keeps the id.
        if (unit.id <= 0 || live.controls_.count(unit.id) != 0) {
            std::fprintf(stderr, "runtime: window %d: unit \"%s\" has a bad or repeated id %d\n",
                         def.id, unit.name.c_str(), unit.id);
            continue;
        }
        Control* parent = live.control(unit.parent);
        if (parent == nullptr) {
            std::fprintf(stderr,
                         "runtime: window %d: unit %d (\"%s\") comes before its parent %d\n",
                         def.id, unit.id, unit.name.c_str(), unit.parent);
            continue;
        }
        // A parent may offer a separate widget for each page. When it offers none, the unit goes
        // directly onto the window.
        QWidget* parentWidget = parent->childParent(pageOf(unit));
        std::unique_ptr<Control> made =
            createControl(live, unit, parentWidget ? parentWidget : top);
        if (!made) {
            std::fprintf(stderr, "runtime: window %d: unit %d (\"%s\") could not be built\n",
                         def.id, unit.id, unit.name.c_str());
            continue;
        }
        Control* control = made.get();
        live.controls_[unit.id] = std::move(made);
        // A control without a widget gets neither geometry nor handle, so handleOf returns 0 for
        // it.
        if (QWidget* widget = control->widget()) {
            const Rect& g = unit.geometry;
            widget->setGeometry(g.left, g.top, std::max(0, g.width), std::max(0, g.height));
            record.unitHandles[unit.id] =
                newHandle(ControlRef{def.id, unit.id}, record.serial, widget);
        }
        // Properties come last, when the control is registered and has its geometry.
        for (const auto& [name, value] : unit.properties)
            control->applyProperty(name, value);
    }
    return true;
}

// Left and top 0 mean "where the system likes": centred on the screen.
void WindowManager::place(Record& record) {
    const WindowDef& def = *record.definition;
    QWidget* top = record.window->widget();
    const QSize size(std::max(0, def.geometry.width), std::max(0, def.geometry.height));
    if (!def.resizable) top->setFixedSize(size);
    QPoint at(def.geometry.left, def.geometry.top);
    // True only when both coordinates are 0; left 0 with top 5 is taken as given.
    if (at.isNull()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // On a free area of 1920 by 1040 at the origin, a window of 800 by 600 goes to 959 -
            // 400 = 559 and 519 - 300 = 219. A width of 2400 would give -241, and max moves it
            // back to the left edge, so the title bar's start stays reachable.
            at = QPoint(std::max(area.left(), area.center().x() - size.width() / 2),
                        std::max(area.top(), area.center().y() - size.height() / 2));
        }
    }
    top->setGeometry(QRect(at, size));
}

void WindowManager::unload(int window) {
    if (!onGuiThread()) return;
    Record* record = liveRecord(window);
    // The phase check makes a second unload from within the Destroying handler do nothing.
    if (record == nullptr || record->phase != Phase::Live) return;
    record->phase = Phase::Destroying;
    EventArgs destroying;
    // The record is still in live_ here, so the handler can read the controls one last time.
    raiseWindowEvent(*record, Event::Destroying, destroying);
    // Set only after the event; otherwise the scope of the Destroying handler would already
    // schedule the destruction.
    record->phase = Phase::Closed;

    // Looked up after the handler has run, as it may have loaded or unloaded other windows. Moving
    // the owning pointer leaves record itself valid for the lines below.
    const auto found = live_.find(window);
    dying_.push_back(std::move(found->second));
    live_.erase(found);
    if (const auto pending = pendingDefinitions_.find(window);
        pending != pendingDefinitions_.end()) {
        definitions_[window] = std::make_shared<const WindowDef>(std::move(pending->second));
        pendingDefinitions_.erase(pending);
    }
    // Gone for the user at once, even while a handler still runs on its controls.
    if (QWidget* top = record->window->widget()) top->hide();
    // With a handler still on the stack the deletion is left to the last DispatchScope, since the
    // handler's control would vanish under it.
    if (record->depth == 0) destroy(record->serial);
}

bool WindowManager::isLoaded(int window) const {
    const Record* record = liveRecord(window);
    // False as soon as unloading starts, while accessible still returns the window until the
    // Destroying handler is done.
    return record != nullptr && record->phase == Phase::Live;
}

LiveWindow* WindowManager::accessible(int window) const {
    const Record* record = liveRecord(window);
    return record == nullptr ? nullptr : record->window.get();
}

// Gives null off the GUI thread and for windows already moved to dying_. Callers can therefore use
// it after an event to see whether their control is still in use.
Control* WindowManager::findControl(ControlRef ref) const {
    if (!onGuiThread()) return nullptr;
    const LiveWindow* window = accessible(ref.window);
    return window == nullptr ? nullptr : window->control(ref.unit);
}

std::int32_t WindowManager::handleOf(ControlRef ref) const {
    const Record* record = liveRecord(ref.window);
    if (record == nullptr) return 0;
    if (ref.unit == 0) return record->window->handle();
    const auto found = record->unitHandles.find(ref.unit);
    return found == record->unitHandles.end() ? 0 : found->second;
}

std::optional<ControlRef> WindowManager::refOfHandle(std::int32_t handle) const {
    const auto found = handles_.find(handle);
    if (found == handles_.end() || !found->second.ref) return std::nullopt;
    const Record* record = liveRecord(found->second.ref->window);
    // Between unload and destroy the old handles still exist. If the id was loaded again
    // meanwhile, the serials differ, and an old handle does not lead to the new window.
    if (record == nullptr || record->serial != found->second.serial) return std::nullopt;
    return found->second.ref;
}

QWidget* WindowManager::widgetOfHandle(std::int32_t handle) const {
    const auto found = handles_.find(handle);
    if (found == handles_.end()) return nullptr;
    // A handle with a ref counts only while its window is live. One without a ref belongs to a
    // foreign widget and depends on that widget alone.
    if (found->second.ref && !refOfHandle(handle)) return nullptr;
    return found->second.widget.data();
}

// Returns the handle that a widget already has, or registers the widget as foreign. Entries of
// dead foreign widgets met on the way are removed.
std::int32_t WindowManager::handleOfWidget(QWidget* widget) {
    if (widget == nullptr) return 0;
    for (auto it = handles_.begin(); it != handles_.end();) {
        if (it->second.widget == widget) {
            // The widget belongs to a window that is being taken down, so it gets no handle and is
            // not registered as foreign either.
            if (it->second.ref && !refOfHandle(it->first)) return 0;
            return it->first;
        }
        // Foreign widgets that died leave their entry behind.
        if (!it->second.ref && it->second.widget.isNull()) {
            it = handles_.erase(it);
        } else {
            ++it;
        }
    }
    return newHandle(std::nullopt, 0, widget);
}

bool WindowManager::dispatch(LiveWindow& window, Event event, EventArgs& args) {
    Record* record = recordOf(window);
    if (record == nullptr || record->phase == Phase::Closed) return args.cancel;
    // While a window is being destroyed, its handlers hear of that event and no other.
    if (record->phase == Phase::Destroying && event != Event::Destroying) return args.cancel;
    args.event = event;
    // A copy: the handler may bind its own slot again.
    const Handler handler = boundHandler(window.id(), args.source.unit, event);
    if (!handler) return args.cancel;
    // Keeps the record and its controls alive while the handler runs, even when it unloads its own
    // window.
    DispatchScope scope(*this, *record);
    // Exceptions stop here, because Qt does not support them passing through its event handling. A
    // cancel that was set before the throw still counts.
    try {
        handler(args);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "runtime: window %d unit %d: a handler failed: %s\n", window.id(),
                     args.source.unit, error.what());
    } catch (...) {
        std::fprintf(stderr, "runtime: window %d unit %d: a handler failed\n", window.id(),
                     args.source.unit);
    }
    return args.cancel;
}

// Queues an action that runs once, when the window is next shown. The window need not be loaded
// yet; if it is visible already, a timer runs the action from the event loop and not inside this
// call.
void WindowManager::whenShown(int window, std::function<void()> action) {
    if (!action) return;
    shownActions_[window].push_back(std::move(action));
    const Record* record = liveRecord(window);
    if (record != nullptr && record->phase == Phase::Live &&
        record->window->widget()->isVisible()) {
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [window] { WindowManager::instance().runShownActions(window); });
    }
}

void WindowManager::closeRequested(std::uint64_t serial, QCloseEvent& event) {
    Record* record = recordBySerial(serial);
    // A window that is already going raises no second CloseRequest and is allowed to close.
    if (record == nullptr || record->phase != Phase::Live) {
        event.accept();
        return;
    }
    // The widget is inside its own close event: its destruction must wait.
    DispatchScope scope(*this, *record);
    EventArgs args;
    raiseWindowEvent(*record, Event::CloseRequest, args);
    if (args.cancel) {
        event.ignore();
        return;
    }
    event.accept();
    unload(record->window->id());
}

void WindowManager::resized(std::uint64_t serial) {
    Record* record = recordBySerial(serial);
    // Sizes set while the window is built or placed are not reported. The first show raises one
    // Resized with the size that results.
    if (record == nullptr || record->phase != Phase::Live || !record->firstShown) return;
    EventArgs args;
    raiseWindowEvent(*record, Event::Resized, args);
}

void WindowManager::shown(std::uint64_t serial) {
    Record* record = recordBySerial(serial);
    if (record == nullptr || record->phase != Phase::Live) return;
    const int window = record->window->id();
    if (shownActions_.count(window) != 0) {
        // The timer lets Qt finish the show event before the actions run.
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [window] { WindowManager::instance().runShownActions(window); });
    }
    if (record->firstShown) return;
    // Set before the event, so that a size change made by its handler is reported in turn. Showing
    // the window again later raises no further Resized from here.
    record->firstShown = true;
    EventArgs args;
    raiseWindowEvent(*record, Event::Resized, args);
}

void WindowManager::activated(std::uint64_t serial) {
    Record* record = recordBySerial(serial);
    if (record == nullptr || record->phase != Phase::Live) return;
    EventArgs args;
    raiseWindowEvent(*record, Event::Activated, args);
}

WindowManager::Record* WindowManager::liveRecord(int window) const {
    const auto found = live_.find(window);
    return found == live_.end() ? nullptr : found->second.get();
}

WindowManager::Record* WindowManager::recordBySerial(std::uint64_t serial) const {
    for (const auto& [id, record] : live_) {
        if (record->serial == serial) return record.get();
    }
    // Searched as well because events and modal loops may still refer to a window that has left
    // live_.
    for (const auto& record : dying_) {
        if (record->serial == serial) return record.get();
    }
    return nullptr;
}

WindowManager::Record* WindowManager::recordOf(const LiveWindow& window) const {
    // The id alone is not enough: an old window in dying_ can share it with one loaded since, so
    // the address decides.
    if (Record* record = liveRecord(window.id()); record && record->window.get() == &window)
        return record;
    for (const auto& record : dying_) {
        if (record->window.get() == &window) return record.get();
    }
    return nullptr;
}

void WindowManager::raiseWindowEvent(Record& record, Event event, EventArgs& args) {
    args.source = ControlRef{record.window->id(), 0};
    if (const QWidget* top = record.window->widget()) {
        // For window events x and y carry the size of the window and not a position.
        args.x = top->width();
        args.y = top->height();
    }
    record.window->dispatch(event, args);
}

void WindowManager::scheduleDestroy(Record& record) {
    // Allows one timer at a time; destroy clears the flag again when it runs.
    if (record.destroyScheduled) return;
    record.destroyScheduled = true;
    // The timer keeps the serial and not the record, which may be gone by the time it fires.
    const std::uint64_t serial = record.serial;
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [serial] { WindowManager::instance().destroy(serial); });
}

void WindowManager::destroy(std::uint64_t serial) {
    // Only dying_ is searched, so a window that is still live cannot be deleted from here.
    const auto found = std::find_if(dying_.begin(), dying_.end(), [serial](const auto& record) {
        return record->serial == serial;
    });
    if (found == dying_.end()) return;
    (*found)->destroyScheduled = false;
    // A handler of the window started again meanwhile; the last one out schedules anew.
    if ((*found)->depth > 0) return;
    std::unique_ptr<Record> record = std::move(*found);
    // Taken out of the list before its widgets are deleted, so that a modal load waiting in its
    // loop no longer finds the serial and returns.
    dying_.erase(found);
    if (record->loop != nullptr) record->loop->quit();
    for (auto it = handles_.begin(); it != handles_.end();) {
        it = it->second.serial == serial ? handles_.erase(it) : std::next(it);
    }
    // Signals that the widgets emit while they go find no record and reach no handler.
    record->window.reset();
}

void WindowManager::runShownActions(int window) {
    const Record* record = liveRecord(window);
    // The actions stay queued when the window was unloaded before the timer fired, and run when it
    // is next shown.
    if (record == nullptr || record->phase != Phase::Live) return;
    const auto found = shownActions_.find(window);
    if (found == shownActions_.end()) return;
    // Moved out and erased before the first one runs: an action that calls whenShown starts a new
    // list and does not change the one being walked. A second timer for the same window then finds
    // nothing.
    std::vector<std::function<void()>> actions = std::move(found->second);
    shownActions_.erase(found);
    for (const auto& action : actions)
        action();
}

std::int32_t WindowManager::newHandle(std::optional<ControlRef> ref, std::uint64_t serial,
                                      QWidget* widget) {
    // Numbers count upwards and are not handed out again when an entry is erased, so an old handle
    // does not come to mean another widget.
    const std::int32_t handle = ++lastHandle_;
    handles_[handle] = HandleEntry{ref, serial, widget};
    return handle;
}

Control* findControl(ControlRef ref) {
    return WindowManager::instance().findControl(ref);
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::WindowManager;

bool registerWindow(const WindowDef& definition) {
    return WindowManager::instance().registerWindow(definition);
}

std::vector<std::string> windowFaults(const WindowDef& definition) {
    return detail::definitionFaults(definition);
}

const WindowDef* windowDefinition(int window) {
    return WindowManager::instance().definition(window);
}

// Blocks until the window is destroyed, so true means that it was opened and has closed again.
// False means that it was not loaded.
bool loadModal(int window) {
    return WindowManager::instance().load(window, true, true);
}

// Returns once the window is built and its Created handler has run; with visible false the window
// exists but stays hidden.
bool loadNonModal(int window, bool visible) {
    return WindowManager::instance().load(window, false, visible);
}

void unload(int window) {
    WindowManager::instance().unload(window);
}

bool isLoaded(int window) {
    return WindowManager::instance().isLoaded(window);
}

int unitId(int window, std::string_view unitName) {
    return WindowManager::instance().unitId(window, unitName);
}

std::int32_t handleOf(ControlRef ref) {
    return WindowManager::instance().handleOf(ref);
}

std::optional<ControlRef> refOfHandle(std::int32_t handle) {
    return WindowManager::instance().refOfHandle(handle);
}

void whenShown(int window, std::function<void()> action) {
    WindowManager::instance().whenShown(window, std::move(action));
}

}  // namespace rt::ui
