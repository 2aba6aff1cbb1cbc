#pragma once

// Units of FeedbackWindow. The window itself is unit 0.
namespace testmanage::forms::feedback_window {

inline constexpr int 工具条_表格 = 1;
inline constexpr int 编辑框_模块类别 = 2;
inline constexpr int 编辑框_测试类型 = 3;
inline constexpr int 编辑框_附件 = 4;
inline constexpr int 编辑框_编号 = 5;
inline constexpr int 超级按钮_发送 = 6;
inline constexpr int 办公组件_发送 = 7;

}  // namespace testmanage::forms::feedback_window
