/*
 * Drives the document editor's table commands the way a user would: a test places the caret or
 * selects cells, runs a command on the editor's table object and examines the Qt table that
 * results. Whether a command is available and whether running it succeeds are both checked, since
 * a refused command must return false. Splits, merges and saving are judged by comparing Grid
 * snapshots taken before and after, because these steps may replace the table objects. Cell names
 * given by insertNamedTable make it visible where a row or column went.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/ui/document_editor.h"
#include "ui_document_fixture.h"

namespace {

using namespace rt::ui;
using document_tests::DocumentEditorFixture;
using document_tests::kEditor;
using document_tests::kOther;

// The fourteen commands whose availability the table decides.
const std::vector<TableCommand> kAsked = {
    TableCommand::SplitHorizontally,  TableCommand::SplitVertically,
    TableCommand::MergeHorizontally,  TableCommand::MergeVertically,
    TableCommand::EqualizeHeights,    TableCommand::EqualizeWidths,
    TableCommand::DeleteRow,          TableCommand::DeleteColumn,
    TableCommand::InsertRowBefore,    TableCommand::InsertRowAfter,
    TableCommand::InsertColumnBefore, TableCommand::InsertColumnAfter,
    TableCommand::SplitCell,          TableCommand::MergeCells,
};
// Expected at every caret position inside an editable table of the cases below. Each case adds the
// commands that depend on the position, on merged cells or on a following table.
const std::set<TableCommand> kInsertsAndDeletes = {
    TableCommand::EqualizeHeights,    TableCommand::EqualizeWidths,    TableCommand::DeleteRow,
    TableCommand::DeleteColumn,       TableCommand::InsertRowBefore,   TableCommand::InsertRowAfter,
    TableCommand::InsertColumnBefore, TableCommand::InsertColumnAfter,
};

// Both sets are taken by value, so the shared constant stays as it is and each case gets its own
// copy.
std::set<TableCommand> with(std::set<TableCommand> base, std::set<TableCommand> more) {
    base.insert(more.begin(), more.end());
    return base;
}

// A table's shape and text as plain values, which can be compared after the QTextTable they came
// from has changed or gone. Cell formats are not part of it, so tests that care about colours or
// alignment check those separately.
struct Grid {
    std::vector<std::vector<QString>> texts;  // at each cell's origin, "" elsewhere
    std::vector<std::vector<int>> spans;      // rowSpan * 10 + columnSpan at each origin

    bool operator==(const Grid&) const = default;
};

Grid gridOf(QTextTable* table) {
    Grid grid;
    for (int r = 0; r < table->rows(); ++r) {
        grid.texts.emplace_back();
        grid.spans.emplace_back();
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // Each position covered by a merged cell yields that same cell, whose row() and
            // column() name its top left corner. For a 2 by 2 merge at 0,0 only 0,0 counts as the
            // origin; the other three positions record "" and 0.
            const bool origin = cell.row() == r && cell.column() == c;
            grid.texts.back().push_back(origin ? DocumentEditorFixture::cellText(table, r, c) : "");
            // One row by two columns gives 12, two rows by one column gives 21. The number is
            // unambiguous while a cell spans fewer than ten columns.
            grid.spans.back().push_back(origin ? cell.rowSpan() * 10 + cell.columnSpan() : 0);
        }
    }
    return grid;
}

class UiDocumentTablesTest : public DocumentEditorFixture {
  protected:
    // A 3x3 table whose cell 0,1 spans two rows, then a 2x3 table, then a paragraph.
    void buildTwoTables() {
        QTextTable* first = insertNamedTable(3, 3);
        first->mergeCells(0, 1, 2, 1);
        QTextCursor cursor(&document());
        // lastPosition() is still inside the table, so one further is the first position after it.
        // Inserting there leaves no text between the two tables, which is what lets the first one
        // merge with the second.
        cursor.setPosition(first->lastPosition() + 1);
        QTextTable* second = cursor.insertTable(2, 3);
        second->cellAt(0, 0).firstCursorPosition().insertText("U");
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(QString::fromUtf8("后"));
    }
    // Asks about the caret and selection as they are now, so place them first.
    std::set<TableCommand> available() const {
        std::set<TableCommand> answer;
        for (TableCommand command : kAsked) {
            if (tableCommandAvailable(table(), command)) answer.insert(command);
        }
        return answer;
    }
};

// Each case states the exact set, so a command offered wrongly fails just like a missing one. The
// tables have 3 columns each but 3 and 2 rows, so they can be stacked by MergeHorizontally, while
// MergeVertically is expected nowhere. A horizontal split needs a row above the caret and no
// merged cell across the dividing line: cell 0,1 covers rows 0 and 1 and so blocks a split at row
// 1, but not at row 2.
TEST_F(UiDocumentTablesTest, AvailabilityFollowsTheCaret) {
    struct Case {
        const char* where;
        std::function<void(UiDocumentTablesTest&)> place;
        std::set<TableCommand> expected;
    };
    // The lambdas run only after buildTwoTables, so they may index tables() although the document
    // is still empty here. With cells 1,2 to 2,2 selected a horizontal split is expected, though
    // the caret alone in row 1 forbids it: the first selected row does not decide.
    const std::vector<Case> cases = {
        {"outside any table",
         [](UiDocumentTablesTest& t) { t.edit_->setTextCursor(QTextCursor(&t.document())); },
         {}},
        {"first cell: nothing to split at row or column 0",
         [](UiDocumentTablesTest& t) { t.caretInCell(t.tables()[0], 0, 0); },
         with(kInsertsAndDeletes, {TableCommand::MergeHorizontally})},
        {"the merged cell", [](UiDocumentTablesTest& t) { t.caretInCell(t.tables()[0], 0, 1); },
         with(kInsertsAndDeletes, {TableCommand::MergeHorizontally, TableCommand::SplitCell,
                                   TableCommand::SplitVertically})},
        {"row 1 crosses the merged cell",
         [](UiDocumentTablesTest& t) { t.caretInCell(t.tables()[0], 1, 2); },
         with(kInsertsAndDeletes,
              {TableCommand::MergeHorizontally, TableCommand::SplitVertically})},
        {"row 2 splits clean", [](UiDocumentTablesTest& t) { t.caretInCell(t.tables()[0], 2, 0); },
         with(kInsertsAndDeletes,
              {TableCommand::MergeHorizontally, TableCommand::SplitHorizontally})},
        {"two cells selected",
         [](UiDocumentTablesTest& t) { t.selectCells(t.tables()[0], 1, 2, 2, 2); },
         with(kInsertsAndDeletes,
              {TableCommand::MergeHorizontally, TableCommand::MergeCells,
               TableCommand::SplitHorizontally, TableCommand::SplitVertically})},
        {"the last table has none after it",
         [](UiDocumentTablesTest& t) { t.caretInCell(t.tables()[1], 1, 1); },
         with(kInsertsAndDeletes,
              {TableCommand::SplitHorizontally, TableCommand::SplitVertically})},
    };
    buildTwoTables();
    ASSERT_EQ(tables().size(), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        c.place(*this);
        EXPECT_EQ(available(), c.expected);
        // These four commands do not depend on the table's shape. They must be available exactly
        // when the document state says that the caret is in a table.
        const bool inTable = documentState(editorDocumentObject(kEditor)) == kDocumentStateInTable;
        for (TableCommand command : {TableCommand::Draw, TableCommand::AlignCellsTop,
                                     TableCommand::CalculateFormulas, TableCommand::SetAppearance})
            EXPECT_EQ(tableCommandAvailable(table(), command), inTable);
    }
    // Cell 2,0 offers ten commands while the editor is writable, so an empty set here can come
    // only from the read-only state.
    edit_->setReadOnly(true);
    caretInCell(tables()[0], 2, 0);
    EXPECT_TRUE(available().empty()) << "a view is not edited";
}

// Both tables are 2 by 2 and would fit together either way, so only the text between them can
// prevent the merge.
TEST_F(UiDocumentTablesTest, TextBetweenTablesKeepsThemApart) {
    QTextTable* first = insertNamedTable(2, 2);
    QTextCursor cursor(&document());
    cursor.setPosition(first->lastPosition() + 1);
    cursor.insertText(QString::fromUtf8("间"));
    cursor.insertTable(2, 2);
    caretInCell(tables()[0], 0, 0);
    EXPECT_FALSE(tableCommandAvailable(table(), TableCommand::MergeHorizontally));
    EXPECT_FALSE(tableCommandAvailable(table(), TableCommand::MergeVertically));
    // Running the command without asking first must be refused as well, and must leave both tables
    // in place.
    EXPECT_FALSE(tableCommand(table(), TableCommand::MergeHorizontally));
    EXPECT_EQ(tables().size(), 2);
}

// Merges cells 0,0 to 1,1 into one that keeps all four texts, then splits it. After the split only
// the shape is checked, not which cell holds the text.
TEST_F(UiDocumentTablesTest, MergedCellsSplitBack) {
    QTextTable* t = insertNamedTable(3, 3);
    selectCells(t, 0, 0, 1, 1);
    ASSERT_TRUE(tableCommand(table(), TableCommand::MergeCells));
    EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 2);
    const QString merged = cellText(t, 0, 0);
    for (const char* part : {"00", "01", "10", "11"})
        EXPECT_TRUE(merged.contains(part)) << part;
    EXPECT_FALSE(tableCommandAvailable(table(), TableCommand::MergeCells)) << "already one cell";
    ASSERT_TRUE(tableCommand(table(), TableCommand::SplitCell));
    // While the cells are merged, cellAt(1, 1) is the cell at 0,0 and its row() is 0. A 1 shows
    // that the position has a cell of its own again.
    EXPECT_EQ(t->cellAt(1, 1).row(), 1);
    EXPECT_EQ(t->cellAt(0, 0).rowSpan(), 1);
    EXPECT_FALSE(tableCommand(table(), TableCommand::SplitCell));
}

// Splits a 4 by 4 table at the caret, merges the two parts and expects the original grid, cell
// colour and block count, then goes back through both steps by undo.
TEST_F(UiDocumentTablesTest, SplitAndMergeTablesGiveTheTableBack) {
    struct Case {
        const char* what;
        TableCommand split;
        TableCommand merge;
        int row;
        int column;
    };
    for (const Case& c :
         {Case{"horizontally", TableCommand::SplitHorizontally, TableCommand::MergeHorizontally, 2,
               1},
          Case{"vertically", TableCommand::SplitVertically, TableCommand::MergeVertically, 1, 2}}) {
        SCOPED_TRACE(c.what);
        // Both cases use the same editor, so the table of the one before has to go first.
        editorClear(kEditor);
        QTextTable* t = insertNamedTable(4, 4);
        t->mergeCells(2, 2, 2, 2);  // lies wholly in the part split off
        // Lies wholly in the first part for either split: the dividing line runs before row 2 or
        // before column 2, and this cell covers columns 0 and 1 of row 0.
        t->mergeCells(0, 0, 1, 2);
        // A split by rows moves this cell to the second part, one by columns leaves it in the
        // first. Its colour is checked by itself after the merge because Grid holds no formats.
        QTextTableCell styled = t->cellAt(3, 1);
        QTextCharFormat format = styled.format();
        format.setBackground(QColor(1, 2, 3));
        styled.setFormat(format);
        const Grid before = gridOf(t);
        const int blocks = document().blockCount();

        caretInCell(t, c.row, c.column);
        ASSERT_TRUE(tableCommand(table(), c.split));
        ASSERT_EQ(tables().size(), 2);
        const Grid first = gridOf(tables()[0]);
        const Grid second = gridOf(tables()[1]);
        const bool byRows = c.split == TableCommand::SplitHorizontally;
        // Split before row 2, cell 2,2 becomes 0,2 of the lower table; split before column 2, it
        // becomes 2,0 of the right one. The 22 means two rows by two columns.
        EXPECT_EQ(second.spans[byRows ? 0 : 2][byRows ? 2 : 0], 22) << "the merged cell moved";
        EXPECT_EQ(documentState(editorDocumentObject(kEditor)), kDocumentStateInTable);

        // Merging joins the caret's table with the one that follows it, so the caret must be in
        // the first.
        caretInCell(tables()[0], 0, 0);
        ASSERT_TRUE(tableCommand(table(), c.merge));
        ASSERT_EQ(tables().size(), 1);
        EXPECT_EQ(gridOf(tables()[0]), before);
        EXPECT_EQ(tables()[0]->cellAt(3, 1).format().background().color(), QColor(1, 2, 3));
        EXPECT_EQ(document().blockCount(), blocks) << "no paragraph left between";

        // One undo step each.
        edit_->undo();
        // The first undo must take back the whole merge and the second the whole split. Moving the
        // caret in between adds no undo step.
        EXPECT_EQ(tables().size(), 2);
        EXPECT_EQ(gridOf(tables()[0]), first);
        edit_->undo();
        ASSERT_EQ(tables().size(), 1);
        EXPECT_EQ(gridOf(tables()[0]), before);
    }
}

// The caret stands in cell 0,0 of a 3 by 3 table, and the texts found at 0,0 and 1,1 afterwards
// show what moved. InsertRowBefore pushes row 0 down, so 0,0 is empty and 1,1 holds "01";
// DeleteColumn pulls column 1 to the left, so 0,0 holds "01" and 1,1 holds "12".
TEST_F(UiDocumentTablesTest, RowsAndColumnsGoInAndOutAtTheCaret) {
    struct Case {
        TableCommand command;
        int rows;
        int columns;
        QString at00;  // then the text of cell 0,0 and of cell 1,1
        QString at11;
    };
    const std::vector<Case> cases = {
        {TableCommand::InsertRowBefore, 4, 3, "", "01"},
        {TableCommand::InsertRowAfter, 4, 3, "00", ""},
        {TableCommand::InsertColumnBefore, 3, 4, "", "10"},
        {TableCommand::InsertColumnAfter, 3, 4, "00", ""},
        {TableCommand::DeleteRow, 2, 3, "10", "21"},
        {TableCommand::DeleteColumn, 3, 2, "01", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        editorClear(kEditor);
        QTextTable* t = insertNamedTable(3, 3);
        caretInCell(t, 0, 0);
        ASSERT_TRUE(tableCommand(table(), c.command));
        // Inserting and deleting must change the table in place: t is read again after the command
        // instead of being looked up anew.
        EXPECT_EQ(t->rows(), c.rows);
        EXPECT_EQ(t->columns(), c.columns);
        EXPECT_EQ(cellText(t, 0, 0), c.at00);
        EXPECT_EQ(cellText(t, 1, 1), c.at11);
    }
    // Insert after a merged cell goes after its last row.
    editorClear(kEditor);
    QTextTable* t = insertNamedTable(3, 2);
    t->mergeCells(0, 0, 2, 1);
    caretInCell(t, 0, 0);
    ASSERT_TRUE(tableCommand(table(), TableCommand::InsertRowAfter));
    // The merged cell covers rows 0 and 1, so the new row is row 2 and the old row 2 with "21"
    // becomes row 3. Counting from the caret's row 0 would put the new row inside the merged cell.
    EXPECT_EQ(cellText(t, 2, 1), "");
    EXPECT_EQ(cellText(t, 3, 1), "21");

    // Rows or columns that wholly hold a merged cell go with it and leave a sound table.
    for (TableCommand command : {TableCommand::DeleteRow, TableCommand::DeleteColumn}) {
        SCOPED_TRACE(static_cast<int>(command));
        editorClear(kEditor);
        t = insertNamedTable(4, 4);
        t->mergeCells(1, 1, 2, 2);
        selectCells(t, 1, 1, 2, 2);
        ASSERT_TRUE(tableCommand(table(), command));
        // The selection covers rows and columns 1 and 2, and both go. The old row 3 or column 3
        // moves up to 1, so cell 1,1 holds "31" or "13".
        const bool rows = command == TableCommand::DeleteRow;
        EXPECT_EQ(t->rows(), rows ? 2 : 4);
        EXPECT_EQ(t->columns(), rows ? 4 : 2);
        EXPECT_EQ(cellText(t, 1, 1), rows ? "31" : "13");
        // Paints at once if the widget is visible, so that a cell grid left inconsistent shows
        // itself within this case.
        edit_->repaint();
    }
}

// Applies each mode first to the selected cells 0,1 and 1,1, then with a bare caret in 1,2. Cells
// 0,0 and 0,2 must keep Qt's default, which shows that no whole row or column is touched. The
// table is shared by all modes, so each one must also replace the alignment set before it.
TEST_F(UiDocumentTablesTest, CellsAlignVerticallyByMode) {
    const std::vector<std::pair<TableCommand, QTextCharFormat::VerticalAlignment>> modes = {
        {TableCommand::AlignCellsTop, QTextCharFormat::AlignTop},
        {TableCommand::AlignCellsMiddle, QTextCharFormat::AlignMiddle},
        {TableCommand::AlignCellsBottom, QTextCharFormat::AlignBottom},
    };
    QTextTable* t = insertNamedTable(2, 3);
    for (const auto& [command, alignment] : modes) {
        SCOPED_TRACE(static_cast<int>(command));
        selectCells(t, 0, 1, 1, 1);
        ASSERT_TRUE(tableCommand(table(), command));
        EXPECT_EQ(t->cellAt(0, 1).format().verticalAlignment(), alignment);
        EXPECT_EQ(t->cellAt(1, 1).format().verticalAlignment(), alignment);
        EXPECT_EQ(t->cellAt(0, 0).format().verticalAlignment(), QTextCharFormat::AlignNormal);
        caretInCell(t, 1, 2);
        ASSERT_TRUE(tableCommand(table(), command));
        EXPECT_EQ(t->cellAt(1, 2).format().verticalAlignment(), alignment);
        EXPECT_EQ(t->cellAt(0, 2).format().verticalAlignment(), QTextCharFormat::AlignNormal);
    }
}

TEST_F(UiDocumentTablesTest, LinesWidthsHeightsAndAppearance) {
    QTextTable* t = insertNamedTable(3, 3);
    caretInCell(t, 0, 0);
    // A new Qt table already has a border of 1, so the lines are erased first; otherwise the check
    // after Draw would pass even if the command did nothing to the width.
    ASSERT_TRUE(tableCommand(table(), TableCommand::EraseLines));
    EXPECT_EQ(t->format().border(), 0.0);
    ASSERT_TRUE(tableCommand(table(), TableCommand::Draw));
    EXPECT_GE(t->format().border(), 1.0);
    EXPECT_EQ(t->format().borderStyle(), QTextFrameFormat::BorderStyle_Solid);

    ASSERT_TRUE(tableCommand(table(), TableCommand::EqualizeWidths));
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // The widths are shares of the table, a third for each of the three columns, so they stay
    // equal when the editor is resized. A third of 100 has no exact binary value, hence the
    // tolerance.
    for (const QTextLength& width : widths) {
        EXPECT_EQ(width.type(), QTextLength::PercentageLength);
        EXPECT_NEAR(width.rawValue(), 100.0 / 3, 1e-9);
    }

    QTextCursor tall = t->cellAt(1, 2).lastCursorPosition();
    tall.insertText(QString::fromUtf8("\n第二行\n第三行"));
    ASSERT_TRUE(tableCommand(table(), TableCommand::EqualizeHeights));
    QAbstractTextDocumentLayout* layout = document().documentLayout();
    // Column 0 has one line in every row, so the distance between the tops of its blocks is the
    // height of a row with its spacing. Row 2 has no row below it to measure against; the heights
    // of rows 0 and 1 are compared.
    auto top = [&](int row) {
        return layout->blockBoundingRect(t->cellAt(row, 0).firstCursorPosition().block()).top();
    };
    EXPECT_NEAR(top(1) - top(0), top(2) - top(1), 1.5);
    EXPECT_GT(top(1) - top(0), 30) << "as tall as the row of three lines";

    // The queued answer takes the place of the dialog and has to be queued before the command
    // runs. An empty one is a cancel: the command returns false and the padding stays at Qt's
    // default of 0.
    queueTableAppearanceAnswer(std::nullopt);
    EXPECT_FALSE(tableCommand(table(), TableCommand::SetAppearance));
    EXPECT_EQ(t->format().cellPadding(), 0.0) << "cancelled";
    queueTableAppearanceAnswer(TableAppearance{3, 0x0000ff, 5, 0xeeeeee});
    ASSERT_TRUE(tableCommand(table(), TableCommand::SetAppearance));
    EXPECT_EQ(t->format().border(), 3.0);
    // The lowest byte of the colour number is red, so 0x0000ff has to arrive as pure red. The
    // background 0xeeeeee reads the same in either byte order and could not show a mix-up.
    EXPECT_EQ(t->format().borderBrush().color(), QColor(255, 0, 0));
    EXPECT_EQ(t->format().cellPadding(), 5.0);
    EXPECT_EQ(t->format().background().color(), QColor(0xee, 0xee, 0xee));
}

// Column letters and row numbers from 1 name the cells, so A1 is cell 0,0 and C1 is 0,2. C1
// becomes 2 * 3.5 + 1 = 8, and D1 then takes that result: -(8 - 2) = -6. Small letters and blanks
// are accepted, which gives 3.5 * 2 = 7 in the last cell.
TEST_F(UiDocumentTablesTest, FormulasGetTheirValues) {
    QTextTable* t = insertNamedTable(2, 4);
    const std::vector<std::pair<std::pair<int, int>, const char*>> inputs = {
        {{0, 0}, "2"},     {{0, 1}, "3.5"}, {{0, 2}, "=A1*B1+1"}, {{0, 3}, "=-(C1-A1)"},
        {{1, 0}, "=A1/0"}, {{1, 1}, "=A9"}, {{1, 2}, "=A1+"},     {{1, 3}, "=  b1 * 2 "},
    };
    for (const auto& [cell, text] : inputs) {
        QTextCursor cursor = t->cellAt(cell.first, cell.second).firstCursorPosition();
        // Selects the cell's name, so that insertText replaces it instead of adding to it.
        cursor.setPosition(t->cellAt(cell.first, cell.second).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }
    caretInCell(t, 0, 0);
    ASSERT_TRUE(tableCommand(table(), TableCommand::CalculateFormulas));
    EXPECT_EQ(cellText(t, 0, 2), "8");
    EXPECT_EQ(cellText(t, 0, 3), "-6") << "uses the value computed before it";
    // A division by zero, a reference to row 9 of a two-row table and an unfinished expression
    // each leave their cell's text as it was, without stopping the other formulas.
    EXPECT_EQ(cellText(t, 1, 0), "=A1/0");
    EXPECT_EQ(cellText(t, 1, 1), "=A9");
    EXPECT_EQ(cellText(t, 1, 2), "=A1+");
    EXPECT_EQ(cellText(t, 1, 3), "7");
    // Three formulas are still there, but none can be computed, so a second run changes nothing
    // and returns false.
    EXPECT_FALSE(tableCommand(table(), TableCommand::CalculateFormulas)) << "nothing left";
}

// Blocks follow one another through the whole document, table cells included, so a picture inside
// a cell is counted too. What is counted is fragments, that is runs of one format.
int imageCount(QTextDocument& document) {
    int images = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            images += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return images;
}

// Saves from the first editor, loads into the second, saves there and loads back into the first.
// The document is built by the commands themselves: a 4 by 4 table is split at row 2 and its lower
// part at column 2, which leaves tables of 2 by 4, 2 by 2 and 2 by 2.
TEST_F(UiDocumentTablesTest, MergedCellsSplitTablesAndImagesSurviveSaveAndLoad) {
    QTextTable* t = insertNamedTable(4, 4);
    t->mergeCells(0, 0, 2, 2);
    caretInCell(t, 2, 0);
    ASSERT_TRUE(tableCommand(table(), TableCommand::SplitHorizontally));
    caretInCell(tables()[1], 0, 2);
    ASSERT_TRUE(tableCommand(table(), TableCommand::SplitVertically));
    caretInCell(tables()[0], 0, 3);
    ASSERT_TRUE(tableCommand(table(), TableCommand::AlignCellsBottom));
    ASSERT_TRUE(tableCommand(table(), TableCommand::EqualizeWidths));
    QImage picture(5, 4, QImage::Format_ARGB32);
    picture.fill(QColor(200, 10, 10, 128));
    QTextCursor cursor(&document());
    cursor.movePosition(QTextCursor::End);
    edit_->setTextCursor(cursor);
    // Nothing is selected, so the shading can act only on text inserted afterwards. It must
    // therefore come before the insert, and the caret at the end of the reloaded document is asked
    // for it.
    editorSetSelectionShaded(kEditor, true);
    edit_->insertPlainText(QString::fromUtf8("图后"));
    QTextCursor inCell = tables()[2]->cellAt(1, 1).firstCursorPosition();
    edit_->setTextCursor(inCell);
    const std::string file = path("cell.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    // Queued before the command, which takes this file as the answer to its open dialog.
    queueOpenFileAnswer({file});
    ASSERT_TRUE(documentCommand(editorDocumentObject(kEditor), kDocumentInsertImage));
    // Taken after the picture is in, so the text of its cell includes the character that stands
    // for it.
    const std::vector<Grid> grids = {gridOf(tables()[0]), gridOf(tables()[1]), gridOf(tables()[2])};

    const rt::Bytes first = editorContent(kEditor);
    editorLoad(kOther, first);
    const rt::Bytes second = editorContent(kOther);
    editorLoad(kEditor, second);
    // The first save is not compared with the second, so loading may settle details once. From
    // then on, loading and saving must give the same bytes.
    EXPECT_EQ(rt::viewOf(editorContent(kEditor)), rt::viewOf(second)) << "a fixed point";

    ASSERT_EQ(tables().size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(gridOf(tables()[i]), grids[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(tables()[0]->cellAt(0, 0).rowSpan(), 2);
    EXPECT_EQ(tables()[0]->cellAt(0, 3).format().verticalAlignment(), QTextCharFormat::AlignBottom);
    // EqualizeWidths ran on the upper table, which kept all four columns, so four widths must come
    // back.
    EXPECT_EQ(tables()[0]->format().columnWidthConstraints().size(), 4);
    EXPECT_EQ(imageCount(document()), 1);
    QTextCursor end(&document());
    end.movePosition(QTextCursor::End);
    edit_->setTextCursor(end);
    EXPECT_TRUE(editorSelectionShaded(kEditor));
}

}  // namespace
