/*
 * Keeps the grid as rows of cells beside one list of column widths; column changes go through
 * both, so that each row has as many cells as there are widths. Range operations are first cut to
 * the grid by clipped and then reach the cells one by one. A merge has no record of its own: its
 * top-left cell holds the spans and the others are marked covered, which mergeAt reads back by
 * searching. New rows and columns are copies of the blank values that reset stores.
 */
#include "report_grid_model.h"

#include <algorithm>
#include <utility>

#include "qt_values.h"

namespace rt::ui::detail {

GridModel::GridModel() {
    // The list is never empty, so a new cell's face index 0 has a name to refer to.
    faces_.push_back(QStringLiteral("宋体"));
}

const GridCell* GridModel::cell(int row, int column) const {
    if (row < 1 || row > rowCount() || column < 1 || column > columnCount()) return nullptr;
    return &rows_[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(column - 1)];
}

GridCell* GridModel::cell(int row, int column) {
    return const_cast<GridCell*>(std::as_const(*this).cell(row, column));
}

// An unknown name goes to the end, so indexes already stored in cells stay right until reset
// starts the list anew.
std::uint16_t GridModel::faceIndex(std::string_view face) {
    const QString name = qText(face);
    const auto found = std::find(faces_.begin(), faces_.end(), name);
    if (found != faces_.end()) return static_cast<std::uint16_t>(found - faces_.begin());
    faces_.push_back(name);
    return static_cast<std::uint16_t>(faces_.size() - 1);
}

void GridModel::reset(int rows, int columns, int height, int width, std::string_view face,
                      int size) {
    rows_.clear();
    widths_.clear();
    // Must come before faceIndex below, or the blank cell's index would refer to the old list.
    faces_.assign(1, QStringLiteral("宋体"));
    blank_ = GridCell{};
    blank_.face = faceIndex(face);
    blank_.size = static_cast<std::int16_t>(std::clamp(size, 1, 10000));
    blankHeight_ = std::max(height, 0);
    blankWidth_ = std::max(width, 0);
    fixedRows = 0;
    pageSetup = GridPageSetup{};
    // The widths must be in place first: appendRows takes the number of cells per row from them.
    widths_.assign(static_cast<std::size_t>(std::max(columns, 0)), blankWidth_);
    appendRows(rows);
}

void GridModel::insertColumns(int position, int count) {
    if (count <= 0) return;
    // A position past the end is pulled back and appends: with 3 columns, position 9 gives offset
    // 3.
    const int at = std::clamp(position, 1, columnCount() + 1) - 1;
    widths_.insert(widths_.begin() + at, static_cast<std::size_t>(count), blankWidth_);
    for (GridRow& row : rows_)
        row.cells.insert(row.cells.begin() + at, static_cast<std::size_t>(count), blank_);
}

void GridModel::deleteColumns(int position, int count) {
    if (position < 1 || position > columnCount() || count <= 0) return;
    const int at = position - 1;
    // With 5 columns, position 4 and count 10, at is 3 and the 2 columns left are removed.
    const int n = std::min(count, columnCount() - at);
    widths_.erase(widths_.begin() + at, widths_.begin() + at + n);
    for (GridRow& row : rows_)
        row.cells.erase(row.cells.begin() + at, row.cells.begin() + at + n);
}

void GridModel::appendRows(int count) {
    if (count <= 0) return;
    GridRow blank;
    blank.height = blankHeight_;
    blank.cells.assign(widths_.size(), blank_);
    rows_.insert(rows_.end(), static_cast<std::size_t>(count), blank);
}

// Unlike insertColumns, a position outside the grid does nothing, so adding at the end or to an
// empty grid takes appendRows.
void GridModel::insertRow(int position) {
    if (position < 1 || position > rowCount()) return;
    GridRow blank;
    blank.height = blankHeight_;
    blank.cells.assign(widths_.size(), blank_);
    rows_.insert(rows_.begin() + (position - 1), std::move(blank));
}

int GridModel::rowHeight(int row) const {
    return row >= 1 && row <= rowCount() ? rows_[static_cast<std::size_t>(row - 1)].height : 0;
}

void GridModel::setRowHeight(int row, int rows, int height) {
    const int first = std::max(row, 1);
    // Rows outside the grid are skipped: row -1 with 4 rows covers -1 to 2, so rows 1 and 2
    // change. A count of 0 changes none.
    const int last = std::min(row + rows - 1, rowCount());
    for (int r = first; r <= last; ++r)
        rows_[static_cast<std::size_t>(r - 1)].height = std::max(height, 0);
}

int GridModel::columnWidth(int column) const {
    return column >= 1 && column <= columnCount() ? widths_[static_cast<std::size_t>(column - 1)]
                                                  : 0;
}

void GridModel::setColumnWidth(int column, int columns, int width) {
    const int first = std::max(column, 1);
    const int last = std::min(column + columns - 1, columnCount());
    for (int c = first; c <= last; ++c)
        widths_[static_cast<std::size_t>(c - 1)] = std::max(width, 0);
}

int GridModel::tableWidth() const {
    int sum = 0;
    for (const int width : widths_)
        sum += width;
    return sum;
}

// Cuts the range at both ends instead of shifting it: row 0 with 3 rows becomes row 1 with 2. A
// range wholly outside gets a count of 0, so loops over it do not run.
GridRange GridModel::clipped(GridRange range) const {
    const int row = std::max(range.row, 1);
    const int column = std::max(range.column, 1);
    const int lastRow = std::min(range.row + range.rows - 1, rowCount());
    const int lastColumn = std::min(range.column + range.columns - 1, columnCount());
    return {row, column, std::max(lastRow - row + 1, 0), std::max(lastColumn - column + 1, 0)};
}

void GridModel::merge(GridRange range) {
    const GridRange r = clipped(range);
    if (r.rows == 0 || r.columns == 0) return;
    // Anchors of earlier merges inside the range lose their spans here. This pass covers the new
    // anchor as well, so it has to be uncovered afterwards.
    forRange(r, [](GridCell& c, int, int) {
        c.covered = true;
        c.rowSpan = 1;
        c.columnSpan = 1;
    });
    GridCell& anchor = *cell(r.row, r.column);
    anchor.covered = false;
    anchor.rowSpan = r.rows;
    anchor.columnSpan = r.columns;
}

// An uncovered cell answers with its own spans; a covered one looks for the anchor whose spans
// reach it. For cell (3,4) under a 2 x 2 merge at (2,3), row 3 has no match, then (2,3) fits since
// 2+2 > 3 and 3+2 > 4. A position outside the grid gives a range of 0 x 0.
GridRange GridModel::mergeAt(int row, int column) const {
    const GridCell* c = cell(row, column);
    if (c == nullptr) return {row, column, 0, 0};
    if (!c->covered) return {row, column, c->rowSpan, c->columnSpan};
    // Anchors lie above and to the left; merges in a report are few and short.
    for (int r = row; r >= 1; --r) {
        for (int k = column; k >= 1; --k) {
            const GridCell* a = cell(r, k);
            if (a->covered) continue;
            if (r + a->rowSpan > row && k + a->columnSpan > column)
                return {r, k, a->rowSpan, a->columnSpan};
        }
    }
    return {row, column, 1, 1};
}

// Setting marks this cell's side alone, which is enough because painting draws a line found on
// either side.
void GridModel::setEdge(int row, int column, std::uint8_t edge, bool on) {
    GridCell* c = cell(row, column);
    if (c == nullptr) return;
    if (on) {
        c->edges |= edge;
        return;
    }
    c->edges &= static_cast<std::uint8_t>(~edge);
    // A line is shared with the neighbour: cleared on one side, it must go on the other too.
    int nr = row;
    int nc = column;
    std::uint8_t opposite = 0;
    switch (edge) {
        case kLeft:
            nc = column - 1, opposite = kRight;
            break;
        case kRight:
            nc = column + 1, opposite = kLeft;
            break;
        case kTop:
            nr = row - 1, opposite = kBottom;
            break;
        default:
            nr = row + 1, opposite = kTop;
            break;
    }
    if (GridCell* n = cell(nr, nc)) n->edges &= static_cast<std::uint8_t>(~opposite);
}

// Mask bits 1, 2, 4 and 8 are the left, top, right and bottom outline of the range, 16 its inner
// vertical and 32 its inner horizontal lines. So 15 touches the outline only, and 16 on two
// columns touches the right side of the first and the left side of the second. Lines whose bit is
// missing stay as they are.
void GridModel::setLines(GridRange range, int mask, bool on) {
    const GridRange r = clipped(range);
    const int lastRow = r.row + r.rows - 1;
    const int lastColumn = r.column + r.columns - 1;
    const auto bit = [mask](int b) { return (mask & b) != 0; };
    for (int row = r.row; row <= lastRow; ++row) {
        for (int column = r.column; column <= lastColumn; ++column) {
            if (bit(column == r.column ? 1 : 16)) setEdge(row, column, kLeft, on);
            if (bit(column == lastColumn ? 4 : 16)) setEdge(row, column, kRight, on);
            if (bit(row == r.row ? 2 : 32)) setEdge(row, column, kTop, on);
            if (bit(row == lastRow ? 8 : 32)) setEdge(row, column, kBottom, on);
        }
    }
}

void GridModel::setPageBreak(int row, bool on) {
    if (row >= 1 && row <= rowCount()) rows_[static_cast<std::size_t>(row - 1)].pageBreak = on;
}

}  // namespace rt::ui::detail
