/*
 * Lets the user drag a bar inside its parent and reports where it ended. A left press starts the
 * drag, mouse moves shift the bar, and the release places it a last time and passes the position
 * through onMoved to the control, which raises Moved. A drag therefore reports once, at its end. A
 * move made from code takes the same path through moveTo and reportMoved.
 */
#include <QFrame>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <functional>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/bars.h"

namespace rt::ui::detail {
namespace {

// A bar the user drags: a vertical bar moves left and right, a horizontal one up and down.
class SplitterBar : public QFrame {
  public:
    SplitterBar(bool vertical, QWidget* parent) : QFrame(parent), vertical_(vertical) {
        setCursor(vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
        setFrameShape(QFrame::NoFrame);
    }

    bool vertical() const { return vertical_; }
    int position() const { return vertical_ ? x() : y(); }

    // Moves the bar along its axis, kept inside the parent when the parent has room for it.
    int moveTo(int position) {
        // With a parent 300 wide and a vertical bar 5 wide the room is 295, so 400 becomes 295 and
        // -20 becomes 0. Without room the position is used as it is, because clamp needs an upper
        // bound not below the lower one.
        if (const QWidget* area = parentWidget()) {
            const int room = vertical_ ? area->width() - width() : area->height() - height();
            if (room > 0) position = std::clamp(position, 0, room);
        }
        if (vertical_) {
            move(position, y());
        } else {
            move(x(), position);
        }
        return position;
    }

    std::function<void(int)> onMoved;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QFrame::mousePressEvent(event);
            return;
        }
        dragging_ = true;
        // The point inside the bar where it was taken hold of; subtracting it later keeps that
        // point under the mouse.
        grab_ = event->position().toPoint();
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (!dragging_) {
            QFrame::mouseMoveEvent(event);
            return;
        }
        // The event position is relative to the bar, which itself moves, so it is first mapped to
        // the parent. A bar at x 100 grabbed at 2 with the mouse now at local 12 gives 112 - 2 =
        // 110.
        const QPoint topLeft = mapToParent(event->position().toPoint()) - grab_;
        moveTo(vertical_ ? topLeft.x() : topLeft.y());
        event->accept();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!dragging_ || event->button() != Qt::LeftButton) {
            QFrame::mouseReleaseEvent(event);
            return;
        }
        const QPoint topLeft = mapToParent(event->position().toPoint()) - grab_;
        const int position = moveTo(vertical_ ? topLeft.x() : topLeft.y());
        // The drag ends before the callback, so mouse moves delivered while a handler runs no
        // longer shift the bar.
        dragging_ = false;
        event->accept();
        if (onMoved) onMoved(position);
    }

  private:
    bool vertical_;
    bool dragging_ = false;
    QPoint grab_;
};

// The first orientation property decides, and a value other than "horizontal" means vertical.
// Without one the shape decides: 5 wide and 200 high is vertical, and so is a square.
bool isVerticalBar(const UnitDef& unit) {
    for (const auto& [name, value] : unit.properties) {
        if (name == "orientation") return value != "horizontal";
    }
    return unit.geometry.height >= unit.geometry.width;
}

class SplitterControl : public Control {
  public:
    SplitterControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), bar_(new SplitterBar(isVerticalBar(unit), parent)) {
        bar_->setObjectName(qText(unit.name));
        const Rect& g = unit.geometry;
        bar_->setGeometry(g.left, g.top, g.width, g.height);
        // The callback captures this; the destructor deletes the bar, so the bar does not outlive
        // the control it calls.
        bar_->onMoved = [this](int position) { reportMoved(position); };
    }

    ~SplitterControl() override { delete bar_.data(); }

    QWidget* widget() override { return bar_; }

    static constexpr std::string_view kKeys[] = {"orientation"};
    void applyProperty(const std::string& name, const std::string& value) override {
        // The orientation was read at construction.
        if (name != "orientation") Control::applyProperty(name, value);
    }

    // As a drag would: a disabled bar takes no mouse.
    void userMove(int position) {
        if (bar_ && bar_->isEnabled()) reportMoved(bar_->moveTo(position));
    }

  private:
    // The value repeats the coordinate along the bar's axis, while x and y give the whole position
    // after the move.
    void reportMoved(int position) {
        EventArgs args;
        args.value = position;
        args.x = bar_->x();
        args.y = bar_->y();
        raise(Event::Moved, args);
    }

    QPointer<SplitterBar> bar_;
};

}  // namespace

KindInfo splitterKind() {
    return {"Splitter", makeControl<SplitterControl>, SplitterControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

void splitterUserMove(ControlRef ref, int position) {
    if (auto* splitter = detail::findAs<detail::SplitterControl>(ref)) splitter->userMove(position);
}

}  // namespace rt::ui
