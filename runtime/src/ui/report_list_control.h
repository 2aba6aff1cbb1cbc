#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QTreeView>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control.h"
#include "runtime/bytes.h"
#include "runtime/ui/report_list.h"

class QMouseEvent;

namespace rt::ui::detail {

// Rows, columns and images of a report list. Without columns the model still shows one
// unnamed column, so that rows and the current row work before the columns are laid out.
class ReportModel : public QAbstractTableModel {
  public:
    struct Column {
        QString caption;
        Alignment alignment = Alignment::Left;
    };
    struct Row {
        std::vector<QString> cells;
        std::int32_t value = 0;
        int image = -1;
        bool checked = false;
    };

    explicit ReportModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Only the view calls it, when the user toggles a check box.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    const std::vector<Column>& columns() const { return columns_; }
    int addColumn(const QString& caption, Alignment alignment);
    void clearColumns();

    const Row* row(int index) const;
    int rows() const { return static_cast<int>(rows_.size()); }
    int addRow(const QString& firstCell, int image, std::int32_t value);
    void removeRow(int index);
    void clearRows();
    void setCell(int index, int column, const QString& text);
    void setRowValue(int index, std::int32_t value);
    void setRowImage(int index, int image);
    void setChecked(int index, bool checked);
    bool checkBoxes() const { return checkBoxes_; }
    void setCheckBoxes(bool on);

    int addImage(const QIcon& icon);
    void clearImages();
    int imageCount() const { return static_cast<int>(images_.size()); }

    std::function<void(int row)> onUserCheck;

  private:
    void firstColumnChanged();

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    std::vector<QIcon> images_;
    bool checkBoxes_ = false;
};

// The widget: mouse presses reach the control before Qt handles them; a right press is the
// control's alone.
class ReportView : public QTreeView {
  public:
    explicit ReportView(QWidget* parent) : QTreeView(parent) {}
    ~ReportView() override { blockSignals(true); }
    ReportView(const ReportView&) = delete;
    ReportView& operator=(const ReportView&) = delete;

    std::function<void(QMouseEvent*)> beforePress;
    std::function<void(QMouseEvent*)> rightPress;
    std::function<void(QMouseEvent*)> beforeDoubleClick;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class ReportListControl : public Control {
  public:
    ReportListControl(LiveWindow& window, const UnitDef& unit, QWidget* parent);
    ~ReportListControl() override;

    QWidget* widget() override { return view_; }
    static constexpr std::string_view kKeys[] = {"checkboxes", "columns"};
    void applyProperty(const std::string& name, const std::string& value) override;

    ReportView* view() const { return view_; }
    // nullptr once the widget is gone.
    ReportModel* model() const { return view_ ? model_ : nullptr; }

    int addColumn(std::string_view caption, int width, Alignment alignment);
    void clearColumns();
    int columnWidth(int column) const;
    void clearRows();
    void removeRow(int row);
    // The highlighted row, -1 for none; Qt's current index alone chooses nothing.
    int currentRow() const;
    void setCurrentRow(int row);
    void userChoose(int row);
    int addImage(const Bytes& image);

  private:
    // Changes made from code raise nothing, whatever signals Qt emits meanwhile.
    class CodeChange {
      public:
        explicit CodeChange(ReportListControl& owner) : owner_(owner) { ++owner_.fromCode_; }
        ~CodeChange() { --owner_.fromCode_; }
        CodeChange(const CodeChange&) = delete;
        CodeChange& operator=(const CodeChange&) = delete;

      private:
        ReportListControl& owner_;
    };

    void onSelectionChanged();
    void onPress(QMouseEvent* event);
    void onRightPress(QMouseEvent* event);
    void onDoubleClick(QMouseEvent* event);

    QPointer<ReportView> view_;
    ReportModel* model_ = nullptr;  // a child of the view
    std::unique_ptr<QObject> guard_;
    int fromCode_ = 0;
    // The highlighted row last seen: choosing it again by a click is no new choice.
    QPersistentModelIndex chosen_;
};

}  // namespace rt::ui::detail
