/*
 * Builds the fixed-size feedback window from top to bottom: two rows of labelled boxes in two
 * columns, the shared editor set, then the send and close buttons. The constants derive the
 * positions from the client size and the row height, so changing one of these moves what depends
 * on it. addField appends its units to the window itself, while superButton returns a unit that
 * the caller must append.
 */
#include <string>
#include <utility>

#include "forms/editor_set.h"
#include "forms/feedback_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = feedback_window;

constexpr int kClientWidth = 900;
constexpr int kClientHeight = 600;
constexpr int kMargin = 8;
constexpr int kRowHeight = 24;
constexpr int kRowGap = 6;
constexpr int kLabelWidth = 76;
constexpr int kLabelGap = 4;
constexpr int kColumnGap = 16;
// Two columns of label and box across the width.
constexpr int kColumnWidth = (kClientWidth - 2 * kMargin - kColumnGap) / 2;
// A column is (900 - 16 - 16) / 2 = 434 wide, which leaves 434 - 76 - 4 = 354 for the box. The
// second column starts at 8 + 434 + 16 = 458.
constexpr int kBoxWidth = kColumnWidth - kLabelWidth - kLabelGap;
constexpr int kSecondColumn = kMargin + kColumnWidth + kColumnGap;
constexpr int kFirstRow = kMargin;
constexpr int kSecondRow = kFirstRow + kRowHeight + kRowGap;
constexpr int kListButtonWidth = 130;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 28;
constexpr int kButtonTop = kClientHeight - kMargin - kButtonHeight;
// 38 + 24 + 6 + 2 = 70. The extra 2 keeps a full row gap under the attachment button, which
// reaches 2 below its row.
constexpr int kEditorTop = kSecondRow + kRowHeight + kRowGap + 2;

// A label and its box on one row; `boxWidth` leaves room for a button after the box.
void addField(rt::ui::WindowDef& window, const Unit& label, const char* caption, const Unit& box,
              int left, int top, int boxWidth = kBoxWidth) {
    window.units.push_back(unit(label, ControlKind::Label, {left, top, kLabelWidth, kRowHeight},
                                {{"caption", caption}, {"alignment", "right"}}));
    window.units.push_back(unit(box, ControlKind::EditBox,
                                {left + kLabelWidth + kLabelGap, top, boxWidth, kRowHeight}));
}

UnitDef superButton(const Unit& u, const char* caption, Rect geometry) {
    return unit(u, ControlKind::SuperButton, geometry, {{"caption", caption}});
}

}  // namespace

rt::ui::WindowDef feedbackWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = FeedbackWindow;
    window.name = "FeedbackWindow";
    window.caption = "提交修改信息";
    window.geometry = {0, 0, kClientWidth, kClientHeight};
    window.resizable = false;

    addField(window, units::标签3, "模块类别：", units::编辑框_模块类别, kMargin, kFirstRow);
    addField(window, units::标签4, "测试类别：", units::编辑框_测试类型, kSecondColumn, kFirstRow);
    addField(window, units::标签1, "编    号：", units::编辑框_编号, kMargin, kSecondRow);
    // The box is cut to 354 - 130 - 4 = 220, so it ends at 758 and the button after it starts at
    // 762.
    addField(window, units::标签2, "附件上传：", units::编辑框_附件, kSecondColumn, kSecondRow,
             kBoxWidth - kListButtonWidth - kLabelGap);
    window.units.push_back(superButton(
        units::超级按钮_附件, "打开附件列表",
        {kClientWidth - kMargin - kListButtonWidth, kSecondRow - 2, kListButtonWidth, 28}));

    // The five units go into EditorSetUnits by position and share one type, so a wrong order would
    // still compile and swap the controls. The area ends one margin above the bottom buttons: 564
    // - 8 - 70 = 486 high.
    addEditorSet(
        window,
        {units::工具条_介面, units::工具条_表格, units::组合框_字体, units::组合框_字体大小,
         units::办公组件_发送},
        {kMargin, kEditorTop, kClientWidth - 2 * kMargin, kButtonTop - kMargin - kEditorTop});

    const int closeLeft = kClientWidth - kMargin - kButtonWidth;
    window.units.push_back(
        superButton(units::超级按钮_发送, "发送(&O)",
                    {closeLeft - kMargin - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight}));
    window.units.push_back(superButton(units::超级按钮_关闭, "关闭(&Q)",
                                       {closeLeft, kButtonTop, kButtonWidth, kButtonHeight}));
    return window;
}

}  // namespace testmanage::forms
