/*
 * Shows a row of text panels in a status bar and keeps a record of text and width beside each
 * label. The "panels" property rebuilds the row, while the status functions add, read or change
 * panels by index. Indexes are positions in the panel list, starting at 0, and hold until the row
 * is cleared. Labels and bar are held through QPointer, since Qt may delete them with their
 * parents, so the records can still be read without them.
 */
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

#include <vector>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/bars.h"
#include "tab_lines.h"

namespace rt::ui::detail {
namespace {

// Panels are labels in a row; a panel without a positive width takes the room left over.
class StatusBarControl : public Control {
  public:
    StatusBarControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), bar_(new QStatusBar(parent)) {
        bar_->setObjectName(qText(unit.name));
        bar_->setSizeGripEnabled(false);
        const Rect& g = unit.geometry;
        bar_->setGeometry(g.left, g.top, g.width, g.height);
    }

    ~StatusBarControl() override { delete bar_.data(); }

    QWidget* widget() override { return bar_; }

    static constexpr std::string_view kKeys[] = {"panels"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name != "panels") {
            Control::applyProperty(name, value);
            return;
        }
        // The property replaces the whole row. A line of "Ready", a tab and "120" makes a panel
        // 120 wide; a missing or unreadable width converts to 0 and makes the panel stretch.
        clear();
        for (const TabLine& line : tabLines(value, EmptyLines::Skip))
            addPanel(line[0], qText(line[1]).toInt());
    }

    // Takes the labels out of the bar and leaves their deletion to the event loop; the records go
    // at once, so count() is 0 on return.
    void clear() {
        for (Panel& panel : panels_) {
            if (!panel.label) continue;
            if (bar_) bar_->removeWidget(panel.label);
            panel.label->deleteLater();
        }
        panels_.clear();
    }

    // Returns the index of the new panel, or -1 when the bar is gone.
    int addPanel(std::string_view text, int width) {
        if (!bar_) return -1;
        auto* label = new QLabel(qText(text), bar_);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        panels_.push_back({label, std::string(text), width});
        applyWidth(panels_.back());
        // A stretch of 0 keeps the fixed width, and a stretch of 1 shares the free room equally
        // with other panels of that kind.
        bar_->addWidget(label, width > 0 ? 0 : 1);
        return static_cast<int>(panels_.size()) - 1;
    }

    int count() const { return static_cast<int>(panels_.size()); }

    std::string panelText(int index) const { return valid(index) ? panels_[index].text : ""; }

    // The record is updated even when the label is gone, because panelText reads the record and
    // not the label.
    void setPanelText(int index, std::string_view text) {
        if (!valid(index)) return;
        panels_[index].text = std::string(text);
        if (panels_[index].label) panels_[index].label->setText(qText(text));
    }

    int panelWidth(int index) const { return valid(index) ? panels_[index].width : 0; }

    void setPanelWidth(int index, int width) {
        if (!valid(index)) return;
        panels_[index].width = width;
        applyWidth(panels_[index]);
        // The stretch is fixed when a widget is added; re-add the panels in their order.
        if (!bar_) return;
        // All labels are taken out before the first goes back: addWidget appends, so re-adding
        // just the changed one would move it to the end of the row.
        for (Panel& panel : panels_) {
            if (panel.label) bar_->removeWidget(panel.label);
        }
        for (Panel& panel : panels_) {
            if (!panel.label) continue;
            bar_->addWidget(panel.label, panel.width > 0 ? 0 : 1);
            // removeWidget hides the label, so it must be shown again after it is added.
            panel.label->show();
        }
    }

  private:
    struct Panel {
        QPointer<QLabel> label;
        std::string text;
        int width = 0;
    };

    bool valid(int index) const { return index >= 0 && index < count(); }

    // A positive width fixes both the minimum and the maximum. Going from 80 to 0 must therefore
    // release both limits, or the panel would stay 80 wide despite its stretch.
    static void applyWidth(Panel& panel) {
        if (!panel.label) return;
        if (panel.width > 0) {
            panel.label->setFixedWidth(panel.width);
        } else {
            panel.label->setMinimumWidth(0);
            panel.label->setMaximumWidth(QWIDGETSIZE_MAX);
        }
    }

    QPointer<QStatusBar> bar_;
    std::vector<Panel> panels_;
};

// Gives null when the reference does not lead to a status bar; the functions below then do nothing
// or return -1, 0 or an empty text.
StatusBarControl* statusBar(ControlRef ref) {
    return findAs<StatusBarControl>(ref);
}

}  // namespace

KindInfo statusBarKind() {
    return {"StatusBar", makeControl<StatusBarControl>, StatusBarControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::statusBar;

void statusClear(ControlRef ref) {
    if (auto* bar = statusBar(ref)) bar->clear();
}

int statusAddPanel(ControlRef ref, std::string_view text, int width) {
    auto* bar = statusBar(ref);
    return bar ? bar->addPanel(text, width) : -1;
}

int statusPanelCount(ControlRef ref) {
    const auto* bar = statusBar(ref);
    return bar ? bar->count() : 0;
}

std::string statusPanelText(ControlRef ref, int index) {
    const auto* bar = statusBar(ref);
    return bar ? bar->panelText(index) : std::string();
}

void statusSetPanelText(ControlRef ref, int index, std::string_view text) {
    if (auto* bar = statusBar(ref)) bar->setPanelText(index, text);
}

int statusPanelWidth(ControlRef ref, int index) {
    const auto* bar = statusBar(ref);
    return bar ? bar->panelWidth(index) : 0;
}

void statusSetPanelWidth(ControlRef ref, int index, int width) {
    if (auto* bar = statusBar(ref)) bar->setPanelWidth(index, width);
}

}  // namespace rt::ui
