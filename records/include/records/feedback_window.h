#pragma once

// FeedbackWindow's own handlers: opening, colours, the attachment list, closing. The controller
// (g_feedbackWindowController) does the loading and the sending.
namespace testmanage {

// Window created: colours, button pictures, the editor's objects, then the chosen record.
void OpenFeedbackWindow();
void ApplyFeedbackWindowColours();

// Binds the window's events and those of its editor set; registerWindows calls it once.
void BindFeedbackWindowEvents();

}  // namespace testmanage
