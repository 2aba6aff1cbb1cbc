#pragma once

#include "forms/unit.h"
#include "forms/window_ids.h"

// Units of AddFormulaColumnWindow and EditFormulaColumnWindow, which have the same units under
// the same ids. Each window itself is unit 0.
#define TM_FORMULA_COLUMN_UNITS \
    TM_UNIT(标签4, 1);          \
    TM_UNIT(新列名编辑框, 2);   \
    TM_UNIT(标签2, 3);          \
    TM_UNIT(公式编辑框, 4);     \
    TM_UNIT(标签1, 5);          \
    TM_UNIT(列内容, 6);         \
    TM_UNIT(标签3, 7);          \
    TM_UNIT(标签5, 8);          \
    TM_UNIT(确定, 9);           \
    TM_UNIT(取消, 10)

namespace testmanage::forms::add_formula_column_window {

inline constexpr rt::ui::ControlRef window{AddFormulaColumnWindow, 0};
TM_FORMULA_COLUMN_UNITS;

}  // namespace testmanage::forms::add_formula_column_window

namespace testmanage::forms::edit_formula_column_window {

inline constexpr rt::ui::ControlRef window{EditFormulaColumnWindow, 0};
TM_FORMULA_COLUMN_UNITS;

}  // namespace testmanage::forms::edit_formula_column_window

#undef TM_FORMULA_COLUMN_UNITS
