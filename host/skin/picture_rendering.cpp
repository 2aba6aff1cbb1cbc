/*
 * Draws the skin's pictures in memory with QPainter and returns them as images; nothing is written
 * to disk here. A catalogue picture starts as a theme icon or the generic drawing, is brought to a
 * square cell, and only then gets its state's look. Pane buttons are drawn from plain rectangles
 * and choose their colours by state instead of going through that recolouring. The banner combines
 * a gradient, an optional theme icon and text.
 */
#include "picture_rendering.h"

#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>

#include "icon_theme.h"
#include "skin_colours.h"

namespace hostskin {
namespace {

// Red sits in the lowest byte, the reverse of QRgb: 0x00C4AE94 gives red 0x94, green 0xAE and blue
// 0xC4.
QColor fromSkinColour(std::int32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QImage blankCell(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before anything is drawn over
    // it.
    image.fill(Qt::transparent);
    return image;
}

// Paints `colour` over the opaque parts only, so the icon's outline stays.
QImage tinted(const QImage& source, const QColor& colour, qreal opacity) {
    QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(opacity);
    painter.fillRect(image.rect(), colour);
    return image;
}

// Shifts the picture one pixel right and down in a cell of the same size; its last row and column
// fall outside and are lost.
QImage pushedIn(const QImage& source) {
    QImage image = blankCell(source.width());
    QPainter painter(&image);
    painter.drawImage(1, 1, source);
    return image;
}

QImage greyed(const QImage& source) {
    // The format without premultiplied alpha lets the loop set colour and alpha independently; the
    // result is converted back at the end.
    QImage grey = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            // Lifts 0..255 into 96..255, so black becomes mid grey and white stays white (96 + 159
            // = 255). Alpha drops to three fifths, 255 to 153.
            const int light = 96 + g * 5 / 8;
            line[x] = qRgba(light, light, light, qAlpha(line[x]) * 3 / 5);
        }
    }
    return grey.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage inState(const QImage& normal, PictureState state) {
    switch (state) {
        case PictureState::Normal:
            return normal;
        case PictureState::Hot:
            return tinted(normal, Qt::white, 0.3);
        case PictureState::Pressed:
            return pushedIn(tinted(normal, Qt::black, 0.22));
        case PictureState::Disabled:
            return greyed(normal);
    }
    return normal;
}

}  // namespace

QImage genericPicture(int size) {
    QImage image = blankCell(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The measures follow the cell size: at 32 the inset is 4, the box 24 wide, the pen 2 and the
    // dot's radius 3.2. The pen never gets thinner than one pixel.
    const qreal inset = size / 8.0;
    const QRectF box(inset, inset, size - 2 * inset, size - 2 * inset);
    painter.setPen(QPen(fromSkinColour(kBorder), qMax(1.0, size / 16.0)));
    painter.setBrush(fromSkinColour(kBackground).lighter(104));
    painter.drawRoundedRect(box, size / 6.0, size / 6.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fromSkinColour(kBorder));
    const qreal dot = size / 10.0;
    painter.drawEllipse(box.center(), dot, dot);
    return image;
}

QImage renderPicture(const PictureEntry& entry, int size) {
    // An empty icon name makes themeIcon answer nullopt, so unnamed entries reach the generic
    // picture by the same path as missing icons.
    const std::optional<QImage> icon = themeIcon(entry.icon, size);
    QImage normal = icon ? *icon : genericPicture(size);
    if (normal.size() != QSize(size, size)) {
        // Icons that are not square sit centred in the cell.
        QImage cell = blankCell(size);
        QPainter painter(&cell);
        // A 24 × 12 icon in a 24 cell lands at (0, 6).
        painter.drawImage((size - normal.width()) / 2, (size - normal.height()) / 2, normal);
        painter.end();
        normal = cell;
    }
    // The state comes last, on the full cell, because pushedIn takes its square from the width
    // alone.
    return inState(normal, entry.state);
}

QImage paneButton(PaneGlyph glyph, PictureState state) {
    constexpr int kSize = 16;
    QImage image = blankCell(kSize);
    QPainter painter(&image);
    const QColor border = fromSkinColour(kBorder);
    QColor ink(0x33, 0x44, 0x55);
    QColor face = fromSkinColour(kBackground);
    // Shifts the glyph alone, since the face and frame are painted before the translation.
    int offset = 0;
    switch (state) {
        case PictureState::Normal:
            break;
        case PictureState::Hot:
            face = QColor(0xFF, 0xFF, 0xFF);
            ink = QColor(0x1A, 0x5C, 0xA8);
            break;
        case PictureState::Pressed:
            face = border;
            ink = QColor(0x10, 0x20, 0x30);
            offset = 1;
            break;
        case PictureState::Disabled:
            ink = QColor(0xA8, 0xA8, 0xA8);
            break;
    }
    painter.fillRect(0, 0, kSize, kSize, face);
    painter.setPen(border.darker(state == PictureState::Pressed ? 140 : 110));
    // A one-pixel pen covers one pixel more than the given width, so 15 reaches the last column
    // and row of the 16-pixel cell.
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    painter.translate(offset, offset);
    switch (glyph) {
        case PaneGlyph::Minimise:
            painter.fillRect(4, 10, 8, 2, ink);
            break;
        case PaneGlyph::Maximise:
            painter.setPen(ink);
            painter.drawRect(3, 3, 9, 9);
            // Thickens the top edge to two pixels, like a title bar; 10 wide matches the outline,
            // which spans 3 to 12.
            painter.fillRect(3, 3, 10, 2, ink);
            break;
        case PaneGlyph::Restore:
            painter.setPen(ink);
            painter.drawRect(6, 3, 6, 6);
            painter.fillRect(6, 3, 7, 2, ink);
            // Filling the front frame's area with the face colour hides the part of the back frame
            // behind it, so the back one must be drawn first.
            painter.fillRect(3, 6, 7, 7, face);
            painter.drawRect(3, 6, 6, 6);
            painter.fillRect(3, 6, 7, 2, ink);
            break;
    }
    return image;
}

QImage banner() {
    constexpr int kWidth = 800;
    constexpr int kHeight = 60;
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, kWidth, 0);
    gradient.setColorAt(0.0, QColor(0x2F, 0x5F, 0x96));
    gradient.setColorAt(0.55, QColor(0x6F, 0x9A, 0xC8));
    gradient.setColorAt(1.0, fromSkinColour(kBackground));
    // The opaque gradient covers the whole image, which is why it is not cleared beforehand.
    painter.fillRect(image.rect(), gradient);
    painter.fillRect(0, kHeight - 2, kWidth, 2, fromSkinColour(kBorder));

    int textLeft = 16;
    if (const std::optional<QImage> icon = themeIcon("applications-office", 48)) {
        painter.drawImage(12, (kHeight - 48) / 2, *icon);
        // The icon spans 12 to 60, so the title moves right to leave a gap of 12; without an icon
        // it starts at 16.
        textLeft = 72;
    }
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QString::fromUtf8("宋体")});
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    const QString title = QString::fromUtf8("测试管理");
    const QRect textArea(textLeft, 0, kWidth - textLeft, kHeight - 2);
    // The translucent black copy, two pixels off, is the title's shadow and must be painted before
    // the white text.
    painter.setPen(QColor(0, 0, 0, 90));
    painter.drawText(textArea.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(Qt::white);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, title);
    return image;
}

}  // namespace hostskin
