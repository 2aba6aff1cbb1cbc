/*
 * Connects the font combos, toolbars and document editor of the submit and feedback windows to one
 * shared set of handlers. An EditorWindow gathers what differs between the two windows, and
 * BindEditorEvents picks one and gives it to each handler. A caret event refreshes the stored font
 * and document state; combo choices and style buttons then change that font, and the editor's
 * other notification uses that state to refresh the table toolbar.
 */
#include <memory>
#include <string_view>
#include <utility>

#include "forms/feedback_window_units.h"
#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

using rt::ui::ControlRef;
using rt::ui::Event;
using rt::ui::EventArgs;

// One window's editor set-up: its controls, its variables and its handlers' location codes.
struct EditorWindow {
    ControlRef editor;
    ControlRef formatToolbar;
    ControlRef tableToolbar;
    ControlRef fontNameCombo;
    ControlRef fontSizeCombo;
    ControlRef ownWindow;
    // These four point at module variables, so a font record created or replaced by one handler is
    // seen by the others.
    std::unique_ptr<FontRecord>* font;
    EditorObjectSlot* document;
    EditorObjectSlot* table;
    // Written by onCaret and read by onSecondNotification.
    std::int32_t* documentState;
    std::string_view fontNameCode;
    std::string_view fontSizeCode;
    std::string_view formatClickCode;
    std::string_view tableClickCode;
    std::string_view caretCode;
    std::string_view secondNotificationCode;
};

// The values are matched to the members by position. Neighbours often share a type, so two swapped
// controls or codes would still compile and send events to the wrong place.
EditorWindow submitWindow() {
    namespace units = forms::submit_window;
    return {units::办公组件_发送,   units::工具条_介面,     units::工具条_表格, units::组合框_字体,
            units::组合框_字体大小, units::window,          &g_submitFont,      &g_submitDocument,
            &g_submitTable,         &g_submitDocumentState, "001_041_2002_010", "001_041_2002_009",
            "001_041_2002_008",     "001_041_2002_018",     "001_041_2003_019", "001_041_2003_020"};
}

EditorWindow feedbackWindow() {
    namespace units = forms::feedback_window;
    return {units::办公组件_发送,     units::工具条_介面,     units::工具条_表格,
            units::组合框_字体,       units::组合框_字体大小, units::window,
            &g_feedbackFont,          &g_feedbackDocument,    &g_feedbackTable,
            &g_feedbackDocumentState, "001_041_2006_007",     "001_041_2006_008",
            "001_041_2006_009",       "001_041_2006_013",     "001_041_2006_011",
            "001_041_2006_012"};
}

std::int32_t mainWindowHandle() {
    return rt::ui::handleOf({forms::MainWindow, 0});
}

// Creates a default record on first use, so a combo choice made before the first caret event has
// something to change.
FontRecord& fontOf(const EditorWindow& w) {
    if (!*w.font) *w.font = std::make_unique<FontRecord>();
    return **w.font;
}

// Changes the face alone but applies the whole record, so the size and styles sent with it are
// those last stored by a caret event, a combo or a style button.
void onFontName(const EditorWindow& w, const EventArgs& args) {
    reportLocation(w.fontNameCode);
    fontOf(w).faceName = args.text;
    rt::ui::editorSetSelectionFont(w.editor, ToEditorFont(fontOf(w)));
}

void onFontSize(const EditorWindow& w, const EventArgs& args) {
    reportLocation(w.fontSizeCode);
    // The size is the number in args.value, since an entry's text may be a name such as 五号.
    fontOf(w).size = args.value;
    rt::ui::editorSetSelectionFont(w.editor, ToEditorFont(fontOf(w)));
}

// Hands over the font pointer itself by reference, so that ToggleTextStyle can create the record
// when there is none. Without g_editorToolbars a click only reports its location.
void onFormatClick(const EditorWindow& w, const EventArgs& args) {
    reportLocation(w.formatClickCode);
    if (g_editorToolbars) {
        g_editorToolbars->HandleEditToolbarClick(w.editor, w.formatToolbar, args.index, *w.font,
                                                 *w.document, w.ownWindow, mainWindowHandle());
    }
    // The toolbar methods report codes of their own, so this handler's code is reported again.
    reportLocation(w.formatClickCode);
}

void onTableClick(const EditorWindow& w, const EventArgs& args) {
    reportLocation(w.tableClickCode);
    if (g_editorToolbars) {
        g_editorToolbars->HandleTableToolbarClick(w.editor, w.tableToolbar, args.index, *w.table,
                                                  w.ownWindow, mainWindowHandle());
    }
    reportLocation(w.tableClickCode);
}

// Replaces the stored font with the one at the selection, so the next toggle or combo choice
// starts from what the user sees. Buttons 11 to 14 are the ones HandleEditToolbarClick treats as
// bold, italic, underline and shading, and the two must keep the same numbers.
void onCaret(const EditorWindow& w) {
    reportLocation(w.caretCode);
    *w.font = std::make_unique<FontRecord>(FromEditorFont(rt::ui::editorSelectionFont(w.editor)));
    *w.documentState = rt::ui::documentState(*w.document);
    const FontRecord& font = **w.font;
    rt::ui::toolbarSetPressed(w.formatToolbar, 11, font.bold != 0);
    rt::ui::toolbarSetPressed(w.formatToolbar, 12, font.italic != 0);
    rt::ui::toolbarSetPressed(w.formatToolbar, 13, font.underline != 0);
    // Shading has no flag read here from the record; the editor is asked directly.
    rt::ui::toolbarSetPressed(w.formatToolbar, 14, rt::ui::editorSelectionShaded(w.editor));
}

// Works from the document state stored by the last caret event and does not ask the document
// again.
void onSecondNotification(const EditorWindow& w) {
    reportLocation(w.secondNotificationCode);
    RefreshTableToolbar(w.tableToolbar, *w.documentState, *w.table);
    reportLocation(w.secondNotificationCode);
}

}  // namespace

void BindEditorEvents(int window) {
    EditorWindow w;
    if (window == forms::SubmitWindow) {
        w = submitWindow();
    } else if (window == forms::FeedbackWindow) {
        w = feedbackWindow();
    } else {
        return;
    }
    // Unit 0 is the window itself: a control missing from the definition gets no handler.
    const auto bindTo = [window](ControlRef control, Event event, rt::ui::Handler handler) {
        if (control.unit != 0) rt::ui::bind(window, control.unit, event, std::move(handler));
    };
    // The handlers outlive this call, so each captures w by value; a reference to the local would
    // dangle by the time an event arrives.
    bindTo(w.fontNameCombo, Event::SelectionChanged, [w](EventArgs& args) { onFontName(w, args); });
    bindTo(w.fontSizeCombo, Event::SelectionChanged, [w](EventArgs& args) { onFontSize(w, args); });
    bindTo(w.formatToolbar, Event::Clicked, [w](EventArgs& args) { onFormatClick(w, args); });
    bindTo(w.tableToolbar, Event::Clicked, [w](EventArgs& args) { onTableClick(w, args); });
    bindTo(w.editor, Event::EditorSelectionChanged, [w](EventArgs&) { onCaret(w); });
    bindTo(w.editor, Event::EditorNotified, [w](EventArgs&) { onSecondNotification(w); });
}

}  // namespace testmanage
