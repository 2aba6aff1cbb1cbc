/*
 * Builds the fixed-size attachment list window: a list with checkboxes fills the space above a
 * bottom row of three buttons, and each position is worked out from the client size and the
 * margin.
 */
#include <string>
#include <utility>

#include "forms/attachment_list_window_units.h"
#include "forms/unit_def.h"
#include "forms/window_definitions.h"
#include "forms/window_ids.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::Properties;
using rt::ui::Rect;
using rt::ui::UnitDef;
namespace units = attachment_list_window;

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 320;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 8;
constexpr int kButtonTop = kClientHeight - kMargin - kButtonHeight;

// The buttons sit at the bottom right, in the order add, delete, close.
UnitDef button(const Unit& u, const char* caption, int fromRight) {
    // fromRight counts places from the right edge: 0 gives 560 - 8 - 96 = 456, 1 gives 352 and 2
    // gives 248.
    const int left =
        kClientWidth - kMargin - (fromRight + 1) * kButtonWidth - fromRight * kButtonGap;
    return unit(u, ControlKind::SuperButton, {left, kButtonTop, kButtonWidth, kButtonHeight},
                {{"caption", caption}});
}

}  // namespace

rt::ui::WindowDef attachmentListWindowDefinition() {
    rt::ui::WindowDef window;
    window.id = AttachmentListWindow;
    window.name = "AttachmentListWindow";
    window.caption = "附件列表";
    window.geometry = {0, 0, kClientWidth, kClientHeight};
    window.resizable = false;

    auto& u = window.units;
    // The list ends 8 above the buttons: kButtonTop is 286, so the height is 286 - 16 = 270 from a
    // top of 8. Tabs part the fields of a column and newlines part the columns.
    u.push_back(
        unit(units::超级列表框1, ControlKind::ReportList,
             {kMargin, kMargin, kClientWidth - 2 * kMargin, kButtonTop - 2 * kMargin},
             {{"columns", "文件名\t240\n文件大小\t100\n修改时间\t180"}, {"checkboxes", "1"}}));
    u.push_back(button(units::超级按钮_添加, "添加附件", 2));
    u.push_back(button(units::超级按钮_删除, "删除附件", 1));
    u.push_back(button(units::超级按钮_列表, "关闭列表", 0));
    return window;
}

}  // namespace testmanage::forms
