/*
 * Puts the open, save, colour and font questions to the person at the screen, or answers them from
 * queues filled beforehand. A request first takes the front of its own queue; with nothing queued
 * it gives up as if cancelled when personPresent() says no, and otherwise runs a modal Qt dialog
 * and converts the result to UTF-8 paths or Color values. The queues share one mutex, held just
 * while an answer is added, taken or cleared, so it is free while a dialog runs. An answer serves
 * one request, so it has to be queued before the call it is meant for.
 */
#include "runtime/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <deque>
#include <mutex>

#include "control.h"
#include "qt_values.h"
#include "runtime/ui/presence.h"

namespace rt::ui {

using detail::qText;
using detail::utf8Text;

namespace detail {
// Defined beside shellOpen.
void clearShellRecord();
}  // namespace detail

namespace {

// An entry in colorAnswers or fontAnswers is itself optional: an empty entry is a queued cancel,
// which is not the same as an empty queue. In the two path queues an empty list or string plays
// that part.
struct DialogService {
    std::mutex mutex;
    std::deque<std::vector<std::string>> openAnswers;
    std::deque<std::string> saveAnswers;
    std::deque<std::optional<Color>> colorAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;
};

// Built on first use, so the queues exist whatever the order in which static objects are set up.
DialogService& service() {
    static DialogService instance;
    return instance;
}

// An empty result means that nothing was queued. For the colour and font queues T is an optional
// too, so the result nests: the outer level says whether an answer was queued, the inner one
// whether it was a choice or a cancel.
template <typename T>
std::optional<T> takeFront(std::deque<T>& queue) {
    std::lock_guard lock(service().mutex);
    if (queue.empty()) return std::nullopt;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

template <typename T>
void pushBack(std::deque<T>& queue, T answer) {
    std::lock_guard lock(service().mutex);
    queue.push_back(std::move(answer));
}

// "Text|*.txt;*.doc|All|*.*" as Qt's name filters "Text (*.txt *.doc)", "All (*.*)".
QStringList nameFilters(std::string_view filter) {
    const QStringList parts = qText(filter).split('|');
    QStringList filters;
    // Parts pair up as description and patterns. "Text|*.txt|All" splits into three parts, so i =
    // 0 makes a filter and the unpaired "All" is dropped; an empty filter splits into one empty
    // part and yields nothing.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        // A pair without patterns, as the first in "Text||All|*.*", is left out rather than shown
        // as "Text ()".
        if (patterns.isEmpty()) continue;
        const QString description = parts[i].trimmed();
        filters << (description.isEmpty() ? QString() : description + ' ') + '(' +
                       patterns.join(' ') + ')';
    }
    return filters;
}

std::vector<std::string> utf8Paths(const QStringList& paths) {
    std::vector<std::string> result;
    for (const QString& path : paths)
        result.push_back(utf8Text(path));
    return result;
}

// Set-up shared by the open and save dialogs. An empty directory, or a filter that yields no name
// filters, is not passed on, which leaves Qt's own defaults in place.
void prepare(QFileDialog& dialog, const std::string& title, const std::string& filter,
             const std::string& directory) {
    dialog.setWindowTitle(qText(title));
    if (!directory.empty()) dialog.setDirectory(qText(directory));
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
}

QColor qColor(Color color) {
    return detail::toQColor(color);
}

// Face, size, styles and colour in one dialog: the stock font dialog has no colour.
class FontChoiceDialog : public QDialog {
  public:
    // Fills the widgets from the initial font; choice() later reads the answer back from them.
    // They are children of the dialog, so Qt deletes them with it.
    explicit FontChoiceDialog(const FontChoice& initial) : QDialog(QApplication::activeWindow()) {
        setWindowTitle(QString::fromUtf8("字体"));
        setObjectName("fontDialog");
        face_ = new QFontComboBox(this);
        face_->setObjectName("face");
        face_->setCurrentFont(QFont(qText(initial.face)));
        size_ = new QSpinBox(this);
        size_->setObjectName("size");
        // The range goes first: a spin box starts out with 0 to 99, so an initial size of 120
        // would otherwise be cut to 99. With this range 0 becomes 1 and 600 becomes 512.
        size_->setRange(1, 512);
        size_->setValue(initial.size);
        bold_ = checkBox("bold", QString::fromUtf8("粗体"), initial.bold);
        italic_ = checkBox("italic", QString::fromUtf8("斜体"), initial.italic);
        underline_ = checkBox("underline", QString::fromUtf8("下划线"), initial.underline);
        strikeOut_ = checkBox("strikeOut", QString::fromUtf8("删除线"), initial.strikeOut);
        color_ = initial.color;
        colorButton_ = new QPushButton(this);
        colorButton_->setObjectName("color");
        // Reads color_ and writes to colorButton_, so both must be set by now.
        showColor();
        connect(colorButton_, &QPushButton::clicked, this, [this] {
            const QColor chosen = QColorDialog::getColor(qColor(color_), this);
            // getColor returns an invalid colour on cancel, and the earlier colour then stays.
            if (chosen.isValid()) setColor(detail::fromQColor(chosen));
        });
        auto* form = new QFormLayout;
        form->addRow(QString::fromUtf8("字体名"), face_);
        form->addRow(QString::fromUtf8("大小"), size_);
        form->addRow(QString::fromUtf8("颜色"), colorButton_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        for (QCheckBox* box : {bold_, italic_, underline_, strikeOut_})
            layout->addWidget(box);
        layout->addWidget(buttons);
    }

    void setColor(Color color) {
        color_ = color;
        showColor();
    }

    // Meant for after exec() has returned Accepted. The colour comes from color_, since the button
    // merely displays it.
    FontChoice choice() const {
        FontChoice font;
        font.face = utf8Text(face_->currentFont().family());
        font.size = size_->value();
        font.bold = bold_->isChecked();
        font.italic = italic_->isChecked();
        font.underline = underline_->isChecked();
        font.strikeOut = strikeOut_->isChecked();
        font.color = color_;
        return font;
    }

  private:
    QCheckBox* checkBox(const char* name, const QString& caption, bool checked) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(name);
        box->setChecked(checked);
        return box;
    }

    // Shows the colour both as its "#rrggbb" name and as the button's background, so it must
    // follow each change of color_.
    void showColor() {
        colorButton_->setText(qColor(color_).name());
        colorButton_->setStyleSheet(QString("background-color: %1").arg(qColor(color_).name()));
    }

    QFontComboBox* face_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QPushButton* colorButton_ = nullptr;
    Color color_ = 0;
};

}  // namespace

// An empty list can mean a cancel, nobody present or a queued empty answer; the caller cannot tell
// these apart.
std::vector<std::string> openFileDialog(const OpenFileRequest& request) {
    if (auto scripted = takeFront(service().openAnswers)) return std::move(*scripted);
    if (!personPresent()) return {};
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request.title, request.filter, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    return utf8Paths(dialog.selectedFiles());
}

std::string saveFileDialog(const SaveFileRequest& request) {
    if (auto scripted = takeFront(service().saveAnswers)) return std::move(*scripted);
    if (!personPresent()) return {};
    QFileDialog dialog(QApplication::activeWindow());
    prepare(dialog, request.title, request.filter, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Comes after prepare, because a bare file name is placed in the dialog's current directory.
    if (!request.fileName.empty()) dialog.selectFile(qText(request.fileName));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? std::string() : utf8Text(files.front());
}

std::optional<Color> colorDialog(Color initial) {
    // Takes off the outer optional only, so a queued cancel comes back as nullopt without a
    // dialog.
    if (auto scripted = takeFront(service().colorAnswers)) return *scripted;
    if (!personPresent()) return std::nullopt;
    QColorDialog dialog(qColor(initial), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return detail::fromQColor(dialog.currentColor());
}

std::optional<FontChoice> fontDialog(const FontChoice& initial) {
    if (auto scripted = takeFront(service().fontAnswers)) return *scripted;
    if (!personPresent()) return std::nullopt;
    FontChoiceDialog dialog(initial);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.choice();
}

void queueOpenFileAnswer(std::vector<std::string> paths) {
    pushBack(service().openAnswers, std::move(paths));
}

void queueSaveFileAnswer(std::string path) {
    pushBack(service().saveAnswers, std::move(path));
}

void queueColorAnswer(std::optional<Color> color) {
    pushBack(service().colorAnswers, color);
}

void queueFontAnswer(std::optional<FontChoice> font) {
    pushBack(service().fontAnswers, std::move(font));
}

void clearDialogQueues() {
    {
        // The enclosing block ends the lock early, so the mutex is not held while the shell record
        // is cleared.
        DialogService& s = service();
        std::lock_guard lock(s.mutex);
        s.openAnswers.clear();
        s.saveAnswers.clear();
        s.colorAnswers.clear();
        s.fontAnswers.clear();
    }
    detail::clearShellRecord();
}

}  // namespace rt::ui
