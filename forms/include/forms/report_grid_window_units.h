#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of ReportGridWindow, the auxiliary window that holds the report grid. The window itself
// is unit 0. The grid's cells and its formula evaluation belong to 表格1 and the runtime.
namespace testmanage::forms::report_grid_window {

inline constexpr rt::ui::ControlRef window{ReportGridWindow, 0};

TM_UNIT(标签1, 1);
TM_UNIT(表格1, 2);
TM_UNIT(时钟1, 3);

}  // namespace testmanage::forms::report_grid_window
