/*
 * Wraps a QComboBox that shows one of two models: stored items, or a range of numbers whose texts
 * and values are computed on request. Filling a range swaps the number model in; clearing, adding
 * or removing swaps the stored items back first, because the number model cannot be edited row by
 * row. Selection and text changes made through the setters raise no event, while a pick by the
 * user, or one imitated by userPick, goes out through raisePick. The free functions at the end
 * resolve a ref to this control and answer a neutral value when that fails.
 */
#include <QAbstractListModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QString>
#include <QStyleFactory>

#include <algorithm>
#include <charconv>
#include <climits>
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

// Reads the leading decimal number and ignores what follows it: "12abc" gives 12. Text that starts
// with anything but a digit or a minus sign gives 0, as does a number outside 32 bits.
std::int32_t parseInt32(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc{} ? value : 0;
}

// The items first … last as decimal texts with the numbers as values, computed when asked: a
// pager's 50 000 pages cost no item each.
class NumberRangeModel : public QAbstractListModel {
  public:
    void setRange(std::int32_t first, std::int32_t last) {
        beginResetModel();
        first_ = first;
        // Counted in 64 bits because a full 32-bit range has 2^32 numbers. A reversed range is
        // empty: 5 to 3 counts -1 and is clamped to 0. The upper clamp cuts a range too long for
        // Qt's int rows at INT_MAX rows.
        const std::int64_t count = std::int64_t{last} - first + 1;
        count_ = static_cast<int>(std::clamp<std::int64_t>(count, 0, INT_MAX));
        endResetModel();
    }
    std::int32_t first() const { return first_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A list has no children, so a valid parent has no rows.
        return parent.isValid() ? 0 : count_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= count_) return {};
        // Cannot overflow: a row below count_ gives a number no greater than the range's last.
        const std::int32_t number = first_ + index.row();
        if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::number(number);
        // Qt::UserRole is the role itemData() reads by default, so itemValue works alike for
        // numbers and stored items.
        if (role == Qt::UserRole) return QVariant(static_cast<int>(number));
        return {};
    }

    // The row whose text is `text` exactly, -1 when none: "07" or "+7" is no item.
    int findExact(std::string_view text) const {
        // Eleven characters hold the longest 32-bit number, "-2147483648".
        if (text.empty() || text.size() > 11) return -1;
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc{} || end != text.data() + text.size()) return -1;
        // Converting back and comparing refuses other spellings that parse, such as "07" or "-0".
        if (std::to_string(number) != text) return -1;
        // The row is found by arithmetic, without a search: in a range that starts at 5, "12" is
        // row 7. In 64 bits the subtraction cannot overflow.
        const std::int64_t row = number - first_;
        return row >= 0 && row < count_ ? static_cast<int>(row) : -1;
    }

  private:
    std::int32_t first_ = 0;
    int count_ = 0;
};

// A popup over the combo sizes itself to its widest item, which means measuring every number;
// a list dropped below it measures only the rows it shows.
class DropDownListStyle : public QProxyStyle {
  public:
    // A style of the application's kind of its own: the proxy owns its base.
    DropDownListStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Zero asks Qt for a plain list below the combo instead of a popup laid over it.
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

class ComboBoxControl : public Control {
  public:
    ComboBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit),
          combo_(new QComboBox(parent)),
          guard_(new QObject),
          items_(new QStandardItemModel),
          numbers_(new NumberRangeModel) {
        // The combo would delete a model of its own when the numbers take its place.
        combo_->setModel(items_.get());
        // The widget carries the unit's name, which lets Qt lookups by object name find it.
        combo_->setObjectName(qText(unit.name));
        const Rect& g = unit.geometry;
        combo_->setGeometry(g.left, g.top, g.width, g.height);
        combo_->setMaxVisibleItems(20);
        // activated comes only from the user, also for the item already current.
        QObject::connect(combo_, &QComboBox::activated, guard_.get(),
                         [this](int index) { raisePick(index); });
    }
    // The guard goes first, so no signal emitted while the widget is torn down reaches a lambda
    // that holds this object. If Qt has already deleted the widget, the pointer is null and the
    // delete does nothing.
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
            // Loading leaves nothing selected, so the index remembered from an earlier "index"
            // property is applied again. This makes the order of the two properties irrelevant:
            // "index" 2 before three items finds no row at first, then selects the third once they
            // are loaded.
            loadItems(value);
            if (pendingIndex_ >= 0) setIndex(pendingIndex_);
        } else if (name == "index") {
            // Remembered even if no such row exists yet; text that is not a number counts as 0,
            // the first row.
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
    // Raises no event. An editable combo takes any text without looking for an item; otherwise the
    // text must match an item exactly, and an unknown text leaves the selection as it was.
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
        if (!combo_) return;
        // Must come before the clear, which removes rows through the current model and would do
        // nothing on the number model.
        useItems();
        combo_->clear();
    }
    // Selects nothing, as adding items does.
    void setNumberRange(std::int32_t first, std::int32_t last) {
        if (!combo_) return;
        // Empties the stored items while they are still shown, so that useItems later returns to
        // an empty list. If numbers are already shown, this has no effect and setRange replaces
        // them.
        combo_->clear();
        numbers_->setRange(first, last);
        if (combo_->model() != numbers_.get()) {
            combo_->setModel(numbers_.get());
            // Rows of one height: the popup need not measure 50 000 of them.
            if (auto* list = qobject_cast<QListView*>(combo_->view()))
                list->setUniformItemSizes(true);
            // Made at the first range and reused. setStyle takes no ownership, so the style must
            // live as long as the widget uses it.
            if (!dropDownStyle_) dropDownStyle_ = std::make_unique<DropDownListStyle>();
            combo_->setStyle(dropDownStyle_.get());
        }
        // Qt selects the first enabled row when a filled model is set, so the selection is taken
        // away last.
        combo_->setCurrentIndex(-1);
    }
    // Returns the row of the new item, which is the last one, or -1 when the widget is gone.
    int add(std::string_view text, std::int32_t value) {
        if (!combo_) return -1;
        materialiseNumbers();
        // Adding an item leaves the selection alone; Qt would pick the first item of an empty
        // combo.
        int before = combo_->currentIndex();
        combo_->addItem(qText(text), QVariant(static_cast<int>(value)));
        if (before != combo_->currentIndex()) combo_->setCurrentIndex(before);
        return combo_->count() - 1;
    }
    void remove(int index) {
        if (!valid(index)) return;
        materialiseNumbers();
        // Asked before the removal because Qt then moves the selection to a neighbouring item.
        // Removing the current item has to leave nothing selected, while removing another keeps
        // the selected item.
        bool wasCurrent = index == combo_->currentIndex();
        combo_->removeItem(index);
        if (wasCurrent) combo_->setCurrentIndex(-1);
    }
    int count() const { return combo_ ? combo_->count() : 0; }
    int index() const { return combo_ ? combo_->currentIndex() : -1; }
    // An index outside the list selects nothing. No event is raised, unlike userPick.
    void setIndex(int index) {
        if (!combo_) return;
        combo_->setCurrentIndex(valid(index) ? index : -1);
    }
    std::string itemText(int index) const {
        if (!valid(index)) return {};
        return utf8Text(combo_->itemText(index));
    }
    // Answers 0 for an invalid index, which a caller cannot tell from an item whose value is 0.
    std::int32_t itemValue(int index) const {
        if (!valid(index)) return 0;
        return static_cast<std::int32_t>(combo_->itemData(index).toInt());
    }
    // Finds the first match among stored items, with case respected; numbers are computed instead
    // of compared one by one.
    int findExact(std::string_view text) const {
        if (!combo_) return -1;
        if (showsNumbers()) return numbers_->findExact(text);
        return combo_->findText(qText(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    void dropDown() {
        if (combo_ && combo_->count() > 0) combo_->showPopup();
    }
    // Acts as if the user had picked the row. setCurrentIndex does not emit activated, so the
    // event is raised here, even if the row was already current.
    void userPick(int index) {
        if (!valid(index)) return;
        combo_->setCurrentIndex(index);
        raisePick(index);
    }

  private:
    bool valid(int index) const { return combo_ && index >= 0 && index < combo_->count(); }
    bool showsNumbers() const { return combo_ && combo_->model() == numbers_.get(); }

    // Back to items of their own, empty.
    void useItems() {
        if (!showsNumbers()) return;
        combo_->setModel(items_.get());
        if (auto* list = qobject_cast<QListView*>(combo_->view())) list->setUniformItemSizes(false);
        // A null style returns the combo to the application's style, and with it to the usual
        // popup.
        combo_->setStyle(nullptr);
        combo_->setCurrentIndex(-1);
    }

    // Adding to or removing from the numbers makes them items like any other.
    void materialiseNumbers() {
        if (!showsNumbers()) return;
        // Read before useItems, which drops the selection. Rows keep their positions, so the index
        // still fits afterwards: with 5 to 8 and row 2 current, the items become "5" to "8" and
        // "7" is selected again.
        const int current = combo_->currentIndex();
        const std::int32_t first = numbers_->first();
        const int count = numbers_->rowCount();
        items_->clear();
        useItems();
        for (int row = 0; row < count; ++row) {
            const std::int32_t number = first + row;
            combo_->addItem(QString::number(number), QVariant(static_cast<int>(number)));
        }
        // Needed even when nothing was selected, because Qt selects the first item added to an
        // empty combo.
        combo_->setCurrentIndex(current);
    }

    void setEditable(bool editable) {
        // Leaving early when nothing changes also prevents a second connection to the same line
        // edit. Qt creates a new line edit each time editing is turned on, so each one needs its
        // own connection.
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

    // Replaces the whole list: the first field of a line is the item's text, the second its value,
    // 0 if it is no number.
    void loadItems(std::string_view lines) {
        clear();
        for (const TabLine& line : tabLines(lines, EmptyLines::Keep))
            add(line[0], parseInt32(line[1]));
    }

    // Value and text are read from the row, so the selection must be settled and the row present
    // when this is called.
    void raisePick(int index) {
        EventArgs args;
        args.index = index;
        args.value = itemValue(index);
        args.text = itemText(index);
        raise(Event::SelectionChanged, args);
    }

    // Becomes null if Qt deletes the widget together with its parent, which is why the methods
    // test it before use.
    QPointer<QComboBox> combo_;
    // Context of the signal connections: they end with the control, before the widget goes.
    std::unique_ptr<QObject> guard_;
    // Outlive the widget, which the destructor deletes first.
    std::unique_ptr<QStandardItemModel> items_;
    std::unique_ptr<NumberRangeModel> numbers_;
    std::unique_ptr<DropDownListStyle> dropDownStyle_;
    // The last "index" property, used again after "items" is loaded; a negative value means there
    // is nothing to reapply.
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

void comboSetNumberRange(ControlRef ref, std::int32_t first, std::int32_t last) {
    if (auto* combo = findAs<ComboBoxControl>(ref)) combo->setNumberRange(first, last);
}

// Answers -1 when the ref leads to no combo box, the same as when its widget is gone.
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
