/*
 * Builds the description of the submit window: a toolbar, two rows of fields, an editor area and a
 * hidden picker tree. The constants fix a grid from which the positions are worked out, so a
 * change to one of them moves whatever depends on it. addField() appends a caption, a box and an
 * optional button to the window it is given. addEditorSet() then gets the space left below the
 * rows, and the tree goes in last.
 */
#include <string>
#include <utility>

#include "forms/editor_set.h"
#include "forms/submit_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = submit_window;

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 640;
constexpr int kMargin = 8;
constexpr int kToolbarHeight = 40;
constexpr int kRowHeight = 28;
// 40 + 6 = 46, which puts the second row at 46 + 28 = 74.
constexpr int kFirstRowTop = kToolbarHeight + 6;
constexpr int kLabelWidth = 72;
// The picker tree drops down exactly as wide as the box above it.
constexpr int kPickerBoxWidth = 127;
constexpr int kBoxHeight = 20;
constexpr int kPickerButtonWidth = 56;
// The first column ends at 8 + 72 + 4 + 127 + 4 + 56 = 271, so 300 leaves a gap of 29. Widening a
// box or button in that column uses up this gap.
constexpr int kSecondColumn = 300;

UnitDef label(const Unit& u, int left, int top, const char* caption) {
    return unit(u, ControlKind::Label, {left, top, kLabelWidth, kBoxHeight},
                {{"caption", caption}, {"alignment", "right"}});
}

// A label, its box and, when there is one, the button that fills the box.
void addField(rt::ui::WindowDef& window, const Unit& caption, const char* text, const Unit& box,
              int boxWidth, const Unit* button, const char* buttonCaption, int buttonWidth,
              int left, int top) {
    auto& u = window.units;
    u.push_back(label(caption, left, top, text));
    const int boxLeft = left + kLabelWidth + 4;
    // A box that its button fills takes no typing: its text must stay what was picked.
    Properties boxProperties;
    // The presence of a button alone decides this; a field without one gets no "readonly" entry
    // and can be typed in.
    if (button != nullptr) boxProperties.emplace_back("readonly", "1");
    u.push_back(unit(box, ControlKind::EditBox, {boxLeft, top, boxWidth, kBoxHeight},
                     std::move(boxProperties)));
    // Without a button its caption and width are not read, so callers may pass nullptr and 0 for
    // them.
    if (button == nullptr) return;
    // Four taller than the box and two higher, which centres it on the box: in the first row the
    // box covers 46 to 66 and the button 44 to 68.
    u.push_back(unit(*button, ControlKind::SuperButton,
                     {boxLeft + boxWidth + 4, top - 2, buttonWidth, kBoxHeight + 4},
                     {{"caption", buttonCaption}}));
}

}  // namespace

rt::ui::WindowDef submitWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = SubmitWindow;
    window.name = "SubmitWindow";
    window.caption = "提交测试信息";
    window.geometry = {0, 0, kClientWidth, kClientHeight};

    auto& u = window.units;
    u.push_back(unit(
        units::工具条, ControlKind::Toolbar, {0, 0, kClientWidth, kToolbarHeight},
        {{"buttons", "立即提交\t134\t0\n修改\t137\t0\n\t\t2\n退出\t9\t0"}, {"style", "list"}}));

    const int row1 = kFirstRowTop;
    const int row2 = kFirstRowTop + kRowHeight;
    addField(window, units::标签4, "模块名称：", units::编辑框_模块类型, kPickerBoxWidth,
             &units::超级按钮_模块类型, "选择", kPickerButtonWidth, kMargin, row1);
    addField(window, units::标签3, "测试类型：", units::编辑框_测试类型, kPickerBoxWidth,
             &units::超级按钮_测试类型, "选择", kPickerButtonWidth, kSecondColumn, row1);
    // No button here, so the box takes over its space: 127 + 4 + 56 = 187, and its right edge
    // lines up with the button above.
    addField(window, units::标签1, "编　　号：", units::编辑框_编号,
             kPickerBoxWidth + 4 + kPickerButtonWidth, nullptr, nullptr, 0, kMargin, row2);
    addField(window, units::标签2, "附件上传：", units::编辑框_附件, 190, &units::超级按钮_附件,
             "打开附件列表", 120, kSecondColumn, row2);

    // 74 + 28 + 4 = 106. The editor area is then 900 - 16 = 884 wide and 640 - 106 - 8 = 526 high,
    // which keeps the margin at the left, right and bottom.
    const int editorTop = row2 + kRowHeight + 4;
    addEditorSet(
        window,
        {units::工具条_介面, units::工具条_表格, units::组合框_字体, units::组合框_字体大小,
         units::办公组件_发送},
        {kMargin, editorTop, kClientWidth - 2 * kMargin, kClientHeight - editorTop - kMargin});

    // Last, so that it lies over every control when it drops down.
    u.push_back(unit(units::树型框_选择类别, ControlKind::TreeView, {0, 0, kPickerBoxWidth, 136},
                     {{"visible", "0"}}));
    return window;
}

}  // namespace testmanage::forms
