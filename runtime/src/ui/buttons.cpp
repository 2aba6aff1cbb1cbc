/*
 * Provides three button kinds behind the Control interface: a plain push button with an icon, and
 * two that paint their own face from pictures chosen by state. The functions at the end return
 * each kind's name, factory and property keys. A factory builds a control around a Qt button;
 * captions and pictures go from the control to the button, and clicks come back as Event::Clicked.
 * For the painted kinds, setters store pictures or colours and request a repaint, and paintEvent
 * then works out the current state and draws it.
 */
#include <QEnterEvent>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

#include "control.h"
#include "control_factory.h"
#include "picture_holder.h"
#include "qt_values.h"

namespace rt::ui::detail {

namespace {

// A button whose face is one of its state pictures (and, for super buttons, a state colour);
// Qt's own hover state needs the window system, so the button keeps its own.
class StatePictureButton : public QPushButton {
  public:
    enum class Family { Super, Graphic };

    // The vector sizes set which indexes the setters accept and must cover every value state()
    // returns for the family, since paintEvent indexes with it unchecked. A colour of -1 means the
    // slot is unset; the Graphic family has no colour slots.
    StatePictureButton(Family family, QWidget* parent)
        : QPushButton(parent),
          family_(family),
          pictures_(family == Family::Super ? 3 : 4),
          colors_(family == Family::Super ? 3 : 0, -1) {
        setAttribute(Qt::WA_Hover);
        if (family == Family::Graphic) setFlat(true);
    }

    void setPicture(int state, const QPixmap& picture) {
        // Indexes outside the family's range are ignored, so state 3 reaches a Graphic button but
        // not a Super one.
        if (state < 0 || state >= static_cast<int>(pictures_.size())) return;
        pictures_[state] = picture;
        update();
    }
    void setColor(int slot, Color color) {
        if (slot < 0 || slot >= static_cast<int>(colors_.size())) return;
        colors_[slot] = color;
        update();
    }

    // Super: 0 normal, 1 hot, 2 pressed. Graphic: 0 normal, 1 hot, 2 disabled, 3 pressed.
    int state() const {
        if (family_ == Family::Graphic && !isEnabled()) return 2;
        // Pressed is tested before hovered because the pointer is normally over the button while
        // it is held down.
        if (isDown()) return family_ == Family::Super ? 2 : 3;
        if (hovered_) return 1;
        return 0;
    }

  protected:
    void enterEvent(QEnterEvent* event) override {
        hovered_ = true;
        update();
        QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        hovered_ = false;
        update();
        QPushButton::leaveEvent(event);
    }

    // Draws from back to front: colour or bevel, then picture, then caption. A Graphic button has
    // no background of its own, so whatever lies behind it stays visible around the picture.
    void paintEvent(QPaintEvent*) override {
        const int current = state();
        QPainter painter(this);
        const Color face = colorFor(current);
        if (face >= 0) {
            painter.fillRect(rect(), toQColor(face));
        } else if (family_ == Family::Super) {
            QStyleOptionButton option;
            initStyleOption(&option);
            style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        }
        // A state without its own picture shows the normal one; if that is missing too, only
        // background and caption are drawn.
        const QPixmap& picture = pictures_[current].isNull() ? pictures_[0] : pictures_[current];
        QRect textArea = rect();
        if (!picture.isNull()) {
            // A face picture fills the button; a smaller one sits in the middle, or before the
            // caption when there is one, so that neither is drawn on the other.
            QSize size = picture.deviceIndependentSize().toSize();
            // Pictures are shrunk to fit, never enlarged. A 200 by 100 picture on a 100 by 80
            // button becomes 100 by 50 and starts 15 pixels from the top.
            if (size.width() > width() || size.height() > height())
                size.scale(this->size(), Qt::KeepAspectRatio);
            QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                         size);
            if (size.width() < width() && !text().isEmpty()) {
                constexpr int kGap = 4;
                const int textWidth = fontMetrics().horizontalAdvance(text());
                // Centres picture, gap and caption as one block. On a button 100 wide, a 16 pixel
                // picture and a 40 pixel caption start at (100 - 16 - 4 - 40) / 2 = 20, and the
                // text at 40. A caption too long for the room pins the block to the left edge.
                const int left = std::max(0, (width() - size.width() - kGap - textWidth) / 2);
                target.moveLeft(left);
                textArea.setLeft(target.right() + 1 + kGap);
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(target, picture);
        }
        if (!text().isEmpty()) {
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                           QPalette::ButtonText));
            // An unchanged text area means no picture stands beside the caption, so it is centred,
            // even over a picture that fills the width.
            const Qt::Alignment horizontal = textArea == rect() ? Qt::AlignHCenter : Qt::AlignLeft;
            painter.drawText(textArea, horizontal | Qt::AlignVCenter | Qt::TextShowMnemonic,
                             text());
        }
    }

  private:
    // An unset slot borrows the normal colour; the result is -1 only if that is unset as well or
    // the family has no colours.
    Color colorFor(int current) const {
        if (colors_.empty()) return -1;
        const Color own = colors_[static_cast<std::size_t>(current)];
        return own >= 0 ? own : colors_[0];
    }

    Family family_;
    std::vector<QPixmap> pictures_;
    std::vector<Color> colors_;
    bool hovered_ = false;
};

class ButtonControlBase : public Control, public PictureHolder {
  public:
    ButtonControlBase(LiveWindow& window, const UnitDef& unit, QPushButton* button)
        : Control(window, unit), button_(button) {
        button_->setObjectName(qText(unit.name));
        // Inside a dialog, Qt would otherwise let any focused button answer Enter; here only the
        // "default" property gives a button that role.
        button_->setAutoDefault(false);
        // The button is also the connection's context, and the destructor deletes it, so the
        // lambda cannot run after the control is gone.
        QObject::connect(button_, &QPushButton::clicked, button_,
                         [this] { raise(Event::Clicked); });
    }
    // The parent widget may have deleted the button already; the QPointer is then null and the
    // delete does nothing.
    ~ButtonControlBase() override { delete button_.data(); }
    ButtonControlBase(const ButtonControlBase&) = delete;
    ButtonControlBase& operator=(const ButtonControlBase&) = delete;

    QWidget* widget() override { return button_; }

    std::string text() const override { return button_ ? utf8Text(button_->text()) : ""; }
    void setText(std::string_view text) override {
        if (button_) button_->setText(qText(text));
    }

  protected:
    QPointer<QPushButton> button_;
};

class ButtonControl : public ButtonControlBase {
  public:
    ButtonControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : ButtonControlBase(window, unit, new QPushButton(parent)) {}

    static constexpr std::string_view kKeys[] = {"default"};
    // Any value other than "0" turns the default role on. Other names go to the base class.
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "default") {
            button_->setDefault(value != "0");
        } else {
            ButtonControlBase::applyProperty(name, value);
        }
    }

    void setPicture(const Bytes& image) override {
        if (!button_) return;
        const QPixmap picture = pixmapFromBytes(image);
        button_->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
        // Without this Qt would scale the picture down to the style's usual icon size.
        if (!picture.isNull()) button_->setIconSize(picture.deviceIndependentSize().toSize());
    }
};

class StateButtonControl : public ButtonControlBase {
  public:
    StateButtonControl(LiveWindow& window, const UnitDef& unit, QWidget* parent,
                       StatePictureButton::Family family)
        : ButtonControlBase(window, unit, new StatePictureButton(family, parent)) {}

    // State 0 is also the fallback for states without a picture, so this one call is enough to
    // give the button a face.
    void setPicture(const Bytes& image) override { setStatePicture(0, image); }
    void setStatePicture(int state, const Bytes& image) override {
        if (auto* button = stateButton()) button->setPicture(state, pixmapFromBytes(image));
    }
    void setColorSlot(int slot, Color color) override {
        if (auto* button = stateButton()) button->setColor(slot, color);
    }

  private:
    StatePictureButton* stateButton() const {
        // Valid because the constructor always passes a StatePictureButton to the base. A button
        // already destroyed comes back as null, which the callers test.
        return static_cast<StatePictureButton*>(button_.data());
    }
};

// Supplies the family, the constructor's fourth argument, so that the factory itself takes only
// window, unit and parent.
std::unique_ptr<Control> makeSuperButton(LiveWindow& window, const UnitDef& unit, QWidget* parent) {
    return std::make_unique<StateButtonControl>(window, unit, parent,
                                                StatePictureButton::Family::Super);
}

std::unique_ptr<Control> makeGraphicButton(LiveWindow& window, const UnitDef& unit,
                                           QWidget* parent) {
    return std::make_unique<StateButtonControl>(window, unit, parent,
                                                StatePictureButton::Family::Graphic);
}

}  // namespace

KindInfo buttonKind() {
    return {"Button", makeControl<ButtonControl>, ButtonControl::kKeys};
}

KindInfo superButtonKind() {
    // The key list is empty because StateButtonControl handles no properties of its own.
    return {"SuperButton", makeSuperButton, {}};
}

KindInfo graphicButtonKind() {
    return {"GraphicButton", makeGraphicButton, {}};
}

}  // namespace rt::ui::detail
