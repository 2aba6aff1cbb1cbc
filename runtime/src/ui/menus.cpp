/*
 * Keeps menus and their items as plain state and turns them into a Qt popup when one is asked for.
 * A pop-up call notes the menu, then gets a choice from a queue filled beforehand or, failing
 * that, from a person at the real popup, and raises a click on the chosen item. The queue and the
 * last menu are shared by the whole process behind one mutex, which is released before a popup
 * opens or a handler runs.
 */
#include "runtime/ui/menus.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "control.h"
#include "control_factory.h"
#include "live_window.h"
#include "qt_values.h"
#include "runtime/ui/events.h"
#include "runtime/ui/presence.h"

namespace rt::ui::detail {
namespace {

// Menus and their items are no widgets until a popup is built from them; they keep their
// state here.
class MenuEntry : public Control {
  public:
    MenuEntry(LiveWindow& window, const UnitDef& unit) : Control(window, unit) {}

    QWidget* widget() override { return nullptr; }
    QWidget* childParent(int) override { return nullptr; }

    std::string text() const override { return caption_; }
    void setText(std::string_view text) override { caption_ = std::string(text); }
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isVisible() const override { return visible_; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isChecked() const override { return checked_; }
    void setChecked(bool checked) override { checked_ = checked; }

    static constexpr std::string_view kKeys[] = {"checked"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "checked") {
            checked_ = value != "0";
        } else {
            Control::applyProperty(name, value);
        }
    }

    // Read from the caption at each use, so setText can turn an item into a separator and back.
    bool isSeparator() const { return caption_ == "-"; }

  private:
    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    bool checked_ = false;
};

// Adds nothing to its base but a type of its own: the dynamic casts below use it to tell a
// submenu, which they descend into, from an item that can be picked.
class MenuControl : public MenuEntry {
  public:
    using MenuEntry::MenuEntry;
};

class MenuItemControl : public MenuEntry {
  public:
    using MenuEntry::MenuEntry;
};

struct MenuService {
    std::mutex mutex;
    std::deque<int> choices;
    ControlRef last;
};

MenuService& service() {
    static MenuService instance;
    return instance;
}

// Takes the oldest choice off the queue. An empty result means nothing was queued, which differs
// from a queued 0.
std::optional<int> takeQueuedChoice() {
    MenuService& s = service();
    std::lock_guard lock(s.mutex);
    if (s.choices.empty()) return std::nullopt;
    const int unit = s.choices.front();
    s.choices.pop_front();
    return unit;
}

// Whether a person could pick the item in this menu as it stands: shown, enabled, and reached
// through shown and enabled submenus.
bool canChoose(const MenuControl& menu, int unit) {
    // A hidden or disabled submenu is skipped with all it holds. If item 7 is enabled but sits in
    // a disabled submenu, the answer for 7 is false.
    for (Control* child : menu.window().children(menu.definition().id)) {
        const auto* entry = dynamic_cast<const MenuEntry*>(child);
        if (entry == nullptr || !entry->isVisible() || !entry->isEnabled()) continue;
        if (const auto* sub = dynamic_cast<const MenuControl*>(entry)) {
            if (canChoose(*sub, unit)) return true;
        } else if (entry->definition().id == unit && !entry->isSeparator()) {
            return true;
        }
    }
    return false;
}

// Adds the shown entries in definition order and recurses into submenus. The levels share one map,
// so an action picked deep in a submenu still leads back to its unit.
void fill(QMenu& popup, const MenuControl& menu, std::map<QAction*, int>& units) {
    for (Control* child : menu.window().children(menu.definition().id)) {
        const auto* entry = dynamic_cast<const MenuEntry*>(child);
        if (entry == nullptr || !entry->isVisible()) continue;
        if (entry->isSeparator()) {
            popup.addSeparator();
        } else if (const auto* sub = dynamic_cast<const MenuControl*>(entry)) {
            QMenu* submenu = popup.addMenu(qText(sub->text()));
            submenu->setEnabled(sub->isEnabled());
            fill(*submenu, *sub, units);
        } else {
            QAction* action = popup.addAction(qText(entry->text()));
            action->setEnabled(entry->isEnabled());
            // Only a checked item is made checkable, so an unchecked one shows no empty box. A
            // checkable action must be set up before setChecked can take effect.
            action->setCheckable(entry->isChecked());
            action->setChecked(entry->isChecked());
            units[action] = entry->definition().id;
        }
    }
}

// The unit chosen in a real popup; 0 when dismissed.
int runPopup(const MenuControl& menu, QPoint at) {
    // The popup and its actions live only for this call, so the result is a unit id and not an
    // action.
    QMenu popup(menu.window().widget());
    std::map<QAction*, int> units;
    fill(popup, menu, units);
    if (popup.isEmpty()) return 0;
    QAction* chosen = popup.exec(at);
    // A dismissed popup returns a null action, which is not in the map and so ends as 0.
    const auto found = units.find(chosen);
    return found == units.end() ? 0 : found->second;
}

std::unique_ptr<Control> makeMenu(LiveWindow& window, const UnitDef& unit, QWidget*) {
    return std::make_unique<MenuControl>(window, unit);
}

std::unique_ptr<Control> makeMenuItem(LiveWindow& window, const UnitDef& unit, QWidget*) {
    return std::make_unique<MenuItemControl>(window, unit);
}

}  // namespace

KindInfo menuKind() {
    return {"Menu", makeMenu, MenuControl::kKeys};
}

KindInfo menuItemKind() {
    return {"MenuItem", makeMenuItem, MenuItemControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

void popupMenu(ControlRef menu, int x, int y) {
    using namespace detail;
    const auto* control = findAs<MenuControl>(menu);
    if (control == nullptr) return;
    {
        // This block must end before takeQueuedChoice locks the same mutex, which cannot be locked
        // twice by one thread. The menu is noted even when nothing gets chosen.
        MenuService& s = service();
        std::lock_guard lock(s.mutex);
        s.last = menu;
    }
    int chosen = 0;
    // A queued choice goes before a person and is used up even if it cannot be picked. With 7
    // queued and item 7 disabled, chosen stays 0 and no event is raised; a queued 0 plays a
    // dismissal. With no queue and no person, nothing is chosen.
    if (const std::optional<int> queued = takeQueuedChoice()) {
        chosen = *queued != 0 && canChoose(*control, *queued) ? *queued : 0;
    } else if (personPresent()) {
        chosen = runPopup(*control, QPoint(x, y));
    }
    // The popup is gone by now; the handler may unload the window or pop another menu.
    if (chosen != 0) raise(ControlRef{menu.window, chosen}, Event::Clicked);
}

void popupMenuAtCursor(ControlRef menu) {
    // The cursor can be asked for only under a QApplication; without one the menu goes to the
    // origin.
    const QPoint at = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
                          ? QCursor::pos()
                          : QPoint();
    popupMenu(menu, at.x(), at.y());
}

void queueMenuChoice(int unit) {
    detail::MenuService& s = detail::service();
    std::lock_guard lock(s.mutex);
    s.choices.push_back(unit);
}

ControlRef lastPoppedMenu() {
    detail::MenuService& s = detail::service();
    std::lock_guard lock(s.mutex);
    return s.last;
}

}  // namespace rt::ui
