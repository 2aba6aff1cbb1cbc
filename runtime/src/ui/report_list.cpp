#include "runtime/ui/report_list.h"

#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <charconv>

#include "control_factory.h"
#include "report_list_control.h"

namespace rt::ui::detail {

namespace {

constexpr int kSmallImage = 16;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStd(const QString& text) {
    return text.toUtf8().toStdString();
}

Qt::Alignment qtAlignment(Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case Alignment::Center:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

int mouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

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

}  // namespace

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return columns_.empty() ? 1 : static_cast<int>(columns_.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    const Row* entry = index.isValid() ? row(index.row()) : nullptr;
    if (!entry) return {};
    int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            if (column < static_cast<int>(entry->cells.size())) return entry->cells[column];
            return {};
        case Qt::TextAlignmentRole:
            if (column < static_cast<int>(columns_.size())) {
                return static_cast<int>(qtAlignment(columns_[column].alignment));
            }
            return {};
        case Qt::DecorationRole:
            if (column == 0 && entry->image >= 0 && entry->image < imageCount()) {
                return images_[entry->image];
            }
            return {};
        case Qt::CheckStateRole:
            if (column == 0 && checkBoxes_) return entry->checked ? Qt::Checked : Qt::Unchecked;
            return {};
        default:
            return {};
    }
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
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
    if (checked == entry->checked) return true;
    setChecked(index.row(), checked);
    if (onUserCheck) onUserCheck(index.row());
    return true;
}

int ReportModel::addColumn(const QString& caption, Alignment alignment) {
    if (columns_.empty()) {
        // The unnamed column becomes the first real one.
        columns_.push_back({caption, alignment});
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
    beginRemoveRows(QModelIndex(), index, index);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
}

void ReportModel::clearRows() {
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ReportModel::setCell(int index, int column, const QString& text) {
    if (!row(index) || column < 0 || column >= columnCount()) return;
    auto& cells = rows_[index].cells;
    if (column >= static_cast<int>(cells.size())) cells.resize(column + 1);
    cells[column] = text;
    QModelIndex changed = this->index(index, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void ReportModel::setRowValue(int index, std::int32_t value) {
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
    if (rows_.empty()) return;
    emit dataChanged(index(0, 0), index(rows() - 1, 0));
}

void ReportView::mousePressEvent(QMouseEvent* event) {
    QPointer<ReportView> self(this);
    if (beforePress) beforePress(event);
    if (!self) return;
    if (event->button() == Qt::RightButton && rightPress) {
        rightPress(event);
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ReportView::mouseDoubleClickEvent(QMouseEvent* event) {
    QPointer<ReportView> self(this);
    if (beforeDoubleClick) beforeDoubleClick(event);
    if (self) QTreeView::mouseDoubleClickEvent(event);
}

ReportListControl::ReportListControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
    : Control(window, unit), view_(new ReportView(parent)), guard_(new QObject) {
    view_->setObjectName(QString::fromStdString(unit.name));
    const Rect& g = unit.geometry;
    view_->setGeometry(g.left, g.top, g.width, g.height);
    model_ = new ReportModel(view_);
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
    view_->header()->setStretchLastSection(false);
    view_->header()->setSectionsMovable(false);

    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, guard_.get(),
                     [this](const QModelIndex& current, const QModelIndex&) {
                         if (fromCode_ > 0 || !current.isValid()) return;
                         EventArgs args;
                         args.index = current.row();
                         if (const auto* entry = model_->row(current.row())) {
                             args.value = entry->value;
                         }
                         raise(Event::ItemChosen, args);
                     });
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
    guard_.reset();
    if (view_) {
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
    clearColumns();
    std::string_view lines = value;
    while (!lines.empty()) {
        std::size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view{} : lines.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // "caption\twidth", optionally "\talignment" (left, right, center).
        std::size_t tab = line.find('\t');
        std::string_view caption = line.substr(0, tab);
        std::string_view rest = tab == std::string_view::npos ? "" : line.substr(tab + 1);
        std::size_t tab2 = rest.find('\t');
        int width = parseInt(rest.substr(0, tab2), 80);
        Alignment alignment = tab2 == std::string_view::npos
                                  ? Alignment::Left
                                  : parseAlignment(rest.substr(tab2 + 1));
        addColumn(caption, width, alignment);
    }
}

int ReportListControl::addColumn(std::string_view caption, int width, Alignment alignment) {
    if (!model()) return -1;
    int column = model_->addColumn(toQString(caption), alignment);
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
    CodeChange change(*this);
    model_->removeRow(row);
}

int ReportListControl::currentRow() const {
    if (!model()) return -1;
    QModelIndex current = view_->selectionModel()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ReportListControl::setCurrentRow(int row) {
    if (!model()) return;
    CodeChange change(*this);
    QItemSelectionModel* selection = view_->selectionModel();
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

int ReportListControl::addImage(const Bytes& image) {
    if (!model()) return -1;
    QImage decoded;
    if (!decoded.loadFromData(image.data(), static_cast<int>(image.size()))) return -1;
    // Small icons: scaled into a 16x16 cell, centred, the aspect ratio kept.
    QImage scaled =
        decoded.scaled(kSmallImage, kSmallImage, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap cell(kSmallImage, kSmallImage);
    cell.fill(Qt::transparent);
    {
        QPainter painter(&cell);
        painter.drawImage((kSmallImage - scaled.width()) / 2, (kSmallImage - scaled.height()) / 2,
                          scaled);
    }
    return model_->addImage(QIcon(cell));
}

void ReportListControl::onPress(QMouseEvent* event) {
    QPoint inViewport = event->position().toPoint();
    QPoint inWidget = view_->viewport()->mapTo(view_, inViewport);
    EventArgs args;
    args.index = view_->indexAt(inViewport).row();
    args.x = inWidget.x();
    args.y = inWidget.y();
    args.button = mouseButton(event->button());
    raise(Event::MousePressed, args);
}

void ReportListControl::onRightPress(QMouseEvent* event) {
    QPointer<ReportView> alive(view_);
    QModelIndex under = view_->indexAt(event->position().toPoint());
    int row = under.isValid() ? under.row() : -1;
    if (row >= 0 && row != currentRow()) {
        // A user's choice: ItemChosen comes before RightClicked.
        view_->selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (!alive) return;
    }
    QPoint onScreen = event->globalPosition().toPoint();
    EventArgs args;
    args.index = row;
    args.x = onScreen.x();
    args.y = onScreen.y();
    args.button = 2;
    raise(Event::RightClicked, args);
}

void ReportListControl::onDoubleClick(QMouseEvent* event) {
    QPoint inViewport = event->position().toPoint();
    QPoint inWidget = view_->viewport()->mapTo(view_, inViewport);
    EventArgs args;
    args.index = view_->indexAt(inViewport).row();
    args.x = inWidget.x();
    args.y = inWidget.y();
    args.button = mouseButton(event->button());
    raise(Event::DoubleClicked, args);
}

std::unique_ptr<Control> makeReportList(LiveWindow& window, const UnitDef& unit, QWidget* parent) {
    return std::make_unique<ReportListControl>(window, unit, parent);
}

}  // namespace rt::ui::detail

namespace rt::ui {

using detail::findAs;
using detail::ReportListControl;
using detail::ReportModel;

namespace {

ReportModel* modelOf(ControlRef ref) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->model() : nullptr;
}

const ReportModel::Row* rowOf(ControlRef ref, int row) {
    ReportModel* model = modelOf(ref);
    return model ? model->row(row) : nullptr;
}

const ReportModel::Column* columnOf(ControlRef ref, int column) {
    ReportModel* model = modelOf(ref);
    if (!model || column < 0 || column >= static_cast<int>(model->columns().size())) {
        return nullptr;
    }
    return &model->columns()[column];
}

}  // namespace

void listClearColumns(ControlRef ref) {
    if (auto* list = findAs<ReportListControl>(ref)) list->clearColumns();
}

int listAddColumn(ControlRef ref, std::string_view caption, int width, Alignment alignment) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->addColumn(caption, width, alignment) : -1;
}

int listColumnCount(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model ? static_cast<int>(model->columns().size()) : 0;
}

std::string listColumnCaption(ControlRef ref, int column) {
    const auto* entry = columnOf(ref, column);
    return entry ? detail::toStd(entry->caption) : std::string{};
}

int listColumnWidth(ControlRef ref, int column) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->columnWidth(column) : 0;
}

Alignment listColumnAlignment(ControlRef ref, int column) {
    const auto* entry = columnOf(ref, column);
    return entry ? entry->alignment : Alignment::Left;
}

void listClear(ControlRef ref) {
    if (auto* list = findAs<ReportListControl>(ref)) list->clearRows();
}

int listAddRow(ControlRef ref, std::string_view firstCell, int image, std::int32_t value) {
    ReportModel* model = modelOf(ref);
    return model ? model->addRow(detail::toQString(firstCell), image, value) : -1;
}

void listDeleteRow(ControlRef ref, int row) {
    if (auto* list = findAs<ReportListControl>(ref)) list->removeRow(row);
}

int listRowCount(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model ? model->rows() : 0;
}

std::string listCell(ControlRef ref, int row, int column) {
    const auto* entry = rowOf(ref, row);
    if (!entry || column < 0 || column >= static_cast<int>(entry->cells.size())) return {};
    return detail::toStd(entry->cells[column]);
}

void listSetCell(ControlRef ref, int row, int column, std::string_view text) {
    if (ReportModel* model = modelOf(ref)) model->setCell(row, column, detail::toQString(text));
}

std::int32_t listRowValue(ControlRef ref, int row) {
    const auto* entry = rowOf(ref, row);
    return entry ? entry->value : 0;
}

void listSetRowValue(ControlRef ref, int row, std::int32_t value) {
    if (ReportModel* model = modelOf(ref)) model->setRowValue(row, value);
}

int listRowImage(ControlRef ref, int row) {
    const auto* entry = rowOf(ref, row);
    return entry ? entry->image : 0;
}

void listSetRowImage(ControlRef ref, int row, int image) {
    if (ReportModel* model = modelOf(ref)) model->setRowImage(row, image);
}

int listCurrentRow(ControlRef ref) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->currentRow() : -1;
}

void listSetCurrentRow(ControlRef ref, int row) {
    if (auto* list = findAs<ReportListControl>(ref)) list->setCurrentRow(row);
}

void listSetCheckBoxes(ControlRef ref, bool on) {
    if (ReportModel* model = modelOf(ref)) model->setCheckBoxes(on);
}

bool listRowChecked(ControlRef ref, int row) {
    ReportModel* model = modelOf(ref);
    const auto* entry = model ? model->row(row) : nullptr;
    return entry && model->checkBoxes() && entry->checked;
}

void listSetRowChecked(ControlRef ref, int row, bool checked) {
    if (ReportModel* model = modelOf(ref)) model->setChecked(row, checked);
}

std::vector<int> listCheckedRows(ControlRef ref) {
    std::vector<int> checked;
    ReportModel* model = modelOf(ref);
    if (!model || !model->checkBoxes()) return checked;
    for (int row = 0; row < model->rows(); ++row) {
        if (model->row(row)->checked) checked.push_back(row);
    }
    return checked;
}

void listClearImages(ControlRef ref) {
    if (ReportModel* model = modelOf(ref)) model->clearImages();
}

int listAddImage(ControlRef ref, const Bytes& image) {
    auto* list = findAs<ReportListControl>(ref);
    return list ? list->addImage(image) : -1;
}

int listImageCount(ControlRef ref) {
    ReportModel* model = modelOf(ref);
    return model ? model->imageCount() : 0;
}

}  // namespace rt::ui
