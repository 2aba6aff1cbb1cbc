#pragma once

#include <QByteArrayView>
#include <QString>

namespace rt::ui::detail {

// What the text layout cannot take in bounded time and memory: its cost grows with the
// document's size, the nesting of its elements, about twofold with each level of nested tables,
// and with the square of the images in it. Measured on the html before it is parsed; the
// nesting is read as the html reader reads it, a close tag ending the element it names and
// every element inside that.
inline constexpr int kMaxNestedTables = 8;
inline constexpr int kMaxNestedElements = 200;
inline constexpr int kMaxImages = 1000;
inline constexpr qsizetype kMaxMarkupSize = qsizetype{1} << 20;  // outside data: URLs
inline constexpr qsizetype kMaxLayoutWork = 50000;

// Why the html cannot be shown ("表格嵌套超过 8 层"); empty when it can.
QString documentRefusal(QByteArrayView html);

// The same for plain text of `size` bytes.
QString plainTextRefusal(qsizetype size);

// The one text shown in place of a document that is not shown.
QString refusalText(const QString& reason);

}  // namespace rt::ui::detail
