/*
 * Gives the feedback window's units their ids, 1 to 16 without gaps; the numbers follow neither
 * the layout nor the order in which the window definition adds the units.
 */
#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of FeedbackWindow. The window itself is unit 0.
namespace testmanage::forms::feedback_window {

inline constexpr rt::ui::ControlRef window{FeedbackWindow, 0};

TM_UNIT(工具条_表格, 1);
TM_UNIT(编辑框_模块类别, 2);
TM_UNIT(编辑框_测试类型, 3);
TM_UNIT(编辑框_附件, 4);
TM_UNIT(编辑框_编号, 5);
TM_UNIT(超级按钮_发送, 6);
TM_UNIT(办公组件_发送, 7);
TM_UNIT(工具条_介面, 8);
TM_UNIT(组合框_字体, 9);
TM_UNIT(组合框_字体大小, 10);
TM_UNIT(超级按钮_附件, 11);
TM_UNIT(超级按钮_关闭, 12);
TM_UNIT(标签1, 13);
TM_UNIT(标签2, 14);
TM_UNIT(标签3, 15);
TM_UNIT(标签4, 16);

}  // namespace testmanage::forms::feedback_window
