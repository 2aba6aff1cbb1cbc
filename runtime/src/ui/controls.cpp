/*
 * Implements the operations common to controls of different kinds, addressed by ref. Each call
 * looks the control up afresh and does nothing, or answers a neutral value, when it is missing.
 * Geometry, focus and redraw work on the Qt widget directly, whereas text, state and colours go
 * through the control's virtual methods so that a kind can override them. Position and size
 * changes share applyGeometry, which enforces the fixed size of some windows.
 */
#include "runtime/ui/controls.h"

#include <QFontInfo>
#include <QWidget>

#include <algorithm>

#include "control.h"
#include "live_window.h"
#include "picture_holder.h"

namespace rt::ui::detail {

// Returns a null pixmap for empty input or for data Qt cannot decode.
QPixmap pixmapFromBytes(const Bytes& image) {
    QPixmap pixmap;
    if (!image.empty()) {
        pixmap.loadFromData(image.data(), static_cast<uint>(image.size()));
    }
    return pixmap;
}

namespace {

// Null has two causes here: no such control, or a control without a widget.
QWidget* widgetOf(ControlRef ref) {
    Control* control = findControl(ref);
    return control == nullptr ? nullptr : control->widget();
}

// The top-level window keeps a fixed size when its definition says it is not resizable.
void applyGeometry(Control& control, const Rect& rect) {
    QWidget* widget = control.widget();
    if (widget == nullptr) return;
    const QRect target(rect.left, rect.top, std::max(0, rect.width), std::max(0, rect.height));
    if (control.definition().id == 0 && !control.window().definition().resizable) {
        // Must precede setGeometry. The earlier fixed size is still the widget's minimum and
        // maximum, so a window fixed at 400 wide would stay at 400 when asked for 500.
        widget->setFixedSize(target.size());
    }
    widget->setGeometry(target);
}

}  // namespace

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::Control;
using detail::findControl;
using detail::widgetOf;

bool exists(ControlRef ref) {
    return findControl(ref) != nullptr;
}

// A missing widget gives an empty rectangle, so the left, top, width and height read from it are
// 0.
Rect geometry(ControlRef ref) {
    const QWidget* widget = widgetOf(ref);
    if (widget == nullptr) return {};
    const QRect g = widget->geometry();
    return Rect{g.x(), g.y(), g.width(), g.height()};
}

void setGeometry(ControlRef ref, const Rect& rect) {
    if (Control* control = findControl(ref)) detail::applyGeometry(*control, rect);
}

int left(ControlRef ref) {
    return geometry(ref).left;
}

int top(ControlRef ref) {
    return geometry(ref).top;
}

int width(ControlRef ref) {
    return geometry(ref).width;
}

int height(ControlRef ref) {
    return geometry(ref).height;
}

namespace {

// Reads the rectangle, lets the caller alter one side and writes it back, so the other three
// values stay as they are.
template <typename Change>
void changeGeometry(ControlRef ref, Change change) {
    Control* control = findControl(ref);
    // Tested here because geometry() would otherwise supply zeros for a missing widget.
    if (control == nullptr || control->widget() == nullptr) return;
    Rect rect = geometry(ref);
    change(rect);
    detail::applyGeometry(*control, rect);
}

}  // namespace

void setLeft(ControlRef ref, int value) {
    changeGeometry(ref, [value](Rect& rect) { rect.left = value; });
}

void setTop(ControlRef ref, int value) {
    changeGeometry(ref, [value](Rect& rect) { rect.top = value; });
}

void setWidth(ControlRef ref, int value) {
    changeGeometry(ref, [value](Rect& rect) { rect.width = std::max(0, value); });
}

void setHeight(ControlRef ref, int value) {
    changeGeometry(ref, [value](Rect& rect) { rect.height = std::max(0, value); });
}

// Measures the area inside the widget's contents margins, which can be smaller than its width.
int clientWidth(ControlRef window) {
    const QWidget* widget = widgetOf(window);
    return widget == nullptr ? 0 : widget->contentsRect().width();
}

int clientHeight(ControlRef window) {
    const QWidget* widget = widgetOf(window);
    return widget == nullptr ? 0 : widget->contentsRect().height();
}

// Reports the control's own state, so it can be true while a parent is hidden.
bool isVisible(ControlRef ref) {
    const Control* control = findControl(ref);
    return control != nullptr && control->isVisible();
}

void setVisible(ControlRef ref, bool visible) {
    if (Control* control = findControl(ref)) control->setVisible(visible);
}

bool isEnabled(ControlRef ref) {
    const Control* control = findControl(ref);
    return control != nullptr && control->isEnabled();
}

void setEnabled(ControlRef ref, bool enabled) {
    if (Control* control = findControl(ref)) control->setEnabled(enabled);
}

void setFocus(ControlRef ref) {
    QWidget* widget = widgetOf(ref);
    if (widget == nullptr) return;
    // A top-level window is activated rather than focused, which leaves the focus inside it to Qt.
    // hasFocus makes the same distinction.
    if (widget->isWindow()) {
        widget->activateWindow();
    } else {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

bool hasFocus(ControlRef ref) {
    const QWidget* widget = widgetOf(ref);
    if (widget == nullptr) return false;
    return widget->isWindow() ? widget->isActiveWindow() : widget->hasFocus();
}

void setBackground(ControlRef ref, Color color) {
    if (Control* control = findControl(ref)) control->setBackground(color);
}

// A missing control answers 0, which is also the value of black.
Color background(ControlRef ref) {
    const Control* control = findControl(ref);
    return control == nullptr ? 0 : control->background();
}

void setFrameColor(ControlRef ref, Color color, int slot) {
    if (Control* control = findControl(ref)) control->setFrameColor(color, slot);
}

// While redraw is off, repaint() below skips the widget; turning it on again schedules a paint for
// the changes made meanwhile.
void setRedraw(ControlRef ref, bool on) {
    QWidget* widget = widgetOf(ref);
    if (widget == nullptr) return;
    widget->setUpdatesEnabled(on);
    if (on) widget->update();
}

int fontPointSize(ControlRef ref) {
    const QWidget* widget = widgetOf(ref);
    if (widget == nullptr) return 0;
    // QFontInfo describes the font really in use. QFont itself answers -1 when its size was given
    // in pixels.
    return QFontInfo(widget->font()).pointSize();
}

void repaint(ControlRef ref) {
    if (QWidget* widget = widgetOf(ref); widget != nullptr && widget->updatesEnabled()) {
        // Paints at once, before returning, whereas update() waits for the event loop.
        widget->repaint();
    }
}

std::string text(ControlRef ref) {
    const Control* control = findControl(ref);
    return control == nullptr ? std::string() : control->text();
}

void setText(ControlRef ref, std::string_view text) {
    if (Control* control = findControl(ref)) control->setText(text);
}

bool isChecked(ControlRef ref) {
    const Control* control = findControl(ref);
    return control != nullptr && control->isChecked();
}

void setChecked(ControlRef ref, bool checked) {
    if (Control* control = findControl(ref)) control->setChecked(checked);
}

void setPicture(ControlRef ref, const Bytes& image) {
    // The cast gives null for a missing control as well as for one that holds no pictures, so both
    // are ignored. The two functions below rely on the same.
    if (auto* holder = dynamic_cast<detail::PictureHolder*>(findControl(ref))) {
        holder->setPicture(image);
    }
}

void setStatePicture(ControlRef ref, int state, const Bytes& image) {
    if (auto* holder = dynamic_cast<detail::PictureHolder*>(findControl(ref))) {
        holder->setStatePicture(state, image);
    }
}

void setColorSlot(ControlRef ref, int slot, Color color) {
    if (auto* holder = dynamic_cast<detail::PictureHolder*>(findControl(ref))) {
        holder->setColorSlot(slot, color);
    }
}

}  // namespace rt::ui
