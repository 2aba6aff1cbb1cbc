// MainWindow as a person first sees it: opened through the real main entry of the module on the
// demo data, photographed at two window sizes, and checked for its caption, readable glyphs,
// pictures in place and no control lying on another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "main_window_pixels.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using OpenManagement = void(std::int32_t, const char*, const char*);
using rt::ui::ControlKind;
using rt::ui::ControlRef;
using rt::ui::Rect;
namespace units = testmanage::forms::main_window;
constexpr int kMainWindow = testmanage::forms::MainWindow;

bool hasWidget(ControlKind kind) {
    return kind != ControlKind::Menu && kind != ControlKind::MenuItem &&
           kind != ControlKind::CommonDialog && kind != ControlKind::Timer;
}

std::string pageOf(const rt::ui::UnitDef& unit) {
    for (const auto& [name, value] : unit.properties) {
        if (name == "page") return value;
    }
    return {};
}

bool intersects(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

std::string describe(const Rect& r) {
    std::string text = "(";
    text += std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
            "x" + std::to_string(r.height) + ")";
    return text;
}

// Overlaps the window is made with: the filter list lies under the filter button, inside the
// area of the query group box, so that the button can open its drop-down.
const std::set<std::pair<std::string, std::string>> kIntended = {
    {"分组框", "组合框_筛选"},
};

// Every pair of shown sibling controls (same parent, same tab page) whose rectangles meet;
// `placedCount` tells how many controls took part.
std::vector<std::string> overlappingPairs(int& placedCount) {
    struct Placed {
        const rt::ui::UnitDef* unit;
        Rect rect;
    };
    std::vector<Placed> placed;
    const rt::ui::WindowDef* definition = rt::ui::windowDefinition(kMainWindow);
    if (definition == nullptr) return {"no definition of MainWindow"};
    for (const rt::ui::UnitDef& unit : definition->units) {
        const ControlRef ref{kMainWindow, unit.id};
        if (!hasWidget(unit.kind) || !rt::ui::exists(ref) || !rt::ui::isVisible(ref)) continue;
        const Rect rect = rt::ui::geometry(ref);
        if (rect.width > 0 && rect.height > 0) placed.push_back({&unit, rect});
    }
    placedCount = static_cast<int>(placed.size());
    std::vector<std::string> found;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const rt::ui::UnitDef& a = *placed[i].unit;
            const rt::ui::UnitDef& b = *placed[j].unit;
            if (a.parent != b.parent || pageOf(a) != pageOf(b)) continue;
            if (!intersects(placed[i].rect, placed[j].rect)) continue;
            if (kIntended.count({a.name, b.name}) != 0 || kIntended.count({b.name, a.name}) != 0)
                continue;
            found.push_back(a.name + describe(placed[i].rect) + " / " + b.name +
                            describe(placed[j].rect));
        }
    }
    return found;
}

struct Shot {
    int width = 0;
    int height = 0;
    std::string path;
    std::string caption;
    bool saved = false;
    int clientWidth = 0;
    int clientHeight = 0;
    std::vector<std::string> overlaps;
    int placedControls = 0;
    // Unit name → area in the client area, for the pixel checks after the window has gone.
    std::map<std::string, QRect> areas;
    std::vector<QRect> toolbarButtons;
    int toolbarButtonsWithoutIcon = 0;
};

// Units whose captions must show as Chinese glyphs, and units whose pictures must not be blank.
const char* const kCaptioned[] = {"标签_模块", "标签_BUG", "选择框1", "标签4", "当前", "页数2"};
const char* const kPictured[] = {"图片框1",        "超级按钮_查询",    "超级按钮_筛选",
                                 "超级按钮_首页",  "超级按钮_尾页1",   "图形按钮_最小化1",
                                 "图形按钮_恢复2", "图形按钮_最大化3", "工具条_BUG处理"};

void photograph(Shot& shot) {
    const ControlRef window = units::window;
    const Rect before = rt::ui::geometry(window);
    rt::ui::setGeometry(window, {before.left, before.top, shot.width, shot.height});
    rt::ui::processEvents();
    rt::ui::processEvents();
    shot.clientWidth = rt::ui::clientWidth(window);
    shot.clientHeight = rt::ui::clientHeight(window);
    shot.caption = rt::ui::text(window);
    shot.overlaps = overlappingPairs(shot.placedControls);
    shot.saved = rt::ui::saveScreenshot(kMainWindow, shot.path);

    QWidget* top = records_pixels::mainWindowWidget();
    if (top == nullptr) return;
    for (const char* name : kCaptioned)
        shot.areas[name] = records_pixels::areaOf(top, name);
    for (const char* name : kPictured)
        shot.areas[name] = records_pixels::areaOf(top, name);
    if (auto* bar = top->findChild<QToolBar*>(QString::fromUtf8("工具条_BUG处理"))) {
        for (QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (!button->isVisibleTo(top) || button->text().isEmpty()) continue;
            shot.toolbarButtons.emplace_back(button->mapTo(top, QPoint(0, 0)), button->size());
            if (button->icon().isNull()) ++shot.toolbarButtonsWithoutIcon;
        }
    }
}

TEST(RecordsMainWindowScreenshot, OpensOnTheDemoDataReadableAndTidyAtTwoSizes) {
    ASSERT_TRUE(testsupport::startUiApplication());
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    ASSERT_TRUE(records_session::copyDemoRows(db));
    // A subtitle of the menu's own, so that the caption shows which title it took.
    ASSERT_TRUE(db.exec("INSERT INTO host_title (menu_no, title) VALUES ('0410', '缺陷跟踪')"));
    const std::string mainTitle = db.scalar("select title from host_title where menu_no = ''");
    const std::string subtitle = db.scalar("select title from host_title where menu_no = '0410'");
    ASSERT_FALSE(mainTitle.empty());

    testsupport::HostLibrary module("testmanage");
    ASSERT_TRUE(module.loaded()) << module.error();
    auto* open = module.routine<OpenManagement>("外部接口_BUG管理");
    ASSERT_NE(open, nullptr);

    const std::string dir = testsupport::buildDir() + "/screenshots";
    std::vector<Shot> shots(2);
    shots[0].width = 1024;
    shots[0].height = 768;
    shots[0].path = dir + "/main_window_1024x768.png";
    shots[1].width = 1600;
    shots[1].height = 900;
    shots[1].path = dir + "/main_window_1600x900.png";
    for (const Shot& shot : shots)
        std::remove(shot.path.c_str());

    bool shown = false;
    int treeItems = 0;
    rt::ui::whenShown(kMainWindow, [&] {
        shown = true;
        rt::ui::processEvents();
        treeItems = rt::ui::treeCount(units::树型框_BUG);
        for (Shot& shot : shots)
            photograph(shot);
        rt::ui::unload(kMainWindow);
    });
    const std::string employee = testsupport::gbk("1001");
    const std::string menu = testsupport::gbk("0410");
    open(db.connection(), employee.c_str(), menu.c_str());
    ASSERT_TRUE(shown) << "MainWindow did not open";
    EXPECT_FALSE(rt::ui::isLoaded(kMainWindow));
    // Grouped by project type, the tree starts with the demo's project-type root.
    EXPECT_GT(treeItems, 0);

    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.path);
        EXPECT_EQ(shot.caption, mainTitle + " - " + subtitle);
        EXPECT_EQ(shot.clientWidth, shot.width);
        EXPECT_EQ(shot.clientHeight, shot.height);
        // Most of the window's sixty-odd widgets are shown at once.
        EXPECT_GT(shot.placedControls, 50);
        for (const std::string& overlap : shot.overlaps)
            ADD_FAILURE() << "controls overlap: " << overlap;

        ASSERT_TRUE(shot.saved);
        const QFileInfo file(QString::fromStdString(shot.path));
        ASSERT_TRUE(file.exists());
        // A window of one colour compresses to a few kilobytes.
        EXPECT_GT(file.size(), 20000);
        const QImage image(QString::fromStdString(shot.path));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(shot.width, shot.height));

        for (const char* name : kCaptioned) {
            const QRect area = shot.areas.at(name);
            EXPECT_FALSE(area.isEmpty()) << name << " is not shown";
            EXPECT_GE(records_pixels::inkPixels(image, area), 20) << name << " shows no glyphs";
        }
        for (const char* name : kPictured) {
            const QRect area = shot.areas.at(name);
            EXPECT_FALSE(area.isEmpty()) << name << " is not shown";
            EXPECT_GE(records_pixels::inkPixels(image, area), 20)
                << name << " shows a blank picture";
        }
        EXPECT_EQ(shot.toolbarButtons.size(), 7U);
        EXPECT_EQ(shot.toolbarButtonsWithoutIcon, 0);
        for (const QRect& button : shot.toolbarButtons)
            EXPECT_GE(records_pixels::inkPixels(image, button), 40) << "a toolbar button is blank";
    }
}

}  // namespace
