#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "filter_condition.h"
#include "list_scheme.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace hostpick {

// The host's filter dialog: rows of "join, field, operator, value" over the fields of a list
// scheme. It starts with one row; 添加条件 and 删除条件 add and take away the last one.
class FilterDialog : public QDialog {
  public:
    explicit FilterDialog(std::vector<SchemeColumn> columns, QWidget* parent = nullptr);

    int rowCount() const { return static_cast<int>(rows_.size()); }
    // Answers the index of the new row.
    int addRow();
    void removeLastRow();
    // Sets a row through its widgets, as a person would; false when the dialog does not offer
    // that field.
    bool setRow(int row, const FilterCondition& condition);
    // The rows as they stand; a row without a field is left out.
    std::vector<FilterCondition> conditions() const;
    // The fields the field boxes offer, as "field\tcaption" lines.
    std::string offeredFields() const;

    void pressOk();
    void pressCancel();

  private:
    struct Row {
        QComboBox* join = nullptr;
        QComboBox* field = nullptr;
        QComboBox* op = nullptr;
        QLineEdit* value = nullptr;
    };

    std::vector<SchemeColumn> columns_;
    QGridLayout* grid_ = nullptr;
    std::vector<Row> rows_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace hostpick
