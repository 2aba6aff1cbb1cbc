#include "control.h"
#include "control_factory.h"

namespace rt::ui::detail {

namespace {

// No widget: the dialogs themselves come from the dialog service; the unit keeps the title
// (its text) and the filter that the module reads when it opens one.
class CommonDialogControl : public Control {
  public:
    using Control::Control;

    QWidget* widget() override { return nullptr; }

    static constexpr std::string_view kKeys[] = {"filter", "title"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "filter") {
            filter_ = value;
        } else if (name == "title" || name == "caption") {
            title_ = value;
        } else {
            Control::applyProperty(name, value);
        }
    }

    std::string text() const override { return title_; }
    void setText(std::string_view text) override { title_ = std::string(text); }
    const std::string& filter() const { return filter_; }

  private:
    std::string title_;
    std::string filter_;
};

std::unique_ptr<Control> makeCommonDialog(LiveWindow& window, const UnitDef& unit, QWidget*) {
    return std::make_unique<CommonDialogControl>(window, unit);
}

}  // namespace

KindInfo commonDialogKind() {
    return {"CommonDialog", makeCommonDialog, CommonDialogControl::kKeys};
}

}  // namespace rt::ui::detail
