/*
 * Packs several pictures of one cell size into a single block of bytes and cuts single ones out
 * again. A block is a short header with the cell size, followed by a PNG sheet of cells. Reading
 * goes through one decoder, which checks the block and works out the grid of cells; failures come
 * back as empty bytes or a count of 0.
 */
#include "runtime/ui/pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <optional>

namespace rt::ui {
namespace {

constexpr char kMagic[4] = {'T', 'M', 'P', 'G'};
// Four bytes of mark, the cell width at offset 4 and the cell height at offset 8; the PNG starts
// at 12.
constexpr std::size_t kHeaderSize = 12;

struct Group {
    QImage image;
    int cellWidth = 0;
    int cellHeight = 0;
    int columns = 0;
    int rows = 0;
};

// Puts the number together from its lowest byte up, whatever the machine's own byte order. The
// caller must make sure that four bytes exist from the given offset.
std::int32_t readInt32(const Bytes& bytes, std::size_t at) {
    const std::uint32_t value = std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) |
                                (std::uint32_t(bytes[at + 2]) << 16) |
                                (std::uint32_t(bytes[at + 3]) << 24);
    return static_cast<std::int32_t>(value);
}

// The reverse of readInt32: 300 is written as the bytes 2C 01 00 00.
void appendInt32(Bytes& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFFu));
    }
}

std::optional<Group> decode(const Bytes& bytes) {
    // A block of just the header is refused too, since it holds no image. The size test must come
    // first, as the comparison reads four bytes.
    if (bytes.size() <= kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        return std::nullopt;
    }
    Group group;
    group.cellWidth = readInt32(bytes, 4);
    group.cellHeight = readInt32(bytes, 8);
    if (group.cellWidth <= 0 || group.cellHeight <= 0) return std::nullopt;
    const auto* png = reinterpret_cast<const uchar*>(bytes.data() + kHeaderSize);
    if (!group.image.loadFromData(png, static_cast<int>(bytes.size() - kHeaderSize), "PNG")) {
        return std::nullopt;
    }
    // Whole division drops a partial cell at the edge: a sheet 100 wide with cells of 32 has 3
    // columns.
    group.columns = group.image.width() / group.cellWidth;
    group.rows = group.image.height() / group.cellHeight;
    if (group.columns <= 0 || group.rows <= 0) return std::nullopt;
    return group;
}

Bytes encodePng(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
    return Bytes(data.begin(), data.end());
}

}  // namespace

Bytes pictureFromGroup(const Bytes& group, int index) {
    const std::optional<Group> decoded = decode(group);
    if (!decoded || index < 0 || index >= decoded->columns * decoded->rows) return {};
    // Cells count from 0, row by row. With 3 columns of 16 by 16 cells, index 4 is column 1 of row
    // 1, at x 16 and y 16.
    const int x = (index % decoded->columns) * decoded->cellWidth;
    const int y = (index / decoded->columns) * decoded->cellHeight;
    return encodePng(decoded->image.copy(x, y, decoded->cellWidth, decoded->cellHeight));
}

int pictureCount(const Bytes& group) {
    const std::optional<Group> decoded = decode(group);
    return decoded ? decoded->columns * decoded->rows : 0;
}

Bytes makePictureGroup(const std::vector<Bytes>& images, int cellWidth, int cellHeight) {
    if (images.empty() || cellWidth <= 0 || cellHeight <= 0) return {};
    // Multiplied in 64 bits so that the limit is tested on the true width: 2000 cells of 32 make
    // 64000 and are refused.
    const qint64 totalWidth = qint64(cellWidth) * qint64(images.size());
    if (totalWidth > 32767) return {};
    // One row: the count read back from the image is then exactly the number of pictures.
    QImage sheet(static_cast<int>(totalWidth), cellHeight, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < images.size(); ++i) {
        QImage image;
        // One unreadable picture fails the whole group; skipping it would shift the index of those
        // after it.
        if (!image.loadFromData(images[i].data(), static_cast<int>(images[i].size()))) return {};
        if (image.size() != QSize(cellWidth, cellHeight)) {
            // Proportions are kept and the rest of the cell stays transparent. A 64 by 32 picture
            // in a 32 by 32 cell becomes 32 by 16 and is placed 8 down.
            image =
                image.scaled(cellWidth, cellHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        const int x = static_cast<int>(i) * cellWidth + (cellWidth - image.width()) / 2;
        const int y = (cellHeight - image.height()) / 2;
        // Copies the pixels with their alpha as they are, with no blending into the sheet.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(x, y, image);
    }
    // The painter must finish with the sheet before it is encoded.
    painter.end();
    const Bytes png = encodePng(sheet);
    if (png.empty()) return {};
    Bytes group(kMagic, kMagic + 4);
    appendInt32(group, cellWidth);
    appendInt32(group, cellHeight);
    group.insert(group.end(), png.begin(), png.end());
    return group;
}

}  // namespace rt::ui
