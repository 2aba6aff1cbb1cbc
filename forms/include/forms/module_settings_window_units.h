/*
 * Gives the module settings window's units their ids, 1 to 27 without gaps.
 */
#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of ModuleSettingsWindow. The window itself is unit 0.
namespace testmanage::forms::module_settings_window {

inline constexpr rt::ui::ControlRef window{ModuleSettingsWindow, 0};

TM_UNIT(树型框_项目名, 1);
TM_UNIT(超级列表框_模块列表, 2);
TM_UNIT(工具条_模块设置, 3);
TM_UNIT(编辑框_模块编号, 4);
TM_UNIT(编辑框_项目类别, 5);
TM_UNIT(编辑框_模块名称, 6);
TM_UNIT(编辑框_版本, 7);
TM_UNIT(编辑框_负责人, 8);
TM_UNIT(编辑框_测试, 9);
TM_UNIT(编辑框_备注, 10);
TM_UNIT(日期框_起始时间, 11);
TM_UNIT(日期框_结束时间, 12);
TM_UNIT(超级按钮_添加, 13);
TM_UNIT(超级按钮_修改, 14);
TM_UNIT(超级按钮_删除, 15);
TM_UNIT(超级按钮_项目, 16);
// A label's id is the number in its name plus 16. Names such as 标签1 also exist for other windows
// under other ids, so the namespace matters.
TM_UNIT(标签1, 17);
TM_UNIT(标签2, 18);
TM_UNIT(标签3, 19);
TM_UNIT(标签4, 20);
TM_UNIT(标签5, 21);
TM_UNIT(标签6, 22);
TM_UNIT(标签7, 23);
TM_UNIT(标签8, 24);
TM_UNIT(标签9, 25);
TM_UNIT(标签10, 26);
TM_UNIT(画板1, 27);

}  // namespace testmanage::forms::module_settings_window
