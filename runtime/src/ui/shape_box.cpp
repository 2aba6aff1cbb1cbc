/*
 * Shows a rectangle or an ellipse in two colours and lets properties or code restyle it. Property
 * text and setShapeColors both end in the public fields of the frame widget, followed by update(),
 * so Qt repaints later from whatever the fields then hold. The control holds the widget through a
 * QPointer, because the parent widget may delete it first.
 */
#include <QFrame>
#include <QPainter>
#include <QPointer>

#include <charconv>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/controls.h"

namespace rt::ui::detail {

namespace {

// Reads a decimal number from the start of the text and ignores what follows it: "255" and "255x"
// both give 255. Empty text, text without a leading number or a number too large for Color gives
// the fallback, so a bad property keeps the colour in use.
Color parseColor(const std::string& value, Color fallback) {
    Color color = fallback;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), color);
    (void)end;
    return error == std::errc{} ? color : fallback;
}

// A rectangle (or an ellipse) in a fill and a line colour; a negative colour is not drawn.
class ShapeFrame : public QFrame {
  public:
    explicit ShapeFrame(QWidget* parent) : QFrame(parent) {}

    Color fill = -1;
    Color line = 0;
    bool ellipse = false;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, ellipse);
        painter.setBrush(fill >= 0 ? QBrush(toQColor(fill)) : QBrush(Qt::NoBrush));
        painter.setPen(line >= 0 ? QPen(toQColor(line)) : QPen(Qt::NoPen));
        // A one-pixel outline is drawn one pixel past the right and bottom of its rectangle. For a
        // frame 100 wide the area is 99 wide, so the outline covers columns 0 to 99 and is not
        // clipped.
        const QRect area = rect().adjusted(0, 0, -1, -1);
        if (ellipse) {
            painter.drawEllipse(area);
        } else {
            painter.drawRect(area);
        }
    }
};

class ShapeBoxControl : public Control {
  public:
    ShapeBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), shape_(new ShapeFrame(parent)) {
        shape_->setObjectName(qText(unit.name));
    }
    // The QPointer is null once the parent has deleted the frame, and deleting null does nothing.
    ~ShapeBoxControl() override { delete shape_.data(); }
    ShapeBoxControl(const ShapeBoxControl&) = delete;
    ShapeBoxControl& operator=(const ShapeBoxControl&) = delete;

    QWidget* widget() override { return shape_; }

    static constexpr std::string_view kKeys[] = {"fill", "line", "shape"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "fill") {
            shape_->fill = parseColor(value, shape_->fill);
        } else if (name == "line") {
            shape_->line = parseColor(value, shape_->line);
        } else if (name == "shape") {
            shape_->ellipse = value == "ellipse";
        } else {
            Control::applyProperty(name, value);
        }
        shape_->update();
    }

    void setColors(Color fill, Color line) {
        if (!shape_) return;
        shape_->fill = fill;
        shape_->line = line;
        shape_->update();
    }

  private:
    QPointer<ShapeFrame> shape_;
};

}  // namespace

KindInfo shapeBoxKind() {
    return {"ShapeBox", makeControl<ShapeBoxControl>, ShapeBoxControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

void setShapeColors(ControlRef ref, Color fill, Color line) {
    if (auto* shape = detail::findAs<detail::ShapeBoxControl>(ref)) shape->setColors(fill, line);
}

}  // namespace rt::ui
