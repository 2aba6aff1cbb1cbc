/*
 * Runs the editing commands of a document editor unit and checks their effect twice where
 * possible: through the matching query function and on the live QTextEdit. A test brings text, a
 * selection or a caret into place through the shared fixture, issues a command, then reads the
 * state back. Commands that open a dialog take an answer queued beforehand, so the queue call has
 * to come before the command. Document and table commands are addressed by integer handles
 * obtained from the editor, which must still be harmless to use once the window is gone.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextImageFormat>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/ui/dialogs.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "ui_document_fixture.h"

namespace {

using namespace rt::ui;
using document_tests::DocumentEditorFixture;
using document_tests::kEditor;
using document_tests::kWindow;

class UiDocumentCommandsTest : public DocumentEditorFixture {
  protected:
    // Edits through a copy of the widget's cursor: the text reaches the document at once, but the
    // selection takes effect in the widget only through setTextCursor. The selection spans the
    // whole document, not just the new text.
    void typeAndSelect(const char* text) {
        QTextCursor cursor = edit_->textCursor();
        cursor.insertText(QString::fromUtf8(text));
        cursor.select(QTextCursor::Document);
        edit_->setTextCursor(cursor);
    }
};

TEST_F(UiDocumentCommandsTest, CutPasteUndoRedoActAsTheKeysDo) {
    typeAndSelect("剪切内容");
    editorCut(kEditor);
    EXPECT_EQ(edit_->toPlainText(), "");
    // Two pastes are two undo steps, so a single undo has to leave exactly one copy of the four
    // characters.
    editorPaste(kEditor);
    editorPaste(kEditor);
    EXPECT_EQ(edit_->toPlainText(), QString::fromUtf8("剪切内容剪切内容"));
    editorUndo(kEditor);
    EXPECT_EQ(edit_->toPlainText(), QString::fromUtf8("剪切内容"));
    editorRedo(kEditor);
    EXPECT_EQ(edit_->toPlainText(), QString::fromUtf8("剪切内容剪切内容"));

    // With no selection active after the redo, inserting an empty string changes nothing; the call
    // serves to select all eight characters.
    typeAndSelect("");
    editorCopy(kEditor);
    // Moving to the end also drops the selection. Pasting over it would replace the eight
    // characters with themselves and leave 8 instead of 16.
    QTextCursor end = edit_->textCursor();
    end.movePosition(QTextCursor::End);
    edit_->setTextCursor(end);
    editorPaste(kEditor);
    EXPECT_EQ(edit_->toPlainText().size(), 16) << "copy leaves the text, paste adds it";
}

TEST_F(UiDocumentCommandsTest, SelectionFontReadsBackAsSet) {
    EXPECT_EQ(editorSelectionFont(kEditor), EditorFont()) << "9-point 宋体 in a new editor";
    typeAndSelect("字体");
    const std::vector<EditorFont> fonts = {
        {0, true, false, false, false, 12, "宋体"},
        {0, false, true, true, true, 28, "WenQuanYi Micro Hei"},
        {0, true, true, false, true, 524, "宋体"},
    };
    // Every pass starts from the font of the pass before. The second font flips all four flags of
    // the first, so a setter that could only switch attributes on would fail here.
    for (const EditorFont& font : fonts) {
        SCOPED_TRACE(font.size);
        editorSetSelectionFont(kEditor, font);
        EXPECT_EQ(editorSelectionFont(kEditor), font);
    }
    // Without a selection the font goes to what is typed next.
    QTextCursor caret = edit_->textCursor();
    // The text still carries fonts[2] from the last pass, so reading fonts[0] back further down
    // can only come from the caret's own format.
    caret.clearSelection();
    edit_->setTextCursor(caret);
    editorSetSelectionFont(kEditor, fonts[0]);
    edit_->insertPlainText("x");
    caret = edit_->textCursor();
    // Extends the selection back over the typed x alone, so the query reads that character and not
    // the older text.
    caret.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    edit_->setTextCursor(caret);
    EXPECT_EQ(editorSelectionFont(kEditor), fonts[0]);
}

TEST_F(UiDocumentCommandsTest, ShadingAndColourSwitchOnAndOff) {
    typeAndSelect("底纹");
    EXPECT_FALSE(editorSelectionShaded(kEditor));
    editorSetSelectionShaded(kEditor, true);
    EXPECT_TRUE(editorSelectionShaded(kEditor));
    // The bytes are kept while shading is on, so the saved form can be checked with and without
    // the background colour.
    const rt::Bytes shaded = editorContent(kEditor);
    editorSetSelectionShaded(kEditor, false);
    EXPECT_FALSE(editorSelectionShaded(kEditor));
    EXPECT_EQ(rt::viewOf(editorContent(kEditor)).find("background-color"), std::string::npos);
    EXPECT_NE(rt::viewOf(shaded).find("background-color:#c0c0c0"), std::string::npos);

    // -1 stands for text without a colour of its own.
    EXPECT_EQ(editorSelectionColor(kEditor), -1);
    queueColorAnswer(0x0000ff);
    editorCharacterColor(kEditor, 1);
    EXPECT_EQ(editorSelectionColor(kEditor), 0x0000ff);
    queueColorAnswer(std::nullopt);
    editorCharacterColor(kEditor, 1);
    EXPECT_EQ(editorSelectionColor(kEditor), 0x0000ff) << "a cancelled dialog changes nothing";
    // Code 7 has no queued answer and leaves the colour alone, while code 0 further down needs
    // none and takes the colour away.
    editorCharacterColor(kEditor, 7);
    EXPECT_EQ(editorSelectionColor(kEditor), 0x0000ff);
    editorCharacterColor(kEditor, 0);
    EXPECT_EQ(editorSelectionColor(kEditor), -1);
}

TEST_F(UiDocumentCommandsTest, ParagraphAlignmentCodes) {
    typeAndSelect("对齐");
    // Left comes last because a new paragraph is already left-aligned; coming from justified, code
    // 0 has to make a real change.
    const std::vector<std::pair<int, Qt::Alignment>> codes = {
        {1, Qt::AlignHCenter}, {2, Qt::AlignRight}, {3, Qt::AlignJustify}, {0, Qt::AlignLeft}};
    for (const auto& [code, alignment] : codes) {
        SCOPED_TRACE(code);
        editorSetParagraphAlignment(kEditor, code);
        EXPECT_EQ(editorParagraphAlignment(kEditor), code);
        EXPECT_TRUE(edit_->alignment() & alignment);
    }
    // Starts from 2 rather than 0, so falling back to left on an unknown code would be noticed.
    editorSetParagraphAlignment(kEditor, 2);
    editorSetParagraphAlignment(kEditor, 4);
    EXPECT_EQ(editorParagraphAlignment(kEditor), 2) << "an unknown code changes nothing";
}

TEST_F(UiDocumentCommandsTest, FontFacesNameTheDefaultFaceOnce) {
    const std::vector<std::string> faces = editorFontFaces(kEditor);
    ASSERT_GT(faces.size(), 1U);
    EXPECT_EQ(std::count(faces.begin(), faces.end(), "宋体"), 1);
    EXPECT_TRUE(editorFontFaces({kWindow, 99}).empty());
}

TEST_F(UiDocumentCommandsTest, EachCaretMoveRaisesTheTwoNotificationsInOrder) {
    std::vector<std::string> seen;
    const std::int32_t doc = editorDocumentObject(kEditor);
    // The handler asks for the document state while the event is being raised, which proves the
    // state is already current by then.
    bind(kWindow, kEditor.unit, Event::EditorSelectionChanged,
         [&](EventArgs&) { seen.push_back("selection " + std::to_string(documentState(doc))); });
    bind(kWindow, kEditor.unit, Event::EditorNotified, [&](EventArgs&) { seen.push_back("2"); });
    QTextTable* table = insertNamedTable(2, 2);
    // Building the table moves the caret as well; those notifications are dropped so the counts
    // start from zero.
    seen.clear();

    caretInCell(table, 1, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"selection 2", "2"}));
    selectCells(table, 0, 0, 1, 1);
    // Position 0 lies outside the table, so the reported state falls from 2 to 1. Selecting
    // several cells counts as one move and adds one pair.
    QTextCursor start(&document());
    edit_->setTextCursor(start);
    EXPECT_EQ(seen, (std::vector<std::string>{"selection 2", "2", "selection 2", "2", "selection 1",
                                              "2"}));

    seen.clear();
    editorLoad(kEditor, rt::bytesOf("<table><tr><td>a</td></tr></table>"));
    editorClear(kEditor);
    EXPECT_TRUE(seen.empty()) << "a load is no move of the user's";
}

TEST_F(UiDocumentCommandsTest, InsertTableAsksForItsSize) {
    const std::int32_t doc = editorDocumentObject(kEditor);
    ASSERT_GT(doc, 0);
    EXPECT_NE(doc, table());
    EXPECT_EQ(documentState(doc), kDocumentStateText);

    // An empty answer is a cancelled dialog. It is used up by the first command, so the second
    // finds the queue empty and must fail too rather than wait.
    queueTableSizeAnswer(std::nullopt);
    EXPECT_FALSE(documentCommand(doc, kDocumentInsertTable));
    EXPECT_TRUE(tables().empty());
    EXPECT_FALSE(documentCommand(doc, kDocumentInsertTable)) << "no person, no answer";

    queueTableSizeAnswer(TableSize{3, 4});
    ASSERT_TRUE(documentCommand(doc, kDocumentInsertTable));
    ASSERT_EQ(tables().size(), 1);
    EXPECT_EQ(tables()[0]->rows(), 3);
    EXPECT_EQ(tables()[0]->columns(), 4);
    EXPECT_EQ(documentState(doc), kDocumentStateInTable);
    EXPECT_GE(tables()[0]->format().border(), 1.0) << "a new table shows its lines";

    // No rows, a negative column count and an excessive row count are refused even though the
    // dialog was confirmed, and the table from before stays the only one.
    for (TableSize size : {TableSize{0, 2}, TableSize{2, -1}, TableSize{100000, 2}}) {
        queueTableSizeAnswer(size);
        EXPECT_FALSE(documentCommand(doc, kDocumentInsertTable));
    }
    EXPECT_EQ(tables().size(), 1);
    EXPECT_FALSE(documentCommand(doc, 12)) << "no such command";
}

TEST_F(UiDocumentCommandsTest, InsertImageEmbedsTheChosenFile) {
    const std::int32_t doc = editorDocumentObject(kEditor);
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const std::string file = path("图像.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(file)));
    const std::string broken = path("broken.png");
    {
        // The inner scope closes the file, so its bytes are on disk before the editor tries to
        // read it.
        QFile out(QString::fromStdString(broken));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("not a picture");
    }

    // An empty file list is a cancelled dialog. The next answer names a file with an image
    // extension but no image in it; both must leave the document untouched.
    queueOpenFileAnswer({});
    EXPECT_FALSE(documentCommand(doc, kDocumentInsertImage));
    queueOpenFileAnswer({broken});
    EXPECT_FALSE(documentCommand(doc, kDocumentInsertImage));
    EXPECT_TRUE(document().isEmpty());

    queueOpenFileAnswer({file});
    ASSERT_TRUE(documentCommand(doc, kDocumentInsertImage));
    int images = 0;
    // An image sits in the text as a fragment with an image format, so walking the fragments of
    // all blocks finds it.
    for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            ++images;
            EXPECT_TRUE(format.toImageFormat().name().startsWith("data:image/png;base64,"));
        }
    }
    EXPECT_EQ(images, 1);
}

TEST_F(UiDocumentCommandsTest, ObjectsOfAGoneEditorAnswerNeutrally) {
    const std::int32_t doc = editorDocumentObject(kEditor);
    const std::int32_t tableObject = table();
    insertNamedTable(2, 2);
    caretInCell(tables()[0], 0, 0);
    // Establishes that the command was available while the editor lived; otherwise the refusals
    // after the window is gone would prove nothing.
    ASSERT_TRUE(tableCommandAvailable(tableObject, TableCommand::InsertRowAfter));
    // The document handle is no table handle, nor the other way round.
    EXPECT_FALSE(tableCommand(doc, TableCommand::Draw));
    EXPECT_EQ(documentState(tableObject), 0);
    window_.reset();
    // With a confirmed size waiting, the refusal has to come from the missing editor and not from
    // a cancelled dialog.
    queueTableSizeAnswer(TableSize{2, 2});
    EXPECT_FALSE(documentCommand(doc, kDocumentInsertTable));
    EXPECT_EQ(documentState(doc), 0);
    EXPECT_FALSE(tableCommandAvailable(tableObject, TableCommand::InsertRowAfter));
    EXPECT_FALSE(tableCommand(tableObject, TableCommand::InsertRowAfter));
    EXPECT_EQ(editorDocumentObject(kEditor), 0);
}

}  // namespace
