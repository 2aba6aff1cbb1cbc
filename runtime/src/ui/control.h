#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/ui/control_ref.h"
#include "runtime/ui/events.h"
#include "runtime/ui/window_def.h"

class QWidget;
class QColor;

namespace rt::ui::detail {

class LiveWindow;

QColor toQColor(Color color);
Color fromQColor(const QColor& color);

// The property keys a control reads; a window definition may give a unit no others.
using PropertyKeys = std::span<const std::string_view>;

// One unit of a loaded window. Each control kind derives from it; the free functions of the
// public headers find the control by ref and cast it to the kind they serve (findAs), so an
// operation on the wrong kind or an unloaded window answers the neutral value.
class Control {
  public:
    Control(LiveWindow& window, const UnitDef& definition);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // nullptr for units that are not widgets (menus, menu items, timers, common dialogs).
    virtual QWidget* widget() = 0;
    // Where child units go; `page` is the child's "page" property (-1 without one).
    virtual QWidget* childParent(int page);
    // Initial properties of the definition, one at a time after construction. The base
    // handles "visible", "enabled" and "caption" (through setText), for every kind.
    static constexpr std::string_view kCommonKeys[] = {"visible", "enabled", "caption"};
    virtual void applyProperty(const std::string& name, const std::string& value);

    virtual std::string text() const;
    virtual void setText(std::string_view text);
    virtual void setBackground(Color color);
    virtual Color background() const;
    // The base acts on widget(); units without a widget (menu items, timers) keep the state.
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);
    virtual bool isVisible() const;
    virtual void setVisible(bool visible);
    virtual bool isChecked() const;
    virtual void setChecked(bool checked);
    // Group boxes and tab controls; the base ignores it.
    virtual void setFrameColor(Color color, int slot);

    const UnitDef& definition() const { return definition_; }
    LiveWindow& window() const { return window_; }
    ControlRef ref() const;
    // Raises an event of this control through the window's dispatch.
    void raise(Event event, EventArgs args = {}) const;

  private:
    LiveWindow& window_;
    const UnitDef& definition_;
    Color background_ = -1;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
};

// Builds the control of a unit; defined beside each kind and gathered in control_factory.cpp.
std::unique_ptr<Control> createControl(LiveWindow& window, const UnitDef& unit, QWidget* parent);

// The control of a ref, or nullptr when its window is not loaded or the unit does not exist.
Control* findControl(ControlRef ref);

template <typename T>
T* findAs(ControlRef ref) {
    return dynamic_cast<T*>(findControl(ref));
}

}  // namespace rt::ui::detail
