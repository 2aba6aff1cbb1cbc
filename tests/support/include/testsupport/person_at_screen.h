#pragma once

#include <QTimer>

#include <functional>
#include <optional>
#include <string>

class QDialog;

namespace testsupport {

// Lets real dialogs and popups run for the scope: the runtime and the stand-in host show none
// while TM_UI_NONINTERACTIVE is set.
class InteractiveScope {
  public:
    InteractiveScope();
    ~InteractiveScope();
    InteractiveScope(const InteractiveScope&) = delete;
    InteractiveScope& operator=(const InteractiveScope&) = delete;

  private:
    std::optional<std::string> saved_;
};

// Plays the person once: `act` gets the first modal dialog that becomes active. It looks every
// 10 ms and gives up after 5 s; a dialog that `act` cannot drive is `act`'s to close.
class OnModalDialog {
  public:
    explicit OnModalDialog(std::function<void(QDialog*)> act);
    OnModalDialog(const OnModalDialog&) = delete;
    OnModalDialog& operator=(const OnModalDialog&) = delete;

  private:
    std::function<void(QDialog*)> act_;
    QTimer timer_;
    int ticks_ = 0;
};

}  // namespace testsupport
