/*
 * Wraps a QDateTimeEdit and keeps the full date and time beside it, since the widget may display
 * less. Values set by code pass through setValue, which updates both and silences the change
 * signal; edits by the user arrive in userChanged, which merges them into the stored value and
 * raises DateChanged. Text in and out uses one fixed format, whatever the widget displays.
 */
#include <QDateTimeEdit>
#include <QPointer>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/controls.h"

namespace rt::ui::detail {

namespace {

const QString kValueFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// "YYYY-MM-DD hh:mm:ss", or the date alone; an invalid QDateTime for anything else.
QDateTime parseValue(std::string_view text) {
    const QString value = qText(text).trimmed();
    QDateTime parsed = QDateTime::fromString(value, kValueFormat);
    // A date alone fails the first format and gets midnight here; if the date does not parse
    // either, the result stays invalid.
    if (!parsed.isValid()) parsed = QDateTime(QDate::fromString(value, "yyyy-MM-dd"), QTime(0, 0));
    return parsed;
}

class DateBoxControl : public Control {
  public:
    DateBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), edit_(new QDateTimeEdit(parent)) {
        edit_->setObjectName(qText(unit.name));
        edit_->setCalendarPopup(true);
        edit_->setDisplayFormat("yyyy-MM-dd");
        // Set before the signal is connected, so the starting value, today at midnight, raises no
        // event.
        edit_->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
        value_ = edit_->dateTime();
        QObject::connect(edit_, &QDateTimeEdit::dateTimeChanged, edit_,
                         [this](const QDateTime& changed) { userChanged(changed); });
    }
    ~DateBoxControl() override { delete edit_.data(); }
    DateBoxControl(const DateBoxControl&) = delete;
    DateBoxControl& operator=(const DateBoxControl&) = delete;

    QWidget* widget() override { return edit_; }

    static constexpr std::string_view kKeys[] = {"format", "value", "date"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "format") {
            edit_->setDisplayFormat(qText(value));
            // Writes the stored value again so that the widget shows it in the new format.
            setValue(value_);
        } else if (name == "value" || name == "date") {
            setValue(parseValue(value));
        } else {
            Control::applyProperty(name, value);
        }
    }

    std::string text() const override { return value(); }
    void setText(std::string_view text) override { setValue(parseValue(text)); }

    std::string value() const { return utf8Text(value_.toString(kValueFormat)); }
    void setValue(const QDateTime& value) {
        // Unreadable text arrives here as an invalid value and leaves the old one in place, so an
        // empty text does not clear the box.
        if (!edit_ || !value.isValid()) return;
        value_ = value;
        // Qt emits dateTimeChanged inside setDateTime, and the raised count makes userChanged
        // ignore it.
        ++fromCode_;
        edit_->setDateTime(value);
        --fromCode_;
    }

  private:
    // The widget may show the date alone; the time part the module set stays in the value.
    void userChanged(const QDateTime& changed) {
        if (fromCode_ != 0) return;
        const QString format = edit_->displayFormat();
        // Case matters: 'm' stands for minutes but 'M' for months, so "yyyy-MM-dd" shows no time.
        const bool showsTime = format.contains('h') || format.contains('H') ||
                               format.contains('m') || format.contains('s');
        // With 14:30:00 stored and only the date shown, picking the 9th gives the 9th at 14:30:00.
        value_ = showsTime ? changed : QDateTime(changed.date(), value_.time());
        EventArgs args;
        args.text = value();
        raise(Event::DateChanged, args);
    }

    QPointer<QDateTimeEdit> edit_;
    QDateTime value_;
    int fromCode_ = 0;
};

}  // namespace

KindInfo dateBoxKind() {
    return {"DateBox", makeControl<DateBoxControl>, DateBoxControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

std::string dateValue(ControlRef ref) {
    const auto* box = detail::findAs<detail::DateBoxControl>(ref);
    return box == nullptr ? std::string() : box->value();
}

// Text that does not parse changes nothing, and no event is raised.
void setDateValue(ControlRef ref, std::string_view mysqlDateTime) {
    if (auto* box = detail::findAs<detail::DateBoxControl>(ref)) {
        box->setValue(detail::parseValue(mysqlDateTime));
    }
}

}  // namespace rt::ui
