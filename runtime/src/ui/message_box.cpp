/*
 * Answers message boxes from a queue of prepared answers or, when that is empty, by a real dialog
 * if a person is present. Whatever the outcome, the message and its answer go into a list that
 * callers can read back. The queue and the list are shared by the whole process behind one mutex,
 * which is not held while the dialog is open.
 */
#include "runtime/ui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <mutex>
#include <optional>

#include "qt_values.h"
#include "runtime/ui/presence.h"

namespace rt::ui {

using detail::qText;

namespace {

struct MessageService {
    std::mutex mutex;
    std::deque<MessageAnswer> scripted;
    std::vector<ShownMessage> shown;
};

MessageService& service() {
    static MessageService instance;
    return instance;
}

// Takes the oldest answer off the queue, so queued answers are used up in the order they were
// added, one per message box.
std::optional<MessageAnswer> takeScriptedAnswer() {
    MessageService& s = service();
    std::lock_guard lock(s.mutex);
    if (s.scripted.empty()) return std::nullopt;
    const MessageAnswer answer = s.scripted.front();
    s.scripted.pop_front();
    return answer;
}

void remember(std::string_view title, std::string_view text, MessageAnswer answer) {
    MessageService& s = service();
    std::lock_guard lock(s.mutex);
    s.shown.push_back({std::string(title), std::string(text), answer});
}

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        default:
            return QMessageBox::Information;
    }
}

MessageAnswer runDialog(std::string_view title, std::string_view text, MessageButtons buttons,
                        MessageIcon icon) {
    const QMessageBox::StandardButtons choice = buttons == MessageButtons::OkCancel
                                                    ? QMessageBox::Ok | QMessageBox::Cancel
                                                    : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(qtIcon(icon), qText(title), qText(text), choice, QApplication::activeWindow());
    // Enter answers OK, also where Cancel is offered.
    box.setDefaultButton(QMessageBox::Ok);
    // Escape or closing the window then counts as Cancel. With a lone OK button Qt uses that one
    // as the escape button, so closing it answers Ok.
    if (buttons == MessageButtons::OkCancel) box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

}  // namespace

MessageAnswer messageBox(std::string_view title, std::string_view text, MessageButtons buttons,
                         MessageIcon icon) {
    // Stays as it is when there is neither a queued answer nor a person, so the caller must be
    // ready for an answer that is no button.
    MessageAnswer answer = MessageAnswer::NotShown;
    if (const std::optional<MessageAnswer> scripted = takeScriptedAnswer()) {
        answer = *scripted;
    } else if (personPresent()) {
        answer = runDialog(title, text, buttons, icon);
    }
    // Recorded after the dialog closes, so a box still open is not in the list yet.
    remember(title, text, answer);
    return answer;
}

void queueMessageAnswer(MessageAnswer answer) {
    MessageService& s = service();
    std::lock_guard lock(s.mutex);
    s.scripted.push_back(answer);
}

// Drops the answers not yet used; the list of shown messages stays.
void clearMessageQueue() {
    MessageService& s = service();
    std::lock_guard lock(s.mutex);
    s.scripted.clear();
}

// Returns a copy made under the lock, so later messages do not change what the caller holds.
std::vector<ShownMessage> shownMessages() {
    MessageService& s = service();
    std::lock_guard lock(s.mutex);
    return s.shown;
}

void clearShownMessages() {
    MessageService& s = service();
    std::lock_guard lock(s.mutex);
    s.shown.clear();
}

}  // namespace rt::ui
