/*
 * Connects the feedback window's events to their handlers and prepares the window when it is
 * created. Opening colours it, sets the button pictures, fetches the editor's document and table
 * objects into module state and then lets the controller load the chosen record. The send button
 * hands over to the controller, while the attachment button opens a modal list that works on the
 * shared pending set. That set lives as long as the window: destroying the window empties it,
 * whether the feedback was sent or abandoned.
 */
#include "records/feedback_window.h"

#include <string_view>

#include "forms/feedback_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/skin_pictures.h"
#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "records/feedback_window_controller.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace units = forms::feedback_window;

constexpr std::string_view kOpenCode = "001_041_2006_001";

void emptyPendingSet() {
    reportLocation("001_041_2006_010");
    // Clearing destroys the entries but may keep their storage, so shrink_to_fit asks for that to
    // be released as well.
    g_pendingAttachments.clear();
    g_pendingAttachments.shrink_to_fit();
}

void openAttachmentList() {
    reportLocation("001_041_2006_004");
    // 0 stands for this window as the opener. It has to be set before the modal call, since the
    // list uses it to choose whose attachment box receives the summary.
    g_attachmentOpener = 0;
    rt::ui::loadModal(forms::AttachmentListWindow);
}

void send() {
    constexpr std::string_view kCode = "001_041_2006_005";
    reportLocation(kCode);
    // Without a controller the click does nothing. After a successful send the window is already
    // unloaded when this call returns, so no control may be touched afterwards.
    if (g_feedbackWindowController) g_feedbackWindowController->SubmitFeedback();
    reportLocation(kCode);
}

void close() {
    reportLocation("001_041_2006_006");
    rt::ui::unload(forms::FeedbackWindow);
}

}  // namespace

void ApplyFeedbackWindowColours() {
    constexpr std::string_view kCode = "001_041_2006_002";
    reportLocation(kCode);
    // Read once, so the window, its four labels and both toolbars get the same colour.
    const rt::ui::Color colour = host::backgroundColor();
    for (const rt::ui::ControlRef control :
         {rt::ui::ControlRef(units::window), rt::ui::ControlRef(units::标签1),
          rt::ui::ControlRef(units::标签2), rt::ui::ControlRef(units::标签3),
          rt::ui::ControlRef(units::标签4), rt::ui::ControlRef(units::工具条_介面),
          rt::ui::ControlRef(units::工具条_表格)}) {
        rt::ui::setBackground(control, colour);
    }
    reportLocation(kCode);
}

void OpenFeedbackWindow() {
    reportLocation(kOpenCode);
    ApplyFeedbackWindowColours();
    reportLocation(kOpenCode);
    ApplySuperButtonPictures(forms::FeedbackWindow, units::超级按钮_附件, 123, 124, 125);
    reportLocation(kOpenCode);
    ApplySuperButtonPictures(forms::FeedbackWindow, units::超级按钮_发送, 120, 121, 122);
    reportLocation(kOpenCode);
    ApplySuperButtonPictures(forms::FeedbackWindow, units::超级按钮_关闭, 96, 97, 98);
    reportLocation(kOpenCode);
    // The editor's objects are handles of this opening's editor; the previous ones died with it.
    g_feedbackDocument = rt::ui::editorDocumentObject(units::办公组件_发送);
    g_feedbackTable = rt::ui::editorTableObject(units::办公组件_发送);
    // Runs last because it may show a message and unload the window; nothing that needs the window
    // may follow it.
    if (g_feedbackWindowController) g_feedbackWindowController->LoadFeedbackRecord();
    reportLocation(kOpenCode);
}

void BindFeedbackWindowEvents() {
    using rt::ui::Event;
    using rt::ui::EventArgs;
    constexpr int kWindow = forms::FeedbackWindow;
    // Unit 0 addresses the window itself rather than one of its controls.
    rt::ui::bind(kWindow, 0, Event::Created, [](EventArgs&) { OpenFeedbackWindow(); });
    // However the window closes, also after a successful send.
    rt::ui::bind(kWindow, 0, Event::Destroying, [](EventArgs&) { emptyPendingSet(); });
    rt::ui::bind(kWindow, units::超级按钮_附件, Event::Clicked,
                 [](EventArgs&) { openAttachmentList(); });
    rt::ui::bind(kWindow, units::超级按钮_发送, Event::Clicked, [](EventArgs&) { send(); });
    rt::ui::bind(kWindow, units::超级按钮_关闭, Event::Clicked, [](EventArgs&) { close(); });
    BindEditorEvents(kWindow);
}

}  // namespace testmanage
