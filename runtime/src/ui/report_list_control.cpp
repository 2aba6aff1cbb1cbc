/*
 * Implements the report list as a flat table model, a tree view that hands mouse events over
 * first, and a control that turns both into events. A left press raises MousePressed, then Qt
 * moves the selection, and onSelectionChanged() raises ItemChosen if the row is a new choice.
 * Changes made by code run under CodeChange, whose counter fromCode_ silences the selection and
 * check box events. An event handler may destroy the widget, so code that goes on after raising an
 * event checks a QPointer first.
 */
#include "report_list_control.h"

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <charconv>

#include "control_factory.h"
#include "qt_values.h"
#include "tab_lines.h"

namespace rt::ui::detail {

namespace {

constexpr int kSmallImage = 16;

Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Left:
            break;
    }
    // Reached for Left and for a value outside the enum alike.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Reads the leading number and ignores what follows: "120px" gives 120. Empty text, a leading
// space or plus sign, and a number too large for int give the fallback.
int parseInt(std::string_view text, int fallback) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc{} ? value : fallback;
}

Alignment parseAlignment(std::string_view text) {
    if (text == "right" || text == "1") return Alignment::Right;
    if (text == "center" || text == "2") return Alignment::Center;
    return Alignment::Left;
}

// The row under a press or double click, the point in the view's own coordinates, the button.
EventArgs pressArgs(QTreeView* view, QMouseEvent* event) {
    QPoint inViewport = event->position().toPoint();
    // Mouse positions count from the viewport, which starts below the header: with a header 24
    // pixels high and no frame, (10, 5) becomes (10, 29).
    QPoint inWidget = view->viewport()->mapTo(view, inViewport);
    EventArgs args;
    // indexAt() wants the viewport position, not the mapped one. Over empty space it returns an
    // invalid index, whose row is -1.
    args.index = view->indexAt(inViewport).row();
    args.x = inWidget.x();
    args.y = inWidget.y();
    args.button = mouseButton(event->button());
    return args;
}

}  // namespace

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // Never 0 at the top level, so index(row, 0) is valid for every existing row even before a
    // column is declared.
    return columns_.empty() ? 1 : static_cast<int>(columns_.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    const Row* entry = index.isValid() ? row(index.row()) : nullptr;
    if (!entry) return {};
    int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            // addRow() stores one cell only, so a row can be shorter than the column list.
            if (column < static_cast<int>(entry->cells.size())) return entry->cells[column];
            return {};
        case Qt::TextAlignmentRole:
            if (column < static_cast<int>(columns_.size())) {
                return static_cast<int>(qtAlignment(columns_[column].alignment));
            }
            return {};
        case Qt::DecorationRole:
            // Skips -1 as well as numbers left over from before clearImages().
            if (column == 0 && entry->image >= 0 && entry->image < imageCount()) {
                return images_[entry->image];
            }
            return {};
        case Qt::CheckStateRole:
            // The view draws a box only when this role returns a value, so the empty result below
            // hides the boxes.
            if (column == 0 && checkBoxes_) return entry->checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
        // The unnamed column ends up here and gets a blank header; the base class would show the
        // section number instead.
        return {};
    }
    if (role == Qt::DisplayRole) return columns_[section].caption;
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(qtAlignment(columns_[section].alignment));
    }
    return {};
}

Qt::ItemFlags ReportModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0 && checkBoxes_) result |= Qt::ItemIsUserCheckable;
    return result;
}

bool ReportModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0 || !checkBoxes_) return false;
    const Row* entry = row(index.row());
    if (!entry) return false;
    bool checked = value.toInt() == Qt::Checked;
    // No change means no event, but the request still counts as handled.
    if (checked == entry->checked) return true;
    setChecked(index.row(), checked);
    // Called after the new state is stored, so that a handler reads it. The handler may destroy
    // the list, so nothing of the model is touched afterwards.
    if (onUserCheck) onUserCheck(index.row());
    return true;
}

int ReportModel::addColumn(const QString& caption, Alignment alignment) {
    if (columns_.empty()) {
        // The unnamed column becomes the first real one.
        columns_.push_back({caption, alignment});
        // Qt has counted this column all along, so announcing an insertion would leave the view
        // with one column too many. Only the contents of column 0 change.
        emit headerDataChanged(Qt::Horizontal, 0, 0);
        firstColumnChanged();
        return 0;
    }
    int column = static_cast<int>(columns_.size());
    beginInsertColumns(QModelIndex(), column, column);
    columns_.push_back({caption, alignment});
    endInsertColumns();
    return column;
}

void ReportModel::clearColumns() {
    if (columns_.empty()) return;
    int last = static_cast<int>(columns_.size()) - 1;
    if (last > 0) {
        // Columns 1 to last are removed with notice to Qt, the first one silently below, since
        // columnCount() stays at 1. With three columns the count Qt sees goes from 3 to 1. The
        // cells in the rows are kept and show again under new columns.
        beginRemoveColumns(QModelIndex(), 1, last);
        columns_.resize(1);
        endRemoveColumns();
    }
    columns_.clear();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    firstColumnChanged();
}

const ReportModel::Row* ReportModel::row(int index) const {
    if (index < 0 || index >= static_cast<int>(rows_.size())) return nullptr;
    return &rows_[index];
}

int ReportModel::addRow(const QString& firstCell, int image, std::int32_t value) {
    int index = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), index, index);
    Row entry;
    entry.cells.reserve(std::max<std::size_t>(columns_.size(), 1));
    entry.cells.push_back(firstCell);
    entry.image = image;
    entry.value = value;
    rows_.push_back(std::move(entry));
    endInsertRows();
    return index;
}

void ReportModel::removeRow(int index) {
    if (!row(index)) return;
    // Must come before the erase: Qt uses the pair of calls to shift its persistent indexes. If
    // row 5 is chosen and row 2 goes, chosen_ in the control moves to row 4.
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
}

void ReportModel::clearRows() {
    // A reset invalidates all persistent indexes, chosen_ in the control among them, so a later
    // click on the same row number counts as a new choice.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ReportModel::setCell(int index, int column, const QString& text) {
    if (!row(index) || column < 0 || column >= columnCount()) return;
    auto& cells = rows_[index].cells;
    // Fills the gap with empty cells: setting column 3 in a row with one cell makes it four cells
    // long.
    if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
    cells[column] = text;
    QModelIndex changed = this->index(index, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ReportModel::setRowValue(int index, std::int32_t value) {
    // No dataChanged, because data() never shows the value.
    if (row(index)) rows_[index].value = value;
}

void ReportModel::setRowImage(int index, int image) {
    if (!row(index)) return;
    rows_[index].image = image;
    QModelIndex changed = this->index(index, 0);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
}

void ReportModel::setChecked(int index, bool checked) {
    if (!row(index)) return;
    // The mark is stored even while check boxes are off and appears once they are switched on.
    // onUserCheck is not called from here.
    rows_[index].checked = checked;
    QModelIndex changed = this->index(index, 0);
    emit dataChanged(changed, changed, {Qt::CheckStateRole});
}

void ReportModel::setCheckBoxes(bool on) {
    if (checkBoxes_ == on) return;
    checkBoxes_ = on;
    firstColumnChanged();
}

int ReportModel::addImage(const QIcon& icon) {
    images_.push_back(icon);
    firstColumnChanged();
    return imageCount() - 1;
}

void ReportModel::clearImages() {
    images_.clear();
    firstColumnChanged();
}

void ReportModel::firstColumnChanged() {
    // Without rows both corners of the changed range would be invalid indexes.
    if (rows_.empty()) return;
    // No roles are named, so the view refreshes text, alignment, icon and check box together.
    emit dataChanged(index(0, 0), index(rows() - 1, 0));
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    // beforePress runs an event handler that may delete this view; the QPointer then turns null
    // and no member may be used.
    QPointer<ReportView> self(this);
    if (beforePress) beforePress(event);
    if (!self) return;
    if (event->button() == Qt::RightButton && rightPress) {
        rightPress(event);
        // Qt does not see this press, so the control moves the selection itself; rightPress may
        // also have deleted the view by now.
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
    QPointer<ReportView> self(this);
    if (beforeDoubleClick) beforeDoubleClick(event);
    if (self) QTreeView::mouseDoubleClickEvent(event);
}

// The parent widget owns the view and the view owns the model, so both can vanish before this
// control does; view_ then reads null and model() with it.
ReportListControl::ReportListControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
    : Control(window, unit), view_(new ReportView(parent)), guard_(new QObject) {
    view_->setObjectName(qText(unit.name));
    const Rect& g = unit.geometry;
    view_->setGeometry(g.left, g.top, g.width, g.height);
    model_ = new ReportModel(view_);
    // setModel() gives the view a new selection model, so the connection to it below has to come
    // later.
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setAllColumnsShowFocus(true);
    view_->setSortingEnabled(false);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setIconSize(QSize(kSmallImage, kSmallImage));
    // With stretching on, Qt would widen the last column and columnWidth() would report that
    // instead of the width that was set.
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionsMovable(false);

    // Qt makes a row current without highlighting it when the list gains the focus by a popup,
    // a dialog or code; only the highlighted row is chosen, so the selection decides.
    QObject::connect(
        view_->selectionModel(), &QItemSelectionModel::selectionChanged, guard_.get(),
        [this](const QItemSelection&, const QItemSelection&) { onSelectionChanged(); });
    model_->onUserCheck = [this](int row) {
        if (fromCode_ > 0) return;
        EventArgs args;
        args.index = row;
        const auto* entry = model_->row(row);
        args.value = entry && entry->checked ? 1 : 0;
        raise(Event::CheckChanged, args);
    };
    view_->beforePress = [this](QMouseEvent* event) { onPress(event); };
    view_->rightPress = [this](QMouseEvent* event) { onRightPress(event); };
    view_->beforeDoubleClick = [this](QMouseEvent* event) { onDoubleClick(event); };
}

ReportListControl::~ReportListControl() {
    // Goes first, so that a selection change during the teardown cannot reach a half-destroyed
    // control.
    guard_.reset();
    if (view_) {
        // model_ may be used only while view_ is set, because it is deleted along with the view.
        model_->onUserCheck = nullptr;
        view_->beforePress = nullptr;
        view_->rightPress = nullptr;
        view_->beforeDoubleClick = nullptr;
        delete view_.data();
    }
}

void ReportListControl::applyProperty(const std::string& name, const std::string& value) {
    if (name == "checkboxes") {
        if (model()) model_->setCheckBoxes(value == "1");
        return;
    }
    if (name != "columns") {
        Control::applyProperty(name, value);
        return;
    }
    // The new value replaces all columns but leaves the rows. A line "Name\t120\tright" gives a
    // right-aligned column 120 wide; a width that is no number becomes 80, an unknown alignment
    // left.
    clearColumns();
    // "caption\twidth", optionally "\talignment" (left, right, center).
    for (const TabLine& line : tabLines(value, EmptyLines::Keep))
        addColumn(line[0], parseInt(line[1], 80), parseAlignment(line[2]));
}

int ReportListControl::addColumn(std::string_view caption, int width, Alignment alignment) {
    if (!model()) return -1;
    int column = model_->addColumn(qText(caption), alignment);
    // Works for the first column too, since its header section already existed as the unnamed one.
    // A negative width becomes 0.
    view_->header()->resizeSection(column, std::max(width, 0));
    return column;
}

void ReportListControl::clearColumns() {
    if (!model()) return;
    CodeChange change(*this);
    model_->clearColumns();
}

int ReportListControl::columnWidth(int column) const {
    if (!model() || column < 0 || column >= static_cast<int>(model_->columns().size())) return 0;
    return view_->header()->sectionSize(column);
}

void ReportListControl::clearRows() {
    if (!model()) return;
    CodeChange change(*this);
    model_->clearRows();
}

void ReportListControl::removeRow(int row) {
    if (!model()) return;
    // Qt may select a neighbour when the chosen row goes; the counter keeps that from looking like
    // a user's choice.
    CodeChange change(*this);
    model_->removeRow(row);
}

int ReportListControl::currentRow() const {
    if (!model()) return -1;
    // One row at most: the selection is single and by rows.
    for (const QItemSelectionRange& range : view_->selectionModel()->selection()) {
        if (range.isValid()) return range.top();
    }
    return -1;
}

void ReportListControl::setCurrentRow(int row) {
    if (!model()) return;
    CodeChange change(*this);
    QItemSelectionModel* selection = view_->selectionModel();
    // -1 removes the highlight; any other number without a row is ignored and the selection stays.
    if (row == -1) {
        selection->clear();
        return;
    }
    if (!model_->row(row)) return;
    QModelIndex index = model_->index(row, 0);
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void ReportListControl::userChoose(int row) {
    if (!model() || !model_->row(row)) return;
    // Silent because of CodeChange, so the one ItemChosen comes from the raise below, even when
    // the row was already highlighted.
    setCurrentRow(row);
    EventArgs args;
    args.index = row;
    args.value = model_->row(row)->value;
    raise(Event::ItemChosen, args);
}

int ReportListControl::addImage(const Bytes& image) {
    if (!model()) return -1;
    QImage decoded;
    if (!decoded.loadFromData(image.data(), static_cast<int>(image.size()))) return -1;
    // Small icons: scaled into a 16x16 cell, centred, the aspect ratio kept.
    QImage scaled =
        decoded.scaled(kSmallImage, kSmallImage, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A 64x32 picture is scaled to 16x8 and drawn at (0, 4); a smaller one is scaled up. Every
    // icon thus has the same size.
    QPixmap cell(kSmallImage, kSmallImage);
    cell.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the icon.
        QPainter painter(&cell);
        painter.drawImage((kSmallImage - scaled.width()) / 2, (kSmallImage - scaled.height()) / 2,
                          scaled);
    }
    return model_->addImage(QIcon(cell));
}

void ReportListControl::onSelectionChanged() {
    const int row = currentRow();
    const QModelIndex now = row >= 0 ? model_->index(row, 0) : QModelIndex();
    const bool newChoice = now.isValid() && now != QModelIndex(chosen_);
    // Updated even for changes made by code and before the event is raised: a click on a row that
    // code highlighted is no new choice, and a handler that moves the selection again compares
    // with the current state. An empty selection resets it, so the same row can be chosen anew.
    chosen_ = now;
    if (fromCode_ > 0 || !newChoice) return;
    EventArgs args;
    args.index = row;
    args.value = model_->row(row)->value;
    raise(Event::ItemChosen, args);
}

void ReportListControl::onPress(QMouseEvent* event) {
    raise(Event::MousePressed, pressArgs(view_, event));
}

void ReportListControl::onRightPress(QMouseEvent* event) {
    QPointer<ReportView> alive(view_);
    QModelIndex under = view_->indexAt(event->position().toPoint());
    int row = under.isValid() ? under.row() : -1;
    // Runs without CodeChange on purpose, so that onSelectionChanged() raises the event.
    if (row >= 0 && row != currentRow()) {
        // A user's choice: ItemChosen comes before RightClicked.
        view_->selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The ItemChosen handler may have closed the window, and the control with it.
        if (!alive) return;
    }
    // Screen coordinates here, unlike the view's own coordinates that pressArgs() fills in.
    QPoint onScreen = event->globalPosition().toPoint();
    EventArgs args;
    args.index = row;
    args.x = onScreen.x();
    args.y = onScreen.y();
    args.button = 2;
    raise(Event::RightClicked, args);
}

void ReportListControl::onDoubleClick(QMouseEvent* event) {
    raise(Event::DoubleClicked, pressArgs(view_, event));
}

// kKeys names the two properties that applyProperty() handles itself; keep both places in step.
KindInfo reportListKind() {
    return {"ReportList", makeControl<ReportListControl>, ReportListControl::kKeys};
}

}  // namespace rt::ui::detail
