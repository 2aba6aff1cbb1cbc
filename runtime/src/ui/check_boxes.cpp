/*
 * Wraps Qt check boxes and radio buttons in one template, since both share the same checkable
 * button interface. A user's click travels from Qt's clicked signal to Event::Clicked with the new
 * state as 1 or 0. Properties and direct calls meet in setChecked, which changes the box without
 * raising that event.
 */
#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"

namespace rt::ui::detail {

namespace {

// Check and radio boxes. QAbstractButton::clicked comes from the user only, so a state set
// from code raises nothing.
template <typename Box>
class CheckableControl : public Control {
  public:
    CheckableControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), box_(new Box(parent)) {
        box_->setObjectName(qText(unit.name));
        QObject::connect(box_, &QAbstractButton::clicked, box_, [this](bool checked) {
            EventArgs args;
            args.value = checked ? 1 : 0;
            raise(Event::Clicked, args);
        });
    }
    // If the parent has already destroyed the box, the QPointer is null and nothing is deleted
    // twice.
    ~CheckableControl() override { delete box_.data(); }
    CheckableControl(const CheckableControl&) = delete;
    CheckableControl& operator=(const CheckableControl&) = delete;

    QWidget* widget() override { return box_; }

    static constexpr std::string_view kKeys[] = {"checked"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "checked") {
            // Every value except "0" checks the box.
            setChecked(value != "0");
        } else {
            Control::applyProperty(name, value);
        }
    }

    std::string text() const override { return box_ ? utf8Text(box_->text()) : ""; }
    void setText(std::string_view text) override {
        if (box_) box_->setText(qText(text));
    }

    bool isChecked() const override { return box_ && box_->isChecked(); }
    void setChecked(bool checked) override {
        if (!box_ || box_->isChecked() == checked) return;
        // Qt keeps the checked button of an exclusive group checked; the module may clear it.
        const bool exclusive = box_->autoExclusive();
        // Radio buttons are auto-exclusive by default and check boxes are not, so this normally
        // concerns radio buttons only. Exclusivity must be back on after the change, or later
        // clicks would no longer uncheck the siblings.
        if (!checked && exclusive) box_->setAutoExclusive(false);
        box_->setChecked(checked);
        if (!checked && exclusive) box_->setAutoExclusive(true);
    }

  private:
    QPointer<Box> box_;
};

using CheckBoxControl = CheckableControl<QCheckBox>;
using RadioBoxControl = CheckableControl<QRadioButton>;

}  // namespace

KindInfo checkBoxKind() {
    return {"CheckBox", makeControl<CheckBoxControl>, CheckBoxControl::kKeys};
}

KindInfo radioBoxKind() {
    return {"RadioBox", makeControl<RadioBoxControl>, RadioBoxControl::kKeys};
}

}  // namespace rt::ui::detail
