#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/export.h"

// The one message-box service. Tests queue answers; an unscripted box is not shown when no
// person is present (presence.h).
namespace rt::ui {

enum class MessageIcon { Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel };
enum class MessageAnswer { NotShown, Ok, Cancel };

RT_API MessageAnswer messageBox(std::string_view title, std::string_view text,
                                MessageButtons buttons = MessageButtons::Ok,
                                MessageIcon icon = MessageIcon::Information);

struct ShownMessage {
    std::string title;
    std::string text;
    MessageAnswer answer = MessageAnswer::NotShown;
};

// Test hooks: the next boxes take these answers in order, without a dialog.
RT_API void queueMessageAnswer(MessageAnswer answer);
RT_API void clearMessageQueue();
// Every box asked for since the last clear, scripted or shown.
RT_API std::vector<ShownMessage> shownMessages();
RT_API void clearShownMessages();

}  // namespace rt::ui
