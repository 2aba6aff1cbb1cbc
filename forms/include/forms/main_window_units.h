#pragma once

// Units of MainWindow. The window itself is unit 0.
namespace testmanage::forms::main_window {

// Main toolbar, query group and navigation.
inline constexpr int 工具条_BUG处理 = 1;
inline constexpr int 编辑框_查询 = 2;
inline constexpr int 选择框1 = 3;
inline constexpr int 超级按钮_查询 = 4;
inline constexpr int 超级按钮_筛选 = 5;
inline constexpr int 组合框_筛选 = 6;
inline constexpr int 组合框_BUG = 7;
inline constexpr int 树型框_BUG = 8;

// The lists.
inline constexpr int 超级列表框_项目 = 10;
inline constexpr int 超级列表框_模块 = 11;
inline constexpr int 超级列表框_BUG显示 = 12;

// The module list's navigation bar.
inline constexpr int 超级按钮_首页 = 20;
inline constexpr int 超级按钮_上页 = 21;
inline constexpr int 超级按钮_下页 = 22;
inline constexpr int 超级按钮_尾页 = 23;
inline constexpr int 组合框_跳到 = 24;
inline constexpr int 标签_行 = 25;
inline constexpr int 标签_页 = 26;

// The test-record list's navigation bar.
inline constexpr int 超级按钮_首页1 = 30;
inline constexpr int 超级按钮_上页1 = 31;
inline constexpr int 超级按钮_下页1 = 32;
inline constexpr int 超级按钮_尾页1 = 33;
inline constexpr int 组合框_跳到1 = 34;
inline constexpr int 标签_行1 = 35;
inline constexpr int 标签_页1 = 36;

// The content tabs and what their pages hold.
inline constexpr int 高级选择夹1 = 40;
inline constexpr int 办公组件_BUG内容 = 41;
inline constexpr int 超级列表框_附件内容 = 42;
inline constexpr int 办公组件_反馈 = 43;
inline constexpr int 超级列表框_反馈 = 44;

inline constexpr int 状态条_提示信息 = 50;
inline constexpr int 通用对话框1 = 51;
inline constexpr int 设置 = 60;

}  // namespace testmanage::forms::main_window
