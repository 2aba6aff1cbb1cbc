#include "runtime/ui/document_editor.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>

#include <deque>
#include <mutex>
#include <optional>

#include "document_editor_control.h"
#include "qt_values.h"
#include "runtime/codec.h"
#include "runtime/files.h"
#include "runtime/ui/presence.h"

namespace rt::ui {

using detail::DocumentEditorControl;
using detail::findAs;
using detail::qText;
using detail::utf8Text;

namespace {

struct PrintAnswer {
    bool print = false;
    std::string pdfPath;
};

struct PrintService {
    std::mutex mutex;
    std::deque<PrintAnswer> answers;
};

PrintService& printService() {
    static PrintService instance;
    return instance;
}

std::optional<PrintAnswer> takeScriptedAnswer() {
    PrintService& service = printService();
    std::lock_guard lock(service.mutex);
    if (service.answers.empty()) return std::nullopt;
    PrintAnswer answer = std::move(service.answers.front());
    service.answers.pop_front();
    return answer;
}

bool printScripted(DocumentEditorControl& editor, const PrintAnswer& answer) {
    if (!answer.print) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(editor.title());
    const QString pdfPath = qText(answer.pdfPath);
    if (!pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath);
    }
    if (!editor.printTo(printer) || printer.printerState() == QPrinter::Error) return false;
    // A PDF that could not be opened leaves no file and no error state.
    return pdfPath.isEmpty() || QFileInfo(pdfPath).size() > 0;
}

bool printWithDialog(DocumentEditorControl& editor) {
    if (!personPresent()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(editor.title());
    QPrintDialog dialog(&printer, editor.widget() ? editor.widget()->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
    return editor.printTo(printer) && printer.printerState() != QPrinter::Error;
}

}  // namespace

void editorLoad(ControlRef editor, const Bytes& content) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->load(content);
}

Bytes editorContent(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? Bytes() : control->content();
}

void editorClear(ControlRef editor) {
    editorLoad(editor, {});
}

bool editorOpenTextFile(ControlRef editor, const std::string& path) {
    auto* control = findAs<DocumentEditorControl>(editor);
    if (control == nullptr) return false;
    const std::optional<Bytes> bytes = files::readAll(path);
    if (!bytes) return false;
    control->showPlainText(qText(gbk::toUtf8Lenient(viewOf(*bytes))));
    return true;
}

void editorSetViewSetting(ControlRef editor, int setting) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->setViewSetting(setting);
}

int editorViewSetting(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? 0 : control->viewSetting();
}

std::string editorItemText(ControlRef editor, int item) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    if (control == nullptr || item != 1) return {};
    return utf8Text(control->title());
}

void editorSetItemText(ControlRef editor, int item, std::string_view text) {
    auto* control = findAs<DocumentEditorControl>(editor);
    if (control != nullptr && item == 1) control->setTitle(qText(text));
}

bool editorPrint(ControlRef editor) {
    auto* control = findAs<DocumentEditorControl>(editor);
    if (control == nullptr) return false;
    if (const std::optional<PrintAnswer> answer = takeScriptedAnswer())
        return printScripted(*control, *answer);
    return printWithDialog(*control);
}

void queuePrintAnswer(bool print, std::string pdfPath) {
    PrintService& service = printService();
    std::lock_guard lock(service.mutex);
    service.answers.push_back({print, std::move(pdfPath)});
}

void clearPrintQueue() {
    PrintService& service = printService();
    std::lock_guard lock(service.mutex);
    service.answers.clear();
}

}  // namespace rt::ui
