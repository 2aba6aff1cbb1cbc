#pragma once

#include "forms/unit.h"
#include "runtime/ui/window_def.h"

// The document-editor set that SubmitWindow and FeedbackWindow share: the format toolbar, the
// table toolbar, the two font pickers and the editor, laid out in one area of the window.
namespace testmanage::forms {

struct EditorSetUnits {
    Unit formatToolbar;
    Unit tableToolbar;
    Unit fontNameCombo;
    Unit fontSizeCombo;
    Unit editor;
};

// Rows from the top of `area`: the format toolbar, the font pickers with the table toolbar at
// their right, then the editor over the rest.
void addEditorSet(rt::ui::WindowDef& window, const EditorSetUnits& units, rt::ui::Rect area);

// The toolbars' buttons in the "buttons" property's form; the hints are the captions.
extern const char* const kFormatToolbarButtons;
extern const char* const kTableToolbarButtons;

}  // namespace testmanage::forms
