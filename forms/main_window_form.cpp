/*
 * Builds the main window as plain data: one WindowDef whose unit list is filled by three layout
 * steps, for the top rows, the left column and the right column, and then by the status bar, a
 * common dialog and the menus. Places come from a chain of compile-time constants, so a change to
 * one height moves what lies below it. Each step appends to the same list and pushes a parent
 * before its children, which name it by unit id and are placed relative to it. The order of calls
 * is therefore the order of the units.
 */
#include <string>
#include <utility>

#include "forms/main_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

// Defined in main_window_menus.cpp. The declaration has to stand outside the unnamed namespace
// below: inside it, the name would mean a separate function local to this file, and the real
// definition would not be found.
void addMainWindowMenus(rt::ui::WindowDef& window);

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = main_window;

// First places on a 1024 × 768 client area, as the window's first layout would put them with
// an empty configuration; the created handler lays everything out again from these.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;
constexpr int kMargin = 8;
constexpr int kBannerHeight = 60;
constexpr int kToolbarHeight = 55;
// Rows stack downwards with a gap of 5 between them: the group box starts at 60 + 55 + 5 = 120,
// the combo row at 120 + 46 + 5 = 171 and the columns at 171 + 20 + 5 = 196.
constexpr int kGroupTop = kBannerHeight + kToolbarHeight + 5;
constexpr int kGroupHeight = 46;
constexpr int kGroupWidth = kClientWidth - 2 * kMargin;
constexpr int kComboTop = kGroupTop + kGroupHeight + 5;
constexpr int kColumnTop = kComboTop + 20 + 5;
constexpr int kTreeWidth = 180;
constexpr int kStatusHeight = 22;
constexpr int kStatusTop = kClientHeight - kStatusHeight;
// Integer arithmetic, so the multiplication has to come first: 768 * 35 / 100 gives 268, while 35
// / 100 alone would be 0.
constexpr int kTreeHeight = kClientHeight * 35 / 100;
constexpr int kSplitterLeft = kMargin + kTreeWidth;
// From 196 to 738, which leaves 8 pixels free above the status bar at 746.
constexpr int kColumnHeight = kStatusTop - kColumnTop - 8;
// The 98 is what the column spends on other things than its three panes: two navigation bars (48),
// two splitters (10) and two bands (40). The first band is not counted, as it lies above the
// column. (542 - 98) / 3 gives 148. The 98 is a plain number, so a change to one of those heights
// must be carried into it by hand.
constexpr int kListHeight = (kColumnHeight - 98) / 3;
constexpr int kRightLeft = kSplitterLeft + 5;
// 1024 - 193 - 8 = 823, so the panes end at 1016, in line with the group box and the navigation
// bars.
constexpr int kRightWidth = kClientWidth - kRightLeft - kMargin;
constexpr int kBandHeight = 20;
constexpr int kBarWidth = 530;
constexpr int kBarHeight = 24;
constexpr int kBarLeft = kClientWidth - kBarWidth - kMargin;
constexpr const char* kBarLine = "10066329";  // mid grey, 0x00BBGGRR

// A control on a page is a child of the tab control itself; only the page property, counted from 0
// in the order of the tab's captions, tells which page it belongs to. The properties come by value
// so that the number can be added to the caller's set.
UnitDef onPage(const Unit& u, ControlKind kind, Rect geometry, int page,
               Properties properties = {}) {
    properties.emplace_back("page", std::to_string(page));
    return unit(u, kind, geometry, std::move(properties), units::高级选择夹1);
}

// With parent left at 0 the place is counted from the window. The navigation bars and the group
// box pass their own id, and the same numbers then count from the parent's corner.
UnitDef label(const Unit& u, Rect geometry, std::string caption, int parent = 0,
              std::string alignment = "left") {
    return unit(u, ControlKind::Label, geometry,
                {{"caption", std::move(caption)}, {"alignment", std::move(alignment)}}, parent);
}

// The units of one navigation bar, from left to right after its frame: four buttons, then
// 当前 n/m 页 共 k 行 跳到 [combo] 页, where pages, rows and jump are the parts that change.
struct PageBarUnits {
    // The order of the fields is binding: addRightColumn fills them with designated initialisers,
    // which C++ accepts only in declaration order.
    Unit frame;
    Unit first;
    Unit previous;
    Unit next;
    Unit last;
    Unit current;
    Unit pages;
    Unit pageWord;
    Unit totalWord;
    Unit rows;
    Unit rowWord;
    Unit jumpWord;
    Unit jump;
    Unit jumpPageWord;
};

// A navigation bar under a list, framed by its shape box; the bar's controls are the frame's
// children, so that whoever moves the frame moves the bar.
void addPageBar(rt::ui::WindowDef& window, const PageBarUnits& bar, int top) {
    auto& u = window.units;
    u.push_back(unit(bar.frame, ControlKind::ShapeBox, {kBarLeft, top, kBarWidth, kBarHeight},
                     {{"line", kBarLine}}));
    // The unit converts to its id here, and that id is the parent of the thirteen controls that
    // follow.
    const int f = bar.frame;
    // The bar starts at 0/0 pages, so there is nowhere to go and the four buttons begin disabled.
    // Each button copies this set before it adds its caption.
    const Properties disabled = {{"enabled", "0"}};
    const auto button = [&](const Unit& control, const char* caption, int left) {
        Properties properties = disabled;
        properties.emplace_back("caption", caption);
        u.push_back(
            unit(control, ControlKind::SuperButton, {left, 2, 44, 20}, std::move(properties), f));
    };
    // Steps of 46 leave 2 pixels between buttons 44 wide. From here on the places are fixed
    // numbers that have to fit the frame's 530; the last word starts at 508 and ends at 524.
    button(bar.first, "首页", 4);
    button(bar.previous, "上页", 50);
    button(bar.next, "下页", 96);
    button(bar.last, "尾页", 142);
    u.push_back(label(bar.current, {194, 2, 30, 20}, "当前", f, "right"));
    // Wide enough for "50251/50251".
    u.push_back(label(bar.pages, {226, 2, 80, 20}, "0/0", f, "center"));
    u.push_back(label(bar.pageWord, {308, 2, 16, 20}, "页", f));
    u.push_back(label(bar.totalWord, {330, 2, 16, 20}, "共", f, "right"));
    u.push_back(label(bar.rows, {348, 2, 40, 20}, "0", f, "center"));
    u.push_back(label(bar.rowWord, {390, 2, 16, 20}, "行", f));
    u.push_back(label(bar.jumpWord, {412, 2, 30, 20}, "跳到", f, "right"));
    u.push_back(unit(bar.jump, ControlKind::ComboBox, {444, 2, 60, 20}, {}, f));
    u.push_back(label(bar.jumpPageWord, {508, 2, 16, 20}, "页", f));
}

// Minimise, restore, maximise at the right end of a pane's band.
void addPaneButtons(rt::ui::WindowDef& window, const Unit& minimise, const Unit& restore,
                    const Unit& maximise, int bandTop) {
    constexpr int kSize = 16;
    // The buttons are counted back from the pane's right edge at 1016, to 962, 980 and 998, which
    // leaves 2 pixels between them and 2 at the edge.
    const int right = kRightLeft + kRightWidth;
    // Centres the button in the band: (20 - 16) / 2 puts it 2 pixels below the band's top.
    const int top = bandTop + (kBandHeight - kSize) / 2;
    window.units.push_back(
        unit(minimise, ControlKind::GraphicButton, {right - 3 * kSize - 6, top, kSize, kSize}));
    window.units.push_back(
        unit(restore, ControlKind::GraphicButton, {right - 2 * kSize - 4, top, kSize, kSize}));
    window.units.push_back(
        unit(maximise, ControlKind::GraphicButton, {right - kSize - 2, top, kSize, kSize}));
}

// In the query row the edit box takes the free space: the controls to its right have fixed widths
// and are placed from the right end backwards.
void addTopRows(rt::ui::WindowDef& window) {
    auto& u = window.units;
    u.push_back(unit(units::图片框1, ControlKind::PictureBox, {0, 0, 800, kBannerHeight}));
    u.push_back(
        unit(units::标签_小图, ControlKind::Label, {800, 0, kClientWidth - 800, kBannerHeight}));
    // One line for each button, its fields parted by tabs; the line with an empty caption keeps
    // both tabs so that its last field stays the third.
    u.push_back(unit(units::工具条_BUG处理, ControlKind::Toolbar,
                     {kMargin, kBannerHeight, kClientWidth - kMargin, kToolbarHeight},
                     {{"buttons",
                       "提交修改信息\t137\t0\n基础设置\t133\t1\n测试提交\t130\t1\n\t\t2\n"
                       "打印\t3\t1\n帮助\t0\t0\n关于\t4\t0\n退出\t9\t0"},
                      {"style", "list"}}));

    // The skin's pictures of the query and filter buttons carry their meaning; a caption would
    // be drawn across them.
    constexpr int kQueryButtonWidth = 60;
    // The filter list lies under the filter button: the button opens its drop-down. It comes
    // before the group box so that the box covers it.
    constexpr int kFilterLeft = kGroupWidth - kQueryButtonWidth - 8;
    // This list is a child of the window but the button is a child of the group box, so the box's
    // own place is added by hand: 8 + 940 = 948 and 120 + 11 = 131, exactly the button's corner on
    // the window.
    u.push_back(unit(units::组合框_筛选, ControlKind::ComboBox,
                     {kMargin + kFilterLeft, kGroupTop + 11, kQueryButtonWidth, 22}));
    u.push_back(unit(units::分组框, ControlKind::GroupBox,
                     {kMargin, kGroupTop, kGroupWidth, kGroupHeight}));
    const int g = units::分组框;
    u.push_back(unit(units::组合框_查找范围, ControlKind::ComboBox, {8, 12, 90, 22}, {}, g));
    u.push_back(label(units::标签4, {104, 12, 60, 22}, "查询内容", g, "right"));
    // Back from the filter button at 940: the query button with its gap, then the check box with
    // its gap, gives 790. The check box ends at 870 and the query button starts at 875.
    constexpr int kCheckLeft = kFilterLeft - kQueryButtonWidth - 5 - 80 - 5;
    // The width is what the label and the check box leave: 790 - 104 - 60 - 5 = 621, so the box
    // runs from 166 to 787. The 104 and 60 repeat the label's place and width and must change with
    // them.
    u.push_back(unit(units::编辑框_查询, ControlKind::EditBox,
                     {166, 12, kCheckLeft - 104 - 60 - 5, 22}, {}, g));
    u.push_back(unit(units::选择框1, ControlKind::CheckBox, {kCheckLeft, 12, 80, 22},
                     {{"caption", "模糊查询"}}, g));
    // Two pixels taller than its neighbours and one higher, so that their middles meet at 23.
    u.push_back(unit(units::超级按钮_查询, ControlKind::SuperButton,
                     {kFilterLeft - kQueryButtonWidth - 5, 11, kQueryButtonWidth, 24}, {}, g));
    u.push_back(unit(units::超级按钮_筛选, ControlKind::SuperButton,
                     {kFilterLeft, 11, kQueryButtonWidth, 24}, {}, g));
}

// The tree has a fixed share of the client height and the project list takes what is left below
// it: from 489 it gets 746 - 489 - 8 = 249 and ends at 738, level with the panes on the right.
void addLeftColumn(rt::ui::WindowDef& window) {
    auto& u = window.units;
    u.push_back(unit(units::组合框_BUG, ControlKind::ComboBox, {kMargin, kComboTop, kTreeWidth, 20},
                     {{"items", "提交时间\n项目类型\n测试类型"}, {"index", "1"}}));
    u.push_back(unit(units::树型框_BUG, ControlKind::TreeView,
                     {kMargin, kColumnTop, kTreeWidth, kTreeHeight}));
    constexpr int kBlockTop = kColumnTop + kTreeHeight;
    u.push_back(unit(units::分隔条_项目列表, ControlKind::Splitter,
                     {kMargin, kBlockTop, kTreeWidth, 5}, {{"orientation", "horizontal"}}));
    u.push_back(label(units::标签_列表, {kMargin, kBlockTop + 5, kTreeWidth, 20}, "项目列表"));
    constexpr int kProjectTop = kBlockTop + 5 + 20;
    u.push_back(unit(units::超级列表框_项目, ControlKind::ReportList,
                     {kMargin, kProjectTop, kTreeWidth, kStatusTop - kProjectTop - 8}));
    u.push_back(unit(units::分隔条_纵向, ControlKind::Splitter,
                     {kSplitterLeft, kColumnTop, 5, kColumnHeight}, {{"orientation", "vertical"}}));
}

// Three panes down the right: modules, test records, content tabs; each with a band above it
// (caption and pane buttons) and the two lists with their navigation bars below.
void addRightColumn(rt::ui::WindowDef& window) {
    // The helpers append to window.units while u is in use. That works because u refers to the
    // vector itself; a reference to one of its elements could be left dangling by the next push.
    auto& u = window.units;
    const int bandLeft = kRightLeft + 5;

    // This band shares the row of the left column's combo box, which is why y starts below it at
    // kColumnTop.
    u.push_back(label(units::标签_模块, {bandLeft, kComboTop, 100, kBandHeight}, "模块列表"));
    addPaneButtons(window, units::图形按钮_最小化1, units::图形按钮_恢复1, units::图形按钮_最大化1,
                   kComboTop);
    // y is the top of the next free row, and each step adds the height just used: 196, 344, 368,
    // 373, 393, 541, 565, 570 and finally 590 for the tabs.
    int y = kColumnTop;
    u.push_back(unit(units::超级列表框_模块, ControlKind::ReportList,
                     {kRightLeft, y, kRightWidth, kListHeight}));
    y += kListHeight;
    addPageBar(window,
               {.frame = units::外形框_外形,
                .first = units::超级按钮_首页,
                .previous = units::超级按钮_上页,
                .next = units::超级按钮_下页,
                .last = units::超级按钮_尾页,
                .current = units::当前,
                .pages = units::标签_页,
                .pageWord = units::页数1,
                .totalWord = units::标签1,
                .rows = units::标签_行,
                .rowWord = units::标签2,
                .jumpWord = units::页数2,
                .jump = units::组合框_跳到,
                .jumpPageWord = units::标签3},
               y);
    y += kBarHeight;
    u.push_back(unit(units::分隔条_横向1, ControlKind::Splitter, {kRightLeft, y, kRightWidth, 5},
                     {{"orientation", "horizontal"}}));
    y += 5;

    u.push_back(label(units::标签_BUG, {bandLeft, y, 100, kBandHeight}, "测试记录"));
    addPaneButtons(window, units::图形按钮_最小化2, units::图形按钮_恢复2, units::图形按钮_最大化2,
                   y);
    y += kBandHeight;
    u.push_back(unit(units::超级列表框_BUG显示, ControlKind::ReportList,
                     {kRightLeft, y, kRightWidth, kListHeight}));
    y += kListHeight;
    // The unit names of the second bar are not those of the first with a 1 added (标签5, 标签9 and
    // 标签10, for example), so match them by field.
    addPageBar(window,
               {.frame = units::外形框_外形1,
                .first = units::超级按钮_首页1,
                .previous = units::超级按钮_上页1,
                .next = units::超级按钮_下页1,
                .last = units::超级按钮_尾页1,
                .current = units::当前1,
                .pages = units::标签_页1,
                .pageWord = units::页数3,
                .totalWord = units::标签5,
                .rows = units::标签_行1,
                .rowWord = units::标签9,
                .jumpWord = units::页数4,
                .jump = units::组合框_跳到1,
                .jumpPageWord = units::标签10},
               y);
    y += kBarHeight;
    u.push_back(unit(units::分隔条_横向2, ControlKind::Splitter, {kRightLeft, y, kRightWidth, 5},
                     {{"orientation", "horizontal"}}));
    y += 5;

    u.push_back(label(units::透明标签1, {bandLeft, y, 100, kBandHeight}, "测试内容"));
    addPaneButtons(window, units::图形按钮_最小化3, units::图形按钮_恢复3, units::图形按钮_最大化3,
                   y);
    y += kBandHeight;
    // The tabs take the rest, 746 - 590 - 8 = 148, and with it the pixel or two that the division
    // by three may leave over.
    const int tabsHeight = kStatusTop - y - 8;
    u.push_back(unit(units::高级选择夹1, ControlKind::TabControl,
                     {kRightLeft, y, kRightWidth, tabsHeight},
                     {{"pages", "内容明细\n附件内容\n反馈信息"}, {"index", "0"}}));

    // Page coordinates; the tab header takes about 26 pixels of the control's height.
    const Rect page = {4, 4, kRightWidth - 12, tabsHeight - 26 - 10};
    u.push_back(
        onPage(units::办公组件_BUG内容, ControlKind::DocumentEditor, page, 0, {{"readonly", "1"}}));
    u.push_back(onPage(units::超级列表框_附件内容, ControlKind::ReportList, page, 1,
                       {{"columns", "测试附件\t400"}}));
    constexpr int kFeedbackListWidth = 240;
    // 811 - 240 - 5 = 566, so the attachment list starts at 4 + 566 + 5 = 575 and ends at 815,
    // where the other pages' controls end too.
    const int documentWidth = page.width - kFeedbackListWidth - 5;
    u.push_back(onPage(units::办公组件_反馈, ControlKind::DocumentEditor,
                       {page.left, page.top, documentWidth, page.height}, 2, {{"readonly", "1"}}));
    u.push_back(onPage(units::超级列表框_反馈, ControlKind::ReportList,
                       {page.left + documentWidth + 5, page.top, kFeedbackListWidth, page.height},
                       2, {{"columns", "反馈附件\t220"}}));
}

}  // namespace

// Each call builds a new definition and returns it by value, so a caller may change its copy
// without touching another's.
rt::ui::WindowDef mainWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = MainWindow;
    window.name = "MainWindow";
    window.caption = "处理测试信息";
    window.geometry = {0, 0, kClientWidth, kClientHeight};

    addTopRows(window);
    addLeftColumn(window);
    addRightColumn(window);
    window.units.push_back(unit(units::状态条_提示信息, ControlKind::StatusBar,
                                {0, kStatusTop, kClientWidth, kStatusHeight},
                                {{"panels", "\t50\n\t50\n\t50"}}));
    // A dialog has no place on the window, hence the empty rectangle.
    window.units.push_back(
        unit(units::通用对话框1, ControlKind::CommonDialog, {}, {{"filter", "*.*|*.*"}}));
    addMainWindowMenus(window);
    return window;
}

}  // namespace testmanage::forms
