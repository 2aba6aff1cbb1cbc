/*
 * Builds text labels that report a left click as an event and take alignment and word wrap as text
 * properties. The widget turns a mouse release into a callback, which the control sets up at
 * construction to raise its clicked event. The control deletes the label in its own destructor, so
 * the callback does not outlive the object it captures.
 */
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"

namespace rt::ui::detail {

namespace {

// "left", "right", "center" (or 0, 1, 2 as in report list columns), with "top", "bottom" or
// "vcenter"; separated by spaces, commas or bars.
Qt::Alignment parseAlignment(const std::string& value) {
    // An axis without a word keeps its default, and the last word for an axis wins: "right,top"
    // gives right and top, while "bottom" alone gives left and bottom. Unknown words are skipped.
    Qt::Alignment horizontal = Qt::AlignLeft;
    Qt::Alignment vertical = Qt::AlignVCenter;
    const QStringList words =
        qText(value).toLower().split(QRegularExpression("[ ,|]+"), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (word == "left" || word == "0") horizontal = Qt::AlignLeft;
        if (word == "right" || word == "1") horizontal = Qt::AlignRight;
        // "center" moves the text only across; the vertical axis has its own word.
        if (word == "center" || word == "centre" || word == "2") horizontal = Qt::AlignHCenter;
        if (word == "top") vertical = Qt::AlignTop;
        if (word == "bottom") vertical = Qt::AlignBottom;
        if (word == "vcenter") vertical = Qt::AlignVCenter;
    }
    return horizontal | vertical;
}

// Labels answer a click, as the module's links and captions expect.
class ClickableLabel : public QLabel {
  public:
    explicit ClickableLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // A press that is dragged off the label and released outside does not count as a click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            onClick();
        }
    }
};

class LabelControl : public Control {
  public:
    LabelControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), label_(new ClickableLabel(parent)) {
        label_->setObjectName(qText(unit.name));
        label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // By default QLabel guesses the format, and a caption that looks like HTML would lose its
        // tags.
        label_->setTextFormat(Qt::PlainText);
        label_->onClick = [this] { raise(Event::Clicked); };
    }
    ~LabelControl() override { delete label_.data(); }
    LabelControl(const LabelControl&) = delete;
    LabelControl& operator=(const LabelControl&) = delete;

    QWidget* widget() override { return label_; }

    static constexpr std::string_view kKeys[] = {"alignment", "style", "wrap"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "alignment" || name == "style") {
            // Both names set the whole alignment, so the later one replaces the earlier: "right"
            // followed by "top" ends as left and top.
            label_->setAlignment(parseAlignment(value));
        } else if (name == "wrap") {
            // Whatever is not exactly "0", an empty value included, turns wrapping on.
            label_->setWordWrap(value != "0");
        } else {
            Control::applyProperty(name, value);
        }
    }

    std::string text() const override { return label_ ? utf8Text(label_->text()) : ""; }
    void setText(std::string_view text) override {
        if (label_) label_->setText(qText(text));
    }

  private:
    QPointer<ClickableLabel> label_;
};

}  // namespace

KindInfo labelKind() {
    return {"Label", makeControl<LabelControl>, LabelControl::kKeys};
}

}  // namespace rt::ui::detail
