#pragma once

#include <array>

// What the person has made of the three panes of the main window's right column: which are
// minimised, which one (if any) is maximised, and the share of the column each pane returns to.
namespace hostlayout {

inline constexpr int kPaneCount = 3;

enum class PaneAction { Minimise = 0, Restore = 1, Maximise = 2 };

using PaneHeights = std::array<int, kPaneCount>;

class PaneShares {
  public:
    // Takes the state from heights that were laid out by someone else (the module's first
    // layout) or by a splitter drag: a pane of height 0 counts as minimised and keeps the share
    // it had before, the others share the rest in proportion to their heights.
    void takeHeights(const PaneHeights& heights);
    // pane 0..2. A minimised pane keeps its share, so restore brings back the layout from
    // before the minimise or maximise, not equal thirds.
    void apply(int pane, PaneAction action);
    // The pane heights that fill `available` pixels, none negative. With every pane minimised
    // the column stays empty.
    PaneHeights heightsFor(int available) const;

    bool known() const { return known_; }
    bool isMinimised(int pane) const { return minimised_[pane]; }
    int maximised() const { return maximised_; }

  private:
    std::array<double, kPaneCount> shares_{1.0 / 3, 1.0 / 3, 1.0 / 3};
    std::array<bool, kPaneCount> minimised_{};
    int maximised_ = -1;
    bool known_ = false;
};

}  // namespace hostlayout
