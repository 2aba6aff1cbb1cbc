#pragma once

#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// Window menus are units of kind Menu with MenuItem children; they are never shown as a bar,
// only as popups. A chosen item raises Clicked on the item's unit.
namespace rt::ui {

// Shows the menu at a screen point (x, y) and returns after the user chose or dismissed it.
RT_API void popupMenu(ControlRef menu, int x, int y);
// Shows it at the current mouse position.
RT_API void popupMenuAtCursor(ControlRef menu);
// Test hook: the next popup chooses this item (a unit id; 0 = dismissed) without showing.
RT_API void queueMenuChoice(int unit);
// The menu shown last and the enabled state of its items at that moment (tests).
RT_API ControlRef lastPoppedMenu();

}  // namespace rt::ui
