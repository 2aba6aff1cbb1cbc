/*
 * Lays out a document editor with its two toolbars and two font pickers inside a given area of a
 * window, and holds the button lists of both toolbars. addEditorSet only appends units to the
 * window definition. The caller supplies the unit identities and the area, and the rows are placed
 * from the area's top downwards.
 */
#include <string>
#include <utility>

#include "forms/editor_set.h"
#include "forms/unit_def.h"

namespace testmanage::forms {

// Separators are "-"; no picture: the runtime shows the hint as the button's text.
const char* const kFormatToolbarButtons =
    "-\t-1\t2\n剪切\t-1\t0\n复制\t-1\t0\n粘贴\t-1\t0\n-\t-1\t2\n撤销\t-1\t0\n恢复\t-1\t0\n"
    "-\t-1\t2\n插入表格\t-1\t0\n插入图像\t-1\t0\n-\t-1\t2\n加粗\t-1\t0\n倾斜\t-1\t0\n"
    "下划线\t-1\t0\n字符底纹\t-1\t0\n字符颜色\t-1\t0\n-\t-1\t2\n左对齐\t-1\t0\n居中\t-1\t0\n"
    "右对齐\t-1\t0\n均匀\t-1\t0";

// Three tab-separated fields make a record and a newline parts the records, with none after the
// last. Separators count as records too: 水平分割表格 is the sixth, after four buttons and a separator.
const char* const kTableToolbarButtons =
    "绘制表格\t-1\t0\n擦表格线\t-1\t0\n合并表元\t-1\t0\n分解表元\t-1\t0\n-\t-1\t2\n"
    "水平分割表格\t-1\t0\n水平合并表格\t-1\t0\n垂直分割表格\t-1\t0\n垂直合并表格\t-1\t0\n"
    "-\t-1\t2\n前插一行\t-1\t0\n后插一行\t-1\t0\n删除当前行\t-1\t0\n-\t-1\t2\n前插一列\t-1\t0\n"
    "后插一列\t-1\t0\n删除当前列\t-1\t0\n-\t-1\t2\n顶端对齐\t-1\t0\n垂直居中\t-1\t0\n"
    "底端对齐\t-1\t0\n-\t-1\t2\n各列等高\t-1\t0\n各列等宽\t-1\t0\n-\t-1\t2\n表格公式计算\t-1\t0\n"
    "表格外观格式\t-1\t0";

void addEditorSet(rt::ui::WindowDef& window, const EditorSetUnits& units, rt::ui::Rect area) {
    constexpr int kBarHeight = 28;
    constexpr int kGap = 4;
    constexpr int kNameWidth = 150;
    constexpr int kSizeWidth = 80;
    constexpr int kComboHeight = 24;
    const auto add = [&window](const Unit& u, rt::ui::ControlKind kind, rt::ui::Rect geometry,
                               rt::ui::Properties properties) {
        window.units.push_back(unit(u, kind, geometry, std::move(properties)));
    };
    // The format toolbar gets a row of its own: its buttons fit; the table toolbar's do not,
    // and the rest of them wait behind its extension arrow.
    const int pickersWidth = kNameWidth + kGap + kSizeWidth;
    add(units.formatToolbar, rt::ui::ControlKind::Toolbar,
        {area.left, area.top, area.width, kBarHeight}, {{"buttons", kFormatToolbarButtons}});
    const int tableTop = area.top + kBarHeight + kGap;
    // Centres the 24 high pickers in the 28 high row, 2 below its top.
    const int comboTop = tableTop + (kBarHeight - kComboHeight) / 2;
    add(units.fontNameCombo, rt::ui::ControlKind::ComboBox,
        {area.left, comboTop, kNameWidth, kComboHeight}, {});
    add(units.fontSizeCombo, rt::ui::ControlKind::ComboBox,
        {area.left + kNameWidth + kGap, comboTop, kSizeWidth, kComboHeight}, {});
    add(units.tableToolbar, rt::ui::ControlKind::Toolbar,
        {area.left + pickersWidth + kGap, tableTop, area.width - pickersWidth - kGap, kBarHeight},
        {{"buttons", kTableToolbarButtons}});
    const int editorTop = tableTop + kBarHeight + kGap;
    // The rows and gaps above take 28 + 4 + 28 + 4 = 64 and the editor gets the rest: an area 486
    // high leaves 422. The area must therefore be higher than 64.
    add(units.editor, rt::ui::ControlKind::DocumentEditor,
        {area.left, editorTop, area.width, area.top + area.height - editorTop}, {});
}

}  // namespace testmanage::forms
