#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rt::ui {

enum class ControlKind {
    Label,
    EditBox,
    Button,
    SuperButton,    // three state pictures, three colour slots
    GraphicButton,  // four state pictures: normal, hot, disabled, pressed
    CheckBox,
    RadioBox,
    ComboBox,
    CheckListBox,
    DateBox,
    ColorPicker,
    PictureBox,
    ShapeBox,
    GroupBox,
    TreeView,
    ReportList,
    Toolbar,
    StatusBar,
    TabControl,
    Splitter,
    Menu,      // a window menu, shown as a popup
    MenuItem,  // parent: its menu or submenu
    CommonDialog,
    Timer,
    DocumentEditor,
    ReportGrid,
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

// Initial properties as text, read by the control that the unit becomes. Common ones: "caption",
// "visible" ("0"), "enabled" ("0"), "items" (combo and check list: lines "text" or
// "text\tvalue"), "index" (combo, tab), "pages" (tab: lines), "page" (a child of a tab control:
// the page index), "columns" (report list: lines "caption\twidth"), "buttons" (toolbar: lines
// "caption\tpicture\tstyle", style 0 button, 1 drop-down, 2 separator), "panels" (status bar:
// lines "text\twidth"), "orientation" ("vertical"/"horizontal" for splitters), "interval"
// (timer, ms), "filter" (file dialog), "style" (edit: "multiline", "password"; label alignment).
// Lines end at "\n" (or "\r\n"); a missing field reads as empty. A key that the unit's kind does
// not read makes registerWindow refuse the definition.
using Properties = std::vector<std::pair<std::string, std::string>>;

struct UnitDef {
    int id = 0;  // > 0, unique in its window
    std::string name;
    ControlKind kind = ControlKind::Label;
    int parent = 0;  // 0 = the window
    Rect geometry;
    Properties properties;
};

struct WindowDef {
    int id = 0;  // > 0, unique among windows
    std::string name;
    std::string caption;
    Rect geometry;  // width and height of the client area; left and top where shown
    std::vector<UnitDef> units;
    bool resizable = true;
};

}  // namespace rt::ui
