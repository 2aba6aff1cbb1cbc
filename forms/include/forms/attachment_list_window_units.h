#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of AttachmentListWindow. The window itself is unit 0.
namespace testmanage::forms::attachment_list_window {

inline constexpr rt::ui::ControlRef window{AttachmentListWindow, 0};

TM_UNIT(超级列表框1, 1);
TM_UNIT(超级按钮_添加, 2);
TM_UNIT(超级按钮_删除, 3);
TM_UNIT(超级按钮_列表, 4);

}  // namespace testmanage::forms::attachment_list_window
