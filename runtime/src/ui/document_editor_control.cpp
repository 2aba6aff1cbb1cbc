/*
 * Holds a rich-text document in a QTextEdit and turns it into bytes and back, with pictures
 * carried inside the HTML as data: URLs. load and showPlainText test the input against fixed
 * limits, then swap it in through replaceDocument, which keeps title, read-only state, caret
 * record and undo history in step. Input over a limit goes to showRefusal, which shows a message,
 * locks the editor and keeps bytes for content(). Formatting is read through selectionFormat and
 * written by merging into the current character format. The widget may go before the control, so
 * edit_ is tested before use.
 */
#include "document_editor_control.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "control_factory.h"
#include "document_bounds.h"
#include "document_editor_images.h"
#include "document_editor_tables.h"
#include "qt_values.h"
#include "runtime/compression.h"
#include "runtime/handles.h"
#include "runtime/ui/dialogs.h"

namespace rt::ui::detail {

namespace {

// The scheme of a URL is case-insensitive, so "DATA:" counts too.
bool isDataUrl(const QString& name) {
    return name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

// PNG is lossless, so a picture taken in from another format loses nothing more by being embedded.
QString pngDataUrl(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// A document resource as the document keeps it: an image, a pixmap or the encoded bytes.
QImage imageOf(const QVariant& resource) {
    if (resource.typeId() == QMetaType::QImage) return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap) return resource.value<QPixmap>().toImage();
    // fromData works out the image format from the bytes, and gives a null image when it cannot
    // read them.
    if (resource.typeId() == QMetaType::QByteArray) return QImage::fromData(resource.toByteArray());
    return {};
}

// Image names that point outside the document (added resources, pasted or dropped images).
QSet<QString> foreignImageNames(const QTextDocument& document, const EmbeddedImages& embedded) {
    // A set, because one name may be used by many images and a single replacement in the HTML
    // covers them all.
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (!name.isEmpty() && !isDataUrl(name) && !embedded.holds(name)) names.insert(name);
        }
    }
    return names;
}

// Holds a ref and not a pointer, so a handle is resolved to its control at each use.
struct EditorObject {
    ControlRef editor;
    bool table = false;
};

// One registry serves document and table handles alike; the table flag tells them apart.
HandleRegistry<EditorObject>& editorObjects() {
    static HandleRegistry<EditorObject> registry;
    return registry;
}

// Null for an unknown handle, for a handle of the other kind and for a ref that no longer finds an
// editor.
DocumentEditorControl* editorOfObject(std::int32_t handle, bool table) {
    const EditorObject* object = editorObjects().find(handle);
    if (object == nullptr || object->table != table) return nullptr;
    return findAs<DocumentEditorControl>(object->editor);
}

// The grey written as shading. Reading does not compare with it: selectionShaded accepts other
// backgrounds too.
const QColor kShading(0xc0, 0xc0, 0xc0);

// What the selection is read as: its first character, or what is typed next at the caret.
QTextCharFormat selectionFormat(const QTextEdit& edit) {
    QTextCursor cursor = edit.textCursor();
    if (!cursor.hasSelection()) return edit.currentCharFormat();
    // charFormat() describes the character before the cursor. For a selection from 4 to 9 the
    // cursor goes to 5, which reads the character at 4; at 4 it would read the one ahead of the
    // selection. The cursor is a copy, so the visible caret stays put.
    cursor.setPosition(cursor.selectionStart() + 1);
    return cursor.charFormat();
}

}  // namespace

DocumentEditorControl::DocumentEditorControl(LiveWindow& window, const UnitDef& unit,
                                             QWidget* parent)
    : Control(window, unit), edit_(new DocumentTextEdit(parent)) {
    edit_->setObjectName(qText(unit.name));
    // The document is swapped before the default font is set, since the font belongs to the
    // document and would be lost with the old one.
    edit_->setDocument(new SelfContainedDocument(edit_));
    QFont font(QString::fromUtf8("宋体"));
    font.setPointSize(9);
    edit_->document()->setDefaultFont(font);
    // Both handles are registered for the control's lifetime and taken out again in the
    // destructor.
    documentObject_ = editorObjects().add(std::make_unique<EditorObject>(EditorObject{ref()}));
    tableObject_ = editorObjects().add(std::make_unique<EditorObject>(EditorObject{ref(), true}));
    // With edit_ as context the connections end with the widget. The destructor deletes the
    // widget, so the captured this does not outlive the control.
    QObject::connect(edit_, &QTextEdit::cursorPositionChanged, edit_, [this] { notifyCaret(); });
    QObject::connect(edit_, &QTextEdit::selectionChanged, edit_, [this] { notifyCaret(); });
}

// The handles go first, so a lookup made while the widget is being torn down finds nothing. The
// widget may already have been deleted by its parent, and then the delete acts on null.
DocumentEditorControl::~DocumentEditorControl() {
    editorObjects().take(documentObject_);
    editorObjects().take(tableObject_);
    delete edit_.data();
}

DocumentEditorControl* DocumentEditorControl::ofDocumentObject(std::int32_t handle) {
    return editorOfObject(handle, false);
}

DocumentEditorControl* DocumentEditorControl::ofTableObject(std::int32_t handle) {
    return editorOfObject(handle, true);
}

void DocumentEditorControl::notifyCaret() {
    if (!edit_ || replacing_) return;
    const QTextCursor cursor = edit_->textCursor();
    // Both signals fire for most moves; one move is one pair of notifications.
    if (cursor.position() == notifiedPosition_ && cursor.anchor() == notifiedAnchor_) return;
    // Recorded before the events are raised: a handler that moves the caret comes back into this
    // method, which must then compare with the current place.
    notifiedPosition_ = cursor.position();
    notifiedAnchor_ = cursor.anchor();
    raise(Event::EditorSelectionChanged);
    raise(Event::EditorNotified);
}

QWidget* DocumentEditorControl::widget() {
    return edit_;
}

QTextEdit* DocumentEditorControl::textEdit() const {
    return edit_;
}

QTextDocument* DocumentEditorControl::document() const {
    return edit_ ? edit_->document() : nullptr;
}

void DocumentEditorControl::applyProperty(const std::string& name, const std::string& value) {
    if (name == "readonly") {
        // "0" means writable and other values, the empty string included, mean read-only. While a
        // refusal is shown the wish is just remembered, and replaceDocument applies it once the
        // refusal ends.
        ownReadOnly_ = value != "0";
        if (edit_ && !refused()) edit_->setReadOnly(ownReadOnly_);
    } else if (name == "text") {
        setText(value);
    } else {
        Control::applyProperty(name, value);
    }
}

// This is what is on screen, so while a refusal is shown it is the message; content() gives the
// kept bytes.
std::string DocumentEditorControl::text() const {
    return edit_ ? utf8Text(edit_->toPlainText()) : std::string();
}

void DocumentEditorControl::setText(std::string_view text) {
    showPlainText(qText(text));
}

// The one way in which a document's text is swapped. Replace fills the document it is handed; the
// steps around it undo a previous refusal, silence caret events and carry the title over. Without
// a widget nothing happens and Replace is not called.
template <typename Replace>
void DocumentEditorControl::replaceDocument(Replace replace) {
    QTextDocument* doc = document();
    if (doc == nullptr) return;
    // Read beforehand, because clearing the document or setting new HTML drops the title.
    const QString title = doc->metaInformation(QTextDocument::DocumentTitle);
    // Must come before replace, which for HTML fills this store anew through takeFrom; cleared
    // afterwards, the new pictures would be lost.
    edit_->embeddedImages().clear();
    if (refused()) {
        refusedContent_.reset();
        edit_->setReadOnly(ownReadOnly_);
    }
    // A load is no move of the user's: the windows keep what the last move reported.
    replacing_ = true;
    replace(*doc);
    replacing_ = false;
    // The caret after the load becomes the point of comparison. If it stands at 0 with anchor 0, a
    // later signal that still reports 0 and 0 raises no event.
    const QTextCursor cursor = edit_->textCursor();
    notifiedPosition_ = cursor.position();
    notifiedAnchor_ = cursor.anchor();
    // A title that the new content brings wins; the old one returns just where the new one is
    // empty.
    if (doc->metaInformation(QTextDocument::DocumentTitle).isEmpty())
        doc->setMetaInformation(QTextDocument::DocumentTitle, title);
    // Undo must not bring back the previous document, and the load itself must not count as an
    // edit.
    doc->clearUndoRedoStacks();
    doc->setModified(false);
}

namespace {

// The shift by 20 turns bytes into MB.
QString sizeRefusal() {
    return QString::fromUtf8("文档大于 %1 MB").arg(compression::kMaxDocumentSize >> 20);
}

}  // namespace

// Decides between HTML and plain text, and refuses what is too large or too complex before any
// layout is done. The cheap size test goes first, so an oversized input is neither copied nor
// decoded.
void DocumentEditorControl::load(const Bytes& content) {
    if (content.size() > compression::kMaxDocumentSize) {
        showRefusal(sizeRefusal(), content);
        return;
    }
    const QByteArray raw(reinterpret_cast<const char*>(content.data()),
                         static_cast<qsizetype>(content.size()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = raw.isEmpty() ? QString() : decoder.decode(raw);
    // hasError() says something only after decode has run. Bytes that are not valid UTF-8 are
    // treated as plain text even if they hold tags.
    const bool html = !decoder.hasError() && Qt::mightBeRichText(text);
    const QString refusal = html ? documentRefusal(raw) : plainTextRefusal(raw.size());
    if (!refusal.isEmpty()) {
        showRefusal(refusal, content);
        return;
    }
    replaceDocument([this, &raw, &text, html](QTextDocument& doc) {
        if (raw.isEmpty()) {
            doc.clear();
        } else if (html) {
            // takeFrom gives the HTML that is laid out, and restoredIn is its counterpart when the
            // document is written out.
            doc.setHtml(edit_->embeddedImages().takeFrom(text));
        } else {
            // Not our HTML (older or damaged rows): shown as text, bad bytes as U+FFFD, never
            // refused.
            doc.setPlainText(QString::fromUtf8(raw));
        }
    });
}

void DocumentEditorControl::loadStored(const Bytes& stored) {
    // Refused before anything is unpacked: the header's length bounds what unpacking makes.
    if (compression::statedSize(stored) > compression::kMaxDocumentSize) {
        showRefusal(sizeRefusal(), {});
        return;
    }
    // A length within the limit is not the last test: the unpacked bytes go through load's own
    // checks.
    load(compression::decompress(stored));
}

// Shows the reason in place of the document. content is what content() returns until the next
// load.
void DocumentEditorControl::showRefusal(const QString& reason, Bytes content) {
    replaceDocument([&reason](QTextDocument& doc) { doc.setPlainText(refusalText(reason)); });
    if (!edit_) return;
    // Has to follow replaceDocument, which drops refused content and restores the read-only wish;
    // set earlier, both the bytes and the lock would be undone.
    refusedContent_ = std::move(content);
    edit_->setReadOnly(true);
}

// Every "\r\n" is turned into "\n" before the text is set. Over the limit, the text is kept as
// UTF-8 with its line ends as given.
void DocumentEditorControl::showPlainText(const QString& text) {
    const QString refusal = plainTextRefusal(text.size());
    if (!refusal.isEmpty()) {
        const QByteArray utf8 = text.toUtf8();
        showRefusal(refusal, Bytes(utf8.begin(), utf8.end()));
        return;
    }
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    replaceDocument([&lines](QTextDocument& doc) { doc.setPlainText(lines); });
}

// Builds HTML that carries its own pictures. Those set aside at load are put back first; images
// that still name something outside are then replaced by data: URLs made from the document's
// resources.
QString DocumentEditorControl::htmlWithEmbeddedImages() const {
    const QTextDocument* doc = document();
    if (doc == nullptr) return {};
    QString html = edit_->embeddedImages().restoredIn(doc->toHtml());
    for (const QString& name : foreignImageNames(*doc, edit_->embeddedImages())) {
        const QImage image = imageOf(doc->resource(QTextDocument::ImageResource, QUrl(name)));
        // A reference the document cannot resolve stays as it is: there is nothing to embed.
        if (image.isNull()) continue;
        const QString attribute = QStringLiteral("src=\"%1\"");
        // toHtml writes names escaped, so the search text must be escaped too: a picture named
        // "a&b.png" is found as src="a&amp;b.png". Including src= and the quotes keeps the same
        // words in the running text from being changed.
        html.replace(attribute.arg(name.toHtmlEscaped()), attribute.arg(pngDataUrl(image)));
    }
    return html;
}

Bytes DocumentEditorControl::content() const {
    // Comes first, since the document now holds the refusal message, which must not be written out
    // as content.
    if (refusedContent_) return *refusedContent_;
    const QTextDocument* doc = document();
    // toHtml gives a full page of markup even for an empty document, so emptiness is reported as
    // no bytes.
    if (doc == nullptr || doc->isEmpty()) return {};
    const QByteArray utf8 = htmlWithEmbeddedImages().toUtf8();
    return Bytes(utf8.begin(), utf8.end());
}

// The value is remembered whatever it is, but only 1 acts: lines wrap at the widget's width and
// the caret goes to the start, which can raise the caret events.
void DocumentEditorControl::setViewSetting(int setting) {
    viewSetting_ = setting;
    if (setting != 1 || !edit_) return;
    edit_->setLineWrapMode(QTextEdit::WidgetWidth);
    edit_->moveCursor(QTextCursor::Start);
}

QString DocumentEditorControl::title() const {
    const QTextDocument* doc = document();
    return doc == nullptr ? QString() : doc->metaInformation(QTextDocument::DocumentTitle);
}

void DocumentEditorControl::setTitle(const QString& title) {
    if (QTextDocument* doc = document())
        doc->setMetaInformation(QTextDocument::DocumentTitle, title);
}

void DocumentEditorControl::insertImage(const QImage& image) {
    QTextDocument* doc = document();
    if (doc == nullptr || image.isNull()) return;
    const QString name = pngDataUrl(image);
    // Registered under the same name the format uses, and before the insertion, so the layout
    // finds the picture. As the name is itself a data: URL, the picture is already embedded when
    // the HTML is written.
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    edit_->textCursor().insertImage(format);
}

// What the selection's format leaves unset is filled from the document's default font, so text
// without formatting still reports a face and a size.
EditorFont DocumentEditorControl::selectionFont() const {
    EditorFont font;
    if (!edit_) return font;
    const QTextCharFormat format = selectionFormat(*edit_);
    const QFont fallback = edit_->document()->defaultFont();
    const QStringList families = format.fontFamilies().toStringList();
    font.faceName = utf8Text(families.isEmpty() ? fallback.family() : families.front());
    const double points =
        format.fontPointSize() > 0 ? format.fontPointSize() : fallback.pointSizeF();
    // Rounds to whole points: 10.5 gives 11 and 9.4 gives 9.
    font.size = static_cast<int>(points + 0.5);
    // Weights below Bold, such as DemiBold, read as not bold.
    font.bold = format.fontWeight() >= QFont::Bold;
    font.italic = format.fontItalic();
    font.underline = format.fontUnderline();
    font.extraStyle = format.fontStrikeOut();
    return font;
}

// An empty face or a size of 0 or less is left out of the format, so the merge keeps the text's
// own. Bold, italic, underline and strike-out are written each time, so a caller changing one of
// them should start from selectionFont().
void DocumentEditorControl::setSelectionFont(const EditorFont& font) {
    if (!edit_) return;
    QTextCharFormat format;
    if (!font.faceName.empty()) format.setFontFamilies(QStringList{qText(font.faceName)});
    if (font.size > 0) format.setFontPointSize(font.size);
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic);
    format.setFontUnderline(font.underline);
    format.setFontStrikeOut(font.extraStyle);
    edit_->mergeCurrentCharFormat(format);
}

bool DocumentEditorControl::selectionShaded() const {
    return edit_ && selectionFormat(*edit_).background().style() != Qt::NoBrush;
}

// A merge leaves alone what the format does not name, so shading is taken off by writing an empty
// brush, not by leaving it out.
void DocumentEditorControl::setSelectionShaded(bool shaded) {
    if (!edit_) return;
    QTextCharFormat format;
    // An empty brush is written as no background at all, so the stored bytes stay clean.
    format.setBackground(shaded ? QBrush(kShading) : QBrush());
    edit_->mergeCurrentCharFormat(format);
}

// Mode 0 takes the text's own colour off and mode 1 asks for a new one; other modes do nothing.
void DocumentEditorControl::characterColor(int mode) {
    if (!edit_ || (mode != 0 && mode != 1)) return;
    QTextCharFormat format;
    if (mode == 0) {
        format.setForeground(QBrush());
    } else {
        const Color current = selectionColor();
        // Text with no colour of its own reads as -1, which is no colour to open the dialog with,
        // so it starts at 0. A cancel leaves the text as it was.
        const std::optional<Color> chosen = colorDialog(current < 0 ? 0 : current);
        if (!chosen) return;
        format.setForeground(QBrush(toQColor(*chosen)));
    }
    edit_->mergeCurrentCharFormat(format);
}

// -1 means that no colour is set, as opposed to 0, which is a colour.
Color DocumentEditorControl::selectionColor() const {
    if (!edit_) return -1;
    const QBrush brush = selectionFormat(*edit_).foreground();
    return brush.style() == Qt::NoBrush ? -1 : fromQColor(brush.color());
}

void DocumentEditorControl::setParagraphAlignment(int code) {
    // Indexed by code, 0 to 3: left, centre, right, justified. AlignAbsolute keeps left and right
    // from being mirrored in right-to-left text. The range test below must match the number of
    // entries.
    static constexpr Qt::Alignment kCodes[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter,
                                               Qt::AlignRight | Qt::AlignAbsolute,
                                               Qt::AlignJustify};
    if (!edit_ || code < 0 || code > 3) return;
    edit_->setAlignment(kCodes[code]);
}

// The inverse of setParagraphAlignment. Single bits are tested because AlignAbsolute may be set as
// well; right with AlignAbsolute gives 2. What matches none of the tests reads as 0, left.
int DocumentEditorControl::paragraphAlignment() const {
    if (!edit_) return 0;
    const Qt::Alignment alignment = edit_->alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter) return 1;
    if (alignment & Qt::AlignRight) return 2;
    if (alignment & Qt::AlignJustify) return 3;
    return 0;
}

int DocumentEditorControl::state() const {
    if (!edit_) return 0;
    return edit_->textCursor().currentTable() != nullptr ? kDocumentStateInTable
                                                         : kDocumentStateText;
}

bool DocumentEditorControl::insertImageFromFile() {
    // Tested before the dialog opens, so nobody is asked for a file that could not be inserted. A
    // shown refusal makes the editor read-only and so ends here too.
    if (!edit_ || edit_->isReadOnly()) return false;
    OpenFileRequest request;
    request.title = "插入图像";
    request.filter = "图像文件|*.png;*.jpg;*.jpeg;*.bmp;*.gif|所有文件|*.*";
    // A queued open-file answer serves here as well. Only the first path is used.
    const std::vector<std::string> paths = openFileDialog(request);
    if (paths.empty()) return false;
    QImageReader reader(qText(paths.front()));
    // Turns a photo upright according to the orientation stored in its file.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that does not decode as an image leaves the document unchanged.
    if (image.isNull()) return false;
    insertImage(image);
    return true;
}

// Like insertImageFromFile, it asks only when the editor can be changed. A cancelled size dialog
// gives false and inserts nothing.
bool DocumentEditorControl::insertTableOfChosenSize() {
    if (!edit_ || edit_->isReadOnly()) return false;
    const std::optional<TableSize> size = tableSizeDialog({});
    if (!size) return false;
    return insertTableAtCaret(*edit_, size->rows, size->columns);
}

// True says only that there was a widget to print from; a caller has to look at the printer's
// state to learn of a failed job.
bool DocumentEditorControl::printTo(QPagedPaintDevice& device) {
    if (!edit_) return false;
    edit_->print(&device);
    return true;
}

// Ties the kind's name to the function that makes the control and to its keys.
KindInfo documentEditorKind() {
    return {"DocumentEditor", makeControl<DocumentEditorControl>, DocumentEditorControl::kKeys};
}

}  // namespace rt::ui::detail
