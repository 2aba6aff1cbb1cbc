#include "live_window.h"

#include <QWidget>

#include <iterator>
#include <utility>

#include "qt_values.h"
#include "window_manager.h"

namespace rt::ui::detail {

namespace {

// Holds the unit that stands for the window, so that it exists before Control reads it.
struct WindowUnit {
    UnitDef unit;
};

// Unit 0: the window's own widget answers the operations every control answers.
class WindowControl : private WindowUnit, public Control {
  public:
    WindowControl(LiveWindow& window, UnitDef unitDef)
        : WindowUnit{std::move(unitDef)}, Control(window, WindowUnit::unit) {}

    QWidget* widget() override { return window().widget(); }
    QWidget* childParent(int) override { return window().widget(); }

    std::string text() const override { return utf8Text(window().widget()->windowTitle()); }
    void setText(std::string_view text) override { window().widget()->setWindowTitle(qText(text)); }
    bool isVisible() const override { return window().widget()->isVisible(); }
    bool isEnabled() const override { return window().widget()->isEnabled(); }
};

}  // namespace

std::unique_ptr<Control> makeWindowControl(LiveWindow& window) {
    UnitDef unit;
    unit.id = 0;
    unit.name = window.definition().name;
    unit.geometry = window.definition().geometry;
    return std::make_unique<WindowControl>(window, std::move(unit));
}

LiveWindow::LiveWindow(const WindowDef& definition) : definition_(definition) {}

LiveWindow::~LiveWindow() {
    // Children go before their parents, and each control leaves the map before it dies, so
    // nothing that runs meanwhile finds a half-destroyed control.
    auto drop = [this](std::map<int, std::unique_ptr<Control>>::iterator it) {
        std::unique_ptr<Control> control = std::move(it->second);
        controls_.erase(it);
        control.reset();
    };
    for (auto unit = definition_.units.rbegin(); unit != definition_.units.rend(); ++unit) {
        if (unit->id == 0) continue;
        if (const auto found = controls_.find(unit->id); found != controls_.end()) drop(found);
    }
    while (!controls_.empty())
        drop(std::prev(controls_.end()));
    widget_.reset();
}

QWidget* LiveWindow::widget() const {
    return widget_.get();
}

Control* LiveWindow::control(int unit) const {
    const auto found = controls_.find(unit);
    return found == controls_.end() ? nullptr : found->second.get();
}

std::vector<Control*> LiveWindow::children(int unit) const {
    std::vector<Control*> result;
    for (const UnitDef& def : definition_.units) {
        if (def.parent != unit || def.id == 0) continue;
        Control* child = control(def.id);
        // A repeated id names the first unit only.
        if (child != nullptr && &child->definition() == &def) result.push_back(child);
    }
    return result;
}

}  // namespace rt::ui::detail
