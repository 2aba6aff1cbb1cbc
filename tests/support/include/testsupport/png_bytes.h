#pragma once

#include <QColor>
#include <QImage>

#include "runtime/bytes.h"

namespace testsupport {

// The image as the bytes of a PNG file, as pictures reach the runtime.
rt::Bytes pngBytes(const QImage& image);
// A picture of one colour (alpha included).
rt::Bytes solidPng(QColor color, int width = 16, int height = 16);

}  // namespace testsupport
