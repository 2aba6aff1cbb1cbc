/*
 * Shows pages under tabs, gives child controls the page they belong on and reports when the user
 * changes the page. Pages come from the "pages" property, which is read in the constructor and may
 * be applied again later. Changes made by code run with the widget's signals blocked, so
 * SelectionChanged is left to the user's own switching. Frame colours arrive separately and are
 * turned into a style sheet for the pane.
 */
#include <QColor>
#include <QPointer>
#include <QSignalBlocker>
#include <QTabWidget>

#include <array>
#include <cstdlib>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/bars.h"
#include "tab_lines.h"

namespace rt::ui::detail {
namespace {

class TabControl : public Control {
  public:
    TabControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), tabs_(new QTabWidget(parent)) {
        tabs_->setObjectName(qText(unit.name));
        const Rect& g = unit.geometry;
        tabs_->setGeometry(g.left, g.top, g.width, g.height);
        // Children may be built before the properties are applied: their pages must exist.
        for (const auto& [name, value] : unit.properties) {
            // The pages may be set again by applyProperty; the same captions then just rename the
            // existing pages, so children placed on them are kept.
            if (name == "pages") setPages(value);
        }
        // currentChanged of the widget is blocked while code changes the page.
        QObject::connect(tabs_, &QTabWidget::currentChanged, tabs_, [this](int index) {
            EventArgs args;
            args.index = index;
            raise(Event::SelectionChanged, args);
        });
    }

    ~TabControl() override { delete tabs_.data(); }

    QWidget* widget() override { return tabs_; }

    // A page number outside the range puts the child on the tab widget itself instead of on a
    // page.
    QWidget* childParent(int page) override {
        if (tabs_ && page >= 0 && page < tabs_->count()) return tabs_->widget(page);
        return tabs_;
    }

    static constexpr std::string_view kKeys[] = {"pages", "index"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "pages") {
            setPages(value);
        } else if (name == "index") {
            // Text that is not a number reads as 0 and so selects the first page; a number beyond
            // the last page is ignored by setIndex.
            setIndex(std::atoi(value.c_str()));
        } else {
            Control::applyProperty(name, value);
        }
    }

    // Only slots 0 and 1 exist; others are ignored. A negative colour leaves its slot unset.
    void setFrameColor(Color color, int slot) override {
        if (slot < 0 || slot > 1) return;
        frame_[slot] = color;
        applyFrame();
    }

    int count() const { return tabs_ ? tabs_->count() : 0; }
    int index() const { return tabs_ ? tabs_->currentIndex() : -1; }

    void setIndex(int index) {
        if (!tabs_ || index < 0 || index >= tabs_->count()) return;
        // Holds back currentChanged until the end of the function, so a change by code raises no
        // event.
        const QSignalBlocker quiet(tabs_.data());
        tabs_->setCurrentIndex(index);
    }

    std::string caption(int index) const {
        if (!tabs_ || index < 0 || index >= tabs_->count()) return {};
        return utf8Text(tabs_->tabText(index));
    }

  private:
    // Existing pages are renamed rather than rebuilt, so children already placed stay put.
    void setPages(const std::string& lines) {
        QStringList captions;
        for (const TabLine& line : tabLines(lines, EmptyLines::Skip))
            captions.push_back(qText(line[0]));
        // Adding the first page or removing the current one also changes the current index, and
        // neither is a choice of the user.
        const QSignalBlocker quiet(tabs_.data());
        for (int i = 0; i < captions.size(); ++i) {
            if (i < tabs_->count()) {
                tabs_->setTabText(i, captions[i]);
            } else {
                tabs_->addTab(new QWidget, captions[i]);
            }
        }
        // Surplus pages go from the end, so the earlier indexes stay as they are. Going from A, B,
        // C to X, Y renames pages 0 and 1 and removes page 2.
        while (tabs_->count() > captions.size()) {
            QWidget* page = tabs_->widget(tabs_->count() - 1);
            tabs_->removeTab(tabs_->count() - 1);
            // removeTab takes the page out without deleting it; its deletion, along with child
            // widgets still on it, waits for the event loop.
            page->deleteLater();
        }
    }

    // Slot 0 lights the top and left edges of the pane, slot 1 shades the bottom and right.
    void applyFrame() {
        if (!tabs_) return;
        // A single colour serves for both sides: with slot 0 unset and slot 1 set, light takes the
        // colour of slot 1. Light is negative only when both are unset, and then the style sheet
        // is removed to restore the normal frame.
        const Color light = frame_[0] >= 0 ? frame_[0] : frame_[1];
        const Color shade = frame_[1] >= 0 ? frame_[1] : frame_[0];
        if (light < 0) {
            tabs_->setStyleSheet({});
            return;
        }
        // The four colours stand for top, right, bottom and left, hence light, shade, shade,
        // light.
        tabs_->setStyleSheet(QString("QTabWidget::pane { border: 1px solid; border-color: %1 %2 "
                                     "%2 %1; }")
                                 .arg(toQColor(light).name(), toQColor(shade).name()));
    }

    QPointer<QTabWidget> tabs_;
    std::array<Color, 2> frame_{-1, -1};
};

TabControl* tabControl(ControlRef ref) {
    return findAs<TabControl>(ref);
}

}  // namespace

KindInfo tabControlKind() {
    return {"TabControl", makeControl<TabControl>, TabControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::tabControl;

int tabCount(ControlRef ref) {
    const auto* tabs = tabControl(ref);
    return tabs ? tabs->count() : 0;
}

int tabIndex(ControlRef ref) {
    const auto* tabs = tabControl(ref);
    return tabs ? tabs->index() : -1;
}

void tabSetIndex(ControlRef ref, int index) {
    if (auto* tabs = tabControl(ref)) tabs->setIndex(index);
}

std::string tabCaption(ControlRef ref, int index) {
    const auto* tabs = tabControl(ref);
    return tabs ? tabs->caption(index) : std::string();
}

}  // namespace rt::ui
