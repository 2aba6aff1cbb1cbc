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

}  // namespace testmanage::forms::module_settings_window
