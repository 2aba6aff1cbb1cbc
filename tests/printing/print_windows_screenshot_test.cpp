// The three printing windows as a person sees them, photographed under build/screenshots/: every
// page of PrintSettingsWindow and both formula windows, with Chinese glyphs where captions are,
// no text cut off and no control lying on another.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "print_settings_fixture.h"
#include "testsupport/host_library.h"

namespace {

using printing_fixture::kAddWindow;
using printing_fixture::kEditWindow;
using printing_fixture::kSettingsWindow;
using rt::ui::ControlKind;
using rt::ui::Rect;
namespace units = testmanage::forms::print_settings_window;

// Checks the printing windows in two ways: by comparing the rectangles in their definitions, and
// by measuring pictures of them. The test brings up each settings page and both formula windows in
// turn, and photograph saves the image and notes clipped captions and control positions in a Shot
// while the widgets still exist. Only after the last shot does expectReadable load the saved files
// and count ink inside the noted areas, so the judging needs no open window. Controls are looked
// up by object name, which ties the lists of names in the test to the real widgets.
QWidget* topNamed(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) return widget;
    }
    return nullptr;
}

// Pixels of the area that differ from its most frequent colour: ink on a background.
int inkPixels(const QImage& image, const QRect& area) {
    // Clipping keeps pixel() inside the image. An empty area makes both loops run zero times, so
    // the result is 0.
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
    // An area of 100 pixels with 70 white, 25 black and 5 grey gives 30: the shades at the edges
    // of a glyph count as ink too.
    return total - most;
}

// Captions wider than their control, among the controls shown.
std::vector<std::string> clippedTexts(QWidget* top) {
    std::vector<std::string> clipped;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        // Controls on a settings page that is not showing are skipped; they are measured when
        // their own page is photographed.
        if (!widget->isVisibleTo(top)) continue;
        bool fits = true;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().isEmpty()) continue;
            // A wrapping label may be narrower than its text, so it is judged by the height it
            // needs at its present width; other labels are judged by width.
            fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                     : label->sizeHint().width() <= label->width();
        } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            fits = widget->sizeHint().width() <= widget->width();
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            if (button->text().isEmpty()) continue;
            // The 8 pixels leave room beside the text: a caption 60 pixels wide needs a button of
            // at least 68.
            fits = button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width();
        } else {
            continue;
        }
        if (!fits) clipped.push_back(widget->objectName().toStdString());
    }
    return clipped;
}

// A unit without a "page" property gives an empty string, so units outside the pages are compared
// with each other but not with those on a named page.
std::string pageOf(const rt::ui::UnitDef& unit) {
    for (const auto& [name, value] : unit.properties) {
        if (name == "page") return value;
    }
    return {};
}

// The comparisons are strict, so controls that only touch do not meet: with a from 0 to 10 and b
// starting at 10, 10 < 10 fails.
bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Sibling units (same parent, same page) whose rectangles meet, from the definition.
std::vector<std::string> overlaps(int window) {
    std::vector<std::string> found;
    const rt::ui::WindowDef* definition = rt::ui::windowDefinition(window);
    // An unknown window returns an entry of its own, so it fails the test instead of passing as
    // free of overlaps.
    if (definition == nullptr) return {"no definition"};
    const auto& u = definition->units;
    for (std::size_t i = 0; i < u.size(); ++i) {
        for (std::size_t j = i + 1; j < u.size(); ++j) {
            if (u[i].parent != u[j].parent || pageOf(u[i]) != pageOf(u[j])) continue;
            if (intersects(u[i].geometry, u[j].geometry))
                found.push_back(u[i].name + " / " + u[j].name);
        }
    }
    return found;
}

// What is learned from a window while it is open, kept so that it can be judged after the window
// has gone.
struct Shot {
    std::string path;
    bool saved = false;
    std::vector<std::string> clipped;
    // Keyed by object name, in the coordinates of the top widget; an empty rectangle stands for a
    // control that was not found or is hidden.
    std::map<std::string, QRect> areas;
};

void photograph(int window, const char* topName, const std::vector<const char*>& captioned,
                Shot& shot) {
    rt::ui::processEvents();
    // Removes the picture of an earlier run, so that a file found later was written by this one.
    std::remove(shot.path.c_str());
    shot.saved = rt::ui::saveScreenshot(window, shot.path);
    QWidget* top = topNamed(topName);
    if (top == nullptr) return;
    shot.clipped = clippedTexts(top);
    for (const char* name : captioned) {
        auto* widget = top->findChild<QWidget*>(QString::fromUtf8(name));
        shot.areas[name] = widget == nullptr || !widget->isVisibleTo(top)
                               ? QRect()
                               : QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    }
}

void expectReadable(const Shot& shot) {
    SCOPED_TRACE(shot.path);
    // The checks below read the picture, so they make sense only once it was saved.
    ASSERT_TRUE(shot.saved);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(shot.path)));
    const QImage image(QString::fromStdString(shot.path));
    ASSERT_FALSE(image.isNull());
    for (const std::string& name : shot.clipped)
        ADD_FAILURE() << name << " cuts its text";
    for (const auto& [name, area] : shot.areas) {
        EXPECT_FALSE(area.isEmpty()) << name << " is not shown";
        EXPECT_GE(inkPixels(image, area), 20) << name << " shows no glyphs";
    }
}

class PrintingWindowsScreenshot : public printing_fixture::PrintSettingsTest {};

TEST_F(PrintingWindowsScreenshot, EveryPageAndBothFormulaWindowsReadTidily) {
    for (int window : {kSettingsWindow, kAddWindow, kEditWindow}) {
        SCOPED_TRACE(window);
        for (const std::string& pair : overlaps(window))
            ADD_FAILURE() << "units overlap: " << pair;
    }
    const std::string dir = testsupport::buildDir() + "/screenshots";
    tickColumns({2, 3});
    ASSERT_TRUE(addColumn("金额", "[单价]*[数量]"));
    printing_fixture::userClick("自定义行");
    printing_fixture::userClick("打统计");

    // Indexed by page number: the first list holds the controls looked for on page 0.
    const std::vector<std::vector<const char*>> captioned = {
        {"标签_打印标题", "标签_页眉提示", "字体", "分组框_纸张设置", "线型1", "标签_每页行数提示",
         "居中打印"},
        {"分组框_打印列", "显示列表框", "序号", "自定义列表框", "标签_右键提示", "添加",
         "标签_新增列保留位数提示"},
        {"分组框_合计统计行", "打统计", "统计列表框", "自配色", "标签_自定义行", "标签_奇数列颜色"},
    };
    // Three pages and two formula windows. The size is fixed here, so the references handed to
    // photograph stay valid.
    std::vector<Shot> shots(5);
    for (int page = 0; page < 3; ++page) {
        printing_fixture::userShowPage(page);
        shots[page].path = dir + "/print_settings_page" + std::to_string(page) + ".png";
        photograph(kSettingsWindow, "PrintSettingsWindow", captioned[page], shots[page]);
    }
    const std::vector<const char*> formulaCaptioned = {"标签4", "标签1", "列内容",
                                                       "标签3", "标签5", "确定"};
    shots[3].path = dir + "/add_formula_column_window.png";
    // The fields are filled and the picture taken inside the callback, while the add window is
    // open.
    openAdd([&] {
        rt::ui::setText(testmanage::forms::add_formula_column_window::新列名编辑框, "合计");
        rt::ui::comboUserPick(testmanage::forms::add_formula_column_window::列内容, 0);
        photograph(kAddWindow, "AddFormulaColumnWindow", formulaCaptioned, shots[3]);
    });
    shots[4].path = dir + "/edit_formula_column_window.png";
    // Selects the first formula column, the one added at the start of the test, for the edit
    // window to open on.
    rt::ui::listSetCurrentRow(units::自定义列表框, 0);
    openEdit(
        [&] { photograph(kEditWindow, "EditFormulaColumnWindow", formulaCaptioned, shots[4]); });
    for (const Shot& shot : shots)
        expectReadable(shot);
}

}  // namespace
