/*
 * Builds group boxes whose title is the control's text and whose frame and title can take colours
 * of their own. The control writes a colour into its widget and asks for a repaint; the widget
 * reads the colours when it next paints, and leaves the drawing to the style while both are unset.
 * Qt may delete the widget along with its parent, so the control holds it through a guarded
 * pointer.
 */
#include <QGroupBox>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <array>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"

namespace rt::ui::detail {

namespace {

// A group box drawn by the style, or with the skin's frame (slot 0) and title (slot 1)
// colours once the module sets them. A style sheet would reach the children too.
class FramedGroupBox : public QGroupBox {
  public:
    explicit FramedGroupBox(QWidget* parent) : QGroupBox(parent) {}

    // A negative colour is unset. With one set and the other not, the box is still painted here,
    // and the unset part takes the palette's colour.
    std::array<Color, 2> colors{-1, -1};

  protected:
    void paintEvent(QPaintEvent* event) override {
        if (colors[0] < 0 && colors[1] < 0) {
            QGroupBox::paintEvent(event);
            return;
        }
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        QPainter painter(this);
        QRect frame =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        const QColor frameColor =
            colors[0] >= 0 ? toQColor(colors[0]) : palette().color(QPalette::Mid);
        const QColor titleColor =
            colors[1] >= 0 ? toQColor(colors[1]) : palette().color(QPalette::WindowText);
        // The top line runs through the middle of the title, broken where the title stands.
        if (!title().isEmpty()) frame.setTop(std::max(frame.top(), label.center().y()));
        painter.save();
        if (!title().isEmpty()) {
            // The clip leaves a gap two pixels wider than the label on both sides, so a label from
            // 10 to 49 keeps the line out of 8 to 51. The save and restore around it end the clip
            // before the title is drawn, which would otherwise be cut away.
            painter.setClipRegion(QRegion(rect()).subtracted(QRegion(label.adjusted(-2, 0, 2, 0))));
        }
        painter.setPen(frameColor);
        // A one-pixel pen puts the right and bottom lines just past the rectangle's own size, so
        // it shrinks by one to keep them inside the frame.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.restore();
        if (!title().isEmpty()) {
            painter.setPen(titleColor);
            painter.drawText(label, Qt::AlignCenter | Qt::TextShowMnemonic, title());
        }
    }
};

class GroupBoxControl : public Control {
  public:
    GroupBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), box_(new FramedGroupBox(parent)) {
        box_->setObjectName(qText(unit.name));
    }
    ~GroupBoxControl() override { delete box_.data(); }
    GroupBoxControl(const GroupBoxControl&) = delete;
    GroupBoxControl& operator=(const GroupBoxControl&) = delete;

    QWidget* widget() override { return box_; }

    std::string text() const override { return box_ ? utf8Text(box_->title()) : ""; }
    void setText(std::string_view text) override {
        if (box_) box_->setTitle(qText(text));
    }

    void setFrameColor(Color color, int slot) override {
        // The range check also keeps the array index below within its two entries.
        if (!box_ || slot < 0 || slot > 1) return;
        box_->colors[static_cast<std::size_t>(slot)] = color;
        box_->update();
    }

  private:
    QPointer<FramedGroupBox> box_;
};

}  // namespace

KindInfo groupBoxKind() {
    return {"GroupBox", makeControl<GroupBoxControl>, {}};
}

}  // namespace rt::ui::detail
