#pragma once

namespace testmanage {

// Runs the document editors' format and table toolbars for whichever window calls it; every
// call carries that window's editor context, so the object keeps nothing.
// Operations it gains, in slot order after destroy: thirty-one commands, from
// HandleEditToolbarClick to HandleTableToolbarClick.
class EditorToolbars {
  public:
    void destroy();
};

void InitEditorToolbars(EditorToolbars& toolbars);

}  // namespace testmanage
