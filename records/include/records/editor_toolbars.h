#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "frame/module_state.h"
#include "runtime/ui/control_ref.h"
#include "runtime/ui/document_editor.h"

namespace testmanage {

// Runs the document editors' format and table toolbars for whichever window calls it; every
// call carries that window's editor context, so the object keeps nothing. The operations stand
// in slot order after destroy; the n-th reports "001_041_1006_" and n in three digits.
class EditorToolbars {
  public:
    void destroy();

    void HandleEditToolbarClick(rt::ui::ControlRef editor, rt::ui::ControlRef formatToolbar,
                                int index, std::unique_ptr<FontRecord>& font,
                                EditorObjectSlot& document, rt::ui::ControlRef ownWindow,
                                std::int32_t mainWindowHandle);
    void CutText(rt::ui::ControlRef editor);
    void CopyText(rt::ui::ControlRef editor);
    void PasteText(rt::ui::ControlRef editor);
    void UndoEdit(rt::ui::ControlRef editor);
    void RedoEdit(rt::ui::ControlRef editor);
    void InsertTable(EditorObjectSlot& document);
    void InsertImage(EditorObjectSlot& document);
    // Style 0 bold, 1 italic, 2 underline, 3 character shading.
    void ToggleTextStyle(int style, std::unique_ptr<FontRecord>& font,
                         rt::ui::ControlRef formatToolbar, int index, rt::ui::ControlRef editor);
    void EraseTableLines(EditorObjectSlot& table);
    void DrawTable(EditorObjectSlot& table);
    void MergeCells(EditorObjectSlot& table);
    void SplitCell(EditorObjectSlot& table);
    void SplitTableHorizontally(EditorObjectSlot& table);
    void SplitTableVertically(EditorObjectSlot& table);
    void MergeTablesHorizontally(EditorObjectSlot& table);
    void MergeTablesVertically(EditorObjectSlot& table);
    void InsertRowBefore(EditorObjectSlot& table);
    void InsertRowAfter(EditorObjectSlot& table);
    void InsertColumnBefore(EditorObjectSlot& table);
    void InsertColumnAfter(EditorObjectSlot& table);
    void DeleteRow(EditorObjectSlot& table);
    void DeleteColumn(EditorObjectSlot& table);
    void EqualizeHeights(EditorObjectSlot& table);
    void EqualizeWidths(EditorObjectSlot& table);
    void SetTableAppearance(EditorObjectSlot& table);
    void AlignCellsTop(EditorObjectSlot& table);
    void AlignCellsMiddle(EditorObjectSlot& table);
    void AlignCellsBottom(EditorObjectSlot& table);
    void CalculateTableFormulas(EditorObjectSlot& table);
    void HandleTableToolbarClick(rt::ui::ControlRef editor, rt::ui::ControlRef tableToolbar,
                                 int index, EditorObjectSlot& table, rt::ui::ControlRef ownWindow,
                                 std::int32_t mainWindowHandle);
};

void InitEditorToolbars(EditorToolbars& toolbars);

// The record as the editor takes it and back; flags other than 0 count as set.
rt::ui::EditorFont ToEditorFont(const FontRecord& font);
FontRecord FromEditorFont(const rt::ui::EditorFont& font);

// The command of a table-toolbar button; nullopt for separators and indexes beyond the bar.
std::optional<rt::ui::TableCommand> TableToolbarCommand(int index);

// The fourteen table-toolbar buttons whose enabling the table decides, in the order asked.
inline constexpr int kTableAskedButtons[] = {5, 7, 6, 8, 22, 23, 12, 16, 10, 11, 14, 15, 3, 2};
// The table-toolbar buttons enabled exactly while the caret is in a table.
inline constexpr int kTableCaretButtons[] = {0, 1, 18, 19, 20, 25, 26};

// The font-size picker's items: text, then value where it differs.
inline constexpr const char* kFontSizeTable =
    "初号|42；小初号|36；一号|26；小一号|24；二号|22；小二号|18；三号|16；小三号|15；四号|14；"
    "小四号|12；五号|11；小五号|9；六号|8；小六号|7；七号|6；小七号|5；6；7；8；9；10；13；17；21；"
    "28；31；48；72；86；128；168；272；405；524";

void RefreshTableToolbar(rt::ui::ControlRef tableToolbar, std::int32_t documentState,
                         EditorObjectSlot& table);
void SetTableToolbarStates(rt::ui::ControlRef tableToolbar, EditorObjectSlot& table,
                           bool caretInTable);
void FillFontNameCombo(rt::ui::ControlRef editor, rt::ui::ControlRef fontNameCombo);
void FillFontSizeCombo(rt::ui::ControlRef fontSizeCombo);

// Binds the handlers of the five editor controls of SubmitWindow or FeedbackWindow (by id;
// other windows get none), each with its window's context.
void BindEditorEvents(int window);

}  // namespace testmanage
