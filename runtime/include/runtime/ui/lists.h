#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// Combo boxes and check list boxes: items with a text and a 32-bit value. Setting the current
// index from code raises no event; a user's pick raises SelectionChanged, also for the item
// already current.
namespace rt::ui {

RT_API void comboClear(ControlRef ref);
RT_API int comboAdd(ControlRef ref, std::string_view text, std::int32_t value = 0);
// Replaces the items by first … last, each with its decimal text and the number as its value,
// and selects none. The numbers take no memory each, so a range of any length is filled at once;
// every other call treats them as items (adding or removing one makes them ordinary items).
RT_API void comboSetNumberRange(ControlRef ref, std::int32_t first, std::int32_t last);
RT_API void comboRemove(ControlRef ref, int index);
RT_API int comboCount(ControlRef ref);
RT_API int comboIndex(ControlRef ref);  // -1 for none
RT_API void comboSetIndex(ControlRef ref, int index);
RT_API std::string comboItemText(ControlRef ref, int index);
RT_API std::int32_t comboItemValue(ControlRef ref, int index);
// The index of the item whose text equals the text exactly, -1 when none.
RT_API int comboFindExact(ControlRef ref, std::string_view text);
RT_API void comboDropDown(ControlRef ref);
// A user's pick, as the widget reports it (tests drive the combo through it).
RT_API void comboUserPick(ControlRef ref, int index);

RT_API void checkListClear(ControlRef ref);
RT_API int checkListAdd(ControlRef ref, std::string_view text, bool checked = false);
RT_API int checkListCount(ControlRef ref);
RT_API std::string checkListText(ControlRef ref, int index);
RT_API bool checkListChecked(ControlRef ref, int index);
RT_API void checkListSetChecked(ControlRef ref, int index, bool checked);
RT_API int checkListIndex(ControlRef ref);
RT_API void checkListSetIndex(ControlRef ref, int index);
RT_API void checkListRemove(ControlRef ref, int index);

}  // namespace rt::ui
