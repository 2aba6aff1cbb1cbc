#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/report_grid.h"

// The cells of a report grid, without any widget: a plain value, so that a preview can keep a
// copy of its own while the grid it came from is rebuilt or unloaded.
namespace rt::ui::detail {

enum Edge : std::uint8_t { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

struct GridCell {
    QString text;
    Color textColor = 0;
    Color background = -1;
    std::int16_t size = 30;
    std::uint16_t face = 0;  // index into GridModel::faces()
    std::uint8_t alignment = 4;
    std::uint8_t edges = 0;  // Edge bits
    bool bold = false;
    bool covered = false;  // inside a merge, not its top-left cell
    int rowSpan = 1;       // on a merge's top-left cell
    int columnSpan = 1;
};

struct GridRow {
    std::vector<GridCell> cells;
    int height = 59;
    bool pageBreak = false;
};

class GridModel {
  public:
    GridModel();

    int rowCount() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(widths_.size()); }
    // Rows and columns from 1; nullptr outside the grid.
    const GridCell* cell(int row, int column) const;
    GridCell* cell(int row, int column);
    const GridRow& row(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
    const std::vector<int>& widths() const { return widths_; }
    const std::vector<QString>& faces() const { return faces_; }

    // An empty grid of rows x columns whose cells share these values.
    void reset(int rows, int columns, int height, int width, std::string_view face, int size);
    void insertColumns(int position, int count);
    void deleteColumns(int position, int count);
    void appendRows(int count);
    void insertRow(int position);

    int rowHeight(int row) const;
    void setRowHeight(int row, int rows, int height);
    int columnWidth(int column) const;
    void setColumnWidth(int column, int columns, int width);
    int tableWidth() const;

    void merge(GridRange range);
    GridRange mergeAt(int row, int column) const;
    std::uint16_t faceIndex(std::string_view face);

    // Runs `change` on every existing cell of the range.
    template <typename Change>
    void forRange(GridRange range, Change change) {
        const GridRange r = clipped(range);
        for (int row = r.row; row < r.row + r.rows; ++row) {
            for (int column = r.column; column < r.column + r.columns; ++column)
                change(*cell(row, column), row, column);
        }
    }
    void setLines(GridRange range, int mask, bool on);

    int fixedRows = 0;
    GridPageSetup pageSetup;

    void setPageBreak(int row, bool on);

  private:
    GridRange clipped(GridRange range) const;
    void setEdge(int row, int column, std::uint8_t edge, bool on);

    std::vector<GridRow> rows_;
    std::vector<int> widths_;
    std::vector<QString> faces_;
    GridCell blank_;
    int blankHeight_ = 59;
    int blankWidth_ = 312;
};

}  // namespace rt::ui::detail
