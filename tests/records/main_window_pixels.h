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

#include <cstdio>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ui/controls.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"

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

// A loaded window, photographed into `path`, as a reader would want it: every control of its
// definition (but those in `hidden`) shown inside the client area, on no other, drawing
// something, and with every character of its text in its font.
inline void expectTidyWindow(int window, const char* objectName, const std::string& path,
                             const std::set<int>& hidden = {}) {
    std::remove(path.c_str());
    ASSERT_TRUE(rt::ui::saveScreenshot(window, path));
    const QImage image(QString::fromStdString(path));
    ASSERT_FALSE(image.isNull());
    QWidget* top = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QString::fromUtf8(objectName) && widget->isVisible())
            top = widget;
    }
    ASSERT_NE(top, nullptr);
    const rt::ui::WindowDef* definition = rt::ui::windowDefinition(window);
    ASSERT_NE(definition, nullptr);
    const rt::ui::ControlRef self{window, 0};
    std::vector<std::pair<std::string, rt::ui::Rect>> placed;
    for (const rt::ui::UnitDef& unit : definition->units) {
        if (hidden.count(unit.id) != 0) continue;
        const rt::ui::ControlRef ref{window, unit.id};
        ASSERT_TRUE(rt::ui::isVisible(ref)) << unit.name;
        const rt::ui::Rect r = rt::ui::geometry(ref);
        EXPECT_LE(r.left + r.width, rt::ui::clientWidth(self)) << unit.name;
        EXPECT_LE(r.top + r.height, rt::ui::clientHeight(self)) << unit.name;
        for (const auto& [name, other] : placed) {
            const bool meet = r.left < other.left + other.width && other.left < r.left + r.width &&
                              r.top < other.top + other.height && other.top < r.top + r.height;
            EXPECT_FALSE(meet) << unit.name << " lies on " << name;
        }
        placed.emplace_back(unit.name, r);
        auto* widget = top->findChild<QWidget*>(QString::fromStdString(unit.name));
        ASSERT_NE(widget, nullptr) << unit.name;
        const QRect area(widget->mapTo(top, QPoint(0, 0)), widget->size());
        EXPECT_GE(inkPixels(image, area), 40) << unit.name << " shows nothing";
        EXPECT_TRUE(everyGlyphIn(*widget, QString::fromStdString(rt::ui::text(ref)))) << unit.name;
    }
}

}  // namespace records_pixels
