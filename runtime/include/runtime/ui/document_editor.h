#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

// The document editor: a rich-text document with tables and images.
//
// Content bytes are the document's HTML (as the editor writes it) in UTF-8, every image embedded
// in it as a data: URL (base64 PNG), so that a stored document needs nothing beside itself. An
// empty byte set is the empty document. Bytes that are not UTF-8 HTML load as plain text.
//
// A view that only shows documents gets the unit property "readonly" = "1".
//
// Each caret or selection move raises EditorSelectionChanged and then EditorNotified, once per
// move, so a handler of the second sees what the first stored for the same caret.
namespace rt::ui {

// Replaces the document; the undo history starts anew. A document that the view cannot lay out
// in bounded time and memory (too large, tables nested too deep, too complex) is not laid out:
// the view shows "此文档无法显示：" and the reason instead, read-only, and editorContent gives the
// loaded bytes back unchanged until the next load.
//
// A document reads nothing from outside itself: an image or style sheet named by a file path, a
// file: or a network URL stays empty, only data: URLs are read.
RT_API void editorLoad(ControlRef editor, const Bytes& content);
// The same for a document in its stored form (compression.h); one that states more than
// compression::kMaxDocumentSize is refused unread, and its content is then empty.
RT_API void editorLoadStored(ControlRef editor, const Bytes& stored);
RT_API Bytes editorContent(ControlRef editor);
// Whether the editor shows "此文档无法显示" instead of its document; the content is then the
// bytes loaded, or empty when the stored document was refused unread.
RT_API bool editorShowsRefusal(ControlRef editor);
// The same as loading an empty byte set.
RT_API void editorClear(ControlRef editor);
// Shows a GBK text file as plain text; false (and the document unchanged) when unreadable.
RT_API bool editorOpenTextFile(ControlRef editor, const std::string& path);

// 1 = the normal page view; the value is kept as given. 0 on an unloaded window.
RT_API void editorSetViewSetting(ControlRef editor, int setting);
RT_API int editorViewSetting(ControlRef editor);

// The document's numbered items; item 1 is the document's title, which also names its print job.
// A loaded document that has no title of its own keeps the one the view had. Other numbers
// answer "" and ignore a new text.
RT_API std::string editorItemText(ControlRef editor, int item);
RT_API void editorSetItemText(ControlRef editor, int item, std::string_view text);

// Editing commands; each acts as the editor's own keys do, and does nothing where they would.
RT_API void editorCut(ControlRef editor);
RT_API void editorCopy(ControlRef editor);
RT_API void editorPaste(ControlRef editor);
RT_API void editorUndo(ControlRef editor);
RT_API void editorRedo(ControlRef editor);

// The font of the selection (without one, of the text typed next at the caret).
struct EditorFont {
    int angle = 0;  // kept in the value only: the editor draws no turned text
    bool bold = false;
    bool italic = false;
    bool extraStyle = false;  // strike-out
    bool underline = false;
    int size = 9;  // points
    std::string faceName = "宋体";

    bool operator==(const EditorFont&) const = default;
};
RT_API EditorFont editorSelectionFont(ControlRef editor);
RT_API void editorSetSelectionFont(ControlRef editor, const EditorFont& font);
// Character shading: a grey background behind the characters.
RT_API bool editorSelectionShaded(ControlRef editor);
RT_API void editorSetSelectionShaded(ControlRef editor, bool shaded);
// Mode 1 asks for a colour (the colour dialog service) and gives it to the selection; mode 0
// gives it the document's own text colour back. Others do nothing.
RT_API void editorCharacterColor(ControlRef editor, int mode);
RT_API Color editorSelectionColor(ControlRef editor);
// Of the paragraphs of the selection: 0 left, 1 centred, 2 right, 3 justified.
RT_API void editorSetParagraphAlignment(ControlRef editor, int code);
RT_API int editorParagraphAlignment(ControlRef editor);
// The installed font faces in the font database's order; "宋体", the editors' default face,
// first when the database names it only as a substitute.
RT_API std::vector<std::string> editorFontFaces(ControlRef editor);

// The editor's document and table objects as handles (0 on an unloaded window). A handle lives
// as long as its editor; afterwards every call with it does nothing and answers neutrally.
RT_API std::int32_t editorDocumentObject(ControlRef editor);
RT_API std::int32_t editorTableObject(ControlRef editor);

inline constexpr int kDocumentInsertImage = 11;  // asks for an image file (open file dialog)
inline constexpr int kDocumentInsertTable = 21;  // asks for rows and columns (tableSizeDialog)
// Runs a numbered command of the document; false when unknown, cancelled or impossible.
RT_API bool documentCommand(std::int32_t document, int command);
// 0 no document, 1 the caret in text, 2 the caret in a table.
inline constexpr int kDocumentStateText = 1;
inline constexpr int kDocumentStateInTable = 2;
RT_API int documentState(std::int32_t document);

// Commands on the table at the caret. A second table "next to" the first is the one that
// follows it with nothing but empty paragraphs between: the document has no side-by-side
// tables, so a vertical split puts the right-hand columns into a table below.
enum class TableCommand {
    Draw,               // gives the table and its cells solid lines
    EraseLines,         // takes every line away
    MergeCells,         // the selected cells (a rectangle of two or more) into one
    SplitCell,          // a merged cell at the caret back into single cells
    SplitHorizontally,  // the rows from the caret's row down into a table of their own
    SplitVertically,    // the columns from the caret's column on into a table below
    MergeHorizontally,  // the next table's rows appended (the same column count)
    MergeVertically,    // the next table's columns appended (the same row count)
    InsertRowBefore,
    InsertRowAfter,
    InsertColumnBefore,
    InsertColumnAfter,
    DeleteRow,
    DeleteColumn,
    EqualizeHeights,  // every row as tall as the tallest
    EqualizeWidths,   // every column the same share of the width
    SetAppearance,    // asks for lines, padding and background (tableAppearanceDialog)
    AlignCellsTop,    // the selected cells' content (the caret's cell without one)
    AlignCellsMiddle,
    AlignCellsBottom,
    CalculateFormulas,  // each cell "=expression" gets its value; A1 names column A row 1
};
// Whether the command can be carried out at the caret now.
RT_API bool tableCommandAvailable(std::int32_t table, TableCommand command);
// False when it cannot (the document unchanged) or a dialog was cancelled.
RT_API bool tableCommand(std::int32_t table, TableCommand command);

struct TableSize {
    int rows = 2;
    int columns = 2;
};
struct TableAppearance {
    int border = 1;  // line width in pixels, 0 for none
    Color borderColor = 0;
    int cellPadding = 2;
    Color background = -1;  // -1 for none
};
// The dialogs of those commands; a scripted answer replaces the next one (nullopt cancels).
// Without a person present an unscripted dialog is cancelled.
RT_API std::optional<TableSize> tableSizeDialog(const TableSize& initial);
RT_API std::optional<TableAppearance> tableAppearanceDialog(const TableAppearance& initial);
RT_API void queueTableSizeAnswer(std::optional<TableSize> answer);
RT_API void queueTableAppearanceAnswer(std::optional<TableAppearance> answer);
RT_API void clearTableDialogQueues();

// Prints the document after the platform's print dialog; false when cancelled or failed.
RT_API bool editorPrint(ControlRef editor);

// Test hooks of the print service. A scripted answer replaces the next print dialog: print =
// false cancels; print = true prints to pdfPath as PDF (to the default printer when pdfPath is
// empty). Without a person present (presence.h) an unscripted print is cancelled.
RT_API void queuePrintAnswer(bool print, std::string pdfPath);
RT_API void clearPrintQueue();

}  // namespace rt::ui
