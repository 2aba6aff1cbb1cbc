#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"
#include "runtime/ui/window_def.h"

// Operations every control kind answers; a ref whose window is not loaded, or that names no
// control, answers the neutral value (0, "", false) and does nothing.
namespace rt::ui {

RT_API bool exists(ControlRef ref);
RT_API Rect geometry(ControlRef ref);
RT_API void setGeometry(ControlRef ref, const Rect& rect);
RT_API int left(ControlRef ref);
RT_API int top(ControlRef ref);
RT_API int width(ControlRef ref);
RT_API int height(ControlRef ref);
RT_API void setLeft(ControlRef ref, int value);
RT_API void setTop(ControlRef ref, int value);
// Negative sizes are taken as 0.
RT_API void setWidth(ControlRef ref, int value);
RT_API void setHeight(ControlRef ref, int value);
// The window's client area (unit 0).
RT_API int clientWidth(ControlRef window);
RT_API int clientHeight(ControlRef window);

RT_API bool isVisible(ControlRef ref);
RT_API void setVisible(ControlRef ref, bool visible);
RT_API bool isEnabled(ControlRef ref);
RT_API void setEnabled(ControlRef ref, bool enabled);
RT_API void setFocus(ControlRef ref);
RT_API bool hasFocus(ControlRef ref);
RT_API void setBackground(ControlRef ref, Color color);
RT_API Color background(ControlRef ref);
// Frame colour of group boxes and tab controls (slot 0 or 1).
RT_API void setFrameColor(ControlRef ref, Color color, int slot = 0);
// Redraw off stops painting until it is switched on again (then the control repaints).
RT_API void setRedraw(ControlRef ref, bool on);
// The point size of the control's font, rounded; 0 when there is no control.
RT_API int fontPointSize(ControlRef ref);
RT_API void repaint(ControlRef ref);

// Caption of a window, label, button, check or radio box, group box, menu item; the text of an
// edit box; the display text of a combo box.
RT_API std::string text(ControlRef ref);
RT_API void setText(ControlRef ref, std::string_view text);
// A free text kept beside an edit box's content.
RT_API std::string tag(ControlRef ref);
RT_API void setTag(ControlRef ref, std::string_view tag);
// Check and radio boxes, menu items.
RT_API bool isChecked(ControlRef ref);
RT_API void setChecked(ControlRef ref, bool checked);
// Edit boxes.
RT_API void setReadOnly(ControlRef ref, bool readOnly);
RT_API void selectAll(ControlRef ref);

// Picture boxes, and the normal picture of a button: bytes of any image format Qt reads;
// empty bytes clear the picture.
RT_API void setPicture(ControlRef ref, const Bytes& image);
// Super buttons (states 0..2) and graphic buttons (0 normal, 1 hot, 2 disabled, 3 pressed).
RT_API void setStatePicture(ControlRef ref, int state, const Bytes& image);
// Super buttons: three colour slots (0 face, 1 hot face, 2 pressed face).
RT_API void setColorSlot(ControlRef ref, int slot, Color color);
// Shape boxes: fill and line colour.
RT_API void setShapeColors(ControlRef ref, Color fill, Color line);

// Date boxes (date-time as text "YYYY-MM-DD hh:mm:ss").
RT_API std::string dateValue(ControlRef ref);
RT_API void setDateValue(ControlRef ref, std::string_view mysqlDateTime);
// Colour pickers.
RT_API Color colorValue(ControlRef ref);
RT_API void setColorValue(ControlRef ref, Color color);

// Timers: interval in ms, 0 stops.
RT_API void setTimerInterval(ControlRef ref, int milliseconds);

}  // namespace rt::ui
