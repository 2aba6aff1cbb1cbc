/*
 * Implements a list whose rows carry check boxes, with free functions that find the control by
 * reference and forward to it. Qt reports changes by the user and by code through the same
 * signals, so two filters decide what becomes an event. Methods that change the list hold a
 * CodeChange, which silences both signal handlers, and each row stores its last known check state
 * so that other item changes are not taken for a tick. What passes is raised as SelectionChanged
 * or CheckChanged.
 */
#include <QListWidget>
#include <QPointer>
#include <QString>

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

// The check state last seen, so that itemChanged for a text change raises nothing.
constexpr int kLastCheckRole = Qt::UserRole + 1;

}  // namespace

class CheckListBoxControl : public Control {
  public:
    CheckListBoxControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), list_(new QListWidget(parent)), guard_(new QObject) {
        list_->setObjectName(qText(unit.name));
        const Rect& g = unit.geometry;
        list_->setGeometry(g.left, g.top, g.width, g.height);
        list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->setUniformItemSizes(true);
        QObject::connect(list_, &QListWidget::itemChanged, guard_.get(),
                         [this](QListWidgetItem* item) { onItemChanged(item); });
        // The guard object, not the list, is the context of both connections, so they can be cut
        // while the list still exists.
        QObject::connect(list_, &QListWidget::currentRowChanged, guard_.get(), [this](int row) {
            if (fromCode_ > 0) return;
            EventArgs args;
            args.index = row;
            raise(Event::SelectionChanged, args);
        });
    }
    ~CheckListBoxControl() override {
        // Must come before deleting the list: it drops the connections, so signals sent while the
        // list is torn down cannot reach this control.
        guard_.reset();
        delete list_.data();
    }

    QWidget* widget() override { return list_; }

    static constexpr std::string_view kKeys[] = {"items"};
    void applyProperty(const std::string& name, const std::string& value) override {
        if (name != "items") {
            Control::applyProperty(name, value);
            return;
        }
        // The property replaces the whole list, and every new row starts unchecked.
        clear();
        // A value after a tab is not kept: check lists answer texts and check states only.
        for (const TabLine& line : tabLines(value, EmptyLines::Keep))
            add(line[0], false);
    }

    void clear() {
        if (!list_) return;
        // Clearing can also change the current row, which would otherwise be raised as a selection
        // by the user.
        CodeChange change(*this);
        list_->clear();
    }
    // Returns the new row's index, or -1 if the widget is gone. The list owns the item once it has
    // been added.
    int add(std::string_view text, bool checked) {
        if (!list_) return -1;
        CodeChange change(*this);
        auto* item = new QListWidgetItem(qText(text));
        // The editable flag is left out, so the user can tick a row but not change its text.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
        item->setCheckState(state);
        item->setData(kLastCheckRole, static_cast<int>(state));
        list_->addItem(item);
        return list_->count() - 1;
    }
    int count() const { return list_ ? list_->count() : 0; }
    std::string itemText(int index) const {
        const QListWidgetItem* it = item(index);
        return it ? utf8Text(it->text()) : std::string{};
    }
    bool checked(int index) const {
        const QListWidgetItem* it = item(index);
        return it && it->checkState() == Qt::Checked;
    }
    void setChecked(int index, bool on) {
        QListWidgetItem* it = item(index);
        if (!it) return;
        CodeChange change(*this);
        Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
        // The stored state is written along with the visible one; if it kept the old value, the
        // next unrelated change to the row would look like a tick by the user.
        it->setData(kLastCheckRole, static_cast<int>(state));
        it->setCheckState(state);
    }
    int index() const { return list_ ? list_->currentRow() : -1; }
    void setIndex(int index) {
        if (!list_) return;
        CodeChange change(*this);
        // An index out of range clears the current row instead of being ignored.
        list_->setCurrentRow(index >= 0 && index < list_->count() ? index : -1);
    }
    void remove(int index) {
        QListWidgetItem* it = item(index);
        if (!it) return;
        CodeChange change(*this);
        // takeItem hands ownership to the caller, so the item must be deleted here. Removing the
        // current row makes Qt choose another one, which the CodeChange keeps silent.
        delete list_->takeItem(index);
    }

  private:
    // Changes made from code raise nothing, whatever signals Qt emits meanwhile.
    class CodeChange {
      public:
        // A counter instead of a flag lets scopes nest: when an inner one ends, the outer one
        // still holds events back.
        explicit CodeChange(CheckListBoxControl& owner) : owner_(owner) { ++owner_.fromCode_; }
        ~CodeChange() { --owner_.fromCode_; }
        CodeChange(const CodeChange&) = delete;
        CodeChange& operator=(const CodeChange&) = delete;

      private:
        CheckListBoxControl& owner_;
    };

    // The single bounds check for rows: callers get null for a bad index or a destroyed list and
    // answer with an empty text, false or no action.
    QListWidgetItem* item(int index) const {
        if (!list_ || index < 0 || index >= list_->count()) return nullptr;
        return list_->item(index);
    }

    // When the user ticks row 2, the state is 2 (Qt::Checked) and the stored value 0, so the event
    // carries index 2 and value 1. A text change finds both equal and stops.
    void onItemChanged(QListWidgetItem* item) {
        int state = static_cast<int>(item->checkState());
        if (fromCode_ > 0 || item->data(kLastCheckRole).toInt() == state) return;
        {
            // Storing the state emits itemChanged again, and the counter stops that second call.
            // The block ends before raise, so the event's handler does not run with signals still
            // suppressed on this account.
            CodeChange change(*this);
            item->setData(kLastCheckRole, state);
        }
        EventArgs args;
        args.index = list_->row(item);
        args.value = state == Qt::Checked ? 1 : 0;
        raise(Event::CheckChanged, args);
    }

    QPointer<QListWidget> list_;
    std::unique_ptr<QObject> guard_;
    int fromCode_ = 0;
};

KindInfo checkListBoxKind() {
    return {"CheckListBox", makeControl<CheckListBoxControl>, CheckListBoxControl::kKeys};
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::CheckListBoxControl;
using detail::findAs;

void checkListClear(ControlRef ref) {
    if (auto* list = findAs<CheckListBoxControl>(ref)) list->clear();
}

// Here and in the functions below, a reference that finds no check list gives the same neutral
// answer as an empty list or a bad index: -1, 0, empty text or false.
int checkListAdd(ControlRef ref, std::string_view text, bool checked) {
    auto* list = findAs<CheckListBoxControl>(ref);
    return list ? list->add(text, checked) : -1;
}

int checkListCount(ControlRef ref) {
    auto* list = findAs<CheckListBoxControl>(ref);
    return list ? list->count() : 0;
}

std::string checkListText(ControlRef ref, int index) {
    auto* list = findAs<CheckListBoxControl>(ref);
    return list ? list->itemText(index) : std::string{};
}

bool checkListChecked(ControlRef ref, int index) {
    auto* list = findAs<CheckListBoxControl>(ref);
    return list && list->checked(index);
}

void checkListSetChecked(ControlRef ref, int index, bool checked) {
    if (auto* list = findAs<CheckListBoxControl>(ref)) list->setChecked(index, checked);
}

int checkListIndex(ControlRef ref) {
    auto* list = findAs<CheckListBoxControl>(ref);
    return list ? list->index() : -1;
}

void checkListSetIndex(ControlRef ref, int index) {
    if (auto* list = findAs<CheckListBoxControl>(ref)) list->setIndex(index);
}

// Later rows move up by one, so a caller removing several by index should go from the last to the
// first.
void checkListRemove(ControlRef ref, int index) {
    if (auto* list = findAs<CheckListBoxControl>(ref)) list->remove(index);
}

}  // namespace rt::ui
