#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "control.h"
#include "runtime/ui/window_def.h"

class QWidget;

namespace rt::ui::detail {

// A loaded window: its top-level widget and the controls of its units.
class LiveWindow {
  public:
    LiveWindow(const WindowDef& definition);
    ~LiveWindow();
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    int id() const { return definition_.id; }
    const WindowDef& definition() const { return definition_; }
    QWidget* widget() const;
    std::int32_t handle() const { return handle_; }

    Control* control(int unit) const;
    // Units whose parent is `unit`, in definition order.
    std::vector<Control*> children(int unit) const;

    // Runs the bound handler of (this window, args.source.unit, event); answers args.cancel.
    bool dispatch(Event event, EventArgs& args);

  private:
    friend class WindowManager;
    const WindowDef& definition_;
    std::unique_ptr<QWidget> widget_;
    std::map<int, std::unique_ptr<Control>> controls_;
    std::int32_t handle_ = 0;
};

}  // namespace rt::ui::detail
