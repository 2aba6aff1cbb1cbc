/*
 * Fills the editor's two font combos and decides which table toolbar buttons are enabled.
 * RefreshTableToolbar reduces the document state to whether the caret is in a table, and
 * SetTableToolbarStates applies that to the buttons.
 */
#include <string>
#include <string_view>
#include <vector>

#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "runtime/text.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/lists.h"

namespace testmanage {

void RefreshTableToolbar(rt::ui::ControlRef tableToolbar, std::int32_t documentState,
                         EditorObjectSlot& table) {
    reportLocation("001_041_2007_008");
    SetTableToolbarStates(tableToolbar, table, documentState == rt::ui::kDocumentStateInTable);
    reportLocation("001_041_2007_008");
}

void SetTableToolbarStates(rt::ui::ControlRef tableToolbar, EditorObjectSlot& table,
                           bool caretInTable) {
    reportLocation("001_041_2002_009");
    // This group depends on the caret alone, while the next group asks the table object about each
    // command.
    for (int index : kTableCaretButtons)
        rt::ui::toolbarSetDisabled(tableToolbar, index, !caretInTable);
    for (int index : kTableAskedButtons) {
        const std::optional<rt::ui::TableCommand> command = TableToolbarCommand(index);
        // An index without a command stays disabled, and the test on command comes first so that
        // an empty optional is not read.
        const bool allowed = command && rt::ui::tableCommandAvailable(table, *command);
        rt::ui::toolbarSetDisabled(tableToolbar, index, !allowed);
    }
}

void FillFontNameCombo(rt::ui::ControlRef editor, rt::ui::ControlRef fontNameCombo) {
    reportLocation("001_041_2007_002");
    const std::vector<std::string> faces = rt::ui::editorFontFaces(editor);
    if (faces.empty()) return;
    int chosen = -1;
    for (const std::string& face : faces) {
        const int index = rt::ui::comboAdd(fontNameCombo, face);
        if (face == "宋体") chosen = index;
    }
    // Falls back to the first entry when the editor offers no 宋体.
    rt::ui::comboSetIndex(fontNameCombo, chosen >= 0 ? chosen : 0);
}

void FillFontSizeCombo(rt::ui::ControlRef fontSizeCombo) {
    reportLocation("001_041_2007_003");
    for (const std::string& entry : rt::text::split(kFontSizeTable, "；")) {
        std::string text = entry;
        std::string value = entry;
        const std::size_t bar = entry.find('|');
        // Only an entry with exactly one bar is split: "A|12" shows A and takes its value from 12.
        // With no bar, or more than one, the whole entry serves as both text and value.
        if (bar != std::string::npos && entry.find('|', bar + 1) == std::string::npos) {
            text = entry.substr(0, bar);
            value = entry.substr(bar + 1);
        }
        rt::ui::comboAdd(fontSizeCombo, text, static_cast<std::int32_t>(rt::text::toNumber(value)));
    }
    // Has to follow the loop, since the entry is looked up among those just added.
    rt::ui::comboSetIndex(fontSizeCombo, rt::ui::comboFindExact(fontSizeCombo, "五号"));
}

}  // namespace testmanage
