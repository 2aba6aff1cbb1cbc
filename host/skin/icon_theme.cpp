/*
 * Looks for a PNG by building candidate paths from theme, size, data directory and context, and
 * returns the first one that decodes. The candidate sizes are ordered by the size asked for, and a
 * hit of another size is scaled before it is returned. Nothing is cached, so each call reads the
 * environment and searches the disk again.
 */
#include "icon_theme.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace hostskin {
namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
constexpr const char* kThemes[] = {"Adwaita", "hicolor"};
constexpr const char* kContexts[] = {"legacy", "actions",    "places",  "mimetypes", "apps",
                                     "status", "categories", "devices", "emblems"};

QStringList dataDirectories() {
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    // An empty variable counts as unset, so both cases give the two default directories.
    QString text = dirs != nullptr && *dirs != '\0' ? QString::fromLocal8Bit(dirs)
                                                    : QStringLiteral("/usr/local/share:/usr/share");
    QStringList list = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (!list.contains(QStringLiteral("/usr/share"))) list << QStringLiteral("/usr/share");
    return list;
}

// Exact size first, then larger ones from the nearest up (scaling down keeps detail), then
// smaller ones from the nearest down.
std::vector<int> sizesToTry(int size) {
    std::vector<int> sizes;
    for (int s : kSizes) {
        if (s >= size) sizes.push_back(s);
    }
    std::vector<int> smaller;
    for (int s : kSizes) {
        if (s < size) smaller.push_back(s);
    }
    // kSizes ascends, so the smaller sizes must be turned round: a request for 24 tries 24, 32, 48
    // and so on up to 512, then 22 and 16.
    std::reverse(smaller.begin(), smaller.end());
    sizes.insert(sizes.end(), smaller.begin(), smaller.end());
    return sizes;
}

}  // namespace

std::optional<QImage> themeIcon(std::string_view name, int size) {
    if (name.empty() || size <= 0) return std::nullopt;
    const QString file = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
                         QStringLiteral(".png");
    const QStringList bases = dataDirectories();
    // The nesting sets the priority: an Adwaita icon of whatever size wins over an exact hicolor
    // one, and size outranks directory and context.
    for (const char* theme : kThemes) {
        for (int s : sizesToTry(size)) {
            for (const QString& base : bases) {
                for (const char* context : kContexts) {
                    const QString path = QStringLiteral("%1/icons/%2/%3x%3/%4/%5")
                                             .arg(base, QLatin1String(theme))
                                             .arg(s)
                                             .arg(QLatin1String(context), file);
                    if (!QFileInfo::exists(path)) continue;
                    QImage image(path);
                    // A file that exists but does not decode is passed over and the search goes
                    // on.
                    if (image.isNull()) continue;
                    if (image.width() != size || image.height() != size) {
                        // The aspect ratio is kept, so the result can be short on one side: 48 ×
                        // 24 asked for at 24 becomes 24 × 12.
                        image =
                            image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                    }
                    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace hostskin
