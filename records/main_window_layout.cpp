/*
 * Computes where MainWindow's controls stand, mostly from the edges of controls placed just
 * before, so the order of the calls is part of the result. LayoutMainWindow takes the tree's and
 * lists' heights from the configuration; RelayoutMainWindow keeps the lists' heights and fits the
 * rest to the new window size. Both use the same helpers for the top rows, the tree column, the
 * vertical splitter and the right column, where the content tabs get the height that is left.
 * Module state carries the available height out of the first layout and the tree's split ratio
 * into the later ones.
 */
#include "records/main_window_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "rules/main_window_keys.h"
#include "runtime/text.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::ControlRef;
using rt::ui::Rect;
namespace units = forms::main_window;

constexpr std::string_view kLayoutCode = "001_041_2002_004";
constexpr std::string_view kLayoutGroup = "010";
constexpr int kStatusPanels = 3;
constexpr double kShareAllowance = 1e-3;
// The runtime's tab control puts a page's children under its tab strip (strip and pane frame
// together): the strip only shortens the page, and a child's top of strip + 7 is 7 on its page.
constexpr int kTabStripHeight = 28;
constexpr int kTabContentTop = 7;

// The first pixel past the control: left 8 and width 180 give 188, where a neighbour can start
// without overlap.
int rightOf(ControlRef ref) {
    const Rect g = rt::ui::geometry(ref);
    return g.left + g.width;
}

int bottomOf(ControlRef ref) {
    const Rect g = rt::ui::geometry(ref);
    return g.top + g.height;
}

// 树型框高度, 两超一办高度1 and 两超一办高度2: trimmed; empty gives the default; "n%" gives n
// hundredths of the available height; any other text its number (0 when it is none).
float configuredSize(std::int32_t connection, std::string_view key, float fallback, int available) {
    // With 500 available, "40%" gives 200 and "150" gives 150. The percent sign counts only at the
    // end of the text. The empty test has to come before back(), which needs at least one
    // character. Nothing is bounded here: the caller cuts what is too high and placeControl lifts
    // negatives to 0.
    const std::string text = rt::text::trim(host::config(connection, key, kLayoutGroup));
    if (text.empty()) return fallback;
    if (text.back() == '%') {
        std::string number = text;
        std::erase(number, '%');
        return static_cast<float>(available * rt::text::toNumber(number) / 100.0);
    }
    return static_cast<float>(rt::text::toNumber(text));
}

// UnderButton gives the combo the filter button's left and width and keeps its top.
// OverButtonInWindow adds the group's origin to the button's place and keeps the combo's width.
// The first layout uses the former, every relayout the latter.
enum class FilterComboPlace { UnderButton, OverButtonInWindow };

// Banner row, toolbar, query group and the grouping combo.
void placeTopRows(const MainWindowLayoutControls& c, int clientW, FilterComboPlace filterPlace) {
    // The banner is 800 wide at every window size. Its height is kept, so a banner switched off
    // with height 0 lets the rows below move up.
    placeControl(c.图片框1, {.left = 0, .top = 0, .width = 800});
    const Rect banner = rt::ui::geometry(c.图片框1);
    placeControl(c.标签_小图, banner.width, 0, clientW - rt::ui::left(c.标签_小图), banner.height);
    placeControl(c.工具条_BUG处理, {.left = 8, .top = banner.height, .width = clientW});
    placeControl(c.分组框,
                 {.left = 8, .top = bottomOf(c.工具条_BUG处理) + 5, .width = clientW - 16});

    const Rect group = rt::ui::geometry(c.分组框);
    // The group's row is built from right to left, each control measured from its right neighbour,
    // and the query box takes what remains. In a group 784 wide with both buttons 60 and the check
    // box 50 wide, the lefts are 716, 651 and 596; with 标签4 ending at 50 the query box becomes 541
    // wide.
    placeControl(c.超级按钮_筛选, {.left = group.width - rt::ui::width(c.超级按钮_筛选) - 8});
    const Rect filter = rt::ui::geometry(c.超级按钮_筛选);
    if (filterPlace == FilterComboPlace::UnderButton) {
        placeControl(c.组合框_筛选, {.left = filter.left, .width = filter.width});
    } else {
        // With the group at left 8 and 784 wide and a button 60 wide, this gives 724, which is the
        // button's 716 inside the group plus the group's 8.
        placeControl(c.组合框_筛选, {.left = group.left + group.width - filter.width - 8,
                                     .top = group.top + filter.top});
    }
    placeControl(c.超级按钮_查询, {.left = filter.left - rt::ui::width(c.超级按钮_查询) - 5});
    placeControl(c.选择框1, {.left = rt::ui::left(c.超级按钮_查询) - rt::ui::width(c.选择框1) - 5});
    placeControl(c.编辑框_查询, {.width = rt::ui::left(c.选择框1) - rt::ui::left(c.标签4) -
                                          rt::ui::width(c.标签4) - 5});

    placeControl(c.组合框_BUG, {.left = 8, .top = bottomOf(c.分组框) + 5, .height = 20});
}

// The tree alone takes the column down to the status bar (grouping modes 0 and 2).
void placeTreeAlone(const MainWindowLayoutControls& c) {
    // The 13 is the gap of 5 above the tree and 8 below it: with the combo ending at 150 and the
    // status bar at 700, the tree runs from 155 to 692.
    const int comboBottom = bottomOf(c.组合框_BUG);
    placeControl(c.树型框_BUG, {.left = 8,
                                .top = comboBottom + 5,
                                .height = rt::ui::top(c.状态条_提示信息) - comboBottom - 13});
}

// 标签_列表 and the project list under the project-list splitter, wherever that is.
void placeProjectListUnderSplitter(const MainWindowLayoutControls& c) {
    // The splitter and the tree's width must be set before this. The list ends 8 above the status
    // bar, the same foot as the tree has when it stands alone.
    const Rect combo = rt::ui::geometry(c.组合框_BUG);
    placeControl(c.标签_列表,
                 {.left = combo.left, .top = bottomOf(c.分隔条_项目列表), .height = 20});
    const int labelBottom = bottomOf(c.标签_列表);
    placeControl(c.超级列表框_项目, rt::ui::left(c.分隔条_项目列表), labelBottom,
                 rt::ui::width(c.树型框_BUG), rt::ui::top(c.状态条_提示信息) - labelBottom - 8);
}

// In the other modes the block keeps its place out of sight and the tree has the column.
void showProjectListBlock(const MainWindowLayoutControls& c, bool shown) {
    rt::ui::setVisible(c.分隔条_项目列表, shown);
    rt::ui::setVisible(c.标签_列表, shown);
    rt::ui::setVisible(c.超级列表框_项目, shown);
}

// A tree switched off has width 0 but still left 8, so its right edge would be 8; the splitter
// then goes to 0 and leaves no strip beside it.
void placeVerticalSplitter(const MainWindowLayoutControls& c, int height) {
    const int treeRight = rt::ui::width(c.树型框_BUG) != 0 ? rightOf(c.树型框_BUG) : 0;
    placeControl(c.分隔条_纵向, treeRight, bottomOf(c.组合框_BUG) + 5, 5, height);
}

// The three panes and what lies between them; the lists' heights are kept when not given.
void placeRightColumn(const MainWindowLayoutControls& c, int clientW,
                      std::optional<int> moduleHeight, std::optional<int> testHeight) {
    // Stacks the column from top to bottom, each piece on the bottom of the one before. The lists
    // start at the splitter's right edge and end 8 before the window's: splitter edge 193 and
    // client width 1000 give a width of 799, ending at 992.
    const int splitterRight = rightOf(c.分隔条_纵向);
    placeControl(c.标签_模块,
                 {.left = splitterRight + 5, .top = rt::ui::top(c.组合框_BUG), .height = 20});
    placeControl(c.超级列表框_模块, {.left = rt::ui::left(c.标签_模块) - 5,
                                     .top = bottomOf(c.标签_模块) + 5,
                                     .width = clientW - splitterRight - 8,
                                     .height = moduleHeight});
    const Rect modules = rt::ui::geometry(c.超级列表框_模块);
    placeControl(c.外形框_外形, {.left = clientW - rt::ui::width(c.外形框_外形) - 8,
                                 .top = modules.top + modules.height});
    placeControl(c.分隔条_横向1, modules.left, bottomOf(c.外形框_外形), modules.width, 5);
    placeControl(
        c.标签_BUG,
        {.left = rt::ui::left(c.标签_模块), .top = bottomOf(c.分隔条_横向1), .height = 20});
    placeControl(c.超级列表框_BUG显示, {.left = modules.left,
                                        .top = bottomOf(c.标签_BUG),
                                        .width = modules.width,
                                        .height = testHeight});
    placeControl(c.外形框_外形1,
                 {.left = rt::ui::left(c.外形框_外形), .top = bottomOf(c.超级列表框_BUG显示)});
    const Rect splitter1 = rt::ui::geometry(c.分隔条_横向1);
    placeControl(c.分隔条_横向2, splitter1.left, bottomOf(c.外形框_外形1), splitter1.width, 5);
    placeControl(c.透明标签1, {.left = rt::ui::left(c.标签_模块), .top = bottomOf(c.分隔条_横向2)});
    const int labelBottom = bottomOf(c.透明标签1);
    // The tabs take the height left above the status bar. When the lists already use it up the
    // height comes out negative, and placeControl makes it 0.
    placeControl(c.高级选择夹1, rt::ui::left(c.超级列表框_BUG显示), labelBottom, modules.width,
                 rt::ui::top(c.状态条_提示信息) - labelBottom - 8);
}

}  // namespace

// Only the size is bounded; left and top pass unchanged and may be negative.
void placeControl(ControlRef ref, int left, int top, int width, int height) {
    rt::ui::setGeometry(ref, Rect{left, top, std::max(0, width), std::max(0, height)});
}

void placeControl(ControlRef ref, const ControlPlace& place) {
    const Rect g = rt::ui::geometry(ref);
    placeControl(ref, place.left.value_or(g.left), place.top.value_or(g.top),
                 place.width.value_or(g.width), place.height.value_or(g.height));
}

int cutToInt(double value) {
    // NaN has to leave first: clamp would hand it through, and casting it to int is undefined.
    // Otherwise 186.9 gives 186, -2.5 gives -2 and 5e9 the largest int.
    if (std::isnan(value)) return 0;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, kLow, kHigh)));
}

// Meant to run after placeRightColumn, which aligns the frames to the window's right edge. In a
// client area 400 wide, a frame of 300 would start at 92; with the splitter ending at 193 it moves
// to 193 and runs past the window's edge instead of covering the tree column.
void keepPagerFramesRightOfSplitter(const MainWindowLayoutControls& c) {
    const int splitterRight = rightOf(c.分隔条_纵向);
    for (ControlRef frame : {c.外形框_外形, c.外形框_外形1}) {
        if (rt::ui::left(frame) < splitterRight) placeControl(frame, {.left = splitterRight});
    }
}

void LayoutMainWindow(std::int32_t connection, const MainWindowLayoutControls& c) {
    reportLocation(kLayoutCode);
    const int clientW = rt::ui::clientWidth(units::window);
    const int clientH = rt::ui::clientHeight(units::window);

    const Rect combo = rt::ui::geometry(c.组合框_BUG);
    const int columnHeight = rt::ui::top(c.状态条_提示信息) - combo.top - combo.height - 5;
    g_layoutAvailableHeight = columnHeight;
    // The default is 35 hundredths of the client height, 280 for 800, whereas a configured
    // percentage refers to the column height.
    float treeHeight =
        configuredSize(connection, "树型框高度", 0.35F * static_cast<float>(clientH), columnHeight);
    reportLocation(kLayoutCode);
    // A height that would fill the column is replaced, not cut to fit: it becomes the vertical
    // splitter's present height less 25, read before that splitter is placed below.
    if (treeHeight >= static_cast<float>(columnHeight)) {
        treeHeight = static_cast<float>(rt::ui::height(c.分隔条_纵向) - 25);
    }

    placeTopRows(c, clientW, FilterComboPlace::UnderButton);

    const bool projectListMode = rt::ui::comboIndex(c.组合框_BUG) == rules::kGroupByProjectType;
    // The configured tree height matters only in this mode; otherwise placeTreeAlone fills the
    // column.
    if (projectListMode) {
        placeControl(
            c.树型框_BUG,
            {.left = 8, .top = bottomOf(c.组合框_BUG) + 5, .height = cutToInt(treeHeight)});
        const Rect comboNow = rt::ui::geometry(c.组合框_BUG);
        placeControl(c.分隔条_项目列表, comboNow.left, bottomOf(c.树型框_BUG), comboNow.width, 5);
        placeProjectListUnderSplitter(c);
    } else {
        placeTreeAlone(c);
    }
    showProjectListBlock(c, projectListMode);
    placeVerticalSplitter(c, rt::ui::top(c.状态条_提示信息) - rt::ui::top(c.树型框_BUG) - 8);

    const int paneHeight = rt::ui::height(c.分隔条_纵向) - 98;
    // Replaces the column height stored earlier, so after the layout the shared value is the
    // height available to the right-hand panes.
    g_layoutAvailableHeight = paneHeight;
    const float third = static_cast<float>(paneHeight) / 3.0F;
    float moduleHeight = configuredSize(connection, "两超一办高度1", third, paneHeight);
    reportLocation(kLayoutCode);
    if (moduleHeight >= static_cast<float>(paneHeight)) {
        moduleHeight = static_cast<float>(paneHeight);
    }
    float testHeight = configuredSize(connection, "两超一办高度2", third, paneHeight);
    reportLocation(kLayoutCode);
    // The module list is served first and the test list gets at most the remainder. With 450
    // available, 80% and 40% ask for 360 and 180; together they exceed 450, so the test list is
    // cut to 90.
    if (moduleHeight + testHeight >= static_cast<float>(paneHeight)) {
        testHeight = static_cast<float>(paneHeight) - moduleHeight;
    }
    placeRightColumn(c, clientW, cutToInt(moduleHeight), cutToInt(testHeight));
}

void RelayoutMainWindow(const MainWindowLayoutControls& c) {
    const int clientW = rt::ui::clientWidth(units::window);
    const int clientH = rt::ui::clientHeight(units::window);

    // A status bar keeps to the foot of its window across the whole width.
    const int statusHeight = rt::ui::height(c.状态条_提示信息);
    // The status bar moves first because the tree, the project list, the vertical splitter and the
    // tabs are all measured from its top.
    placeControl(c.状态条_提示信息, 0, clientH - statusHeight, clientW, statusHeight);

    placeTopRows(c, clientW, FilterComboPlace::OverButtonInWindow);
    const Rect combo = rt::ui::geometry(c.组合框_BUG);
    const int comboBottom = combo.top + combo.height;
    const int statusTop = rt::ui::top(c.状态条_提示信息);
    // Placed before the tree, since the split ratio below is a share of this splitter's new
    // height.
    placeVerticalSplitter(c, statusTop - comboBottom - 13);

    const bool projectListMode = rt::ui::comboIndex(c.组合框_BUG) == rules::kGroupByProjectType;
    if (projectListMode) {
        const int treeTop = rt::ui::top(c.树型框_BUG);
        // A ratio of 0 means there is no share to apply: the project-list splitter then stays
        // where it is and the tree is fitted to it.
        if (g_treeSplitRatio != 0.0F) {
            // A 32-bit share is off by up to about 1e-5 of a pixel: without the allowance an
            // unchanged column would give back the pixel it was taken from one short.
            const double share = static_cast<double>(g_treeSplitRatio) *
                                 static_cast<double>(rt::ui::height(c.分隔条_纵向));
            // The share covers the tree and the 5 pixels of its splitter. Ratio 0.4 of a height of
            // 500 is 200; with the tree's top at 155 the splitter goes to 350 and the tree becomes
            // 195 high.
            const int splitterTop = cutToInt(share + kShareAllowance + treeTop - 5);
            placeControl(c.分隔条_项目列表, combo.left, splitterTop, combo.width, 5);
            placeControl(c.树型框_BUG,
                         {.left = 8, .top = comboBottom + 5, .height = splitterTop - treeTop});
        } else {
            // Back from another mode the tree still fills the column: it ends at the splitter.
            placeControl(c.树型框_BUG, {.height = rt::ui::top(c.分隔条_项目列表) - treeTop});
        }
        placeProjectListUnderSplitter(c);
    } else {
        placeTreeAlone(c);
    }
    showProjectListBlock(c, projectListMode);

    // No heights are given, so both lists keep theirs and a window made 100 higher adds those 100
    // to the content tabs.
    placeRightColumn(c, clientW, std::nullopt, std::nullopt);
    keepPagerFramesRightOfSplitter(c);
    // These are the three panels InitMainWindow adds. The division drops the remainder: a width of
    // 1000 gives 333 each and leaves one pixel over.
    for (int panel = 0; panel < kStatusPanels; ++panel) {
        rt::ui::statusSetPanelWidth(c.状态条_提示信息, panel, clientW / kStatusPanels);
    }
    rt::ui::repaint(c.超级列表框_模块);
    rt::ui::repaint(c.超级列表框_BUG显示);
    rt::ui::repaint(c.超级列表框_项目);
    // Called last, when the panes and splitters registered with the pane manager have their new
    // places.
    host::layoutSplitter(rt::ui::handleOf(units::window), 0, 0);
}

// Reads the tab control's size, so it has to run after a layout has placed the tabs; neither
// layout function calls it.
void LayoutContentTabs() {
    const Rect tabs = rt::ui::geometry(units::高级选择夹1);
    const ControlRef document = units::办公组件_BUG内容;
    // Tabs of 800 by 300 give a document of 790 by 260, with 5 free on either side.
    placeControl(document, 5, kTabContentTop, tabs.width - 10, tabs.height - kTabStripHeight - 12);
    const Rect content = rt::ui::geometry(document);
    placeControl(units::超级列表框_附件内容, 5, content.top, content.width, content.height);
    const ControlRef feedback = units::办公组件_反馈;
    placeControl(feedback, {.left = 5, .top = content.top, .height = content.height});
    const int feedbackRight = rightOf(feedback);
    // The feedback document keeps its width and the list gets the rest: in tabs 800 wide, a
    // document ending at 505 puts the list at 510 with width 285, ending 5 before the edge.
    placeControl(units::超级列表框_反馈, feedbackRight + 5, content.top,
                 tabs.width - feedbackRight - 10, content.height);
}

}  // namespace testmanage
