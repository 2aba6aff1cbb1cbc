/*
 * Shows a row of buttons, drop-down buttons and separators, and reports clicks on a button and on
 * its arrow as separate events. Each entry has an Item that keeps its state beside the Qt objects,
 * and calls address it by its position in that list. Mouse input and the toolbarUser functions
 * meet in userClick and userArrow, which check that the entry can be reached before raising the
 * event. Pictures come from one group held by the control, so it can be set before or after the
 * buttons are added.
 */
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <vector>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/pictures.h"
#include "tab_lines.h"

namespace rt::ui::detail {
namespace {

// The checked look follows the toolbar's pressed state alone, and the drop-down arrow reports
// to the toolbar instead of opening a menu.
class ToolbarButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    // Set only on drop-down buttons; the press handler calls it in place of opening the menu.
    std::function<void()> onArrow;

  protected:
    // A checkable button would toggle itself on a click. With this left empty the click is still
    // signalled, but the look changes only through setChecked, which setPressed calls.
    void nextCheckState() override {}

    void mousePressEvent(QMouseEvent* event) override {
        if (popupMode() == QToolButton::MenuButtonPopup && event->button() == Qt::LeftButton) {
            QStyleOptionToolButton option;
            // The style works out where the arrow lies from the button's current size and state,
            // so the area is asked for at each press.
            initStyleOption(&option);
            const QRect arrow = style()->subControlRect(QStyle::CC_ToolButton, &option,
                                                        QStyle::SC_ToolButtonMenu, this);
            if (arrow.contains(event->position().toPoint())) {
                // The base class does not see a press on the arrow, so the button does not go
                // down, no menu opens and no click follows on release.
                event->accept();
                if (onArrow) onArrow();
                return;
            }
        }
        QToolButton::mousePressEvent(event);
    }
};

class ToolbarControl : public Control {
  public:
    // The flags are the answer for the reading functions and are stored even if the Qt objects are
    // gone. A separator has an action but no button.
    struct Item {
        std::string caption;
        int picture = -1;
        ToolButtonStyle style = ToolButtonStyle::Button;
        bool pressed = false;
        bool disabled = false;
        bool hidden = false;
        QPointer<ToolbarButton> button;
        QPointer<QAction> action;
    };

    ToolbarControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), bar_(new QToolBar(parent)) {
        bar_->setObjectName(qText(unit.name));
        bar_->setMovable(false);
        bar_->setFloatable(false);
        bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        const Rect& g = unit.geometry;
        bar_->setGeometry(g.left, g.top, g.width, g.height);
    }

    ~ToolbarControl() override { delete bar_.data(); }

    QWidget* widget() override { return bar_; }

    static constexpr std::string_view kKeys[] = {"buttons", "style"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "buttons") {
            clear();
            for (const TabLine& line : tabLines(value, EmptyLines::Skip)) {
                // The conversion yields 0 on failure, and 0 is also the first picture, so ok is
                // what tells a missing number from picture 0. A line with fields "Open", "3" and
                // "1" makes a drop-down button with picture 3; with the last two fields missing it
                // becomes a plain button with picture -1.
                bool ok = false;
                const int picture = qText(line[1]).toInt(&ok);
                const int style = qText(line[2]).toInt();
                addButton(line[0], ok ? picture : -1,
                          style == 1   ? ToolButtonStyle::DropDown
                          : style == 2 ? ToolButtonStyle::Separator
                                       : ToolButtonStyle::Button);
            }
        } else if (name == "style" && value == "list") {
            // Only the value "list" is taken here; another style value goes to the base class.
            setListStyle(true);
        } else {
            Control::applyProperty(name, value);
        }
    }

    void setPictureGroup(const Bytes& group) {
        group_ = group;
        const Bytes first = pictureFromGroup(group_, 0);
        // The first picture sets the icon size for the whole bar. If it is missing or cannot be
        // decoded, the size stays as it was.
        QPixmap probe;
        if (!first.empty() && probe.loadFromData(first.data(), static_cast<uint>(first.size()))) {
            bar_->setIconSize(probe.size());
        }
        // Buttons added before the group was set get their icons now; later ones get theirs in
        // addButton.
        for (Item& item : items_) {
            if (item.button) item.button->setIcon(iconOf(item.picture));
        }
    }

    // Later deletion: a handler of a button's click may clear the bar that emits it.
    void clear() {
        for (Item& item : items_) {
            if (item.action) {
                // The action goes first, which takes the entry out of the bar's layout; the button
                // is then hidden at once because its deletion comes later.
                if (bar_) bar_->removeAction(item.action);
                item.action->deleteLater();
            }
            if (item.button) {
                item.button->hide();
                item.button->deleteLater();
            }
        }
        items_.clear();
    }

    // Returns the position of the new entry, or -1 when the bar is gone. Separators count too:
    // after "Open" and a separator, the next button has index 2.
    int addButton(std::string_view caption, int picture, ToolButtonStyle style) {
        if (!bar_) return -1;
        // The handlers below capture this number. It keeps matching the entry because entries are
        // only appended or all cleared together, never removed singly or reordered.
        const int index = static_cast<int>(items_.size());
        Item item;
        item.caption = std::string(caption);
        item.picture = picture;
        item.style = style;
        if (style == ToolButtonStyle::Separator) {
            item.action = bar_->addSeparator();
        } else {
            auto* button = new ToolbarButton(bar_);
            button->setText(qText(caption));
            button->setToolTip(qText(caption));
            button->setIcon(iconOf(picture));
            // Without this setChecked would have no effect and a pressed button would not look
            // pressed.
            button->setCheckable(true);
            button->setAutoRaise(true);
            // Set on the button directly, as a widget added with addWidget does not take over the
            // bar's button style by itself.
            button->setToolButtonStyle(buttonStyle());
            if (style == ToolButtonStyle::DropDown) {
                // An empty menu gives the button its arrow; the press never opens it.
                button->setMenu(new QMenu(button));
                button->setPopupMode(QToolButton::MenuButtonPopup);
                button->onArrow = [this, index] { userArrow(index); };
            }
            // The button is the context object, so the connection ends when the button is deleted.
            QObject::connect(button, &QToolButton::clicked, button,
                             [this, index] { userClick(index); });
            item.button = button;
            // The bar wraps the button in an action, and it is this action that later hides the
            // entry or removes it from the bar.
            item.action = bar_->addWidget(button);
        }
        items_.push_back(std::move(item));
        return index;
    }

    int count() const { return static_cast<int>(items_.size()); }
    // Points into the item list, so it must not be kept across addButton or clear. Null means the
    // index is out of range, and the reading functions turn that into their default answer.
    const Item* item(int index) const { return valid(index) ? &items_[index] : nullptr; }

    // Changes the stored state and the look without raising Clicked, since setChecked does not
    // emit the clicked signal.
    void setPressed(int index, bool pressed) {
        if (!valid(index)) return;
        items_[index].pressed = pressed;
        if (items_[index].button) items_[index].button->setChecked(pressed);
    }

    void setDisabled(int index, bool disabled) {
        if (!valid(index)) return;
        items_[index].disabled = disabled;
        if (items_[index].button) items_[index].button->setEnabled(!disabled);
    }

    void setHidden(int index, bool hidden) {
        if (!valid(index)) return;
        items_[index].hidden = hidden;
        if (items_[index].action) items_[index].action->setVisible(!hidden);
        // The bar's layout follows the action on its next pass; the button goes at once.
        if (items_[index].button) items_[index].button->setVisible(!hidden);
    }

    // The bar and the existing buttons are both changed; buttons added later pick the style up
    // through buttonStyle().
    void setListStyle(bool on) {
        listStyle_ = on;
        if (bar_) bar_->setToolButtonStyle(buttonStyle());
        for (Item& item : items_) {
            if (item.button) item.button->setToolButtonStyle(buttonStyle());
        }
    }
    bool listStyle() const { return listStyle_; }

    // Reached from the button's own signal and from toolbarUserClick. The second does not pass
    // through Qt's mouse handling, so the disabled and hidden states are checked here. Nothing in
    // the item list is read after raise, because a handler may clear it.
    void userClick(int index) {
        if (!reachable(index) || items_[index].style == ToolButtonStyle::Separator) return;
        EventArgs args;
        args.index = index;
        raise(Event::Clicked, args);
    }

    void userArrow(int index) {
        if (!reachable(index) || items_[index].style != ToolButtonStyle::DropDown) return;
        const QToolButton* button = items_[index].button;
        if (button == nullptr) return;
        // The lower left corner of the button in screen coordinates, the place for a menu to drop
        // from. A button at screen position 200, 50 with a height of 40 gives 200, 90.
        const QPoint point = button->mapToGlobal(QPoint(0, button->height()));
        EventArgs args;
        args.index = index;
        args.x = point.x();
        args.y = point.y();
        raise(Event::ArrowClicked, args);
    }

  private:
    bool valid(int index) const { return index >= 0 && index < count(); }

    // What a person can click: neither the button nor the bar disabled or hidden.
    bool reachable(int index) const {
        // The index is checked first because the flags are read from the list straight after it.
        return valid(index) && !items_[index].disabled && !items_[index].hidden && bar_ &&
               bar_->isEnabled();
    }

    Qt::ToolButtonStyle buttonStyle() const {
        return listStyle_ ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon;
    }

    // A picture that is missing or cannot be decoded gives an empty icon, and the button then
    // shows its caption alone.
    QIcon iconOf(int picture) const {
        const Bytes png = pictureFromGroup(group_, picture);
        QPixmap pixmap;
        if (png.empty() || !pixmap.loadFromData(png.data(), static_cast<uint>(png.size()))) {
            return {};
        }
        return QIcon(pixmap);
    }

    QPointer<QToolBar> bar_;
    // Kept after the icons are made, so that buttons added later can find their pictures.
    Bytes group_;
    std::vector<Item> items_;
    bool listStyle_ = false;
};

// Null when the reference does not lead to a toolbar. The functions below then change nothing, and
// the reading ones answer as they would for an index out of range.
ToolbarControl* toolbar(ControlRef ref) {
    return findAs<ToolbarControl>(ref);
}

}  // namespace

KindInfo toolbarKind() {
    return {"Toolbar", makeControl<ToolbarControl>, ToolbarControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::toolbar;

void toolbarSetPictureGroup(ControlRef ref, const Bytes& group) {
    if (auto* bar = toolbar(ref)) bar->setPictureGroup(group);
}

void toolbarClear(ControlRef ref) {
    if (auto* bar = toolbar(ref)) bar->clear();
}

int toolbarAddButton(ControlRef ref, std::string_view caption, int picture, ToolButtonStyle style) {
    auto* bar = toolbar(ref);
    return bar ? bar->addButton(caption, picture, style) : -1;
}

int toolbarButtonCount(ControlRef ref) {
    const auto* bar = toolbar(ref);
    return bar ? bar->count() : 0;
}

std::string toolbarCaption(ControlRef ref, int index) {
    const auto* bar = toolbar(ref);
    const auto* item = bar ? bar->item(index) : nullptr;
    return item ? item->caption : std::string();
}

int toolbarPicture(ControlRef ref, int index) {
    const auto* bar = toolbar(ref);
    const auto* item = bar ? bar->item(index) : nullptr;
    return item ? item->picture : -1;
}

// An unknown entry also answers Button, so this result alone does not show that the entry exists;
// toolbarButtonCount gives the valid range.
ToolButtonStyle toolbarStyle(ControlRef ref, int index) {
    const auto* bar = toolbar(ref);
    const auto* item = bar ? bar->item(index) : nullptr;
    return item ? item->style : ToolButtonStyle::Button;
}

bool toolbarPressed(ControlRef ref, int index) {
    const auto* bar = toolbar(ref);
    const auto* item = bar ? bar->item(index) : nullptr;
    return item != nullptr && item->pressed;
}

// The only way a button becomes pressed or released: a click merely raises the event, and the
// handler decides whether to call this.
void toolbarSetPressed(ControlRef ref, int index, bool pressed) {
    if (auto* bar = toolbar(ref)) bar->setPressed(index, pressed);
}

bool toolbarDisabled(ControlRef ref, int index) {
    const auto* bar = toolbar(ref);
    const auto* item = bar ? bar->item(index) : nullptr;
    return item != nullptr && item->disabled;
}

void toolbarSetDisabled(ControlRef ref, int index, bool disabled) {
    if (auto* bar = toolbar(ref)) bar->setDisabled(index, disabled);
}

bool toolbarHidden(ControlRef ref, int index) {
    const auto* bar = toolbar(ref);
    const auto* item = bar ? bar->item(index) : nullptr;
    return item != nullptr && item->hidden;
}

void toolbarSetHidden(ControlRef ref, int index, bool hidden) {
    if (auto* bar = toolbar(ref)) bar->setHidden(index, hidden);
}

void toolbarSetListStyle(ControlRef ref, bool on) {
    if (auto* bar = toolbar(ref)) bar->setListStyle(on);
}

bool toolbarListStyle(ControlRef ref) {
    const auto* bar = toolbar(ref);
    return bar != nullptr && bar->listStyle();
}

// Acts as a person's click, so a disabled or hidden button, a separator or a disabled bar raises
// nothing.
void toolbarUserClick(ControlRef ref, int index) {
    if (auto* bar = toolbar(ref)) bar->userClick(index);
}

// Raises the arrow event for a drop-down button only, with the same screen position a real press
// on the arrow would report.
void toolbarUserArrow(ControlRef ref, int index) {
    if (auto* bar = toolbar(ref)) bar->userArrow(index);
}

}  // namespace rt::ui
