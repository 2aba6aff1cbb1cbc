/*
 * Builds the print settings window as data: a tab control with three pages, and below it a check
 * box and two buttons that belong to the window and so stay in view whichever page is open. Each
 * page has its own function, which appends to the list handed in. A visible control of a page
 * either sits directly on it and carries the page number, or sits in a group box, whose id is then
 * its parent while the box alone carries the number. Start values, such as the first line type,
 * are set here too.
 */
#include <string>
#include <utility>

#include "forms/print_settings_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = print_settings_window;

constexpr int kClientWidth = 390;
constexpr int kClientHeight = 362;
// The tabs start at 4 and end at 322. The buttons are placed from this height, at 318 + 12 = 330,
// and end at 356, inside the client height of 362.
constexpr int kTabsHeight = 318;
constexpr const char* kWhite = "16777215";  // 0x00BBGGRR

// The parent is the tab control for each page; the page property, counted from 0 in the order of
// the tab's captions, tells the pages apart.
UnitDef onPage(const Unit& u, ControlKind kind, Rect geometry, int page,
               Properties properties = {}) {
    properties.emplace_back("page", std::to_string(page));
    return unit(u, kind, geometry, std::move(properties), units::选择夹1);
}

// The parent has no default, so each caller states it: a group box, a menu, or 0 for the window.
// The place is counted from that parent's corner.
UnitDef captioned(const Unit& u, ControlKind kind, Rect geometry, const char* caption, int parent,
                  Properties more = {}) {
    more.emplace_back("caption", caption);
    return unit(u, kind, geometry, std::move(more), parent);
}

// The caption is added here and the page by onPage, so neither may be among the properties passed
// in.
UnitDef captionedOnPage(const Unit& u, ControlKind kind, Rect geometry, const char* caption,
                        int page, Properties more = {}) {
    more.emplace_back("caption", caption);
    return onPage(u, kind, geometry, page, std::move(more));
}

// Rows of label and input, then two group boxes side by side. The rightmost controls end at 368,
// for example 70 + 298 for the notes and 220 + 148 for the second box; the other two pages keep to
// the same edge.
void addBasicPage(std::vector<UnitDef>& u) {
    constexpr int kPage = 0;
    constexpr int kEditLeft = 70;
    u.push_back(captionedOnPage(units::标签_打印标题, ControlKind::Label, {8, 10, 62, 20},
                                "打印标题:", kPage));
    u.push_back(onPage(units::标题, ControlKind::EditBox, {kEditLeft, 8, 210, 22}, kPage));
    u.push_back(
        captionedOnPage(units::字体, ControlKind::Button, {288, 7, 80, 24}, "标题字体", kPage));
    // The font dialog is no part of the page: it has no page number, no place and the window as
    // its parent.
    u.push_back(unit(units::选择字体对话框, ControlKind::CommonDialog, {}, {{"title", "字体"}}));
    u.push_back(
        captionedOnPage(units::标签_页眉, ControlKind::Label, {8, 38, 62, 20}, "页眉:", kPage));
    u.push_back(onPage(units::页眉, ControlKind::EditBox, {kEditLeft, 36, 210, 22}, kPage));
    u.push_back(captionedOnPage(units::标签_页眉提示, ControlKind::Label, {288, 38, 84, 20},
                                "(用“|”分隔)", kPage));
    u.push_back(
        captionedOnPage(units::标签_页脚, ControlKind::Label, {8, 66, 62, 20}, "页脚:", kPage));
    u.push_back(onPage(units::页脚, ControlKind::EditBox, {kEditLeft, 64, 210, 22}, kPage));
    u.push_back(
        captionedOnPage(units::标签_备注, ControlKind::Label, {8, 94, 62, 20}, "备注:", kPage));
    u.push_back(onPage(units::备注, ControlKind::EditBox, {kEditLeft, 92, 298, 40}, kPage,
                       {{"style", "multiline"}}));

    u.push_back(captionedOnPage(units::分组框_纸张设置, ControlKind::GroupBox, {8, 138, 206, 74},
                                "纸张设置:", kPage));
    // From here the places count from the group box, so {8, 22} lies at {16, 160} on the page.
    const int paper = units::分组框_纸张设置;
    u.push_back(captioned(units::标签_纸张, ControlKind::Label, {8, 22, 38, 20}, "纸张:", paper));
    u.push_back(unit(units::纸张, ControlKind::ComboBox, {48, 20, 150, 22},
                     {{"items",
                       "默认纸\nA3纸(297x420毫米)\nA4纸(210x297毫米)\nA5纸(148x210毫米)\n"
                       "B4纸(250x354毫米)\nB5纸(182x257毫米)\n四开(215x275毫米)\n"
                       "十六开(146x215毫米)\n三十二开(97x151毫米)"}},
                     paper));
    u.push_back(captioned(units::纸张方向0, ControlKind::RadioBox, {8, 48, 70, 20}, "纵向", paper));
    u.push_back(
        captioned(units::纸张方向1, ControlKind::RadioBox, {96, 48, 70, 20}, "横向", paper));

    u.push_back(captionedOnPage(units::分组框_线条类别, ControlKind::GroupBox, {220, 138, 148, 74},
                                "线条类别:", kPage));
    const int lines = units::分组框_线条类别;
    // The only one of the four that is checked, so the group starts with a choice made.
    u.push_back(captioned(units::线型1, ControlKind::RadioBox, {8, 22, 66, 20}, "线型1", lines,
                          {{"checked", "1"}}));
    // The unit is called 类别2, but its caption and place make it the second of the four line types.
    // The name is taken from the identifier and is what stored layouts know, so renaming it is
    // more than a cosmetic change.
    u.push_back(captioned(units::类别2, ControlKind::RadioBox, {76, 22, 66, 20}, "线型2", lines));
    u.push_back(captioned(units::线型3, ControlKind::RadioBox, {8, 48, 66, 20}, "线型3", lines));
    u.push_back(captioned(units::线型4, ControlKind::RadioBox, {76, 48, 66, 20}, "线型4", lines));

    u.push_back(captionedOnPage(units::标签_页号位置, ControlKind::Label, {8, 222, 62, 20},
                                "页号位置:", kPage));
    u.push_back(onPage(units::页号位置, ControlKind::ComboBox, {kEditLeft, 220, 80, 22}, kPage,
                       {{"items", "无页号\n上左\n上中\n上右\n下左\n下中\n下右"}}));
    u.push_back(captionedOnPage(units::标签_字体大小, ControlKind::Label, {160, 222, 62, 20},
                                "字体大小:", kPage));
    // Starts at 30, though the hint beside it says that the field may be left empty.
    u.push_back(
        onPage(units::字体大小, ControlKind::EditBox, {222, 220, 44, 22}, kPage, {{"text", "30"}}));
    u.push_back(captionedOnPage(units::标签_字体大小提示, ControlKind::Label, {270, 222, 70, 20},
                                "(可为空)", kPage));
    u.push_back(captionedOnPage(units::标签_每页行数, ControlKind::Label, {8, 252, 62, 20},
                                "每页行数:", kPage));
    u.push_back(onPage(units::行数, ControlKind::EditBox, {kEditLeft, 250, 50, 22}, kPage));
    u.push_back(captionedOnPage(units::标签_每页行数提示, ControlKind::Label, {124, 252, 110, 20},
                                "(空为自动分页)", kPage));
    u.push_back(captionedOnPage(units::居中打印, ControlKind::CheckBox, {250, 250, 100, 22},
                                "居中打印", kPage));
}

// Two group boxes of equal height: from 8 to 184 for the columns to print, and from 190 to 368 for
// the formula columns.
void addColumnsPage(std::vector<UnitDef>& u) {
    constexpr int kPage = 1;
    u.push_back(captionedOnPage(units::分组框_打印列, ControlKind::GroupBox, {8, 4, 176, 280},
                                "打印列:", kPage));
    const int printed = units::分组框_打印列;
    u.push_back(
        captioned(units::打印列全选, ControlKind::CheckBox, {10, 20, 80, 20}, "全选", printed));
    // Ends at 44 + 200 = 244, which leaves 6 pixels before the check box at 250.
    u.push_back(
        unit(units::显示列表框, ControlKind::CheckListBox, {10, 44, 156, 200}, {}, printed));
    u.push_back(
        captioned(units::序号, ControlKind::CheckBox, {10, 250, 120, 20}, "增加序号列", printed));

    u.push_back(captionedOnPage(units::分组框_自定义列, ControlKind::GroupBox, {190, 4, 178, 280},
                                "自定义列:", kPage));
    const int formulas = units::分组框_自定义列;
    u.push_back(unit(units::自定义列表框, ControlKind::ReportList, {8, 20, 162, 150},
                     {{"columns", "列名\t70\n公式\t120"}}, formulas));
    // With wrap the hint can use the label's height of 36 for a second line; the next row starts
    // at 214, 4 pixels below it.
    u.push_back(captioned(units::标签_右键提示, ControlKind::Label, {8, 174, 162, 36},
                          "提示:右键选择进行修改、删除操作。", formulas, {{"wrap", "1"}}));
    u.push_back(
        captioned(units::添加, ControlKind::Button, {8, 214, 70, 24}, "添加(&A)", formulas));
    u.push_back(captioned(units::列千分符选择框, ControlKind::CheckBox, {84, 216, 90, 20},
                          "千分位分隔", formulas));
    u.push_back(captioned(units::标签_新增列保留位数, ControlKind::Label, {8, 248, 58, 20},
                          "保留位数:", formulas));
    u.push_back(unit(units::新增列保留位数, ControlKind::EditBox, {66, 246, 36, 22}, {}, formulas));
    u.push_back(captioned(units::标签_新增列保留位数提示, ControlKind::Label, {106, 248, 66, 20},
                          "( -3至3 )", formulas));

    // The popup belongs to the window rather than to the group box and carries no page number. Its
    // two entries name it as their parent, and all three have an empty rectangle because a menu
    // has no fixed place.
    u.push_back(captioned(units::右键菜单, ControlKind::Menu, {}, "右键菜单", 0));
    u.push_back(captioned(units::修改, ControlKind::MenuItem, {}, "修改", units::右键菜单));
    u.push_back(captioned(units::删除, ControlKind::MenuItem, {}, "删除", units::右键菜单));
}

// The left box chooses the totals row and the right box the colours. Most of what depends on a
// choice starts disabled, in keeping with the choices set here.
void addStatisticsPage(std::vector<UnitDef>& u) {
    constexpr int kPage = 2;
    u.push_back(captionedOnPage(units::分组框_合计统计行, ControlKind::GroupBox, {8, 4, 176, 280},
                                "合计/统计行:", kPage));
    const int totals = units::分组框_合计统计行;
    // Checked at the start, so no totals row is printed until another choice is made.
    u.push_back(captioned(units::不打合计, ControlKind::RadioBox, {10, 20, 90, 20}, "不打印",
                          totals, {{"checked", "1"}}));
    u.push_back(
        captioned(units::打合计, ControlKind::RadioBox, {10, 42, 90, 20}, "打印合计", totals));
    u.push_back(
        captioned(units::打统计, ControlKind::RadioBox, {10, 64, 90, 20}, "打印统计", totals));
    // This box, the column list and the digits field start disabled, which fits 不打合计 being the
    // checked choice above.
    u.push_back(captioned(units::统计列全选, ControlKind::CheckBox, {104, 64, 60, 20}, "全选",
                          totals, {{"enabled", "0"}}));
    u.push_back(unit(units::统计列表框, ControlKind::CheckListBox, {10, 88, 156, 132},
                     {{"enabled", "0"}}, totals));
    u.push_back(captioned(units::标签_统计行保留位数, ControlKind::Label, {10, 228, 58, 20},
                          "保留位数:", totals));
    u.push_back(unit(units::统计行保留位数, ControlKind::EditBox, {68, 226, 36, 22},
                     {{"enabled", "0"}}, totals));
    u.push_back(captioned(units::标签_统计行保留位数提示, ControlKind::Label, {108, 228, 62, 20},
                          "( -3至3 )", totals));
    u.push_back(captioned(units::统计千分符选择框, ControlKind::CheckBox, {10, 252, 100, 20},
                          "千分位分隔", totals));

    u.push_back(captionedOnPage(units::分组框_背景颜色设置, ControlKind::GroupBox,
                                {190, 4, 178, 280}, "背景颜色设置:", kPage));
    const int colours = units::分组框_背景颜色设置;
    u.push_back(
        captioned(units::默认色, ControlKind::CheckBox, {10, 20, 78, 20}, "默认色", colours));
    u.push_back(
        captioned(units::自配色, ControlKind::CheckBox, {90, 20, 82, 20}, "自带配色", colours));
    u.push_back(
        captioned(units::自定义行, ControlKind::CheckBox, {10, 42, 78, 20}, "自定义行", colours));
    u.push_back(
        captioned(units::自定义列, ControlKind::CheckBox, {90, 42, 82, 20}, "自定义列", colours));

    // The references avoid copying the units. They stay valid because TM_UNIT declares units as
    // constants at namespace scope, which outlive this call.
    struct Picker {
        const Unit& label;
        const char* caption;
        const Unit& picker;
    };
    // Adds a heading and three rows of label and picker. The array is taken by reference with its
    // size, so a list with more or fewer than three rows does not compile.
    const auto addPickers = [&](const Unit& heading, const char* headingText, int top,
                                const Picker(&pickers)[3]) {
        u.push_back(captioned(heading, ControlKind::Label, {10, top, 158, 18}, headingText, colours,
                              {{"alignment", "center"}}));
        for (int i = 0; i < 3; ++i) {
            // The first row is 22 below the heading and the others follow at 24: a heading at 68
            // gives 90, 114 and 138, the last picker ending at 160, so the next block can start at
            // 168. That one ends at 260, inside the box's 280.
            const int y = top + 22 + i * 24;
            // Two pixels lower than its picker, so that the caption sits level with the picker's
            // content.
            u.push_back(captioned(pickers[i].label, ControlKind::Label, {14, y + 2, 80, 20},
                                  pickers[i].caption, colours));
            // White and disabled at the start, as neither 自定义行 nor 自定义列 is checked in this
            // definition.
            u.push_back(unit(pickers[i].picker, ControlKind::ColorPicker, {98, y, 60, 22},
                             {{"color", kWhite}, {"enabled", "0"}}, colours));
        }
    };
    addPickers(units::标签_自定义行, "----- 自定义行 -----", 68,
               {{units::标签_标题行颜色, "标题行颜色:", units::标题颜色},
                {units::标签_奇数行颜色, "奇数行颜色:", units::奇行色},
                {units::标签_偶数行颜色, "偶数行颜色:", units::偶行色}});
    // The heading row has a picker in both blocks with the same caption; the units differ, 标题颜色
    // for the row colours and 标题颜色1 for the column colours.
    addPickers(units::标签_自定义列, "------ 自定义列 ------", 168,
               {{units::标签_标题行颜色1, "标题行颜色:", units::标题颜色1},
                {units::标签_奇数列颜色, "奇数列颜色:", units::奇列色},
                {units::标签_偶数列颜色, "偶数列颜色:", units::偶列色}});
}

}  // namespace

rt::ui::WindowDef printSettingsWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = PrintSettingsWindow;
    window.name = "PrintSettingsWindow";
    window.caption = "打印预览设置";
    window.geometry = {0, 0, kClientWidth, kClientHeight};
    window.resizable = false;

    auto& u = window.units;
    // Comes before the pages because their controls name it as parent. The three captions stand
    // for the pages 0, 1 and 2, so the order here has to agree with kPage in the three functions.
    u.push_back(unit(units::选择夹1, ControlKind::TabControl, {4, 4, kClientWidth - 8, kTabsHeight},
                     {{"pages", "基本设置\n行列设置\n统计/颜色"}, {"index", "0"}}));
    addBasicPage(u);
    addColumnsPage(u);
    addStatisticsPage(u);
    const int buttonTop = kTabsHeight + 12;
    // Parent 0 keeps this row out of the tab control. The check box lies 2 pixels lower than the
    // buttons, so that its height of 22 is centred on their 26.
    u.push_back(captioned(units::保存配置, ControlKind::CheckBox, {10, buttonTop + 2, 100, 22},
                          "保存配置", 0));
    // The two buttons lie 4 pixels apart, 206 + 88 = 294 and then 298, and the second ends at 382,
    // 8 pixels from the right edge.
    u.push_back(captioned(units::打印预览, ControlKind::Button, {206, buttonTop, 88, 26},
                          "打印预览(&V)", 0));
    u.push_back(
        captioned(units::取消, ControlKind::Button, {298, buttonTop, 84, 26}, "取消(&Q)", 0));
    return window;
}

}  // namespace testmanage::forms
