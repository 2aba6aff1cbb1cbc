#include <string>
#include <utility>

#include "forms/main_window_units.h"
#include "forms/register_windows.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = main_window;

constexpr int kPageBarHeight = 24;

UnitDef unit(int id, std::string name, ControlKind kind, Rect geometry, Properties properties = {},
             int parent = 0) {
    return UnitDef{id, std::move(name), kind, parent, geometry, std::move(properties)};
}

UnitDef onPage(int id, std::string name, ControlKind kind, Rect geometry, int page) {
    return unit(id, std::move(name), kind, geometry, {{"page", std::to_string(page)}},
                units::高级选择夹1);
}

struct PageBarUnits {
    int first;
    int previous;
    int next;
    int last;
    int jump;
    int rows;
    int pages;
    const char* suffix;
};

// A navigation bar under a list: four page buttons, the jump combo and the two counters.
void addPageBar(rt::ui::WindowDef& window, const PageBarUnits& bar, int left, int top) {
    const std::string suffix = bar.suffix;
    const int buttonTop = top + 1;
    window.units.push_back(unit(bar.first, "超级按钮_首页" + suffix, ControlKind::SuperButton,
                                {left, buttonTop, 50, 22}, {{"caption", "首页"}}));
    window.units.push_back(unit(bar.previous, "超级按钮_上页" + suffix, ControlKind::SuperButton,
                                {left + 54, buttonTop, 50, 22}, {{"caption", "上页"}}));
    window.units.push_back(unit(bar.next, "超级按钮_下页" + suffix, ControlKind::SuperButton,
                                {left + 108, buttonTop, 50, 22}, {{"caption", "下页"}}));
    window.units.push_back(unit(bar.last, "超级按钮_尾页" + suffix, ControlKind::SuperButton,
                                {left + 162, buttonTop, 50, 22}, {{"caption", "尾页"}}));
    window.units.push_back(unit(bar.jump, "组合框_跳到" + suffix, ControlKind::ComboBox,
                                {left + 220, buttonTop, 60, 22}));
    window.units.push_back(
        unit(bar.rows, "标签_行" + suffix, ControlKind::Label, {left + 290, top + 3, 80, 18}));
    window.units.push_back(
        unit(bar.pages, "标签_页" + suffix, ControlKind::Label, {left + 380, top + 3, 80, 18}));
}

}  // namespace

// Rough first places on 1024 × 768: toolbar and query row on top, the grouping combo, tree and
// project list down the left, the module list, the test-record list and the content tabs down
// the right, the status bar at the foot. The window's own layout moves them once it runs.
rt::ui::WindowDef mainWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = MainWindow;
    window.name = "MainWindow";
    window.caption = "处理测试信息";
    window.geometry = {0, 0, 1024, 768};

    auto& u = window.units;
    u.push_back(
        unit(units::工具条_BUG处理, "工具条_BUG处理", ControlKind::Toolbar, {0, 0, 1024, 55}));

    u.push_back(unit(units::编辑框_查询, "编辑框_查询", ControlKind::EditBox, {8, 66, 200, 22}));
    u.push_back(unit(units::选择框1, "选择框1", ControlKind::CheckBox, {216, 66, 80, 22},
                     {{"caption", "模糊查询"}}));
    u.push_back(unit(units::超级按钮_查询, "超级按钮_查询", ControlKind::SuperButton,
                     {304, 65, 60, 24}, {{"caption", "查询"}}));
    u.push_back(unit(units::超级按钮_筛选, "超级按钮_筛选", ControlKind::SuperButton,
                     {372, 65, 60, 24}, {{"caption", "筛选"}}));
    u.push_back(unit(units::组合框_筛选, "组合框_筛选", ControlKind::ComboBox, {440, 66, 100, 22}));

    u.push_back(unit(units::组合框_BUG, "组合框_BUG", ControlKind::ComboBox, {0, 104, 180, 22},
                     {{"items", "提交时间\n项目类型\n测试类型"}, {"index", "1"}}));
    u.push_back(unit(units::树型框_BUG, "树型框_BUG", ControlKind::TreeView, {0, 128, 180, 380}));
    u.push_back(unit(units::超级列表框_项目, "超级列表框_项目", ControlKind::ReportList,
                     {0, 512, 180, 230}));

    const int right = 184;
    const int rightWidth = 1024 - right;
    u.push_back(unit(units::超级列表框_模块, "超级列表框_模块", ControlKind::ReportList,
                     {right, 104, rightWidth, 150}));
    addPageBar(window,
               {units::超级按钮_首页, units::超级按钮_上页, units::超级按钮_下页,
                units::超级按钮_尾页, units::组合框_跳到, units::标签_行, units::标签_页, ""},
               right, 256);
    u.push_back(unit(units::超级列表框_BUG显示, "超级列表框_BUG显示", ControlKind::ReportList,
                     {right, 256 + kPageBarHeight + 4, rightWidth, 200}));
    addPageBar(window,
               {units::超级按钮_首页1, units::超级按钮_上页1, units::超级按钮_下页1,
                units::超级按钮_尾页1, units::组合框_跳到1, units::标签_行1, units::标签_页1, "1"},
               right, 486);

    u.push_back(unit(units::高级选择夹1, "高级选择夹1", ControlKind::TabControl,
                     {right, 514, rightWidth, 228}, {{"pages", "内容明细\n附件内容\n反馈信息"}}));
    const Rect page = {0, 0, rightWidth - 8, 196};
    u.push_back(
        onPage(units::办公组件_BUG内容, "办公组件_BUG内容", ControlKind::DocumentEditor, page, 0));
    u.push_back(onPage(units::超级列表框_附件内容, "超级列表框_附件内容", ControlKind::ReportList,
                       page, 1));
    u.push_back(onPage(units::办公组件_反馈, "办公组件_反馈", ControlKind::DocumentEditor,
                       {0, 0, page.width - 244, page.height}, 2));
    u.push_back(onPage(units::超级列表框_反馈, "超级列表框_反馈", ControlKind::ReportList,
                       {page.width - 240, 0, 240, page.height}, 2));

    u.push_back(unit(units::状态条_提示信息, "状态条_提示信息", ControlKind::StatusBar,
                     {0, 746, 1024, 22}, {{"panels", "\t50\n\t50\n\t50"}}));
    u.push_back(unit(units::通用对话框1, "通用对话框1", ControlKind::CommonDialog, {},
                     {{"filter", "*.*|*.*"}}));
    u.push_back(unit(units::设置, "设置", ControlKind::Menu, {}, {{"caption", "设置"}}));
    return window;
}

}  // namespace testmanage::forms
