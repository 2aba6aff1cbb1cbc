/*
 * Gives control kinds their default behaviour. Enabled and visible states are stored here and
 * passed to the widget where one exists; reading them asks the widget first and falls back to the
 * stored flag. Properties arrive as text and go through the virtual setters, so a derived kind's
 * override takes effect. Events leave through the window, stamped with this control's ref.
 */
#include "control.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

#include "live_window.h"

namespace rt::ui::detail {

// Red is the lowest byte and blue the third: 0x0000ff is red, 0xff0000 is blue. A negative colour
// becomes an invalid QColor, which fromQColor turns back into -1.
QColor toQColor(Color color) {
    if (color < 0) return QColor();
    return QColor(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
}

Color fromQColor(const QColor& color) {
    if (!color.isValid()) return -1;
    return static_cast<Color>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// Keeps references to both arguments, so the window and the definition must outlive the control.
Control::Control(LiveWindow& window, const UnitDef& definition)
    : window_(window), definition_(definition) {}

Control::~Control() = default;

QWidget* Control::childParent(int) {
    return widget();
}

// Anything but "0" counts as true, the empty string included. Unknown names are ignored.
void Control::applyProperty(const std::string& name, const std::string& value) {
    if (name == "visible") {
        setVisible(value != "0");
    } else if (name == "enabled") {
        setEnabled(value != "0");
    } else if (name == "caption") {
        setText(value);
    }
}

std::string Control::text() const {
    return {};
}

void Control::setText(std::string_view) {}

// Negative colours give the widget its palette back.
void Control::setBackground(Color color) {
    background_ = color;
    QWidget* w = widget();
    if (w == nullptr) return;
    QPalette palette = w->palette();
    if (color < 0) {
        palette.setBrush(QPalette::Window, QApplication::palette(w).brush(QPalette::Window));
        w->setPalette(palette);
        w->setAutoFillBackground(false);
        return;
    }
    palette.setColor(QPalette::Window, toQColor(color));
    w->setPalette(palette);
    // A child widget does not paint its Window colour by itself unless auto-fill is on.
    w->setAutoFillBackground(true);
}

Color Control::background() const {
    // A colour that was set wins; otherwise the widget's palette answers, and without a widget the
    // result is 0, black.
    if (background_ >= 0) return background_;
    QWidget* w = const_cast<Control*>(this)->widget();
    return w == nullptr ? 0 : fromQColor(w->palette().color(QPalette::Window));
}

// The control's own flags, as the module sets them: a control on a hidden or disabled parent
// keeps answering its own state.
bool Control::isEnabled() const {
    const QWidget* w = const_cast<Control*>(this)->widget();
    // Qt sets this attribute when the widget itself is disabled, not when a parent is.
    return w == nullptr ? enabled_ : !w->testAttribute(Qt::WA_ForceDisabled);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (QWidget* w = widget()) w->setEnabled(enabled);
}

bool Control::isVisible() const {
    const QWidget* w = const_cast<Control*>(this)->widget();
    if (w == nullptr) return visible_;
    // A widget never shown is also marked hidden, so the mark counts only along with an explicit
    // show or hide.
    return !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
             w->testAttribute(Qt::WA_WState_Hidden));
}

void Control::setVisible(bool visible) {
    visible_ = visible;
    if (QWidget* w = widget()) w->setVisible(visible);
}

bool Control::isChecked() const {
    return checked_;
}

void Control::setChecked(bool checked) {
    checked_ = checked;
}

void Control::setFrameColor(Color, int) {}

ControlRef Control::ref() const {
    return ControlRef{window_.id(), definition_.id};
}

void Control::raise(Event event, EventArgs args) const {
    args.source = ref();
    window_.dispatch(event, args);
}

}  // namespace rt::ui::detail
