/*
 * Adds the main window's popup menus to a definition that the caller has already begun. Each menu
 * becomes a unit directly under the window, followed by its entries, which name the menu's id as
 * their parent.
 */
#include <initializer_list>
#include <string>

#include "forms/main_window_units.h"
#include "runtime/ui/window_def.h"

namespace testmanage::forms {

namespace {

using rt::ui::ControlKind;
using rt::ui::UnitDef;
namespace units = main_window;

struct MenuEntry {
    Unit unit;
    const char* caption;  // "-" is a separator
};

// The values follow UnitDef's field order: id, name, kind, parent, geometry, properties. The
// geometry stays empty because a menu has no fixed place.
UnitDef menuUnit(const Unit& u, ControlKind kind, int parent, const char* caption) {
    return UnitDef{u.unit, std::string(u.name), kind, parent, {}, {{"caption", caption}}};
}

// Entries are appended in list order. A separator is an ordinary entry too, so it needs a unit
// with its own id.
void addMenu(rt::ui::WindowDef& window, const Unit& menu, const char* caption,
             std::initializer_list<MenuEntry> items) {
    window.units.push_back(menuUnit(menu, ControlKind::Menu, 0, caption));
    for (const MenuEntry& item : items)
        window.units.push_back(menuUnit(item.unit, ControlKind::MenuItem, menu, item.caption));
}

}  // namespace

// The four menus of MainWindow; none is a menu bar, each opens as a popup.
void addMainWindowMenus(rt::ui::WindowDef& window) {
    addMenu(window, units::设置, "设置",
            {{units::项目类型设置, "项目类型设置"},
             {units::测试类型设置, "测试类型设置"},
             {units::设置_分隔线, "-"},
             {units::项目设置, "项目设置"},
             {units::模块设置, "模块设置"}});
    addMenu(window, units::附件, "附件", {{units::另存为, "另存为"}, {units::打开, "打开"}});
    addMenu(window, units::测试, "测试",
            {{units::提交, "提交"}, {units::修改, "修改"}, {units::删除, "删除"}});
    addMenu(window, units::打印, "打印",
            {{units::打印模块表, "打印模块表"},
             {units::打印测试表, "打印测试表"},
             {units::打印_分隔线, "-"},
             {units::打印测试内容, "打印测试内容"},
             {units::打印反馈信息, "打印反馈信息"}});
}

}  // namespace testmanage::forms
