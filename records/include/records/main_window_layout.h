#pragma once

#include <cstdint>
#include <optional>

#include "forms/main_window_units.h"
#include "runtime/ui/control_ref.h"

// Where MainWindow's controls go: the first layout from the host's layout configuration, the
// layout after every resize, the content tabs, and the four splitters' handlers.
namespace testmanage {

// The units that the layout places, in the order the layout takes them; a default-built set
// names MainWindow's own units.
struct MainWindowLayoutControls {
    rt::ui::ControlRef 图片框1 = forms::main_window::图片框1;
    rt::ui::ControlRef 标签_小图 = forms::main_window::标签_小图;
    rt::ui::ControlRef 工具条_BUG处理 = forms::main_window::工具条_BUG处理;
    rt::ui::ControlRef 分组框 = forms::main_window::分组框;
    rt::ui::ControlRef 超级按钮_筛选 = forms::main_window::超级按钮_筛选;
    rt::ui::ControlRef 组合框_筛选 = forms::main_window::组合框_筛选;
    rt::ui::ControlRef 超级按钮_查询 = forms::main_window::超级按钮_查询;
    rt::ui::ControlRef 选择框1 = forms::main_window::选择框1;
    rt::ui::ControlRef 编辑框_查询 = forms::main_window::编辑框_查询;
    rt::ui::ControlRef 标签4 = forms::main_window::标签4;
    rt::ui::ControlRef 组合框_BUG = forms::main_window::组合框_BUG;
    rt::ui::ControlRef 树型框_BUG = forms::main_window::树型框_BUG;
    rt::ui::ControlRef 分隔条_项目列表 = forms::main_window::分隔条_项目列表;
    rt::ui::ControlRef 标签_列表 = forms::main_window::标签_列表;
    rt::ui::ControlRef 超级列表框_项目 = forms::main_window::超级列表框_项目;
    rt::ui::ControlRef 分隔条_纵向 = forms::main_window::分隔条_纵向;
    rt::ui::ControlRef 标签_模块 = forms::main_window::标签_模块;
    rt::ui::ControlRef 超级列表框_模块 = forms::main_window::超级列表框_模块;
    rt::ui::ControlRef 外形框_外形 = forms::main_window::外形框_外形;
    rt::ui::ControlRef 分隔条_横向1 = forms::main_window::分隔条_横向1;
    rt::ui::ControlRef 标签_BUG = forms::main_window::标签_BUG;
    rt::ui::ControlRef 超级列表框_BUG显示 = forms::main_window::超级列表框_BUG显示;
    rt::ui::ControlRef 外形框_外形1 = forms::main_window::外形框_外形1;
    rt::ui::ControlRef 分隔条_横向2 = forms::main_window::分隔条_横向2;
    rt::ui::ControlRef 透明标签1 = forms::main_window::透明标签1;
    rt::ui::ControlRef 高级选择夹1 = forms::main_window::高级选择夹1;
    rt::ui::ControlRef 状态条_提示信息 = forms::main_window::状态条_提示信息;
};

// First layout (the created handler runs it): sizes from configuration group "010".
void LayoutMainWindow(std::int32_t connection, const MainWindowLayoutControls& c = {});
// After every resize, and after the grouping mode changes: the project-list block shows in
// grouping mode 1 only. Reads no configuration, reports nothing.
void RelayoutMainWindow(const MainWindowLayoutControls& c = {});
// The documents and lists inside the content tabs' pages.
void LayoutContentTabs();
// Resized and the four splitters' Moved handlers.
void BindMainWindowLayoutEvents();

// Shared by the layouts and the splitter handlers.
//
// Every place the layout computes goes through here: a negative width or height becomes 0.
void placeControl(rt::ui::ControlRef ref, int left, int top, int width, int height);
// What one layout rule sets; an empty field keeps the control's value.
struct ControlPlace {
    std::optional<int> left = std::nullopt;
    std::optional<int> top = std::nullopt;
    std::optional<int> width = std::nullopt;
    std::optional<int> height = std::nullopt;
};
void placeControl(rt::ui::ControlRef ref, const ControlPlace& place);
// A real cut toward zero to an int, saturated at the int range (NaN gives 0).
int cutToInt(double value);
// Each pager frame that lies left of the vertical splitter's right edge moves to that edge.
void keepPagerFramesRightOfSplitter(const MainWindowLayoutControls& c);

}  // namespace testmanage
