/*
 * Builds one window holding a wide range of the runtime's control kinds with Chinese texts, fills
 * the controls, saves a picture of the window and checks that real glyphs were drawn. The window
 * definition gives the static contents; fill() then adds pictures, dates, tree items and list rows
 * through the runtime's calls, so it has to run after the window is loaded. The saved PNG is read
 * back from disk and examined pixel by pixel, which covers the drawing and the file writing
 * together.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/png_bytes.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

namespace {

using namespace rt::ui;

// Each control reference below pairs this window id with a unit id from allControls() written as a
// plain number, so renumbering a unit means changing fill() too.
constexpr int kWindow = 7301;
constexpr const char* kCaption = "测试管理 – 中文字形";

using testsupport::unit;

// A small picture: a coloured disc with a dark ring, as PNG bytes.
rt::Bytes disc(QColor color, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(QPen(color.darker(160), 2));
    // The pen is 2 wide and centred on the outline, so the ellipse is inset by 1 to keep the ring
    // inside the picture. For size 16 the outline runs from 1 to 15 and the ring reaches 0 and 16.
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // The painter has to finish before the image is encoded, while both are still in scope.
    painter.end();
    return testsupport::pngBytes(image);
}

std::string screenshotPath() {
    const char* buildDir = std::getenv("TM_BUILD_DIR");
    // An unset and an empty TM_BUILD_DIR are treated alike: the path then starts at the current
    // directory.
    const std::string base = buildDir != nullptr && *buildDir != '\0' ? buildDir : ".";
    return base + "/screenshots/all_controls.png";
}

// The number after the rectangle is the id of the containing unit, 0 for the window itself: the
// label 17 sits in group 16, units 22 to 24 in the tabs 21. A contained unit's position counts
// from its container, so label 17 at {10, 24} lies inside a group that starts at y 262. In
// list-like properties a newline separates entries and a tab separates the fields of one entry.
WindowDef allControls() {
    return testsupport::windowDef(
        kWindow, "allControls", kCaption, {0, 0, 800, 560},
        {
            unit(1, "toolbar", ControlKind::Toolbar, {0, 0, 800, 30}, 0,
                 {{"buttons", "新建\t0\t0\n打开\t1\t1\n-\t-1\t2\n保存\t2\t0"}, {"style", "list"}}),
            unit(2, "title", ControlKind::Label, {10, 40, 380, 28}, 0,
                 {{"caption", "测试管理 – 中文字形"}}),
            unit(3, "edit", ControlKind::EditBox, {10, 74, 180, 24}, 0,
                 {{"caption", "编辑框：缺陷描述"}}),
            unit(4, "memo", ControlKind::EditBox, {200, 74, 190, 50}, 0,
                 {{"style", "multiline"}, {"caption", "多行文本\n第二行内容"}}),
            unit(5, "button", ControlKind::Button, {10, 104, 80, 28}, 0, {{"caption", "确定"}}),
            unit(6, "super", ControlKind::SuperButton, {100, 104, 90, 28}, 0,
                 {{"caption", "超级按钮"}}),
            unit(7, "graphic", ControlKind::GraphicButton, {10, 138, 32, 32}),
            unit(8, "check", ControlKind::CheckBox, {50, 140, 90, 24}, 0,
                 {{"caption", "复选框"}, {"checked", "1"}}),
            unit(9, "radio", ControlKind::RadioBox, {140, 140, 90, 24}, 0,
                 {{"caption", "单选框"}, {"checked", "1"}}),
            unit(10, "combo", ControlKind::ComboBox, {240, 140, 150, 24}, 0,
                 {{"items", "功能测试\t1\n性能测试\t2\n界面测试\t3"}, {"index", "1"}}),
            unit(11, "checkList", ControlKind::CheckListBox, {10, 176, 180, 80}, 0,
                 {{"items", "登录模块\n查询模块\n打印模块"}}),
            unit(12, "date", ControlKind::DateBox, {200, 176, 190, 24}),
            unit(13, "colour", ControlKind::ColorPicker, {200, 206, 60, 24}),
            unit(14, "picture", ControlKind::PictureBox, {270, 206, 48, 48}),
            unit(15, "shape", ControlKind::ShapeBox, {330, 206, 60, 48}, 0,
                 {{"fill", "13434828"}, {"line", "32768"}}),
            unit(16, "group", ControlKind::GroupBox, {10, 262, 380, 80}, 0,
                 {{"caption", "分组框：测试项目"}}),
            unit(17, "groupLabel", ControlKind::Label, {10, 24, 200, 20}, 16,
                 {{"caption", "组内标签：项目名称"}}),
            unit(18, "tree", ControlKind::TreeView, {410, 40, 170, 300}),
            unit(19, "splitter", ControlKind::Splitter, {582, 40, 6, 300}, 0,
                 {{"orientation", "vertical"}}),
            unit(20, "list", ControlKind::ReportList, {590, 40, 200, 300}, 0,
                 {{"columns", "编号\t50\n标题\t90\n状态\t60"}}),
            unit(21, "tabs", ControlKind::TabControl, {10, 350, 780, 170}, 0,
                 {{"pages", "测试记录\n缺陷反馈\n附件"}}),
            unit(22, "pageLabel", ControlKind::Label, {10, 10, 300, 24}, 21,
                 {{"caption", "第一页：测试记录的内容"}, {"page", "0"}}),
            unit(23, "editor", ControlKind::DocumentEditor, {320, 10, 200, 100}, 21,
                 {{"page", "0"}}),
            unit(24, "grid", ControlKind::ReportGrid, {530, 10, 200, 100}, 21, {{"page", "0"}}),
            unit(25, "status", ControlKind::StatusBar, {0, 530, 800, 30}, 0,
                 {{"panels", "就绪\t200\n用户：张三\t200\n项目：测试管理\t300"}}),
            unit(26, "menu", ControlKind::Menu, {}, 0, {{"caption", "菜单"}}),
            unit(27, "menuItem", ControlKind::MenuItem, {}, 26, {{"caption", "删除"}}),
            unit(28, "dialog", ControlKind::CommonDialog, {}, 0, {{"filter", "所有文件|*.*"}}),
            unit(29, "timer", ControlKind::Timer, {}, 0, {{"interval", "0"}}),
        });
}

void fill() {
    const rt::Bytes group =
        makePictureGroup({disc(QColor(220, 60, 60), 16), disc(QColor(60, 160, 60), 16),
                          disc(QColor(60, 90, 220), 16)},
                         16, 16);
    // A fatal assertion leaves fill() but not the test that called it; the test would go on with
    // unfilled controls and the failure already recorded.
    ASSERT_FALSE(group.empty());
    toolbarSetPictureGroup({kWindow, 1}, group);

    setStatePicture({kWindow, 6}, 0, disc(QColor(250, 220, 120), 24));
    setStatePicture({kWindow, 6}, 1, disc(QColor(250, 180, 60), 24));
    setStatePicture({kWindow, 6}, 2, disc(QColor(200, 120, 20), 24));
    // Each state gets its own shade, with blue falling from 200 through 170 and 140 to 110, so the
    // states can be told apart.
    for (int state = 0; state < 4; ++state)
        setStatePicture({kWindow, 7}, state, disc(QColor(60, 120, 200 - 30 * state), 32));
    setPicture({kWindow, 14}, disc(QColor(120, 60, 180), 48));
    setColorValue({kWindow, 13}, 0x003070e0);
    setDateValue({kWindow, 12}, "2024-05-20 09:30:00");
    checkListSetChecked({kWindow, 11}, 1, true);
    setFrameColor({kWindow, 16}, 0x00a06020);

    treeSetPictureGroup({kWindow, 18}, group);
    // treeAdd returns the new item's index, which serves as the parent for the next calls. These
    // indexes stay valid here because each later item lands behind them: root is 0, project 1, its
    // two modules 2 and 3, and the last item 4.
    const int root = treeAdd({kWindow, 18}, -1, "全部项目", 0, 0, 1);
    const int project = treeAdd({kWindow, 18}, root, "测试管理系统", 1, 1, 2);
    treeAdd({kWindow, 18}, project, "登录模块", 2, 2, 3);
    treeAdd({kWindow, 18}, project, "查询模块", 2, 2, 4);
    treeAdd({kWindow, 18}, root, "其他项目", 1, 1, 5);
    // Expanding comes after the children are added, so that there is something to open and the
    // picture shows all levels.
    treeExpand({kWindow, 18}, root);
    treeExpand({kWindow, 18}, project);

    const char* rows[][3] = {{"1", "登录失败提示", "已解决"},
                             {"2", "查询结果为空", "待处理"},
                             {"3", "打印格式错乱", "测试中"}};
    for (const auto& row : rows) {
        // The first column's text comes with the row and also gives its number through atoi; the
        // other two columns are set cell by cell on the returned row index.
        const int r = listAddRow({kWindow, 20}, row[0], -1, std::atoi(row[0]));
        listSetCell({kWindow, 20}, r, 1, row[1]);
        listSetCell({kWindow, 20}, r, 2, row[2]);
    }
}

bool hasSimplifiedChineseFamily() {
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        if (!family.isEmpty()) return true;
    }
    return false;
}

TEST(UiScreenshot, EveryKindRendersWithChineseGlyphs) {
    ASSERT_TRUE(testsupport::startUiApplication());
    EXPECT_TRUE(hasSimplifiedChineseFamily()) << "no CJK font installed";
    const testsupport::LoadedWindow window(allControls());
    ASSERT_TRUE(window.loaded());
    // The temporary definition lives as long as the loop because the range binds directly to its
    // member. A function call returning a reference in between could leave the loop with a
    // dangling one.
    for (const UnitDef& u : allControls().units)
        EXPECT_TRUE(exists({kWindow, u.id})) << u.name;
    fill();
    processEvents();

    // 宋体 is what the module asks for; it must come out as an installed CJK face.
    QLabel* title = testsupport::childOf<QLabel>(kCaption, "title");
    ASSERT_NE(title, nullptr);
    // QFontInfo describes the face that was actually matched, whereas QFont would just repeat the
    // requested name.
    const QFontInfo face(title->font());
    EXPECT_TRUE(
        QFontDatabase::writingSystems(face.family()).contains(QFontDatabase::SimplifiedChinese))
        << face.family().toStdString();

    const std::string path = screenshotPath();
    ASSERT_TRUE(saveScreenshot(kWindow, path));
    const QFileInfo file(QString::fromStdString(path));
    ASSERT_TRUE(file.exists()) << path;
    EXPECT_GT(file.size(), 20000) << "a window full of controls is more than a blank picture";

    const QImage shot(QString::fromStdString(path));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.width(), 800 * shot.devicePixelRatio());
    // The title label: glyphs make more than a couple of colours.
    std::set<QRgb> colours;
    // The scanned area is the title label's rectangle {10, 40, 380, 28} from allControls(): y 40
    // to 67 and x 10 to 389. Moving the label means changing these bounds.
    for (int y = 40; y < 68; ++y) {
        for (int x = 10; x < 390; ++x)
            colours.insert(shot.pixel(x, y));
    }
    // An empty label would show little more than its background colour. Smoothed glyph edges add
    // shades between text and background, so at least four colours are expected.
    EXPECT_GT(colours.size(), 3U) << "the label's area is blank: no glyphs were drawn";
}

}  // namespace
