/*
 * Loads one window with two document editors side by side and gives tests short ways to fill,
 * select in and read the first one's QTextDocument. SetUp builds the window and finds its Qt
 * widget; the helpers then work on that widget, while commands go to the editor by control
 * reference. Tables are added by insertNamedTable, found again by tables() and read with cellText.
 * The dialog queues live outside the fixture, so they are emptied both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

#include <optional>
#include <string>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/window_def.h"
#include "testsupport/ui_window.h"
#include "testsupport/widgets.h"

// What the tests of the document editor's commands share: a window with an editor and a second
// editor that loads what the first saved.
namespace document_tests {

inline constexpr int kWindow = 7311;
inline constexpr const char* kCaption = "文档命令测试 7311";
inline constexpr rt::ui::ControlRef kEditor{kWindow, 1};
inline constexpr rt::ui::ControlRef kOther{kWindow, 2};

class DocumentEditorFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so tests may use window_ and edit_
        // unchecked.
        ASSERT_TRUE(testsupport::startUiApplication());
        ASSERT_TRUE(folder_.isValid());
        window_.emplace(testsupport::windowDef(
            kWindow, "document_commands", kCaption, {0, 0, 800, 600},
            {
                testsupport::unit(1, "editor", rt::ui::ControlKind::DocumentEditor,
                                  {10, 10, 380, 560}),
                testsupport::unit(2, "other", rt::ui::ControlKind::DocumentEditor,
                                  {400, 10, 380, 560}),
            }));
        ASSERT_TRUE(window_->loaded());
        edit_ = testsupport::childOf<QTextEdit>(kCaption, "editor");
        ASSERT_NE(edit_, nullptr);
        rt::ui::clearDialogQueues();
        rt::ui::clearTableDialogQueues();
    }
    void TearDown() override {
        window_.reset();
        rt::ui::clearDialogQueues();
        rt::ui::clearTableDialogQueues();
    }

  public:
    // Public for the tables of cases, whose rows act on the fixture.
    QTextDocument& document() const { return *edit_->document(); }
    std::int32_t table() const { return rt::ui::editorTableObject(kEditor); }

    // A table after a paragraph "前", its cells named by row and column.
    QTextTable* insertNamedTable(int rows, int columns) {
        QTextCursor cursor(&document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QString::fromUtf8("前"));
        QTextTable* table = cursor.insertTable(rows, columns);
        // Row 2, column 1 gets "21". The names stay distinct only up to ten rows and columns: 1,11
        // and 11,1 would both be "111".
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                table->cellAt(r, c).firstCursorPosition().insertText(QString("%1%2").arg(r).arg(c));
        }
        return table;
    }

    void caretInCell(QTextTable* table, int row, int column) const {
        edit_->setTextCursor(table->cellAt(row, column).firstCursorPosition());
    }

    void selectCells(QTextTable* table, int row, int column, int lastRow, int lastColumn) const {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        // With the two ends in different cells Qt selects the whole rectangle between them; with
        // both in one cell nothing is selected.
        cursor.setPosition(table->cellAt(lastRow, lastColumn).firstCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        edit_->setTextCursor(cursor);
    }

    // The tables of the document in order, outermost only.
    QList<QTextTable*> tables() const {
        QList<QTextTable*> found;
        // A frame that is no table fails the cast. The list is a snapshot, so call tables() again
        // after a command that splits, merges or loads.
        for (QTextFrame* frame : document().rootFrame()->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(frame)) found.push_back(t);
        }
        return found;
    }

    static QString cellText(QTextTable* table, int row, int column) {
        // At a position covered by a merged cell, cellAt gives the merged cell, so its whole text
        // comes back.
        const QTextTableCell cell = table->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText();
    }

    std::string path(const char* name) const {
        return QDir(folder_.path()).filePath(QString::fromUtf8(name)).toStdString();
    }

    QTemporaryDir folder_;
    std::optional<testsupport::LoadedWindow> window_;
    QTextEdit* edit_ = nullptr;
};

}  // namespace document_tests
