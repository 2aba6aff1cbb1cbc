// Properties whose value is lines of tab-separated fields: what each kind makes of empty lines,
// line ends and missing or extra fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/bars.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/window_def.h"
#include "testsupport/ui_window.h"

namespace {

using rt::ui::ControlKind;
using rt::ui::ControlRef;
using Entries = std::vector<std::string>;

constexpr int kWindow = 9330;
constexpr ControlRef kUnit{kWindow, 1};

// What the control holds, one entry per item, its fields joined by '|'.
Entries comboItems() {
    Entries entries;
    for (int i = 0; i < rt::ui::comboCount(kUnit); ++i) {
        // A line "甲\t5" reads back as "甲|5", and an empty item as "|0".
        entries.push_back(rt::ui::comboItemText(kUnit, i) + "|" +
                          std::to_string(rt::ui::comboItemValue(kUnit, i)));
    }
    return entries;
}

// Reads only the text, which shows that a second field such as the 1 in "一\t1" does not end up in
// it.
Entries checkListItems() {
    Entries entries;
    for (int i = 0; i < rt::ui::checkListCount(kUnit); ++i)
        entries.push_back(rt::ui::checkListText(kUnit, i));
    return entries;
}

// The alignment is written as its enum number; the cases below expect 0 for left, 1 for right and
// 2 for center.
Entries reportColumns() {
    Entries entries;
    for (int i = 0; i < rt::ui::listColumnCount(kUnit); ++i) {
        entries.push_back(rt::ui::listColumnCaption(kUnit, i) + "|" +
                          std::to_string(rt::ui::listColumnWidth(kUnit, i)) + "|" +
                          std::to_string(static_cast<int>(rt::ui::listColumnAlignment(kUnit, i))));
    }
    return entries;
}

// Caption, picture index and style number. A line "打开\tx\t1" gives "打开|-1|1", since x is no
// readable picture index.
Entries toolbarButtons() {
    Entries entries;
    for (int i = 0; i < rt::ui::toolbarButtonCount(kUnit); ++i) {
        entries.push_back(rt::ui::toolbarCaption(kUnit, i) + "|" +
                          std::to_string(rt::ui::toolbarPicture(kUnit, i)) + "|" +
                          std::to_string(static_cast<int>(rt::ui::toolbarStyle(kUnit, i))));
    }
    return entries;
}

Entries statusPanels() {
    Entries entries;
    for (int i = 0; i < rt::ui::statusPanelCount(kUnit); ++i) {
        entries.push_back(rt::ui::statusPanelText(kUnit, i) + "|" +
                          std::to_string(rt::ui::statusPanelWidth(kUnit, i)));
    }
    return entries;
}

Entries tabPages() {
    Entries entries;
    for (int i = 0; i < rt::ui::tabCount(kUnit); ++i)
        entries.push_back(rt::ui::tabCaption(kUnit, i));
    return entries;
}

// Entries are compared as a whole list, so a line wrongly kept, skipped or split shows up in the
// count and the order. A line that starts with a tab is not an empty one: the toolbar skips "" but
// turns "\t\t2" into a button without a caption. In the first case "甲\t5\n\n乙\r\n" makes three
// items, since the last newline only ends 乙 and starts no fourth.
TEST(UiLineProperties, EmptyLinesAndMissingFieldsAsEachKindReadsThem) {
    const struct {
        const char* what;
        ControlKind kind;
        const char* key;
        const char* value;
        // Chosen to suit the kind, as a reader asks only for one sort of control. All readers use
        // the same unit reference.
        Entries (*read)();
        Entries expected;
    } cases[] = {
        {"combo: an empty line is an empty item; CR and a final newline end lines",
         ControlKind::ComboBox,
         "items",
         "甲\t5\n\n乙\r\n",
         comboItems,
         {"甲|5", "|0", "乙|0"}},
        {"combo: an empty, unreadable or missing value is 0; a third field is ignored",
         ControlKind::ComboBox,
         "items",
         "a\t\t9\nb\tx\nc\t3\tz\nd",
         comboItems,
         {"a|0", "b|0", "c|3", "d|0"}},
        {"check list: empty lines kept, values dropped",
         ControlKind::CheckListBox,
         "items",
         "一\t1\n\n二\r\n",
         checkListItems,
         {"一", "", "二"}},
        {"report list: width 80 and left when missing",
         ControlKind::ReportList,
         "columns",
         "编号\n\t\n标题\t120\tright\n状态\t\tcenter\n",
         reportColumns,
         {"编号|80|0", "|80|0", "标题|120|1", "状态|80|2"}},
        {"toolbar: empty lines skipped; no readable picture is -1, no style a button",
         ControlKind::Toolbar,
         "buttons",
         "新建\n\n\t\t2\n打开\tx\t1\n保存\t3\n",
         toolbarButtons,
         {"新建|-1|0", "|-1|2", "打开|-1|1", "保存|3|0"}},
        {"status bar: empty lines skipped; no readable width is 0",
         ControlKind::StatusBar,
         "panels",
         "就绪\n\n用户\t80\r\n\tx",
         statusPanels,
         {"就绪|0", "用户|80", "|0"}},
        {"tab control: empty lines skipped, CR dropped",
         ControlKind::TabControl,
         "pages",
         "常规\r\n\n高级\n",
         tabPages,
         {"常规", "高级"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lives for one turn of the loop, so every case can load its own window under the same
        // number and find no items of the case before. The property goes in through the
        // definition, which means that the text is read while the window loads.
        const testsupport::LoadedWindow window(testsupport::windowDef(
            kWindow, "line_properties", "line properties", {0, 0, 600, 300},
            {testsupport::unit(1, "line_unit", c.kind, {0, 0, 500, 200}, 0, {{c.key, c.value}})}));
        ASSERT_TRUE(window.loaded());
        EXPECT_EQ(c.read(), c.expected);
    }
}

}  // namespace
