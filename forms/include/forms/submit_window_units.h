#pragma once

// Units of SubmitWindow. The window itself is unit 0.
namespace testmanage::forms::submit_window {

inline constexpr int 工具条 = 1;
inline constexpr int 工具条_介面 = 2;
inline constexpr int 工具条_表格 = 3;
inline constexpr int 编辑框_模块类型 = 4;
inline constexpr int 编辑框_测试类型 = 5;
inline constexpr int 编辑框_编号 = 6;
inline constexpr int 编辑框_附件 = 7;
inline constexpr int 超级按钮_模块类型 = 8;
inline constexpr int 超级按钮_测试类型 = 9;
inline constexpr int 超级按钮_附件 = 10;
inline constexpr int 组合框_字体 = 11;
inline constexpr int 组合框_字体大小 = 12;
inline constexpr int 办公组件_发送 = 13;
inline constexpr int 树型框_选择类别 = 14;

}  // namespace testmanage::forms::submit_window
