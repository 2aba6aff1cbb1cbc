/*
 * Implements a button that shows a colour and opens a colour dialog when clicked. The colour is
 * stored in the button itself, where paintEvent reads it, and setColor is the common way in for
 * properties, callers and the dialog. Only a choice made in the dialog raises Event::ColorChanged.
 */
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <charconv>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"

namespace rt::ui::detail {

namespace {

// A button that shows its colour as a swatch on its face.
class SwatchButton : public QPushButton {
  public:
    explicit SwatchButton(QWidget* parent) : QPushButton(parent) {}

    Color color = 0;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        // The far edges give up one pixel more because drawRect outlines one pixel beyond the
        // rectangle's width and height. On a 40 by 30 button the fill is 31 by 21 and the outline
        // 32 by 22, leaving 4 pixels on each side.
        const QRect swatch = rect().adjusted(4, 4, -5, -5);
        if (swatch.isEmpty()) return;
        painter.fillRect(swatch, toQColor(color));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(swatch);
    }
};

class ColorPickerControl : public Control {
  public:
    ColorPickerControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), button_(new SwatchButton(parent)) {
        button_->setObjectName(qText(unit.name));
        button_->setAutoDefault(false);
        QObject::connect(button_, &QPushButton::clicked, button_, [this] { choose(); });
    }
    ~ColorPickerControl() override { delete button_.data(); }
    ColorPickerControl(const ColorPickerControl&) = delete;
    ColorPickerControl& operator=(const ColorPickerControl&) = delete;

    QWidget* widget() override { return button_; }

    static constexpr std::string_view kKeys[] = {"color", "value"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "color" || name == "value") {
            Color color = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), color);
            (void)end;
            // Values are decimal integers. Text that does not start with one leaves the colour as
            // it was, while "255x" is read as 255.
            if (error == std::errc{}) setColor(color);
        } else {
            Control::applyProperty(name, value);
        }
    }

    Color color() const { return button_ ? button_->color : 0; }
    void setColor(Color color) {
        if (!button_) return;
        // Keeps the low 24 bits, so a stored colour is never negative: -1 becomes 16777215.
        button_->color = color & 0x00ffffff;
        button_->update();
    }

  private:
    void choose() {
        const std::optional<Color> chosen = colorDialog(color());
        // Leaves without an event if nothing was chosen or if the button was destroyed while the
        // dialog was open.
        if (!chosen || !button_) return;
        setColor(*chosen);
        EventArgs args;
        // Read back after setColor, so the event carries the masked value that is actually stored.
        args.value = color();
        raise(Event::ColorChanged, args);
    }

    QPointer<SwatchButton> button_;
};

}  // namespace

KindInfo colorPickerKind() {
    return {"ColorPicker", makeControl<ColorPickerControl>, ColorPickerControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

Color colorValue(ControlRef ref) {
    const auto* picker = detail::findAs<detail::ColorPickerControl>(ref);
    // A missing picker answers 0, which cannot be told apart from a picker whose colour is 0.
    return picker == nullptr ? 0 : picker->color();
}

void setColorValue(ControlRef ref, Color color) {
    if (auto* picker = detail::findAs<detail::ColorPickerControl>(ref)) picker->setColor(color);
}

}  // namespace rt::ui
