#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// Report list views: columns, rows with a row value (the record's id), cell texts, a row image,
// check boxes. A user's choice of a row (a click, a key move, listUserChoose) raises ItemChosen
// (index); the focus alone chooses none. A right click raises RightClicked.
namespace rt::ui {

enum class Alignment { Left = 0, Right = 1, Center = 2 };

RT_API void listClearColumns(ControlRef ref);
RT_API int listAddColumn(ControlRef ref, std::string_view caption, int width,
                         Alignment alignment = Alignment::Left);
RT_API int listColumnCount(ControlRef ref);
RT_API std::string listColumnCaption(ControlRef ref, int column);
RT_API int listColumnWidth(ControlRef ref, int column);
RT_API Alignment listColumnAlignment(ControlRef ref, int column);

// Deletes every row (the columns stay).
RT_API void listClear(ControlRef ref);
// Appends a row with its first cell; answers its index.
RT_API int listAddRow(ControlRef ref, std::string_view firstCell, int image = -1,
                      std::int32_t value = 0);
RT_API void listDeleteRow(ControlRef ref, int row);
RT_API int listRowCount(ControlRef ref);
RT_API std::string listCell(ControlRef ref, int row, int column);
RT_API void listSetCell(ControlRef ref, int row, int column, std::string_view text);
RT_API std::int32_t listRowValue(ControlRef ref, int row);
RT_API void listSetRowValue(ControlRef ref, int row, std::int32_t value);
RT_API int listRowImage(ControlRef ref, int row);
RT_API void listSetRowImage(ControlRef ref, int row, int image);
RT_API int listCurrentRow(ControlRef ref);  // the highlighted row, -1 for none
// Highlights the row as the current one (-1: none), without an event.
RT_API void listSetCurrentRow(ControlRef ref, int row);
// A user's choice of the row, as the widget reports it: current, highlighted and ItemChosen,
// also for the row already chosen. Nothing for a row that does not exist.
RT_API void listUserChoose(ControlRef ref, int row);

// Whether the control is a report list view at all.
RT_API bool isReportList(ControlRef ref);
RT_API void listSetCheckBoxes(ControlRef ref, bool on);
RT_API bool listHasCheckBoxes(ControlRef ref);
RT_API bool listRowChecked(ControlRef ref, int row);
RT_API void listSetRowChecked(ControlRef ref, int row, bool checked);
RT_API std::vector<int> listCheckedRows(ControlRef ref);

// Image lists: pictures (encoded image bytes) for rows, 16x16 (small) and 32x32 (large).
RT_API void listClearImages(ControlRef ref);
RT_API int listAddImage(ControlRef ref, const Bytes& image);
RT_API int listImageCount(ControlRef ref);

}  // namespace rt::ui
