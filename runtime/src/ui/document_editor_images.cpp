#include "document_editor_images.h"

#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>

namespace rt::ui::detail {

namespace {

// Shorter names cost the layout nothing worth saving.
constexpr qsizetype kShortestTaken = 64 * 1024;

const QLatin1String kOdfFormat("application/vnd.oasis.opendocument.text");
const QLatin1String kShortNameScheme("embedded-image");

// The start of an image's data: URL source, after its quote; the attributes before it are read
// whole, so that no quoted text in one of them passes for the source.
const QRegularExpression& imageSourceStart() {
    static const QRegularExpression start(
        QStringLiteral("<img(?:\\s+[^\\s\"'>/=]+(?:\\s*=\\s*(?:\"[^\"]*\"|'[^']*'|[^\\s\"'>]+))?)*?"
                       "\\s+src\\s*=\\s*([\"'])(?=data:)"),
        QRegularExpression::CaseInsensitiveOption);
    return start;
}

const std::array<std::int8_t, 128>& base64Values() {
    static const std::array<std::int8_t, 128> values = [] {
        std::array<std::int8_t, 128> table{};
        table.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (std::int8_t i = 0; i < 64; ++i)
            table[static_cast<unsigned char>(alphabet[i])] = i;
        return table;
    }();
    return values;
}

QStringView withoutPadding(QStringView text) {
    if (text.endsWith(QLatin1String("=="))) return text.chopped(2);
    if (text.endsWith(QLatin1Char('='))) return text.chopped(1);
    return text;
}

// The bytes of plain base64 text (its alphabet, then at most two '='), four times as fast as
// the general decoder; nullopt for other text.
std::optional<QByteArray> plainBase64(QStringView text) {
    const std::array<std::int8_t, 128>& values = base64Values();
    text = withoutPadding(text);
    if (text.size() % 4 == 1) return std::nullopt;
    QByteArray bytes(text.size() * 6 / 8, Qt::Uninitialized);
    char* out = bytes.data();
    std::uint32_t bits = 0;
    int held = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const int value = unit < 128 ? values[unit] : -1;
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            *out++ = static_cast<char>((bits >> held) & 0xff);
        }
    }
    return bytes;
}

bool isPlainBase64(QStringView text) {
    const std::array<std::int8_t, 128>& values = base64Values();
    text = withoutPadding(text);
    if (text.size() % 4 == 1) return false;
    for (const QChar c : text) {
        if (c.unicode() >= 128 || values[c.unicode()] < 0) return false;
    }
    return true;
}

// "data:<type>;base64,<plain base64>": a source that the html reader and the URL decoding keep
// exactly as written, and that the plain decoder reads.
bool isTakenSource(QStringView value) {
    const qsizetype comma = value.indexOf(QLatin1Char(','));
    if (comma < 0) return false;
    const QStringView header = value.first(comma);
    if (!header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) return false;
    for (const QChar c : header) {
        if (c.isSpace() || QStringView(u"\"'&%<>").contains(c)) return false;
    }
    return isPlainBase64(value.sliced(comma + 1));
}

QString attribute(const QString& value) {
    return QStringLiteral("src=\"") + value + QLatin1Char('"');
}

}  // namespace

QString EmbeddedImages::takeFrom(const QString& html) {
    static int lastNumber = 0;
    QString result;
    qsizetype copied = 0;
    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch match = imageSourceStart().match(html, from);
        if (!match.hasMatch()) break;
        const qsizetype start = match.capturedEnd(0);
        const qsizetype end = html.indexOf(match.capturedView(1), start);
        if (end < 0) break;
        from = end + 1;
        const QStringView value = QStringView(html).sliced(start, end - start);
        if (value.size() < kShortestTaken || !isTakenSource(value)) continue;
        const QString name = kShortNameScheme + QLatin1Char(':') + QString::number(++lastNumber);
        images_.insert(name, value.toString());
        result.append(QStringView(html).sliced(copied, start - copied));
        result.append(name);
        copied = end;
    }
    if (copied == 0) return html;
    result.append(QStringView(html).sliced(copied));
    return result;
}

QVariant EmbeddedImages::resource(const QUrl& name) const {
    const auto found = images_.constFind(name.toString());
    if (found == images_.constEnd()) return {};
    const QStringView encoded = QStringView(found.value()).sliced(found->indexOf(',') + 1);
    const std::optional<QByteArray> payload = plainBase64(encoded);
    if (!payload) return {};
    const QImage image = QImage::fromData(*payload);
    // Undecodable bytes go on as the document's own data: URL reading gives them.
    if (image.isNull()) return *payload;
    return QPixmap::fromImage(image);
}

QString EmbeddedImages::restoredIn(QString html) const {
    for (auto it = images_.constBegin(); it != images_.constEnd(); ++it)
        html.replace(attribute(it.key()), attribute(it.value()));
    return html;
}

QVariant SelfContainedDocument::loadResource(int type, const QUrl& name) {
    const QString scheme = name.scheme();
    if (scheme.compare(QLatin1String("data"), Qt::CaseInsensitive) != 0 &&
        scheme != kShortNameScheme) {
        return {};
    }
    return QTextDocument::loadResource(type, name);
}

QVariant DocumentTextEdit::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource) {
        QVariant image = images_.resource(name);
        if (image.isValid()) return image;
    }
    return QTextEdit::loadResource(type, name);
}

QMimeData* DocumentTextEdit::createMimeDataFromSelection() const {
    QMimeData* mime = QTextEdit::createMimeDataFromSelection();
    if (mime == nullptr || images_.empty() || !mime->hasHtml()) return mime;
    const QString html = mime->html();
    const QString restored = images_.restoredIn(html);
    if (restored == html) return mime;
    mime->setHtml(restored);
    // Its pictures come from the document's resources, which the short names no longer reach.
    mime->removeFormat(kOdfFormat);
    return mime;
}

}  // namespace rt::ui::detail
