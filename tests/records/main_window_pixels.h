// Finding MainWindow's widgets in a photograph of it and telling ink from background, for the
// records tests that photograph the window. Header-only, like module_session.h.
#pragma once

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <map>

namespace records_pixels {

inline QWidget* mainWindowWidget() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "MainWindow" && widget->isVisible()) return widget;
    }
    return nullptr;
}

// Where a unit's widget shows in the window's client area, as the screenshot has it.
inline QRect areaOf(QWidget* top, const char* unitName) {
    auto* widget = top->findChild<QWidget*>(QString::fromUtf8(unitName));
    if (widget == nullptr || !widget->isVisibleTo(top)) return {};
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

// Pixels of the area that differ from its most frequent colour: ink on a background.
inline int inkPixels(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    int most = 0;
    int total = 0;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, count);
        total += count;
    }
    return total - most;
}

// Whether the widget's font draws every character of the text (no substitution boxes).
inline bool everyGlyphIn(const QWidget& widget, const QString& text) {
    const QFontMetrics metrics(widget.font());
    for (const char32_t c : text.toUcs4()) {
        if (!metrics.inFontUcs4(c)) return false;
    }
    return true;
}

}  // namespace records_pixels
