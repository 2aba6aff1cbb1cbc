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

}  // namespace testmanage::forms::feedback_window
