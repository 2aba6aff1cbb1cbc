/*
 * Raises a Timer event at a repeating interval for a control that has no widget of its own. The
 * interval comes from the property or from setTimerInterval, the enabled state from setEnabled,
 * and both go through update(), which starts or stops the Qt timer. The interval begins at 0, so
 * nothing ticks until one is set.
 */
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <charconv>

#include "control.h"
#include "control_factory.h"
#include "live_window.h"
#include "runtime/ui/controls.h"

namespace rt::ui::detail {

namespace {

// Ticks while its interval is above 0 and it is enabled; the timer object belongs to the
// window's widget, so it never outlives the window.
class TimerControl : public Control {
  public:
    TimerControl(LiveWindow& window, const UnitDef& unit)
        : Control(window, unit), timer_(new QTimer(window.widget())) {
        QObject::connect(timer_, &QTimer::timeout, timer_, [this] { raise(Event::Timer); });
    }
    ~TimerControl() override { delete timer_.data(); }
    TimerControl(const TimerControl&) = delete;
    TimerControl& operator=(const TimerControl&) = delete;

    QWidget* widget() override { return nullptr; }

    static constexpr std::string_view kKeys[] = {"interval"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "interval") {
            int milliseconds = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), milliseconds);
            (void)end;
            // Text without a readable number leaves the interval as it was.
            if (error == std::errc{}) setInterval(milliseconds);
        } else {
            Control::applyProperty(name, value);
        }
    }

    void setEnabled(bool enabled) override {
        // The base must store the new state first, because update() reads it through isEnabled().
        Control::setEnabled(enabled);
        update();
    }

    void setInterval(int milliseconds) {
        // A negative interval counts as 0, which stops the timer.
        interval_ = milliseconds < 0 ? 0 : milliseconds;
        update();
    }

  private:
    void update() {
        if (!timer_) return;
        if (interval_ > 0 && isEnabled()) {
            // Starting a running timer begins its wait afresh, so setting the same interval again
            // delays the next tick by a full interval.
            timer_->start(interval_);
        } else {
            timer_->stop();
        }
    }

    QPointer<QTimer> timer_;
    int interval_ = 0;
};

// A factory of its own is needed because the constructor takes no parent widget; the one passed in
// is left unused.
std::unique_ptr<Control> makeTimer(LiveWindow& window, const UnitDef& unit, QWidget*) {
    return std::make_unique<TimerControl>(window, unit);
}

}  // namespace

KindInfo timerKind() {
    return {"Timer", makeTimer, TimerControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

void setTimerInterval(ControlRef ref, int milliseconds) {
    if (auto* timer = detail::findAs<detail::TimerControl>(ref)) timer->setInterval(milliseconds);
}

}  // namespace rt::ui
