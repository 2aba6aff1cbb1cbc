/*
 * Shows filter conditions as rows of widgets and reads them back as FilterCondition values. rows_
 * and the grid grow and shrink together at the end, so an index in rows_ is also the grid line.
 * Positions carry meaning: the join box holds And at 0 and Or at 1, and the operator box follows
 * kFilterOperators, so a change of order must be made on both the filling and the reading side.
 */
#include "filter_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

namespace hostpick {
namespace {

QString qt(const std::string& utf8) {
    // Passing the length keeps text after an embedded zero byte.
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

FilterDialog::FilterDialog(std::vector<SchemeColumn> columns, QWidget* parent)
    : QDialog(parent), columns_(std::move(columns)) {
    setWindowTitle(QStringLiteral("筛选"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("筛选条件："), this));

    auto* conditionsBox = new QWidget(this);
    grid_ = new QGridLayout(conditionsBox);
    grid_->setContentsMargins(0, 0, 0, 0);
    // The value column takes the spare width; the three boxes before it keep to their own size.
    grid_->setColumnStretch(3, 1);
    layout->addWidget(conditionsBox);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("添加条件"), this);
    auto* remove = new QPushButton(QStringLiteral("删除条件"), this);
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);
    connect(add, &QPushButton::clicked, this, [this] { addRow(); });
    connect(remove, &QPushButton::clicked, this, [this] { removeLastRow(); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The button box owns both buttons; the pointers are kept for the captions and for pressOk and
    // pressCancel.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    cancel_ = buttons->button(QDialogButtonBox::Cancel);
    ok_->setText(QStringLiteral("确定"));
    cancel_->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Needs grid_ and columns_ in place, and comes before sizeHint so that the height counts this
    // row. removeLastRow leaves it standing, so rows_ is not empty from here on.
    addRow();
    resize(560, sizeHint().height());
}

int FilterDialog::addRow() {
    Row row;
    row.join = new QComboBox(this);
    row.join->addItem(QString::fromUtf8(kJoinAnd));
    row.join->addItem(QString::fromUtf8(kJoinOr));
    // The first condition joins nothing.
    row.join->setEnabled(!rows_.empty());
    row.field = new QComboBox(this);
    // The caption is what shows, the field name travels as item data; setRow and conditions work
    // with the data, so two columns may share a caption.
    for (const SchemeColumn& column : columns_)
        row.field->addItem(qt(column.caption), qt(column.field));
    row.op = new QComboBox(this);
    for (const OperatorName& name : kFilterOperators)
        row.op->addItem(QString::fromUtf8(name.caption));
    row.value = new QLineEdit(this);

    // Taken before push_back, so it is the new row's own index, 0 for the first.
    const int index = static_cast<int>(rows_.size());
    grid_->addWidget(row.join, index, 0);
    grid_->addWidget(row.field, index, 1);
    grid_->addWidget(row.op, index, 2);
    grid_->addWidget(row.value, index, 3);
    rows_.push_back(row);
    return index;
}

void FilterDialog::removeLastRow() {
    if (rows_.size() <= 1) return;
    // A copy, because pop_back would leave a reference dangling while the widgets still have to be
    // deleted.
    const Row row = rows_.back();
    rows_.pop_back();
    for (QWidget* widget : {static_cast<QWidget*>(row.join), static_cast<QWidget*>(row.field),
                            static_cast<QWidget*>(row.op), static_cast<QWidget*>(row.value)}) {
        // removeWidget only takes the widget out of the layout; it would stay on screen as a child
        // of its parent without the delete.
        grid_->removeWidget(widget);
        delete widget;
    }
}

bool FilterDialog::setRow(int row, const FilterCondition& condition) {
    if (row < 0 || row >= rowCount()) return false;
    const Row& widgets = rows_[static_cast<std::size_t>(row)];
    // Looked up before anything is set, so an unknown field returns false with the row unchanged.
    const int field = widgets.field->findData(qt(condition.field));
    if (field < 0) return false;
    widgets.field->setCurrentIndex(field);
    widgets.join->setCurrentIndex(condition.join == FilterJoin::Or ? 1 : 0);
    for (std::size_t i = 0; i < kFilterOperators.size(); ++i) {
        if (kFilterOperators[i].op == condition.op)
            widgets.op->setCurrentIndex(static_cast<int>(i));
    }
    widgets.value->setText(qt(condition.value));
    return true;
}

std::vector<FilterCondition> FilterDialog::conditions() const {
    std::vector<FilterCondition> result;
    for (const Row& row : rows_) {
        // With no columns the field box is empty and its index is -1. Such a row is skipped, so
        // the result can be shorter than rows_.
        if (row.field->currentIndex() < 0) continue;
        FilterCondition condition;
        condition.join = row.join->currentIndex() == 1 ? FilterJoin::Or : FilterJoin::And;
        condition.field = utf8(row.field->currentData().toString());
        const int op = row.op->currentIndex();
        // An operator box with nothing selected reports -1, which counts as Equal instead of
        // indexing the array.
        condition.op = op >= 0 && op < static_cast<int>(kFilterOperators.size())
                           ? kFilterOperators[static_cast<std::size_t>(op)].op
                           : FilterOperator::Equal;
        condition.value = utf8(row.value->text());
        result.push_back(std::move(condition));
    }
    return result;
}

std::string FilterDialog::offeredFields() const {
    std::string lines;
    if (rows_.empty()) return lines;
    // Every row is filled from the same columns_, so the first one speaks for all.
    const QComboBox* fields = rows_.front().field;
    for (int i = 0; i < fields->count(); ++i) {
        // The break goes before each line but the first, so the text has no trailing newline; each
        // line is field, tab, caption.
        if (!lines.empty()) lines += '\n';
        lines += utf8(fields->itemData(i).toString()) + '\t' + utf8(fields->itemText(i));
    }
    return lines;
}

void FilterDialog::pressOk() {
    // click() emits the same signal as a press by hand, so the dialog closes through the box's
    // accepted connection.
    ok_->click();
}

void FilterDialog::pressCancel() {
    cancel_->click();
}

}  // namespace hostpick
