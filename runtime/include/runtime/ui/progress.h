#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/export.h"

// A notice of long work: a bar that fills while the work runs and the windows that repaint
// meanwhile. It takes no input, so the work cannot be started twice while it runs.
namespace rt::ui {

class RT_API ProgressNotice {
  public:
    // Shown at once, and only where a person can see it.
    ProgressNotice(std::string_view title, std::string_view text, std::uint64_t total);
    ~ProgressNotice();
    ProgressNotice(const ProgressNotice&) = delete;
    ProgressNotice& operator=(const ProgressNotice&) = delete;

    void advance(std::uint64_t done);
    std::uint64_t done() const { return done_; }

  private:
    struct Dialog;
    std::unique_ptr<Dialog> dialog_;
    std::string title_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
};

// Test hooks: each notice's title, total and how far it came, recorded when it ends.
struct ProgressRecord {
    std::string title;
    std::uint64_t total = 0;
    std::uint64_t done = 0;
};
RT_API std::vector<ProgressRecord> finishedProgress();
RT_API void clearFinishedProgress();

}  // namespace rt::ui
