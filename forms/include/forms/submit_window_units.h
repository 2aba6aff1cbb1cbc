/*
 * Gives the submit window's units their ids, 1 to 18 without gaps; names shared with the feedback
 * window have their own numbers, such as 工具条_表格, which is 3 here and 1 there.
 */
#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of SubmitWindow. The window itself is unit 0.
namespace testmanage::forms::submit_window {

inline constexpr rt::ui::ControlRef window{SubmitWindow, 0};

TM_UNIT(工具条, 1);
TM_UNIT(工具条_介面, 2);
TM_UNIT(工具条_表格, 3);
TM_UNIT(编辑框_模块类型, 4);
TM_UNIT(编辑框_测试类型, 5);
TM_UNIT(编辑框_编号, 6);
TM_UNIT(编辑框_附件, 7);
TM_UNIT(超级按钮_模块类型, 8);
TM_UNIT(超级按钮_测试类型, 9);
TM_UNIT(超级按钮_附件, 10);
TM_UNIT(组合框_字体, 11);
TM_UNIT(组合框_字体大小, 12);
TM_UNIT(办公组件_发送, 13);
TM_UNIT(树型框_选择类别, 14);
TM_UNIT(标签1, 15);
TM_UNIT(标签2, 16);
TM_UNIT(标签3, 17);
TM_UNIT(标签4, 18);

}  // namespace testmanage::forms::submit_window
