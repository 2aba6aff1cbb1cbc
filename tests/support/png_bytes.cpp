/*
 * Encodes images as PNG bytes in memory, without a file; the solid-colour helper paints an ARGB
 * image and sends it through the same encoder.
 */
#include "testsupport/png_bytes.h"

#include <QBuffer>
#include <QByteArray>

namespace testsupport {

rt::Bytes pngBytes(const QImage& image) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return rt::Bytes(data.begin(), data.end());
}

rt::Bytes solidPng(QColor color, int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return pngBytes(image);
}

}  // namespace testsupport
