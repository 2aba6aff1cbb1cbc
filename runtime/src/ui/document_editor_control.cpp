#include "document_editor_control.h"

#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

#include <memory>

#include "control_factory.h"
#include "qt_values.h"

namespace rt::ui::detail {

namespace {

bool isDataUrl(const QString& name) {
    return name.startsWith(QLatin1String("data:"), Qt::CaseInsensitive);
}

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
    if (resource.typeId() == QMetaType::QByteArray) return QImage::fromData(resource.toByteArray());
    return {};
}

// Image names that point outside the document (added resources, pasted or dropped images).
QSet<QString> foreignImageNames(const QTextDocument& document) {
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QString name = format.toImageFormat().name();
            if (!name.isEmpty() && !isDataUrl(name)) names.insert(name);
        }
    }
    return names;
}

}  // namespace

DocumentEditorControl::DocumentEditorControl(LiveWindow& window, const UnitDef& unit,
                                             QWidget* parent)
    : Control(window, unit), edit_(new QTextEdit(parent)) {
    edit_->setObjectName(qText(unit.name));
    QFont font(QString::fromUtf8("宋体"));
    font.setPointSize(9);
    edit_->document()->setDefaultFont(font);
}

DocumentEditorControl::~DocumentEditorControl() {
    delete edit_.data();
}

QWidget* DocumentEditorControl::widget() {
    return edit_;
}

QTextDocument* DocumentEditorControl::document() const {
    return edit_ ? edit_->document() : nullptr;
}

void DocumentEditorControl::applyProperty(const std::string& name, const std::string& value) {
    if (name == "readonly") {
        if (edit_) edit_->setReadOnly(value != "0");
    } else if (name == "text") {
        setText(value);
    } else {
        Control::applyProperty(name, value);
    }
}

std::string DocumentEditorControl::text() const {
    return edit_ ? utf8Text(edit_->toPlainText()) : std::string();
}

void DocumentEditorControl::setText(std::string_view text) {
    showPlainText(qText(text));
}

template <typename Replace>
void DocumentEditorControl::replaceDocument(Replace replace) {
    QTextDocument* doc = document();
    if (doc == nullptr) return;
    const QString title = doc->metaInformation(QTextDocument::DocumentTitle);
    replace(*doc);
    if (doc->metaInformation(QTextDocument::DocumentTitle).isEmpty())
        doc->setMetaInformation(QTextDocument::DocumentTitle, title);
    doc->clearUndoRedoStacks();
    doc->setModified(false);
}

void DocumentEditorControl::load(const Bytes& content) {
    const QByteArray raw(reinterpret_cast<const char*>(content.data()),
                         static_cast<qsizetype>(content.size()));
    replaceDocument([&raw](QTextDocument& doc) {
        if (raw.isEmpty()) {
            doc.clear();
            return;
        }
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(raw);
        if (!decoder.hasError() && Qt::mightBeRichText(text)) {
            doc.setHtml(text);
            return;
        }
        // Not our HTML (older or damaged rows): shown as text, bad bytes as U+FFFD, never refused.
        doc.setPlainText(QString::fromUtf8(raw));
    });
}

void DocumentEditorControl::showPlainText(const QString& text) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    replaceDocument([&lines](QTextDocument& doc) { doc.setPlainText(lines); });
}

QString DocumentEditorControl::htmlWithEmbeddedImages() const {
    const QTextDocument* doc = document();
    if (doc == nullptr) return {};
    QString html = doc->toHtml();
    for (const QString& name : foreignImageNames(*doc)) {
        const QImage image = imageOf(doc->resource(QTextDocument::ImageResource, QUrl(name)));
        // A reference the document cannot resolve stays as it is: there is nothing to embed.
        if (image.isNull()) continue;
        const QString attribute = QStringLiteral("src=\"%1\"");
        html.replace(attribute.arg(name.toHtmlEscaped()), attribute.arg(pngDataUrl(image)));
    }
    return html;
}

Bytes DocumentEditorControl::content() const {
    const QTextDocument* doc = document();
    if (doc == nullptr || doc->isEmpty()) return {};
    const QByteArray utf8 = htmlWithEmbeddedImages().toUtf8();
    return Bytes(utf8.begin(), utf8.end());
}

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
    doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    edit_->textCursor().insertImage(format);
}

bool DocumentEditorControl::printTo(QPagedPaintDevice& device) {
    if (!edit_) return false;
    edit_->print(&device);
    return true;
}

KindInfo documentEditorKind() {
    return {"DocumentEditor", makeControl<DocumentEditorControl>, DocumentEditorControl::kKeys};
}

}  // namespace rt::ui::detail
