/*
 * Builds the static description of the project settings window and returns it by value. Small
 * helpers wrap unit(): input() adds the disabled state, dateBox() goes through input(), and
 * label() stays plain. The definition function sets the frame first, then appends the units to
 * window.units from top to bottom: toolbar, rule, labelled fields, buttons, list and a hidden
 * tree. Position in that list matters for the tree, which must stay the last entry.
 */
#include <string>
#include <utility>

#include "forms/project_settings_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = project_settings_window;

constexpr const char* kRuleLine = "10066329";  // mid grey, 0x00BBGGRR

// The view state: every input starts disabled, the controller opens them by mode.
UnitDef input(const Unit& u, ControlKind kind, Rect geometry, Properties properties = {}) {
    // Appended after the caller's own pairs, so a caption or format passed in is kept.
    properties.emplace_back("enabled", "0");
    return unit(u, kind, geometry, std::move(properties));
}

// Bypasses input(), so captions carry no "enabled" entry. The height of 20 matches the one-line
// boxes beside them.
UnitDef label(const Unit& u, int left, int top, int width, const char* caption) {
    return unit(u, ControlKind::Label, {left, top, width, 20}, {{"caption", caption}});
}

// The format pair comes first and input() adds "enabled" behind it.
UnitDef dateBox(const Unit& u, Rect geometry) {
    return input(u, ControlKind::DateBox, geometry, {{"format", "yyyy-MM-dd"}});
}

}  // namespace

rt::ui::WindowDef projectSettingsWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = ProjectSettingsWindow;
    window.name = "ProjectSettingsWindow";
    window.caption = "项目设置";
    window.geometry = {0, 0, 480, 360};
    window.resizable = false;

    auto& u = window.units;
    // As tall as the band above the rule: captions beside the pictures would push 退出 off the
    // bar's width.
    u.push_back(unit(units::工具条_项目设置, ControlKind::Toolbar, {8, 0, 470, 55},
                     {{"buttons",
                       "查看项目\t132\t0\n\t\t2\n添加项目\t139\t0\n修改项目\t141\t0\n"
                       "删除项目\t136\t0\n\t\t2\n退出\t9\t0"}}));
    // Runs from -16 to 521, past both sides of the 480 wide window, so neither end of the rule
    // shows. Its top of 55 is the toolbar's bottom edge.
    u.push_back(
        unit(units::画板1, ControlKind::ShapeBox, {-16, 55, 537, 2}, {{"line", kRuleLine}}));

    // Two columns of fields: a caption ends where its box begins, 8 + 64 = 72 on the left and 213
    // + 65 = 278 on the right. Widen a caption and its box must move too.
    u.push_back(label(units::标签3, 8, 60, 64, "项目编号："));
    u.push_back(input(units::编辑框_项目编号, ControlKind::EditBox, {72, 60, 128, 20}));
    u.push_back(label(units::标签2, 213, 60, 65, "项目类别："));
    u.push_back(input(units::编辑框_项目类别, ControlKind::EditBox, {278, 60, 128, 20}));
    u.push_back(input(units::超级按钮_类型, ControlKind::SuperButton, {411, 60, 55, 20},
                      {{"caption", "选择"}}));
    u.push_back(label(units::标签4, 8, 83, 64, "项目名称："));
    u.push_back(input(units::编辑框_项目名称, ControlKind::EditBox, {72, 83, 128, 20}));
    u.push_back(label(units::标签5, 213, 83, 65, "客    户："));
    u.push_back(input(units::编辑框_客户, ControlKind::EditBox, {278, 83, 128, 20}));
    u.push_back(label(units::标签6, 8, 107, 64, "负 责 人："));
    u.push_back(input(units::编辑框_负责人, ControlKind::EditBox, {72, 107, 128, 20}));
    u.push_back(label(units::标签9, 213, 107, 65, "项目费用："));
    u.push_back(input(units::编辑框_费用, ControlKind::EditBox, {278, 107, 128, 20}));
    u.push_back(label(units::标签8, 8, 131, 64, "起始时间："));
    u.push_back(dateBox(units::日期框_起始时间, {72, 131, 128, 20}));
    u.push_back(label(units::标签7, 213, 131, 65, "结束时间："));
    u.push_back(dateBox(units::日期框_结束时间, {278, 131, 128, 20}));
    u.push_back(label(units::标签10, 8, 155, 64, "备    注："));
    // Spans both columns, 72 + 395 = 467, and ends at 155 + 48 = 203, five above the row of
    // buttons at 208.
    u.push_back(input(units::编辑框_备注, ControlKind::EditBox, {72, 155, 395, 48},
                      {{"style", "multiline"}}));

    u.push_back(label(units::标签1, 11, 212, 80, "项目："));
    u.push_back(input(units::超级按钮_添加, ControlKind::SuperButton, {216, 208, 80, 20},
                      {{"caption", "添加"}}));
    u.push_back(input(units::超级按钮_修改, ControlKind::SuperButton, {301, 208, 80, 20},
                      {{"caption", "修改"}}));
    u.push_back(input(units::超级按钮_删除, ControlKind::SuperButton, {385, 208, 80, 20},
                      {{"caption", "删除"}}));
    // Made with unit() rather than input(), so the list is not disabled at the start as the fields
    // are.
    u.push_back(unit(units::超级列表框1, ControlKind::ReportList, {8, 232, 458, 90}));
    // Last, so that the drop-down lies over the form.
    u.push_back(unit(units::树型框_项目类别, ControlKind::TreeView, {360, 80, 128, 96},
                     {{"visible", "0"}}));
    return window;
}

}  // namespace testmanage::forms
