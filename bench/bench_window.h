#pragma once

#include "runtime/ui/control_ref.h"

namespace tmbench {

// A window of the benchmark's own: one report list for the host to fill, one tree view for the
// date tree. Its id lies far above the module's ten windows.
class BenchWindow {
  public:
    static constexpr int kId = 900;

    BenchWindow();
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;

    bool loaded() const { return loaded_; }
    rt::ui::ControlRef list() const { return {kId, 1}; }
    rt::ui::ControlRef tree() const { return {kId, 2}; }

  private:
    bool loaded_ = false;
};

}  // namespace tmbench
