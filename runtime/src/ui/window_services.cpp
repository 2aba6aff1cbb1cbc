/*
 * Acts on windows and controls for other code: activation, enabling, lookup by caption, mouse
 * capture, the wait cursor, event processing and screenshots. A target arrives either as a
 * ControlRef, resolved through detail::findControl, or as an integer handle, resolved through
 * WindowManager. Both are looked up again on each call, and one that no longer resolves leads to
 * no action or an empty result. Mouse capture and the wait cursor keep their state in
 * function-local statics that last between calls.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "control.h"
#include "qt_values.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/windows.h"
#include "window_manager.h"

namespace rt::ui {

using detail::qText;
using detail::utf8Text;
using detail::WindowManager;

namespace {

QWidget* widgetOfRef(ControlRef ref) {
    detail::Control* control = detail::findControl(ref);
    return control == nullptr ? nullptr : control->widget();
}

// Stores a ref instead of a widget pointer, so a holder whose window is gone simply fails to
// resolve. The holder has meaning only while `held` is true.
struct CaptureRecord {
    ControlRef holder;
    bool held = false;
};

CaptureRecord& capture() {
    static CaptureRecord record;
    return record;
}

// The guards that set an override cursor and must take it back; a guard made without a GUI
// application has nothing to restore.
struct BusyState {
    std::set<const BusyCursor*> guards;
};

BusyState& busy() {
    static BusyState state;
    return state;
}

bool haveGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           detail::onGuiThread();
}

}  // namespace

void bringToFront(ControlRef window) {
    // Unit 0 is the window itself, so a ref to any control in it brings up the whole window.
    QWidget* widget = widgetOfRef(ControlRef{window.window, 0});
    if (widget == nullptr || !widget->isVisible()) return;
    // Qt counts a minimized window as visible, so it passes the check above and must be restored
    // before it is raised.
    if (widget->isMinimized()) widget->showNormal();
    widget->raise();
    widget->activateWindow();
}

void setWindowEnabled(std::int32_t windowHandle, bool enabled) {
    QWidget* widget = WindowManager::instance().widgetOfHandle(windowHandle);
    if (widget == nullptr) return;
    if (const auto ref = WindowManager::instance().refOfHandle(windowHandle)) {
        rt::ui::setEnabled(*ref, enabled);
    } else {
        widget->setEnabled(enabled);
    }
}

bool isWindowEnabled(std::int32_t windowHandle) {
    const QWidget* widget = WindowManager::instance().widgetOfHandle(windowHandle);
    return widget != nullptr && widget->isEnabled();
}

// Qt does not tell the stacking of top-level windows; the active one is on top, and among the
// others the later ones were opened over the earlier ones.
std::vector<std::int32_t> findTopLevelWindows(std::string_view caption) {
    std::vector<std::int32_t> found;
    // A plain QGuiApplication passes the first test but has no widgets to list, hence the second.
    if (!haveGuiApplication() ||
        qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return found;
    const QString wanted = qText(caption);
    std::vector<std::pair<std::int32_t, bool>> matches;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || widget->windowTitle() != wanted) continue;
        const std::int32_t handle = WindowManager::instance().handleOfWidget(widget);
        if (handle != 0) matches.emplace_back(handle, widget->isActiveWindow());
    }
    // The active window sorts first, then higher handles before lower: 5, 7 (active) and 9 come
    // out as 7, 9, 5.
    std::sort(matches.begin(), matches.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second;
        return a.first > b.first;
    });
    for (const auto& match : matches)
        found.push_back(match.first);
    return found;
}

std::string windowCaption(std::int32_t windowHandle) {
    const QWidget* widget = WindowManager::instance().widgetOfHandle(windowHandle);
    if (widget == nullptr) return {};
    // A control's handle yields the control's text; a window, ours or foreign, has its title read
    // instead.
    if (const auto ref = WindowManager::instance().refOfHandle(windowHandle);
        ref && ref->unit != 0) {
        return rt::ui::text(*ref);
    }
    return utf8Text(widget->windowTitle());
}

namespace {

// A list or tree takes its presses on its viewport: grabbed at the frame, none would reach it.
QWidget* grabTarget(QWidget* widget) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) return area->viewport();
    return widget;
}

}  // namespace

void setCapture(ControlRef ref) {
    QWidget* widget = widgetOfRef(ref);
    if (widget == nullptr) return;
    // Ends the former holder's grab before the record is overwritten. An unresolved ref has
    // already returned, leaving an existing capture as it was.
    releaseCapture();
    // Qt grabs only for a widget on the screen; the record stands either way.
    if (widget->isVisible()) grabTarget(widget)->grabMouse();
    capture() = CaptureRecord{ref, true};
}

void releaseCapture() {
    CaptureRecord& record = capture();
    if (!record.held) return;
    if (QWidget* widget = widgetOfRef(record.holder)) {
        QWidget* target = grabTarget(widget);
        // The grab may never have been made, if the widget was hidden, or may have passed to
        // another widget, which must keep it.
        if (QWidget::mouseGrabber() == target) target->releaseMouse();
    }
    record = CaptureRecord{};
}

ControlRef captureHolder() {
    CaptureRecord& record = capture();
    if (record.held && detail::findControl(record.holder) == nullptr) record = CaptureRecord{};
    return record.holder;
}

BusyCursor::BusyCursor() {
    if (!haveGuiApplication()) return;
    busy().guards.insert(this);
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor() {
    // Override cursors stack, so each set needs exactly one restore. With two nested guards,
    // ending one leaves the wait cursor up until the other ends.
    if (busy().guards.erase(this) == 0 || !haveGuiApplication()) return;
    QGuiApplication::restoreOverrideCursor();
}

bool isBusyCursorShown() {
    if (!haveGuiApplication() || busy().guards.empty()) return false;
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

void processEvents() {
    if (QCoreApplication::instance() != nullptr && detail::onGuiThread()) {
        // Handlers run inside this call, so a caller's windows may have changed or closed when it
        // returns.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

bool saveScreenshot(int window, const std::string& path) {
    QWidget* widget = widgetOfRef(ControlRef{window, 0});
    if (widget == nullptr || path.empty()) return false;
    const QString file = qText(path);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The format is PNG whatever the file's extension. The result of mkpath is not checked, so a
    // folder that could not be made shows up as false from save.
    return widget->grab().save(file, "PNG");
}

}  // namespace rt::ui
