/*
 * Stands in for a user at the screen: one class hides TM_UI_NONINTERACTIVE for its lifetime and
 * puts the saved value back, the other polls for a modal dialog and hands the first it finds to a
 * callback.
 */
#include "testsupport/person_at_screen.h"

#include <QApplication>
#include <QDialog>

#include <cstdlib>
#include <utility>

namespace testsupport {

InteractiveScope::InteractiveScope() {
    if (const char* value = std::getenv("TM_UI_NONINTERACTIVE")) saved_ = value;
    unsetenv("TM_UI_NONINTERACTIVE");
}

InteractiveScope::~InteractiveScope() {
    if (saved_) setenv("TM_UI_NONINTERACTIVE", saved_->c_str(), 1);
}

OnModalDialog::OnModalDialog(std::function<void(QDialog*)> act) : act_(std::move(act)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            // At 10 ms a tick, the polling gives up after about five seconds.
            if (++ticks_ > 500) timer_.stop();
            return;
        }
        // Stopped before act_ runs, as an event loop inside act_ would let the timer fire again.
        timer_.stop();
        act_(dialog);
    });
    timer_.start(10);
}

}  // namespace testsupport
