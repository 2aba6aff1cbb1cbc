/*
 * Carries out clicks on the editor's format and table toolbars. Format buttons go through a switch
 * on the button index, table buttons through kTableButtons, which gives the method to call for
 * each index. The same rows answer TableToolbarCommand, so the code that enables a button asks
 * about the command listed for it. The operations report a location code and then pass the work to
 * the rt::ui layer, and style changes go through a FontRecord owned by the caller.
 */
#include "records/editor_toolbars.h"

#include "frame/trace.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::TableCommand;

// The calling window in front again after a command that opens a dialog. The main window
// needs no disabling here: the editor window is application-modal, which blocks it until the
// editor window closes, and a disabled main window would outlive it.
void windowGuard(rt::ui::ControlRef ownWindow, std::int32_t /*mainWindowHandle*/) {
    // Takes only the window number from ownWindow; unit 0 addresses the window itself, whatever
    // unit was passed in.
    rt::ui::bringToFront({ownWindow.window, 0});
}

// Reports the code first, so that the latest location names this operation while the command runs.
void runTable(EditorObjectSlot& table, std::string_view code, TableCommand command) {
    reportLocation(code);
    rt::ui::tableCommand(table, command);
}

// One table toolbar button. The command here is used for the enabled state and the operation for
// the click, so both have to stand for the same command.
struct TableButton {
    int index;
    TableCommand command;
    // A pointer to a member function, called on the EditorToolbars object that received the click.
    void (EditorToolbars::*operation)(EditorObjectSlot&);
    // True when the editor window is brought to the front around the command.
    bool guarded;
};

// Indexes 4, 9, 13, 17, 21 and 24 have no row, so a click on one of them does nothing. The numbers
// must match the button positions in the toolbar.
constexpr TableButton kTableButtons[] = {
    {0, TableCommand::Draw, &EditorToolbars::DrawTable, false},
    {1, TableCommand::EraseLines, &EditorToolbars::EraseTableLines, false},
    {2, TableCommand::MergeCells, &EditorToolbars::MergeCells, false},
    {3, TableCommand::SplitCell, &EditorToolbars::SplitCell, true},
    {5, TableCommand::SplitHorizontally, &EditorToolbars::SplitTableHorizontally, false},
    {6, TableCommand::MergeHorizontally, &EditorToolbars::MergeTablesHorizontally, false},
    {7, TableCommand::SplitVertically, &EditorToolbars::SplitTableVertically, false},
    {8, TableCommand::MergeVertically, &EditorToolbars::MergeTablesVertically, false},
    {10, TableCommand::InsertRowBefore, &EditorToolbars::InsertRowBefore, false},
    {11, TableCommand::InsertRowAfter, &EditorToolbars::InsertRowAfter, false},
    {12, TableCommand::DeleteRow, &EditorToolbars::DeleteRow, false},
    {14, TableCommand::InsertColumnBefore, &EditorToolbars::InsertColumnBefore, false},
    {15, TableCommand::InsertColumnAfter, &EditorToolbars::InsertColumnAfter, false},
    {16, TableCommand::DeleteColumn, &EditorToolbars::DeleteColumn, false},
    {18, TableCommand::AlignCellsTop, &EditorToolbars::AlignCellsTop, false},
    {19, TableCommand::AlignCellsMiddle, &EditorToolbars::AlignCellsMiddle, false},
    {20, TableCommand::AlignCellsBottom, &EditorToolbars::AlignCellsBottom, false},
    {22, TableCommand::EqualizeHeights, &EditorToolbars::EqualizeHeights, false},
    {23, TableCommand::EqualizeWidths, &EditorToolbars::EqualizeWidths, false},
    {25, TableCommand::CalculateFormulas, &EditorToolbars::CalculateTableFormulas, true},
    {26, TableCommand::SetAppearance, &EditorToolbars::SetTableAppearance, true},
};

// Searches by the index member, not by array position: because 4 is absent, index 5 sits at
// position 4. The pointer leads into the constant table, so it stays valid and nobody has to free
// it.
const TableButton* tableButton(int index) {
    for (const TableButton& button : kTableButtons) {
        if (button.index == index) return &button;
    }
    return nullptr;
}

}  // namespace

// Gives nullopt for an index without a row, which SetTableToolbarStates turns into a disabled
// button.
std::optional<TableCommand> TableToolbarCommand(int index) {
    const TableButton* button = tableButton(index);
    if (button == nullptr) return std::nullopt;
    return button->command;
}

// Members are matched by position, with extraStyle before underline. Any nonzero flag counts as
// true.
rt::ui::EditorFont ToEditorFont(const FontRecord& font) {
    return {font.angle,          font.bold != 0, font.italic != 0, font.extraStyle != 0,
            font.underline != 0, font.size,      font.faceName};
}

// The reverse of ToEditorFont, in the same member order. Flags come back as exactly 0 or 1, so a
// flag of 5 would be 1 after a round trip.
FontRecord FromEditorFont(const rt::ui::EditorFont& font) {
    return {font.angle,
            font.bold ? 1 : 0,
            font.italic ? 1 : 0,
            font.extraStyle ? 1 : 0,
            font.underline ? 1 : 0,
            font.size,
            font.faceName};
}

void EditorToolbars::destroy() {
    reportLocation("001_041_1006_033");
}

void InitEditorToolbars(EditorToolbars& /*toolbars*/) {
    reportLocation("001_041_1006_032");
}

// Font is a reference to the caller's pointer, so a record created during a toggle stays with the
// caller. Indexes without a case, such as 4, 7, 10 and 16, fall to the default and do nothing.
void EditorToolbars::HandleEditToolbarClick(rt::ui::ControlRef editor,
                                            rt::ui::ControlRef formatToolbar, int index,
                                            std::unique_ptr<FontRecord>& font,
                                            EditorObjectSlot& document,
                                            rt::ui::ControlRef ownWindow,
                                            std::int32_t mainWindowHandle) {
    reportLocation("001_041_1006_001");
    switch (index) {
        case 1:
            CutText(editor);
            break;
        case 2:
            CopyText(editor);
            break;
        case 3:
            PasteText(editor);
            break;
        case 5:
            UndoEdit(editor);
            break;
        case 6:
            RedoEdit(editor);
            break;
        case 8:
            InsertTable(document);
            // Inserting a table is the one format command here that brings the editor window back
            // to the front.
            windowGuard(ownWindow, mainWindowHandle);
            break;
        case 9:
            InsertImage(document);
            break;
        case 11:
        case 12:
        case 13:
        case 14:
            // Subtracting 11 turns buttons 11 to 14 into styles 0 to 3, so button 12 becomes style
            // 1, italic. The original index is passed as well, because the method sets that
            // button's pressed state.
            ToggleTextStyle(index - 11, font, formatToolbar, index, editor);
            break;
        case 15:
            rt::ui::editorCharacterColor(editor, 1);
            break;
        case 17:
        case 18:
        case 19:
        case 20:
            // Buttons 17 to 20 become alignments 0 to 3; button 19, for example, passes 2.
            rt::ui::editorSetParagraphAlignment(editor, index - 17);
            break;
        default:
            break;
    }
}

void EditorToolbars::CutText(rt::ui::ControlRef editor) {
    reportLocation("001_041_1006_002");
    rt::ui::editorCut(editor);
}

void EditorToolbars::CopyText(rt::ui::ControlRef editor) {
    reportLocation("001_041_1006_003");
    rt::ui::editorCopy(editor);
}

void EditorToolbars::PasteText(rt::ui::ControlRef editor) {
    reportLocation("001_041_1006_004");
    rt::ui::editorPaste(editor);
}

void EditorToolbars::UndoEdit(rt::ui::ControlRef editor) {
    reportLocation("001_041_1006_005");
    rt::ui::editorUndo(editor);
}

void EditorToolbars::RedoEdit(rt::ui::ControlRef editor) {
    reportLocation("001_041_1006_006");
    rt::ui::editorRedo(editor);
}

// Insertions go through the document object, while the clipboard and undo commands above act on
// the editor control.
void EditorToolbars::InsertTable(EditorObjectSlot& document) {
    reportLocation("001_041_1006_007");
    rt::ui::documentCommand(document, rt::ui::kDocumentInsertTable);
}

void EditorToolbars::InsertImage(EditorObjectSlot& document) {
    reportLocation("001_041_1006_008");
    rt::ui::documentCommand(document, rt::ui::kDocumentInsertImage);
}

// Styles 0, 1 and 2 flip bold, italic and underline in the stored font and send the whole font to
// the editor. Style 3 is shading, whose current state is read from the editor and not from the
// record.
void EditorToolbars::ToggleTextStyle(int style, std::unique_ptr<FontRecord>& font,
                                     rt::ui::ControlRef formatToolbar, int index,
                                     rt::ui::ControlRef editor) {
    reportLocation("001_041_1006_009");
    // Handled before a record is created, so toggling the shading leaves font untouched, even when
    // it is null.
    if (style == 3) {
        // Read once before the change, so the editor and the button are both given the same new
        // state.
        const bool shaded = rt::ui::editorSelectionShaded(editor);
        rt::ui::editorSetSelectionShaded(editor, !shaded);
        rt::ui::toolbarSetPressed(formatToolbar, index, !shaded);
        return;
    }
    // Style 3 has already returned, so 0, 1 and 2 remain. Without this test any other number would
    // be taken for underline in the choice below.
    if (style < 0 || style > 3) return;
    // No font has been stored yet, so the toggle starts from a default record.
    if (!font) font = std::make_unique<FontRecord>();
    std::int32_t& flag = style == 0 ? font->bold : style == 1 ? font->italic : font->underline;
    // Any nonzero flag becomes 0 and 0 becomes 1.
    flag = flag != 0 ? 0 : 1;
    rt::ui::toolbarSetPressed(formatToolbar, index, flag != 0);
    // Sends face and size along with the changed flag, so they are applied to the selection too.
    rt::ui::editorSetSelectionFont(editor, ToEditorFont(*font));
}

// This and the table operations after it only pair a location code with a command. The codes do
// not follow the button indexes, so a button's code cannot be worked out from its position.
void EditorToolbars::EraseTableLines(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_010", TableCommand::EraseLines);
}

void EditorToolbars::DrawTable(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_011", TableCommand::Draw);
}

void EditorToolbars::MergeCells(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_012", TableCommand::MergeCells);
}

// Does not bring the window forward itself; HandleTableToolbarClick does so, because the button's
// row is guarded.
void EditorToolbars::SplitCell(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_013", TableCommand::SplitCell);
}

void EditorToolbars::SplitTableHorizontally(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_014", TableCommand::SplitHorizontally);
}

void EditorToolbars::SplitTableVertically(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_015", TableCommand::SplitVertically);
}

// The command has to equal the one in this method's kTableButtons row; otherwise the button would
// be enabled for one command and run another.
void EditorToolbars::MergeTablesHorizontally(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_016", TableCommand::MergeHorizontally);
}

void EditorToolbars::MergeTablesVertically(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_017", TableCommand::MergeVertically);
}

void EditorToolbars::InsertRowBefore(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_018", TableCommand::InsertRowBefore);
}

void EditorToolbars::InsertRowAfter(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_019", TableCommand::InsertRowAfter);
}

void EditorToolbars::InsertColumnBefore(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_020", TableCommand::InsertColumnBefore);
}

void EditorToolbars::InsertColumnAfter(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_021", TableCommand::InsertColumnAfter);
}

void EditorToolbars::DeleteRow(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_022", TableCommand::DeleteRow);
}

void EditorToolbars::DeleteColumn(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_023", TableCommand::DeleteColumn);
}

void EditorToolbars::EqualizeHeights(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_024", TableCommand::EqualizeHeights);
}

void EditorToolbars::EqualizeWidths(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_025", TableCommand::EqualizeWidths);
}

void EditorToolbars::SetTableAppearance(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_026", TableCommand::SetAppearance);
    // Reported a second time once the command has returned, which runTable does not do.
    reportLocation("001_041_1006_026");
}

void EditorToolbars::AlignCellsTop(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_027", TableCommand::AlignCellsTop);
}

void EditorToolbars::AlignCellsMiddle(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_028", TableCommand::AlignCellsMiddle);
}

void EditorToolbars::AlignCellsBottom(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_029", TableCommand::AlignCellsBottom);
}

// Guarded in kTableButtons as well, so a direct call leaves the window order alone.
void EditorToolbars::CalculateTableFormulas(EditorObjectSlot& table) {
    runTable(table, "001_041_1006_030", TableCommand::CalculateFormulas);
}

// Finds the button's row and calls its operation on this object. The editor and toolbar arguments
// are not used, since the commands work on the table slot alone.
void EditorToolbars::HandleTableToolbarClick(rt::ui::ControlRef /*editor*/,
                                             rt::ui::ControlRef /*tableToolbar*/, int index,
                                             EditorObjectSlot& table, rt::ui::ControlRef ownWindow,
                                             std::int32_t mainWindowHandle) {
    reportLocation("001_041_1006_031");
    const TableButton* button = tableButton(index);
    // An index without a row ends here, before the window order is touched.
    if (button == nullptr) return;
    if (button->guarded) windowGuard(ownWindow, mainWindowHandle);
    (this->*(button->operation))(table);
    // The operation reported its own code, so the click's code is reported again after it.
    reportLocation("001_041_1006_031");
    // The guard runs on both sides of the operation: once before the command starts, and again so
    // that the editor window is in front when it has finished.
    if (button->guarded) windowGuard(ownWindow, mainWindowHandle);
}

}  // namespace testmanage
