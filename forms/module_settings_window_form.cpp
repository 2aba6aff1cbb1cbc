/*
 * Builds the module settings window as data: a toolbar, a form in two columns, a row of buttons
 * and the module list. Controls made through input or dateBox start disabled, while the toolbar,
 * the list and the labels are made without that property. A tree for choosing the project is added
 * hidden at the end, so that it can open over the form.
 */
#include <string>
#include <utility>

#include "forms/module_settings_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = module_settings_window;

constexpr const char* kRuleLine = "10066329";  // mid grey, 0x00BBGGRR

// The view state: every input starts disabled, the controller opens them by mode.
UnitDef input(const Unit& u, ControlKind kind, Rect geometry, Properties properties = {}) {
    // Added to the caller's own properties, so callers must not pass enabled themselves or the key
    // would occur twice.
    properties.emplace_back("enabled", "0");
    return unit(u, kind, geometry, std::move(properties));
}

UnitDef label(const Unit& u, int left, int top, int width, const char* caption, int height = 20) {
    return unit(u, ControlKind::Label, {left, top, width, height}, {{"caption", caption}});
}

UnitDef dateBox(const Unit& u, Rect geometry) {
    return input(u, ControlKind::DateBox, geometry, {{"format", "yyyy-MM-dd"}});
}

}  // namespace

rt::ui::WindowDef moduleSettingsWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = ModuleSettingsWindow;
    window.name = "ModuleSettingsWindow";
    window.geometry = {0, 0, 480, 360};
    window.resizable = false;

    auto& u = window.units;
    u.push_back(unit(units::工具条_模块设置, ControlKind::Toolbar, {0, 0, 470, 55},
                     {{"buttons",
                       "查看模块\t131\t0\n\t\t2\n添加模块\t138\t0\n修改模块\t140\t0\n"
                       "删除模块\t135\t0\n\t\t2\n退出\t9\t0"}}));
    // Only 2 pixels high, so the box serves as a rule under the toolbar, which ends at 55. It runs
    // from -8 to 529, past both sides of the 480 wide window, so its ends do not show.
    u.push_back(unit(units::画板1, ControlKind::ShapeBox, {-8, 55, 537, 2}, {{"line", kRuleLine}}));

    // The form is a grid: labels at 8 and 225, each 62 wide, meet their inputs at 70 and 287, and
    // the rows are 24 apart from 61 to 157.
    u.push_back(label(units::标签3, 8, 61, 62, "模块编号："));
    u.push_back(input(units::编辑框_模块编号, ControlKind::EditBox, {70, 61, 145, 20}));
    u.push_back(label(units::标签2, 225, 61, 62, "所属项目："));
    // The hidden project tree has the same left edge and width and starts at 61 + 20 = 81, right
    // under this box. Whoever moves one has to move the other.
    u.push_back(input(units::编辑框_项目类别, ControlKind::EditBox, {287, 61, 120, 20}));
    u.push_back(input(units::超级按钮_项目, ControlKind::SuperButton, {412, 61, 55, 20},
                      {{"caption", "选择"}}));
    u.push_back(label(units::标签4, 8, 85, 62, "模块名称："));
    u.push_back(input(units::编辑框_模块名称, ControlKind::EditBox, {70, 85, 145, 20}));
    u.push_back(label(units::标签9, 225, 85, 62, "版 本 号："));
    u.push_back(input(units::编辑框_版本, ControlKind::EditBox, {287, 85, 120, 20}));
    u.push_back(label(units::标签5, 8, 109, 62, "编写人员："));
    u.push_back(input(units::编辑框_负责人, ControlKind::EditBox, {70, 109, 145, 20}));
    u.push_back(label(units::标签6, 225, 109, 62, "测试人员："));
    u.push_back(input(units::编辑框_测试, ControlKind::EditBox, {287, 109, 120, 20}));
    u.push_back(label(units::标签8, 8, 133, 62, "起始时间："));
    u.push_back(dateBox(units::日期框_起始时间, {70, 133, 145, 20}));
    u.push_back(label(units::标签7, 225, 133, 62, "结束时间："));
    u.push_back(dateBox(units::日期框_结束时间, {287, 133, 120, 20}));
    u.push_back(label(units::标签10, 8, 157, 62, "备    注："));
    // Two rows high: it ends at 157 + 48 = 205, just above the buttons at 208.
    u.push_back(input(units::编辑框_备注, ControlKind::EditBox, {70, 157, 398, 48},
                      {{"style", "multiline"}}));

    // The lower height of 18 ends the label at 232, clear of the list at 233.
    u.push_back(label(units::标签1, 10, 214, 80, "模　　块：", 18));
    u.push_back(input(units::超级按钮_添加, ControlKind::SuperButton, {216, 208, 80, 20},
                      {{"caption", "添加"}}));
    u.push_back(input(units::超级按钮_修改, ControlKind::SuperButton, {301, 208, 80, 20},
                      {{"caption", "修改"}}));
    u.push_back(input(units::超级按钮_删除, ControlKind::SuperButton, {385, 208, 80, 20},
                      {{"caption", "删除"}}));
    u.push_back(unit(units::超级列表框_模块列表, ControlKind::ReportList, {8, 233, 458, 88}));
    // Last, so that the drop-down lies over the form.
    u.push_back(
        unit(units::树型框_项目名, ControlKind::TreeView, {287, 81, 120, 124}, {{"visible", "0"}}));
    return window;
}

}  // namespace testmanage::forms
