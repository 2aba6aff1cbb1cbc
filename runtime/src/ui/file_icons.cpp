/*
 * Delivers the icon for a file name as PNG bytes. The name's extension selects a MIME type, the
 * desktop's icon theme supplies the picture, and a drawn page takes its place when the theme has
 * none or pixmaps cannot be used.
 */
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <mutex>

#include "qt_values.h"
#include "runtime/ui/pictures.h"

namespace rt::ui {

using detail::qText;

namespace {

// An icon every desktop theme with file-type icons has.
constexpr char kProbeIcon[] = "text-x-generic";

// QPixmap needs a QGuiApplication and its thread. The cast gives null when there is no application
// or only a console one.
bool canUsePixmaps() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Platforms without a desktop theme (offscreen, bare X servers) leave Qt with no theme and no
// search path; then we look for an installed theme that has file-type icons.
void ensureIconTheme() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(kProbeIcon)) return;
        QStringList paths = QIcon::themeSearchPaths();
        QStringList candidates = QStandardPaths::locateAll(
            QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory);
        candidates << QDir::homePath() + "/.icons"
                   << "/usr/share/icons";
        for (const QString& path : candidates) {
            if (!paths.contains(path) && QDir(path).exists()) paths << path;
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName("hicolor");
        // The current theme is tried again first, since the added search paths may now lead to its
        // icons. If no candidate has the probe icon, its name is put back at the end.
        const QString original = QIcon::themeName();
        QStringList themes;
        if (!original.isEmpty()) themes << original;
        themes << "Adwaita"
               << "breeze"
               << "oxygen"
               << "Papirus"
               << "gnome";
        for (const QString& theme : themes) {
            QIcon::setThemeName(theme);
            if (QIcon::hasThemeIcon(kProbeIcon)) return;
        }
        QIcon::setThemeName(original);
    });
}

// A blank page with a folded corner, for file types the theme does not know.
QImage genericPage(int size) {
    // Painting on a QImage works outside the GUI thread too, so this fallback serves callers that
    // themeIcon turns away. All measures scale with the size: at 100 the page spans 18 to 82
    // across and 6 to 94 down, with a fold of 25.
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal left = size * 0.18;
    const qreal right = size * 0.82;
    const qreal top = size * 0.06;
    const qreal bottom = size * 0.94;
    const qreal fold = size * 0.25;
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    // The outline is 2 wide at size 48 and stays at 1 for 24 and below.
    const qreal line = std::max(1.0, size / 24.0);
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), line));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(0xD0, 0xD0, 0xD0));
    painter.drawPath(corner);
    return image;
}

QImage themeIcon(std::string_view fileName, int size) {
    if (!canUsePixmaps()) return {};
    ensureIconTheme();
    const QMimeDatabase database;
    // Matches by name alone, so the file need not exist.
    const QMimeType mime = database.mimeTypeForFile(qText(fileName), QMimeDatabase::MatchExtension);
    // The generic icon name stands in when the theme lacks the specific one.
    const QIcon icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    if (icon.isNull()) return {};
    // The ratio of 1.0 keeps the result in plain pixels on high-density screens.
    const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
    if (drawn.isNull()) return {};
    if (drawn.size() == QSize(size, size)) return drawn;
    // Themes may answer a smaller size than asked; centre it on a canvas of the asked size.
    const QImage fitted = drawn.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // A 32 by 16 icon asked for at 64 is scaled to 64 by 32 and drawn at y = (64 - 32) / 2 = 16,
    // leaving transparent bands above and below.
    painter.drawImage((size - fitted.width()) / 2, (size - fitted.height()) / 2, fitted);
    return canvas;
}

}  // namespace

Bytes fileTypeIcon(std::string_view fileName, int size) {
    // Zero and negative sizes become 16, and the cap of 1024 bounds the image to 4 MB at four
    // bytes a pixel.
    if (size <= 0) size = 16;
    size = std::min(size, 1024);
    QImage image = themeIcon(fileName, size);
    if (image.isNull()) image = genericPage(size);
    QByteArray data;
    // The buffer writes straight into data, which must outlive it.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

}  // namespace rt::ui
