/*
 * Asks for the size or the look of a table, through a modal form or from an answer queued
 * beforehand. Both dialog functions take the same path: the front of their queue wins, then a
 * missing person ends the call with no value, and only then is a form built and run. The queues
 * share one process-wide object and one mutex, held just while a queue is touched and never while
 * a dialog is open. An empty result means that nothing was chosen.
 */
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include <deque>
#include <mutex>

#include "control.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/presence.h"

namespace rt::ui {

namespace {

// The mutex guards both queues. An entry without a value is an answer too: it stands for a
// cancelled dialog.
struct TableDialogService {
    std::mutex mutex;
    std::deque<std::optional<TableSize>> sizeAnswers;
    std::deque<std::optional<TableAppearance>> appearanceAnswers;
};

TableDialogService& service() {
    // Built on first use, which C++ makes thread-safe, so queueing works however early it is
    // called.
    static TableDialogService instance;
    return instance;
}

// The outer optional tells whether anything was queued, the inner one is the answer itself. A
// queued cancel thus comes back as a filled outer optional around an empty inner one, and the
// caller returns it instead of opening the form.
template <typename T>
std::optional<std::optional<T>> takeFront(std::deque<std::optional<T>>& queue) {
    std::lock_guard lock(service().mutex);
    if (queue.empty()) return std::nullopt;
    std::optional<T> answer = queue.front();
    queue.pop_front();
    return answer;
}

QSpinBox* spinBox(QWidget* parent, const char* name, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range has to come before the value: a new QSpinBox ends at 99, so a value of 200 set
    // first would be cut to 99. An initial value outside the range is clamped, so 0 rows shows as
    // 1.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

class FormDialog : public QDialog {
  public:
    explicit FormDialog(const char* title) : QDialog(QApplication::activeWindow()) {
        setWindowTitle(QString::fromUtf8(title));
        form_ = new QFormLayout(this);
    }
    void addRow(const char* label, QWidget* field) {
        form_->addRow(QString::fromUtf8(label), field);
    }
    // Call once, after the last addRow: the buttons are appended to the form here and so end up
    // below the fields.
    bool run() {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form_->addRow(buttons);
        return exec() == QDialog::Accepted;
    }

  private:
    QFormLayout* form_ = nullptr;
};

// A button that shows a colour and asks for another when pressed.
class ColorButton : public QPushButton {
  public:
    ColorButton(QWidget* parent, const char* name, Color color, bool allowNone)
        : QPushButton(parent), color_(color) {
        setObjectName(name);
        display(color);
        connect(this, &QPushButton::clicked, this, [this, allowNone] {
            const QColor chosen = QColorDialog::getColor(detail::toQColor(color_), this);
            // A cancelled colour dialog gives an invalid colour. With allowNone that selects no
            // colour (-1), otherwise the button keeps the colour it had.
            if (chosen.isValid()) {
                display(detail::fromQColor(chosen));
            } else if (allowNone) {
                display(-1);
            }
        });
    }
    Color color() const { return color_; }

  private:
    void display(Color color) {
        color_ = color;
        const QColor shown = detail::toQColor(color);
        setText(shown.isValid() ? shown.name() : QString::fromUtf8("无"));
        setStyleSheet(shown.isValid() ? QString("background-color: %1").arg(shown.name())
                                      : QString());
    }
    Color color_;
};

}  // namespace

std::optional<TableSize> tableSizeDialog(const TableSize& initial) {
    if (auto scripted = takeFront(service().sizeAnswers)) return *scripted;
    if (!personPresent()) return std::nullopt;
    // The dialog owns the fields as their parent, so their values are copied into the result
    // before it goes out of scope.
    FormDialog dialog("插入表格");
    QSpinBox* rows = spinBox(&dialog, "rows", 1, 256, initial.rows);
    QSpinBox* columns = spinBox(&dialog, "columns", 1, 256, initial.columns);
    dialog.addRow("行数", rows);
    dialog.addRow("列数", columns);
    if (!dialog.run()) return std::nullopt;
    return TableSize{rows->value(), columns->value()};
}

std::optional<TableAppearance> tableAppearanceDialog(const TableAppearance& initial) {
    if (auto scripted = takeFront(service().appearanceAnswers)) return *scripted;
    if (!personPresent()) return std::nullopt;
    FormDialog dialog("表格外观格式");
    QSpinBox* border = spinBox(&dialog, "border", 0, 20, initial.border);
    auto* borderColor = new ColorButton(&dialog, "borderColor", initial.borderColor, false);
    QSpinBox* padding = spinBox(&dialog, "cellPadding", 0, 100, initial.cellPadding);
    auto* background = new ColorButton(&dialog, "background", initial.background, true);
    dialog.addRow("线宽", border);
    dialog.addRow("线条颜色", borderColor);
    dialog.addRow("单元格边距", padding);
    dialog.addRow("底色", background);
    if (!dialog.run()) return std::nullopt;
    return TableAppearance{border->value(), borderColor->color(), padding->value(),
                           background->color()};
}

void queueTableSizeAnswer(std::optional<TableSize> answer) {
    std::lock_guard lock(service().mutex);
    service().sizeAnswers.push_back(answer);
}

void queueTableAppearanceAnswer(std::optional<TableAppearance> answer) {
    std::lock_guard lock(service().mutex);
    service().appearanceAnswers.push_back(answer);
}

void clearTableDialogQueues() {
    std::lock_guard lock(service().mutex);
    service().sizeAnswers.clear();
    service().appearanceAnswers.clear();
}

}  // namespace rt::ui
