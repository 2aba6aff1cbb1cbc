#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "control.h"
#include "control_factory.h"
#include "qt_values.h"
#include "runtime/ui/lists.h"
#include "tab_lines.h"

namespace rt::ui::detail {

namespace {

std::int32_t parseInt32(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc{} ? value : 0;
}

}  // namespace

class ComboBoxControl : public Control {
  public:
    ComboBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), combo_(new QComboBox(parent)), guard_(new QObject) {
        combo_->setObjectName(qText(unit.name));
        const Rect& g = unit.geometry;
        combo_->setGeometry(g.left, g.top, g.width, g.height);
        combo_->setMaxVisibleItems(20);
        // activated comes only from the user, also for the item already current.
        QObject::connect(combo_, &QComboBox::activated, guard_.get(),
                         [this](int index) { raisePick(index); });
    }
    ~ComboBoxControl() override {
        guard_.reset();
        delete combo_.data();
    }

    QWidget* widget() override { return combo_; }

    static constexpr std::string_view kKeys[] = {"editable", "items", "index"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name == "editable") {
            setEditable(value == "1");
        } else if (name == "items") {
            loadItems(value);
            if (pendingIndex_ >= 0) setIndex(pendingIndex_);
        } else if (name == "index") {
            pendingIndex_ = static_cast<int>(parseInt32(value));
            setIndex(pendingIndex_);
        } else {
            Control::applyProperty(name, value);
        }
    }

    std::string text() const override {
        if (!combo_) return {};
        return utf8Text(combo_->currentText());
    }
    void setText(std::string_view text) override {
        if (!combo_) return;
        if (combo_->isEditable()) {
            combo_->setEditText(qText(text));
        } else {
            int found = findExact(text);
            if (found >= 0) setIndex(found);
        }
    }

    void clear() {
        if (combo_) combo_->clear();
    }
    int add(std::string_view text, std::int32_t value) {
        if (!combo_) return -1;
        // Adding an item leaves the selection alone; Qt would pick the first item of an empty
        // combo.
        int before = combo_->currentIndex();
        combo_->addItem(qText(text), QVariant(static_cast<int>(value)));
        if (before != combo_->currentIndex()) combo_->setCurrentIndex(before);
        return combo_->count() - 1;
    }
    void remove(int index) {
        if (!valid(index)) return;
        bool wasCurrent = index == combo_->currentIndex();
        combo_->removeItem(index);
        if (wasCurrent) combo_->setCurrentIndex(-1);
    }
    int count() const { return combo_ ? combo_->count() : 0; }
    int index() const { return combo_ ? combo_->currentIndex() : -1; }
    void setIndex(int index) {
        if (!combo_) return;
        combo_->setCurrentIndex(valid(index) ? index : -1);
    }
    std::string itemText(int index) const {
        if (!valid(index)) return {};
        return utf8Text(combo_->itemText(index));
    }
    std::int32_t itemValue(int index) const {
        if (!valid(index)) return 0;
        return static_cast<std::int32_t>(combo_->itemData(index).toInt());
    }
    int findExact(std::string_view text) const {
        if (!combo_) return -1;
        return combo_->findText(qText(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    void dropDown() {
        if (combo_ && combo_->count() > 0) combo_->showPopup();
    }
    void userPick(int index) {
        if (!valid(index)) return;
        combo_->setCurrentIndex(index);
        raisePick(index);
    }

  private:
    bool valid(int index) const { return combo_ && index >= 0 && index < combo_->count(); }

    void setEditable(bool editable) {
        if (!combo_ || combo_->isEditable() == editable) return;
        combo_->setEditable(editable);
        if (editable && combo_->lineEdit()) {
            // textEdited, unlike editTextChanged, is never raised by code.
            QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, guard_.get(),
                             [this](const QString& edited) {
                                 EventArgs args;
                                 args.text = utf8Text(edited);
                                 raise(Event::TextChanged, args);
                             });
        }
    }

    void loadItems(std::string_view lines) {
        combo_->clear();
        for (const TabLine& line : tabLines(lines, EmptyLines::Keep))
            add(line[0], parseInt32(line[1]));
    }

    void raisePick(int index) {
        EventArgs args;
        args.index = index;
        args.value = itemValue(index);
        args.text = itemText(index);
        raise(Event::SelectionChanged, args);
    }

    QPointer<QComboBox> combo_;
    // Context of the signal connections: they end with the control, before the widget goes.
    std::unique_ptr<QObject> guard_;
    int pendingIndex_ = -1;
};

KindInfo comboBoxKind() {
    return {"ComboBox", makeControl<ComboBoxControl>, ComboBoxControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::ComboBoxControl;
using detail::findAs;

void comboClear(ControlRef ref) {
    if (auto* combo = findAs<ComboBoxControl>(ref)) combo->clear();
}

int comboAdd(ControlRef ref, std::string_view text, std::int32_t value) {
    auto* combo = findAs<ComboBoxControl>(ref);
    return combo ? combo->add(text, value) : -1;
}

void comboRemove(ControlRef ref, int index) {
    if (auto* combo = findAs<ComboBoxControl>(ref)) combo->remove(index);
}

int comboCount(ControlRef ref) {
    auto* combo = findAs<ComboBoxControl>(ref);
    return combo ? combo->count() : 0;
}

int comboIndex(ControlRef ref) {
    auto* combo = findAs<ComboBoxControl>(ref);
    return combo ? combo->index() : -1;
}

void comboSetIndex(ControlRef ref, int index) {
    if (auto* combo = findAs<ComboBoxControl>(ref)) combo->setIndex(index);
}

std::string comboItemText(ControlRef ref, int index) {
    auto* combo = findAs<ComboBoxControl>(ref);
    return combo ? combo->itemText(index) : std::string{};
}

std::int32_t comboItemValue(ControlRef ref, int index) {
    auto* combo = findAs<ComboBoxControl>(ref);
    return combo ? combo->itemValue(index) : 0;
}

int comboFindExact(ControlRef ref, std::string_view text) {
    auto* combo = findAs<ComboBoxControl>(ref);
    return combo ? combo->findExact(text) : -1;
}

void comboDropDown(ControlRef ref) {
    if (auto* combo = findAs<ComboBoxControl>(ref)) combo->dropDown();
}

void comboUserPick(ControlRef ref, int index) {
    if (auto* combo = findAs<ComboBoxControl>(ref)) combo->userPick(index);
}

}  // namespace rt::ui
