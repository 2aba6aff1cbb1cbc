/*
 * Lets callers drive a document editor through a ControlRef or an integer object handle. A call
 * looks its control up afresh and hands the work to DocumentEditorControl; when the lookup fails
 * it does nothing or returns a neutral value such as 0, false or empty. Clipboard, undo and table
 * calls work on the control's QTextEdit directly. Printing has a path of its own: a queued answer
 * is used up first, and with none queued a print dialog is shown, provided a person is present.
 */
#include "runtime/ui/document_editor.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextEdit>

#include <deque>
#include <mutex>
#include <optional>

#include "document_editor_control.h"
#include "document_editor_tables.h"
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

// print = false is a queued cancel. With print = true, a pdfPath sends the output to that file as
// PDF, while an empty one leaves QPrinter's own choice of printer.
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

// nullopt means that nothing was queued, which differs from a queued answer with print = false.
// The lock ends on return, so it is not held while a job prints.
std::optional<PrintAnswer> takeScriptedAnswer() {
    PrintService& service = printService();
    std::lock_guard lock(service.mutex);
    if (service.answers.empty()) return std::nullopt;
    PrintAnswer answer = std::move(service.answers.front());
    service.answers.pop_front();
    return answer;
}

// Prints without a dialog. False covers a queued cancel, an editor without its widget, a printer
// error and a PDF file that is missing or has no bytes.
bool printScripted(DocumentEditorControl& editor, const PrintAnswer& answer) {
    if (!answer.print) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(editor.title());
    const QString pdfPath = qText(answer.pdfPath);
    if (!pdfPath.isEmpty()) {
        // Set explicitly, so that a path without a .pdf suffix gives a PDF as well.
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
    // The dialog writes the chosen printer and options into printer, which therefore exists before
    // it and is used after exec(). The parent is the editor's top-level window, or none when the
    // widget is gone.
    QPrintDialog dialog(&printer, editor.widget() ? editor.widget()->window() : nullptr);
    if (dialog.exec() != QDialog::Accepted) return false;
    return editor.printTo(printer) && printer.printerState() != QPrinter::Error;
}

}  // namespace

void editorLoad(ControlRef editor, const Bytes& content) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->load(content);
}

// stored is the packed form that the control unpacks, whereas editorLoad takes the plain bytes.
void editorLoadStored(ControlRef editor, const Bytes& stored) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->loadStored(stored);
}

// While a refusal is shown, these are the bytes kept with it, not the message on screen.
Bytes editorContent(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? Bytes() : control->content();
}

bool editorShowsRefusal(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control != nullptr && control->refused();
}

// Empty content clears the text, while the control carries the title over.
void editorClear(ControlRef editor) {
    editorLoad(editor, {});
}

// Reads the file as GBK text. A file that cannot be read gives false and leaves the document as it
// was. True means that the file was read: a text over the size limit gives true too, with the
// refusal shown in its place.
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

// Item 1, the document's title, is the one item handled; other numbers read as empty, and setting
// them does nothing.
std::string editorItemText(ControlRef editor, int item) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    if (control == nullptr || item != 1) return {};
    return utf8Text(control->title());
}

void editorSetItemText(ControlRef editor, int item, std::string_view text) {
    auto* control = findAs<DocumentEditorControl>(editor);
    if (control != nullptr && item == 1) control->setTitle(qText(text));
}

namespace {

// Runs an action on the text widget. Both tests are needed: the ref may name no editor, and a
// control may be left without its widget.
template <typename Action>
void onEdit(ControlRef editor, Action action) {
    auto* control = findAs<DocumentEditorControl>(editor);
    if (control != nullptr && control->textEdit() != nullptr) action(*control->textEdit());
}

}  // namespace

void editorCut(ControlRef editor) {
    onEdit(editor, [](QTextEdit& edit) { edit.cut(); });
}

void editorCopy(ControlRef editor) {
    onEdit(editor, [](QTextEdit& edit) { edit.copy(); });
}

void editorPaste(ControlRef editor) {
    onEdit(editor, [](QTextEdit& edit) { edit.paste(); });
}

// Goes back no further than the last load, since a load clears the undo history.
void editorUndo(ControlRef editor) {
    onEdit(editor, [](QTextEdit& edit) { edit.undo(); });
}

void editorRedo(ControlRef editor) {
    onEdit(editor, [](QTextEdit& edit) { edit.redo(); });
}

EditorFont editorSelectionFont(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? EditorFont() : control->selectionFont();
}

void editorSetSelectionFont(ControlRef editor, const EditorFont& font) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->setSelectionFont(font);
}

bool editorSelectionShaded(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control != nullptr && control->selectionShaded();
}

void editorSetSelectionShaded(ControlRef editor, bool shaded) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->setSelectionShaded(shaded);
}

void editorCharacterColor(ControlRef editor, int mode) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->characterColor(mode);
}

// -1 stands both for a missing editor and for text with no colour of its own, so test for it
// before using the result as a colour.
Color editorSelectionColor(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? -1 : control->selectionColor();
}

void editorSetParagraphAlignment(ControlRef editor, int code) {
    if (auto* control = findAs<DocumentEditorControl>(editor)) control->setParagraphAlignment(code);
}

// 0 is also the code of left-aligned text, so a missing editor reads as left.
int editorParagraphAlignment(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? 0 : control->paragraphAlignment();
}

// The editor is looked up just to tell a live one from none; the families are those of the font
// database, whichever editor is asked.
std::vector<std::string> editorFontFaces(ControlRef editor) {
    if (findAs<DocumentEditorControl>(editor) == nullptr) return {};
    const QStringList families = QFontDatabase::families();
    std::vector<std::string> faces;
    const QString standard = QString::fromUtf8("宋体");
    // New editors get this face as their default font, so it is listed, at the front, even where
    // it is not installed. Where it is installed it keeps its place among the families and is not
    // added twice.
    if (!families.contains(standard)) faces.push_back(utf8Text(standard));
    for (const QString& family : families)
        faces.push_back(utf8Text(family));
    return faces;
}

std::int32_t editorDocumentObject(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? 0 : control->documentObject();
}

std::int32_t editorTableObject(ControlRef editor) {
    const auto* control = findAs<DocumentEditorControl>(editor);
    return control == nullptr ? 0 : control->tableObject();
}

// Takes a document handle: a table handle finds no control here and gives false, as does an
// unknown command. Both known commands can ask through a dialog, and a cancel gives false as well.
bool documentCommand(std::int32_t document, int command) {
    DocumentEditorControl* control = DocumentEditorControl::ofDocumentObject(document);
    if (control == nullptr) return false;
    switch (command) {
        case kDocumentInsertImage:
            return control->insertImageFromFile();
        case kDocumentInsertTable:
            return control->insertTableOfChosenSize();
        default:
            return false;
    }
}

int documentState(std::int32_t document) {
    const DocumentEditorControl* control = DocumentEditorControl::ofDocumentObject(document);
    return control == nullptr ? 0 : control->state();
}

bool tableCommandAvailable(std::int32_t table, TableCommand command) {
    const DocumentEditorControl* control = DocumentEditorControl::ofTableObject(table);
    // The detail:: prefix picks the function that works on a QTextEdit, not this one of the same
    // name.
    return control != nullptr && control->textEdit() != nullptr &&
           detail::tableCommandAvailable(*control->textEdit(), command);
}

// Does not consult tableCommandAvailable; the result is whatever runTableCommand reports.
bool tableCommand(std::int32_t table, TableCommand command) {
    DocumentEditorControl* control = DocumentEditorControl::ofTableObject(table);
    return control != nullptr && control->textEdit() != nullptr &&
           detail::runTableCommand(*control->textEdit(), command);
}

bool editorPrint(ControlRef editor) {
    auto* control = findAs<DocumentEditorControl>(editor);
    if (control == nullptr) return false;
    // Taken after the control is found, so a ref that names no editor uses up no answer.
    if (const std::optional<PrintAnswer> answer = takeScriptedAnswer())
        return printScripted(*control, *answer);
    return printWithDialog(*control);
}

// Answers are used in the order queued, one for each editorPrint call that finds its editor.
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
