/*
 * Builds picture boxes: a label that shows a pixmap made from image bytes and reports a left click
 * as an event. The control installs the click callback at construction and deletes the label in
 * its destructor, so the callback does not outlive the control it captures.
 */
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <functional>

#include "control.h"
#include "control_factory.h"
#include "picture_holder.h"
#include "qt_values.h"

namespace rt::ui::detail {

namespace {

class PictureLabel : public QLabel {
  public:
    explicit PictureLabel(QWidget* parent) : QLabel(parent) {}
    std::function<void()> onClick;

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        // The release must end inside the label, so dragging off it cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onClick) {
            onClick();
        }
    }
};

// A picture at its own size from the top left, or stretched over the box ("stretch" = 1).
class PictureBoxControl : public Control, public PictureHolder {
  public:
    PictureBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), label_(new PictureLabel(parent)) {
        label_->setObjectName(qText(unit.name));
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->onClick = [this] { raise(Event::Clicked); };
    }
    ~PictureBoxControl() override { delete label_.data(); }
    PictureBoxControl(const PictureBoxControl&) = delete;
    PictureBoxControl& operator=(const PictureBoxControl&) = delete;

    QWidget* widget() override { return label_; }

    static constexpr std::string_view kKeys[] = {"stretch"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "stretch") {
            // Scaling fills the whole box and does not keep the picture's proportions. Whatever is
            // not exactly "0" turns it on.
            label_->setScaledContents(value != "0");
        } else {
            Control::applyProperty(name, value);
        }
    }

    void setPicture(const Bytes& image) override {
        if (!label_) return;
        const QPixmap picture = pixmapFromBytes(image);
        // Empty or unreadable bytes give a null pixmap. Clearing then removes the previous
        // picture, so a failed load does not leave the old one on show.
        if (picture.isNull()) {
            label_->clear();
        } else {
            label_->setPixmap(picture);
        }
    }

  private:
    QPointer<PictureLabel> label_;
};

}  // namespace

KindInfo pictureBoxKind() {
    return {"PictureBox", makeControl<PictureBoxControl>, PictureBoxControl::kKeys};
}

}  // namespace rt::ui::detail
