#pragma once

// Units of MainWindow. The window itself is unit 0.
namespace testmanage::forms::main_window {

// Banner row at the top.
inline constexpr int 图片框1 = 56;
inline constexpr int 标签_小图 = 57;

// Main toolbar and the query group; the query group box holds 标签4, 编辑框_查询, 选择框1 and
// the two super buttons, in its own coordinates.
inline constexpr int 工具条_BUG处理 = 1;
inline constexpr int 分组框 = 9;
inline constexpr int 标签4 = 13;
inline constexpr int 编辑框_查询 = 2;
inline constexpr int 选择框1 = 3;
inline constexpr int 超级按钮_查询 = 4;
inline constexpr int 超级按钮_筛选 = 5;
inline constexpr int 组合框_筛选 = 6;
inline constexpr int 组合框_查找范围 = 14;

// Left column: grouping combo, tree and the project-list block under it.
inline constexpr int 组合框_BUG = 7;
inline constexpr int 树型框_BUG = 8;
inline constexpr int 分隔条_项目列表 = 16;
inline constexpr int 标签_列表 = 15;
inline constexpr int 超级列表框_项目 = 10;

// Splitters between the columns and between the right column's panes.
inline constexpr int 分隔条_纵向 = 46;
inline constexpr int 分隔条_横向1 = 47;
inline constexpr int 分隔条_横向2 = 48;

// Right column: the lists with their band labels.
inline constexpr int 标签_模块 = 17;
inline constexpr int 超级列表框_模块 = 11;
inline constexpr int 标签_BUG = 18;
inline constexpr int 超级列表框_BUG显示 = 12;

// The module list's navigation bar, framed by 外形框_外形 (the bar's controls are its children).
inline constexpr int 外形框_外形 = 27;
inline constexpr int 超级按钮_首页 = 20;
inline constexpr int 超级按钮_上页 = 21;
inline constexpr int 超级按钮_下页 = 22;
inline constexpr int 超级按钮_尾页 = 23;
inline constexpr int 组合框_跳到 = 24;
inline constexpr int 标签_行 = 25;
inline constexpr int 标签_页 = 26;
inline constexpr int 当前 = 80;
inline constexpr int 页数1 = 81;
inline constexpr int 标签1 = 82;
inline constexpr int 标签2 = 83;
inline constexpr int 页数2 = 84;
inline constexpr int 标签3 = 85;

// The test-record list's navigation bar, framed by 外形框_外形1.
inline constexpr int 外形框_外形1 = 37;
inline constexpr int 超级按钮_首页1 = 30;
inline constexpr int 超级按钮_上页1 = 31;
inline constexpr int 超级按钮_下页1 = 32;
inline constexpr int 超级按钮_尾页1 = 33;
inline constexpr int 组合框_跳到1 = 34;
inline constexpr int 标签_行1 = 35;
inline constexpr int 标签_页1 = 36;
inline constexpr int 当前1 = 86;
inline constexpr int 页数3 = 87;
inline constexpr int 标签5 = 88;
inline constexpr int 标签9 = 89;
inline constexpr int 页数4 = 90;
inline constexpr int 标签10 = 91;

// The content tabs (pane 3) and what their pages hold.
inline constexpr int 透明标签1 = 45;
inline constexpr int 高级选择夹1 = 40;
inline constexpr int 办公组件_BUG内容 = 41;
inline constexpr int 超级列表框_附件内容 = 42;
inline constexpr int 办公组件_反馈 = 43;
inline constexpr int 超级列表框_反馈 = 44;

// Pane buttons, three per pane, at the right end of the pane's band.
inline constexpr int 图形按钮_最小化1 = 71;
inline constexpr int 图形按钮_恢复1 = 72;
inline constexpr int 图形按钮_最大化1 = 73;
inline constexpr int 图形按钮_最小化2 = 74;
inline constexpr int 图形按钮_恢复2 = 75;
inline constexpr int 图形按钮_最大化2 = 76;
inline constexpr int 图形按钮_最小化3 = 77;
inline constexpr int 图形按钮_恢复3 = 78;
inline constexpr int 图形按钮_最大化3 = 79;

inline constexpr int 状态条_提示信息 = 50;
inline constexpr int 通用对话框1 = 51;

// Menu 设置 (the 基础设置 drop-down).
inline constexpr int 设置 = 60;
inline constexpr int 项目类型设置 = 61;
inline constexpr int 测试类型设置 = 62;
inline constexpr int 设置_分隔线 = 63;
inline constexpr int 项目设置 = 64;
inline constexpr int 模块设置 = 65;

// Menu 附件 (the attachment lists' popup).
inline constexpr int 附件 = 100;
inline constexpr int 另存为 = 101;
inline constexpr int 打开 = 102;

// Menu 测试 (the 测试提交 drop-down).
inline constexpr int 测试 = 110;
inline constexpr int 提交 = 111;
inline constexpr int 修改 = 112;
inline constexpr int 删除 = 113;

// Menu 打印 (the 打印 drop-down).
inline constexpr int 打印 = 120;
inline constexpr int 打印模块表 = 121;
inline constexpr int 打印测试表 = 122;
inline constexpr int 打印_分隔线 = 123;
inline constexpr int 打印测试内容 = 124;
inline constexpr int 打印反馈信息 = 125;

}  // namespace testmanage::forms::main_window
