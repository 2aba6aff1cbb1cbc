/*
 * Builds the add and the edit formula windows from one shared layout: three labelled inputs, two
 * lines of help text and the confirm and cancel buttons. The two public functions differ only in
 * the id, name and caption they pass. Units named through the add window's namespace serve both
 * windows, which holds as long as the macro in the units header gives both the same ids.
 */
#include <string>
#include <utility>

#include "forms/formula_column_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
// Both windows have these units under the same ids.
namespace units = add_formula_column_window;

constexpr int kClientWidth = 400;
constexpr int kClientHeight = 194;
constexpr int kFieldLeft = 90;
// 400 - 90 - 12 = 298, so a field ends 12 short of the right edge, equal to the labels' left
// margin.
constexpr int kFieldWidth = kClientWidth - kFieldLeft - 12;

UnitDef label(const Unit& u, Rect geometry, const char* caption) {
    return unit(u, ControlKind::Label, geometry, {{"caption", caption}});
}

rt::ui::WindowDef formulaColumnWindow(int id, const char* name, const char* caption) {
    rt::ui::WindowDef window;
    window.id = id;
    window.name = name;
    window.caption = caption;
    window.geometry = {0, 0, kClientWidth, kClientHeight};
    window.resizable = false;

    auto& u = window.units;
    // A label starts 2 below its box and ends level with it: 14 + 20 and 12 + 22 are both 34. Each
    // further input row is 30 lower.
    u.push_back(label(units::标签4, {12, 14, 76, 20}, "新增列名:"));
    u.push_back(unit(units::新列名编辑框, ControlKind::EditBox, {kFieldLeft, 12, kFieldWidth, 22}));
    u.push_back(label(units::标签2, {12, 44, 76, 20}, "公式:"));
    u.push_back(unit(units::公式编辑框, ControlKind::EditBox, {kFieldLeft, 42, kFieldWidth, 22}));
    u.push_back(label(units::标签1, {12, 74, 76, 20}, "相关计算列:"));
    u.push_back(unit(units::列内容, ControlKind::ComboBox, {kFieldLeft, 72, kFieldWidth, 22}));
    // The example is kept as the system shows it, though "12(52+13)" is no valid formula.
    u.push_back(label(units::标签3, {12, 104, kClientWidth - 24, 20},
                      "公式样式:[第一列]*12(52+13)/(14-3)-[第三列]"));
    u.push_back(label(units::标签5, {12, 128, kClientWidth - 24, 20},
                      "运算符号说明:“+”、“-”、“*”、“/”、括号嵌套。"));
    // The buttons run from 212 to 296 and from 304 to 388, 8 apart and 12 short of the right edge.
    u.push_back(unit(units::确定, ControlKind::Button, {kClientWidth - 188, 158, 84, 26},
                     {{"caption", "确定"}}));
    u.push_back(unit(units::取消, ControlKind::Button, {kClientWidth - 96, 158, 84, 26},
                     {{"caption", "取消"}}));
    return window;
}

}  // namespace

rt::ui::WindowDef addFormulaColumnWindowDefinition() {
    return formulaColumnWindow(AddFormulaColumnWindow, "AddFormulaColumnWindow", "公式设置");
}

rt::ui::WindowDef editFormulaColumnWindowDefinition() {
    return formulaColumnWindow(EditFormulaColumnWindow, "EditFormulaColumnWindow", "修改公式设置");
}

}  // namespace testmanage::forms
