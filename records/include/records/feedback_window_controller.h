#pragma once

#include <cstdint>

#include "runtime/ui/control_ref.h"

namespace testmanage {

// Behaviour of FeedbackWindow: answers one test record with a feedback.
class FeedbackWindowController {
  public:
    void destroy();
    // Reads the record chosen in MainWindow's test list into the window, or closes the window
    // with a message when it cannot be read or has been answered already.
    void LoadFeedbackRecord();
    // Stores the feedback, its document and the pending attachments in one transaction.
    void SubmitFeedback();

    rt::ui::ControlRef tableToolbar;
    rt::ui::ControlRef moduleBox;
    rt::ui::ControlRef testTypeBox;
    rt::ui::ControlRef attachmentBox;
    rt::ui::ControlRef numberBox;
    rt::ui::ControlRef sendButton;
    rt::ui::ControlRef editor;
    rt::ui::ControlRef ownWindow;
    // cs_gl.id of the record being answered.
    std::int32_t recordId = 0;
};

void InitFeedbackWindowController(FeedbackWindowController& controller);

}  // namespace testmanage
