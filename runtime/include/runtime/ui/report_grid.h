#pragma once

#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// The report grid: cells addressed by row and column from 1, with merges, per-cell formats,
// cell lines, row heights, column widths, fixed rows and a page setup; its pages go to a print
// preview, a printer or a PDF file. Lengths (widths, heights, margins, font sizes) are in tenths
// of a millimetre on paper.
//
// Alignment codes are laid out like a numeric keypad: 7 8 9 top, 4 5 6 middle, 1 2 3 bottom;
// left, centre, right within each. Line masks: 1 left, 2 top, 4 right, 8 bottom edge of a range,
// 16 the vertical and 32 the horizontal lines inside it; 63 all.
// A range (row, column, rows, columns) that reaches past the grid acts on the cells that exist.
namespace rt::ui {

struct GridRange {
    int row = 1;
    int column = 1;
    int rows = 1;
    int columns = 1;
};

// Papers by index: 0 the default (A4), 1 A3, 2 A4, 3 A5, 4 B4, 5 B5, 6 215x275, 7 146x215,
// 8 97x151 mm; any other index reads as the default. Orientation 0 portrait, 1 landscape.
// Page numbers: 0 none, 1 top left, 2 top centre, 3 top right, 4 bottom left, 5 bottom centre,
// 6 bottom right. Zoom 100 actual size, -1 shrink to the printable width.
struct GridPageSetup {
    int paper = 0;
    int orientation = 0;
    int leftMargin = 100;
    int topMargin = 100;
    int rightMargin = 100;
    int bottomMargin = 100;
    int pageNumberPosition = 0;
    int rowsPerPage = 0;  // 0: by height
    int zoom = 100;

    bool operator==(const GridPageSetup&) const = default;
};

// Replaces the grid by a grid description (see report_grid_description.cpp for its lines);
// false and the grid unchanged when the bytes are no description.
RT_API bool gridLoadDescription(ControlRef grid, const Bytes& description);
RT_API int gridRowCount(ControlRef grid);
RT_API int gridColumnCount(ControlRef grid);
RT_API void gridInsertColumns(ControlRef grid, int position, int count);
RT_API void gridDeleteColumns(ControlRef grid, int position, int count);
RT_API void gridAppendRows(ControlRef grid, int count);
// Before the row at the position; a position without a row inserts nothing.
RT_API void gridInsertRow(ControlRef grid, int position);

RT_API std::string gridCell(ControlRef grid, int row, int column);
RT_API void gridSetCell(ControlRef grid, int row, int column, std::string_view text);
RT_API int gridRowHeight(ControlRef grid, int row);
RT_API void gridSetRowHeight(ControlRef grid, int row, int rows, int height);
RT_API int gridColumnWidth(ControlRef grid, int column);
RT_API void gridSetColumnWidth(ControlRef grid, int column, int columns, int width);

RT_API void gridMerge(ControlRef grid, GridRange range);
// The range of the merge that covers the cell; the cell alone when none does.
RT_API GridRange gridMergeAt(ControlRef grid, int row, int column);

RT_API void gridSetFontName(ControlRef grid, GridRange range, std::string_view face);
RT_API void gridSetFontSize(ControlRef grid, GridRange range, int size);
RT_API void gridSetBold(ControlRef grid, GridRange range, bool bold);
RT_API void gridSetTextColor(ControlRef grid, GridRange range, Color color);
// -1: no background of its own (white on paper).
RT_API void gridSetBackground(ControlRef grid, GridRange range, Color color);
RT_API void gridSetAlignment(ControlRef grid, GridRange range, int code);
RT_API std::string gridFontName(ControlRef grid, int row, int column);
RT_API int gridFontSize(ControlRef grid, int row, int column);
RT_API bool gridBold(ControlRef grid, int row, int column);
RT_API Color gridTextColor(ControlRef grid, int row, int column);
RT_API Color gridBackground(ControlRef grid, int row, int column);
RT_API int gridAlignment(ControlRef grid, int row, int column);

RT_API void gridSetLines(ControlRef grid, GridRange range, int mask);
RT_API void gridClearLines(ControlRef grid, GridRange range, int mask);
// The cell's own edges as a mask of 1 left, 2 top, 4 right, 8 bottom.
RT_API int gridCellEdges(ControlRef grid, int row, int column);

RT_API void gridSetFixedRows(ControlRef grid, int count);
RT_API int gridFixedRows(ControlRef grid);
// A page ends after this row (the rows after the last such row stay on its page when they fit).
RT_API void gridSetPageBreak(ControlRef grid, int row, bool pageBreak);

RT_API GridPageSetup gridPageSetup(ControlRef grid);
RT_API void gridSetPageSetup(ControlRef grid, const GridPageSetup& setup);
// The paper's width less the left and right margins, and its whole height.
RT_API int gridPrintableWidth(ControlRef grid);
RT_API int gridPageHeight(ControlRef grid);
RT_API int paperWidth(int paper, int orientation);
RT_API int paperHeight(int paper, int orientation);

// "" detaches the view from its cells (no repaint while many cells are written), any other
// name attaches it again.
RT_API void gridSetDataSource(ControlRef grid, std::string_view name);

RT_API int gridPageCount(ControlRef grid);
// Opens a window captioned "打印预览" on a copy of the grid and returns; the window pages
// through the grid, prints it to a printer or a PDF file, and closes itself.
RT_API bool gridPrintPreview(ControlRef grid);
// Every page into a PDF file; false when the file could not be written.
RT_API bool gridPrintToPdf(ControlRef grid, const std::string& path);

// Test hooks on the open preview window: its page count, the pages painted so far, and a
// PNG of the window as it shows now.
RT_API int previewPageCount();
RT_API int previewPaintedPages();
RT_API bool savePreviewScreenshot(const std::string& path);

}  // namespace rt::ui
