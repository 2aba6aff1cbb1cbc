#pragma once

#include <functional>
#include <string>

#include "runtime/export.h"
#include "runtime/ui/control_ref.h"

namespace rt::ui {

enum class Event {
    // window (unit 0)
    Created,     // widgets built and laid out from the definition, before the first show
    Destroying,  // about to be destroyed
    Resized,
    Activated,
    CloseRequest,  // set EventArgs::cancel to keep the window open
    // controls
    Clicked,           // buttons, check and radio boxes, menu items, toolbar buttons (index)
    DoubleClicked,     // lists, trees
    SelectionChanged,  // a user's pick in a combo (also of the same item), tab, list row
    TextChanged,       // edit boxes
    ItemChosen,        // tree: a node chosen (index), list: a row chosen (index)
    Expanding,         // tree: before the item (index) expands
    MousePressed,      // trees, lists: x, y, button
    RightClicked,      // lists, trees: x, y, index
    ArrowClicked,      // toolbar drop-down arrow: index, x, y (screen)
    Moved,             // splitter: position
    Timer,             // timer tick
    CheckChanged,      // check list box item (index), list row check box (index)
    DateChanged,
    ColorChanged,
    KeyPressed,              // key code in value
    EditorSelectionChanged,  // document editor
    EditorNotified,          // document editor, second notification after the selection one
    FocusLost,
};

struct EventArgs {
    ControlRef source;
    Event event = Event::Clicked;
    int index = -1;
    int x = 0;
    int y = 0;
    int button = 0;  // 1 left, 2 right
    int value = 0;
    std::string text;
    bool cancel = false;
};

using Handler = std::function<void(EventArgs&)>;

// One handler per (window, unit, event); binding again replaces it.
RT_API void bind(int window, int unit, Event event, Handler handler);
RT_API void unbindWindow(int window);
// Raises an event through the same path that a widget's signal takes (tests use it); does
// nothing when the window is not loaded. Answers args.cancel after the handler ran.
RT_API bool raise(ControlRef source, Event event, EventArgs args = {});

}  // namespace rt::ui
