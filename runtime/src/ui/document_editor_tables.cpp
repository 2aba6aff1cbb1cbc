/*
 * Carries out the table commands of the editor on the QTextTable that holds the caret.
 * runTableCommand first asks tableCommandAvailable, which also keeps the conditions the helpers
 * rely on, then notes the caret's cell and the selected range and changes the table inside one
 * edit block. Splitting and joining tables work by copying cells into their new place and then
 * removing the old ones. A merged cell answers for every grid position it covers, so loops over
 * the grid act only where a cell starts. Formula cells are worked out here too, with the other
 * cells as their operands.
 */
#include "document_editor_tables.h"

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QColor>
#include <QRectF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextTable>
#include <QTextTableCell>

#include <algorithm>
#include <cmath>
#include <vector>

#include "control.h"

namespace rt::ui::detail {

namespace {

// The same limit as the spin boxes of the size dialog, checked again for sizes that reach
// insertTableAtCaret by another way.
constexpr int kMaxTableSide = 256;

// Everything one command changes is one step of the undo history.
class EditBlock {
  public:
    // The block stays open until the destructor runs, so every return path of a command closes it.
    // A copy would close it a second time, hence no copying.
    explicit EditBlock(QTextDocument* document) : cursor_(document) { cursor_.beginEditBlock(); }
    ~EditBlock() { cursor_.endEditBlock(); }
    EditBlock(const EditBlock&) = delete;
    EditBlock& operator=(const EditBlock&) = delete;

  private:
    QTextCursor cursor_;
};

// A rectangle of grid positions: its first row and column, zero-based, and its extent. It also
// serves to hold one cell with its spans.
struct CellRange {
    int row = 0;
    int column = 0;
    int rows = 1;
    int columns = 1;
};

// The selected cells, or the caret's cell when the selection stays inside one.
CellRange selectedCells(const QTextCursor& cursor, QTextTable& table) {
    if (cursor.hasComplexSelection()) {
        CellRange range;
        // Qt wants each start followed by its count, rows before columns, which is not the order
        // of the struct's fields.
        cursor.selectedTableCells(&range.row, &range.rows, &range.column, &range.columns);
        return range;
    }
    const QTextTableCell cell = table.cellAt(cursor);
    // For a merged cell this is its whole area. With the caret in a cell at row 1 that spans two
    // rows, the range is rows 1 and 2.
    return {cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan()};
}

// True at one grid position per cell, its top left one, so a merged cell is handled once and not
// once for each position it covers.
bool startsAt(const QTextTableCell& cell, int row, int column) {
    return cell.row() == row && cell.column() == column;
}

void copyCell(const QTextTableCell& from, QTextTableCell to) {
    to.setFormat(from.format());
    QTextCursor target = to.firstCursorPosition();
    const QTextCursor first = from.firstCursorPosition();
    // The formats of the first paragraph are set apart from the content, so an empty cell, which
    // has no fragment to insert, keeps its alignment and font as well.
    target.setBlockFormat(first.blockFormat());
    target.setBlockCharFormat(first.blockCharFormat());
    QTextCursor source = first;
    source.setPosition(from.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    if (source.hasSelection()) target.insertFragment(source.selection());
}

// A block of cells of one table into another at an offset, spans included. The spans come
// first, so each copy lands in its whole merged cell.
void copyCells(QTextTable& from, const CellRange& range, QTextTable& to, int toRow, int toColumn) {
    std::vector<CellRange> origins;
    for (int row = range.row; row < range.row + range.rows; ++row) {
        for (int column = range.column; column < range.column + range.columns; ++column) {
            const QTextTableCell cell = from.cellAt(row, column);
            if (startsAt(cell, row, column))
                origins.push_back({row, column, cell.rowSpan(), cell.columnSpan()});
        }
    }
    // The shift from source to target. Moving rows from 3 on to the top of a new table gives dr =
    // 0 - 3 = -3, so a cell at row 4 lands at row 1.
    const int dr = toRow - range.row;
    const int dc = toColumn - range.column;
    for (const CellRange& o : origins) {
        if (o.rows > 1 || o.columns > 1)
            to.mergeCells(o.row + dr, o.column + dc, o.rows, o.columns);
    }
    for (const CellRange& o : origins)
        copyCell(from.cellAt(o.row, o.column), to.cellAt(o.row + dr, o.column + dc));
}

QList<QTextLength> widthsSlice(const QTextTableFormat& format, int columns, int first, int count) {
    const QList<QTextLength> widths = format.columnWidthConstraints();
    // Without exactly one width per column, a slice could give a column the width of another, so
    // no widths are passed on. Splitting four columns at column 1 asks for first 1 and count 3,
    // the widths of columns 1 to 3.
    if (widths.size() != columns) return {};
    return widths.mid(first, count);
}

// The table that follows `table` with nothing but empty paragraphs between.
QTextTable* nextTable(QTextTable& table) {
    QTextFrame* parent = table.parentFrame();
    if (parent == nullptr) return nullptr;
    const QList<QTextFrame*> siblings = parent->childFrames();
    const qsizetype at = siblings.indexOf(&table);
    if (at < 0 || at + 1 >= siblings.size()) return nullptr;
    // Any other frame in between, being no table, ends the search.
    auto* next = qobject_cast<QTextTable*>(siblings[at + 1]);
    if (next == nullptr) return nullptr;
    // From the first position behind this table to the last one before the next. When the two are
    // equal, a single empty paragraph lies between and there is no text to look at.
    const int start = table.lastPosition() + 1;
    const int end = next->firstPosition() - 1;
    if (end > start) {
        QTextCursor between(table.document());
        between.setPosition(start);
        between.setPosition(end, QTextCursor::KeepAnchor);
        const QString text = between.selectedText();
        const bool empty = std::all_of(text.begin(), text.end(), [](QChar c) {
            // An image appears in the selected text as an object replacement character, which is
            // no space, so it keeps the tables apart just as words do.
            return c == QChar::ParagraphSeparator || c.isSpace();
        });
        if (!empty) return nullptr;
    }
    return next;
}

// Removes `table` and the empty paragraphs between it and the table before it.
void removeFollowing(QTextTable& before, QTextTable& table) {
    QTextCursor cursor(before.document());
    cursor.setPosition(before.lastPosition() + 1);
    // Both ends lie outside the two tables, so the table goes as a whole and not just the text in
    // its cells. The reference to it must not be used afterwards.
    cursor.setPosition(table.lastPosition() + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// A new table with the format of `like` right after it, for the part split off.
QTextTable* insertAfter(QTextTable& like, int rows, int columns, const QList<QTextLength>& widths) {
    QTextTableFormat format = like.format();
    // The copied format still has the widths of all the columns of `like`; they are replaced by
    // those that fit the new column count.
    format.setColumnWidthConstraints(widths);
    QTextCursor cursor(like.document());
    cursor.setPosition(like.lastPosition() + 1);
    return cursor.insertTable(rows, columns, format);
}

// Removing rows or columns that wholly hold a merged cell breaks the table (Qt 6.4 crashes or
// makes up rows), so such cells are split first; cells reaching outside shrink by themselves.
void removeRows(QTextTable& table, int row, int count) {
    for (int r = row; r < row + count; ++r) {
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!startsAt(cell, r, c) || (cell.rowSpan() == 1 && cell.columnSpan() == 1)) continue;
            // Removing rows 1 and 2 (row 1, count 2): a cell at row 1 spanning two ends at 3 <= 3
            // and is split, one at row 2 spanning two ends at 4 and is left to shrink.
            if (cell.row() + cell.rowSpan() <= row + count) table.splitCell(r, c, 1, 1);
        }
    }
    table.removeRows(row, count);
}

// The counterpart of removeRows: a merged cell is split when its last column lies within the
// removed ones, whatever its row span.
void removeColumns(QTextTable& table, int column, int count) {
    for (int r = 0; r < table.rows(); ++r) {
        for (int c = column; c < column + count; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (!startsAt(cell, r, c) || (cell.rowSpan() == 1 && cell.columnSpan() == 1)) continue;
            if (cell.column() + cell.columnSpan() <= column + count) table.splitCell(r, c, 1, 1);
        }
    }
    table.removeColumns(column, count);
}

void putCaret(QTextEdit& edit, const QTextTableCell& cell) {
    // An invalid cell leaves the caret where it is.
    if (cell.isValid()) edit.setTextCursor(cell.firstCursorPosition());
}

// Tells whether the table can be cut above `row`, with no merged cell reaching across. For a cell
// at row 1 that spans two rows, cellAt gives row 1 when asked for row 2, so a cut above row 2 is
// refused and one above row 1 is not.
bool rowBoundaryClean(QTextTable& table, int row) {
    for (int column = 0; column < table.columns(); ++column) {
        if (table.cellAt(row, column).row() != row) return false;
    }
    return true;
}

// The same test for a cut to the left of `column`.
bool columnBoundaryClean(QTextTable& table, int column) {
    for (int row = 0; row < table.rows(); ++row) {
        if (table.cellAt(row, column).column() != column) return false;
    }
    return true;
}

bool canMerge(QTextTable& table, const QTextCursor& cursor) {
    if (!cursor.hasComplexSelection()) return false;
    const CellRange range = selectedCells(cursor, table);
    if (range.rows * range.columns < 2) return false;
    const QTextTableCell first = table.cellAt(range.row, range.column);
    // A selection that one merged cell already fills leaves nothing to merge.
    return first.rowSpan() != range.rows || first.columnSpan() != range.columns;
}

bool canSplitCell(QTextTable& table, const QTextCursor& cursor) {
    if (cursor.hasComplexSelection()) return false;
    const QTextTableCell cell = table.cellAt(cursor);
    return cell.rowSpan() > 1 || cell.columnSpan() > 1;
}

// Needs a row above 0 and a clean boundary, as tableCommandAvailable checks: the upper table then
// keeps at least one row, and each cell of the lower part starts inside the copied range. Five
// rows cut at row 2 leave two and move three.
void splitHorizontally(QTextEdit& edit, QTextTable& table, int row) {
    const int rows = table.rows() - row;
    const int columns = table.columns();
    QTextTable* lower =
        insertAfter(table, rows, columns, widthsSlice(table.format(), columns, 0, columns));
    copyCells(table, {row, 0, rows, columns}, *lower, 0, 0);
    // Only after the copy, since the cells are read from these rows.
    removeRows(table, row, rows);
    putCaret(edit, lower->cellAt(0, 0));
}

void splitVertically(QTextEdit& edit, QTextTable& table, int column) {
    const int rows = table.rows();
    const int columns = table.columns();
    // Taken before columns are removed, so both width slices are cut from the full list. Five
    // columns cut at 2 give the right table widths 2 to 4 and the left one 0 and 1.
    const QTextTableFormat format = table.format();
    QTextTable* right = insertAfter(table, rows, columns - column,
                                    widthsSlice(format, columns, column, columns - column));
    copyCells(table, {0, column, rows, columns - column}, *right, 0, 0);
    removeColumns(table, column, columns - column);
    // Read anew, because the earlier format still carries the old column count.
    QTextTableFormat left = table.format();
    left.setColumnWidthConstraints(widthsSlice(format, columns, 0, column));
    table.setFormat(left);
    putCaret(edit, right->cellAt(0, 0));
}

// Puts the cells of `next` below this table or to its right, then removes `next`. The two must
// agree in columns for the first and in rows for the second, which tableCommandAvailable has
// checked.
void mergeWithNext(QTextEdit& edit, QTextTable& table, QTextTable& next, bool appendRows) {
    // The old size, read before the table grows, is the offset for the copied cells and later the
    // place of the caret: with three rows of our own, the first row of `next` becomes row 3.
    const int rows = table.rows();
    const int columns = table.columns();
    const CellRange all{0, 0, next.rows(), next.columns()};
    if (appendRows) {
        table.appendRows(next.rows());
        copyCells(next, all, table, rows, 0);
    } else {
        // Our widths are saved before the new columns are added, so that the list can be checked
        // against the old column count.
        const QList<QTextLength> ours = table.format().columnWidthConstraints();
        const QList<QTextLength> theirs = next.format().columnWidthConstraints();
        table.appendColumns(next.columns());
        copyCells(next, all, table, 0, columns);
        QTextTableFormat format = table.format();
        // Widths are kept only when both tables have a full list. One list alone would not match
        // the joined columns, so then the layout chooses.
        const bool both = ours.size() == columns && theirs.size() == next.columns();
        format.setColumnWidthConstraints(both ? ours + theirs : QList<QTextLength>());
        table.setFormat(format);
    }
    removeFollowing(table, next);
    putCaret(edit, table.cellAt(appendRows ? rows : 0, appendRows ? 0 : columns));
}

double effectivePadding(const QTextTableCellFormat& cell, const QTextTableFormat& table,
                        QTextFormat::Property property) {
    // A padding set on the cell itself overrides that of the table.
    return cell.hasProperty(property) ? cell.doubleProperty(property) : table.cellPadding();
}

// Each row as tall as the tallest: the layout's heights of the cells' content, and bottom
// padding that makes up the difference. Cells spanning rows keep theirs.
void equalizeHeights(QTextTable& table) {
    QAbstractTextDocumentLayout* layout = table.document()->documentLayout();
    const QTextTableFormat format = table.format();
    struct Measured {
        QTextTableCell cell;
        double content = 0;
        double top = 0;
    };
    // All cells are measured before one is changed, because a new format makes the layout move the
    // cells and would disturb later measurements.
    std::vector<Measured> cells;
    double tallest = 0;
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (!startsAt(cell, row, column) || cell.rowSpan() != 1) continue;
            const QTextBlock first = cell.firstCursorPosition().block();
            const QTextBlock last = cell.lastCursorPosition().block();
            // The content's height runs from the top of the first paragraph to the bottom of the
            // last, without the cell's padding.
            const double top = layout->blockBoundingRect(first).top();
            const double content = layout->blockBoundingRect(last).bottom() - top;
            const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            const double padTop =
                effectivePadding(cellFormat, format, QTextFormat::TableCellTopPadding);
            const double padBottom =
                effectivePadding(cellFormat, format, QTextFormat::TableCellBottomPadding);
            // The present bottom padding counts as well, so running the command again on evened
            // rows keeps their height.
            tallest = std::max(tallest, std::ceil(content + padTop + padBottom));
            cells.push_back({cell, content, padTop});
        }
    }
    for (Measured& m : cells) {
        QTextTableCellFormat cellFormat = m.cell.format().toTableCellFormat();
        // With paddings of 2, contents of 20 and 50 take 24 and 54. The tallest is 54, so the
        // first cell gets 54 - 20 - 2 = 32 below and the second keeps 54 - 50 - 2 = 2.
        cellFormat.setBottomPadding(std::max(0.0, std::round(tallest - m.content - m.top)));
        m.cell.setFormat(cellFormat);
    }
}

void equalizeWidths(QTextTable& table) {
    QTextTableFormat format = table.format();
    const int columns = table.columns();
    // Percentages of the table's width, so the columns stay equal when the view is resized: four
    // columns get 25 each.
    format.setColumnWidthConstraints(
        QList<QTextLength>(columns, QTextLength(QTextLength::PercentageLength, 100.0 / columns)));
    table.setFormat(format);
}

void alignCells(QTextTable& table, const CellRange& range, QTextCharFormat::VerticalAlignment how) {
    for (int row = range.row; row < range.row + range.rows; ++row) {
        for (int column = range.column; column < range.column + range.columns; ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            if (!startsAt(cell, row, column)) continue;
            QTextCharFormat format = cell.format();
            format.setVerticalAlignment(how);
            cell.setFormat(format);
        }
    }
}

void setLines(QTextTable& table, bool on) {
    QTextTableFormat format = table.format();
    if (on) {
        // A thicker border and a colour already chosen are kept; only a missing line gets width 1
        // and black.
        format.setBorder(std::max(1.0, format.border()));
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        if (format.borderBrush().style() == Qt::NoBrush) format.setBorderBrush(QBrush(Qt::black));
    } else {
        // The style and the brush stay in the format, so drawing the lines again brings back their
        // colour.
        format.setBorder(0);
    }
    table.setFormat(format);
}

bool setAppearance(QTextTable& table) {
    QTextTableFormat format = table.format();
    TableAppearance initial;
    // The format holds fractions and the dialog whole numbers, so a border of 1.5 is offered as 2.
    initial.border = static_cast<int>(std::lround(format.border()));
    initial.borderColor =
        format.borderBrush().style() == Qt::NoBrush ? 0 : fromQColor(format.borderBrush().color());
    initial.cellPadding = static_cast<int>(std::lround(format.cellPadding()));
    // Here -1 stands for no background, while a missing line colour is offered as 0.
    initial.background =
        format.background().style() == Qt::NoBrush ? -1 : fromQColor(format.background().color());
    const std::optional<TableAppearance> chosen = tableAppearanceDialog(initial);
    // Nothing has been written to the table yet, so a cancelled dialog leaves it as it was.
    if (!chosen) return false;
    // Queued answers do not pass through the ranges of the spin boxes, so negative numbers are
    // raised to 0 here.
    format.setBorder(std::max(0, chosen->border));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QBrush(toQColor(std::max(0, chosen->borderColor))));
    format.setCellPadding(std::max(0, chosen->cellPadding));
    if (chosen->background < 0) {
        format.clearBackground();
    } else {
        format.setBackground(QBrush(toQColor(chosen->background)));
    }
    table.setFormat(format);
    return true;
}

QString cellText(const QTextTableCell& cell) {
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    // Trimming works on the ends only. Paragraphs inside the cell stay divided by separators, so a
    // cell with "1" and "2" on two lines does not read as a number.
    return cursor.selectedText().trimmed();
}

// Column first, as in the formula callback. Positions outside the table, empty cells and other
// text give no value; a position covered by a merged cell gives that cell's number.
std::optional<double> cellNumber(QTextTable& table, int column, int row) {
    if (row < 0 || column < 0 || row >= table.rows() || column >= table.columns()) return {};
    bool ok = false;
    const double value = cellText(table.cellAt(row, column)).toDouble(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// In reading order, so a formula may use the values of formulas before it.
bool calculateFormulas(QTextTable& table) {
    bool any = false;
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            const QTextTableCell cell = table.cellAt(row, column);
            if (!startsAt(cell, row, column)) continue;
            const QString text = cellText(cell);
            // A formula further on still has its "=" text at this point and so yields no number to
            // the ones before it.
            if (!text.startsWith('=')) continue;
            const std::optional<double> value = evaluateCellFormula(
                text.mid(1), [&table](int c, int r) { return cellNumber(table, c, r); });
            // A formula without a result stays in its cell as written.
            if (!value) continue;
            QTextCursor cursor = cell.firstCursorPosition();
            cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // The result takes the place of the formula, which is then no longer in the cell.
            // Fifteen digits hide the rounding of binary fractions: 0.1 + 0.2 is written as 0.3.
            cursor.insertText(QString::number(*value, 'g', 15));
            any = true;
        }
    }
    return any;
}

}  // namespace

bool insertTableAtCaret(QTextEdit& edit, int rows, int columns) {
    if (rows < 1 || columns < 1 || rows > kMaxTableSide || columns > kMaxTableSide) return false;
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QBrush(Qt::black));
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextCursor cursor = edit.textCursor();
    cursor.insertTable(rows, columns, format);
    // textCursor() hands out a copy, so the view's caret follows into the new table only when the
    // cursor is set back.
    edit.setTextCursor(cursor);
    return true;
}

// Besides enabling commands, this guards runTableCommand: with true there is a current table, and
// for the two joining commands a next one as well.
bool tableCommandAvailable(const QTextEdit& edit, TableCommand command) {
    const QTextCursor cursor = edit.textCursor();
    QTextTable* table = cursor.currentTable();
    if (table == nullptr || edit.isReadOnly()) return false;
    const QTextTableCell cell = table->cellAt(cursor);
    switch (command) {
        case TableCommand::MergeCells:
            return canMerge(*table, cursor);
        case TableCommand::SplitCell:
            return canSplitCell(*table, cursor);
        case TableCommand::SplitHorizontally:
            // A cut above the first row would leave an upper table without rows; the test on
            // columns below follows the same rule.
            return cell.row() > 0 && rowBoundaryClean(*table, cell.row());
        case TableCommand::SplitVertically:
            return cell.column() > 0 && columnBoundaryClean(*table, cell.column());
        case TableCommand::MergeHorizontally: {
            const QTextTable* next = nextTable(*table);
            // Joining horizontally appends rows, so the column counts have to match; joining
            // vertically appends columns and needs equal row counts.
            return next != nullptr && next->columns() == table->columns();
        }
        case TableCommand::MergeVertically: {
            const QTextTable* next = nextTable(*table);
            return next != nullptr && next->rows() == table->rows();
        }
        case TableCommand::EqualizeHeights:
            return table->rows() > 1;
        case TableCommand::EqualizeWidths:
            return table->columns() > 1;
        default:
            return true;
    }
}

bool runTableCommand(QTextEdit& edit, TableCommand command) {
    if (!tableCommandAvailable(edit, command)) return false;
    const QTextCursor cursor = edit.textCursor();
    QTextTable& table = *cursor.currentTable();
    // Cell and range are read before the edit, while the caret and the selection still describe
    // the table as the user sees it.
    const QTextTableCell cell = table.cellAt(cursor);
    const CellRange range = selectedCells(cursor, table);
    EditBlock block(edit.document());
    switch (command) {
        case TableCommand::Draw:
            setLines(table, true);
            return true;
        case TableCommand::EraseLines:
            setLines(table, false);
            return true;
        case TableCommand::MergeCells:
            table.mergeCells(range.row, range.column, range.rows, range.columns);
            putCaret(edit, table.cellAt(range.row, range.column));
            return true;
        case TableCommand::SplitCell:
            // Splitting to 1 by 1 undoes the whole merge, whatever the spans were.
            table.splitCell(cell.row(), cell.column(), 1, 1);
            return true;
        case TableCommand::SplitHorizontally:
            splitHorizontally(edit, table, cell.row());
            return true;
        case TableCommand::SplitVertically:
            splitVertically(edit, table, cell.column());
            return true;
        case TableCommand::MergeHorizontally:
            mergeWithNext(edit, table, *nextTable(table), true);
            return true;
        case TableCommand::MergeVertically:
            mergeWithNext(edit, table, *nextTable(table), false);
            return true;
        case TableCommand::InsertRowBefore:
            table.insertRows(range.row, 1);
            return true;
        case TableCommand::InsertRowAfter:
            // Past the last selected row: a range of rows 1 and 2 puts the new row at 3, below a
            // merged cell and not through it.
            table.insertRows(range.row + range.rows, 1);
            return true;
        case TableCommand::InsertColumnBefore:
            table.insertColumns(range.column, 1);
            return true;
        case TableCommand::InsertColumnAfter:
            table.insertColumns(range.column + range.columns, 1);
            return true;
        case TableCommand::DeleteRow:
            removeRows(table, range.row, range.rows);
            return true;
        case TableCommand::DeleteColumn:
            removeColumns(table, range.column, range.columns);
            return true;
        case TableCommand::EqualizeHeights:
            equalizeHeights(table);
            return true;
        case TableCommand::EqualizeWidths:
            equalizeWidths(table);
            return true;
        case TableCommand::SetAppearance:
            // False when the dialog was cancelled, as calculateFormulas gives false when no cell
            // was replaced; the caller can thus tell that the document did not change.
            return setAppearance(table);
        case TableCommand::AlignCellsTop:
            alignCells(table, range, QTextCharFormat::AlignTop);
            return true;
        case TableCommand::AlignCellsMiddle:
            alignCells(table, range, QTextCharFormat::AlignMiddle);
            return true;
        case TableCommand::AlignCellsBottom:
            alignCells(table, range, QTextCharFormat::AlignBottom);
            return true;
        case TableCommand::CalculateFormulas:
            return calculateFormulas(table);
    }
    return false;
}

}  // namespace rt::ui::detail
