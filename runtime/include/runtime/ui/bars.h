#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// Toolbars, status bars, tab controls and splitters.
namespace rt::ui {

enum class ToolButtonStyle { Button = 0, DropDown = 1, Separator = 2 };

// Picture group bytes (our format): a button's picture is its picture index in the group.
RT_API void toolbarSetPictureGroup(ControlRef ref, const Bytes& group);
RT_API void toolbarClear(ControlRef ref);
RT_API int toolbarAddButton(ControlRef ref, std::string_view caption, int picture,
                            ToolButtonStyle style = ToolButtonStyle::Button);
RT_API int toolbarButtonCount(ControlRef ref);
RT_API std::string toolbarCaption(ControlRef ref, int index);
RT_API int toolbarPicture(ControlRef ref, int index);
RT_API ToolButtonStyle toolbarStyle(ControlRef ref, int index);
RT_API bool toolbarPressed(ControlRef ref, int index);
RT_API void toolbarSetPressed(ControlRef ref, int index, bool pressed);
RT_API bool toolbarDisabled(ControlRef ref, int index);
RT_API void toolbarSetDisabled(ControlRef ref, int index, bool disabled);
RT_API bool toolbarHidden(ControlRef ref, int index);
RT_API void toolbarSetHidden(ControlRef ref, int index, bool hidden);
// Captions beside (list style) or under the pictures.
RT_API void toolbarSetListStyle(ControlRef ref, bool on);
RT_API bool toolbarListStyle(ControlRef ref);
// A click on button `index` as the widget reports it (Clicked with index); an arrow click
// (ArrowClicked with index and the screen point under the button).
RT_API void toolbarUserClick(ControlRef ref, int index);
RT_API void toolbarUserArrow(ControlRef ref, int index);

RT_API void statusClear(ControlRef ref);
RT_API int statusAddPanel(ControlRef ref, std::string_view text, int width);
RT_API int statusPanelCount(ControlRef ref);
RT_API std::string statusPanelText(ControlRef ref, int index);
RT_API void statusSetPanelText(ControlRef ref, int index, std::string_view text);
RT_API int statusPanelWidth(ControlRef ref, int index);
RT_API void statusSetPanelWidth(ControlRef ref, int index, int width);

RT_API int tabCount(ControlRef ref);
RT_API int tabIndex(ControlRef ref);
RT_API void tabSetIndex(ControlRef ref, int index);
RT_API std::string tabCaption(ControlRef ref, int index);

// Splitters report Moved with the new position (left for a vertical bar, top for a
// horizontal one) after a user drags them; moving one from code raises nothing.
RT_API void splitterUserMove(ControlRef ref, int position);

}  // namespace rt::ui
