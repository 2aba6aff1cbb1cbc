#include "pane_shares.h"

#include <algorithm>
#include <cmath>

namespace hostlayout {
namespace {

// Panes that are shown get at least this much of the share scale, so that a restored pane
// never comes back at a height of 0.
constexpr double kSmallestShownShare = 0.05;

}  // namespace

void PaneShares::takeHeights(const PaneHeights& heights) {
    known_ = true;
    maximised_ = -1;
    double hiddenShare = 0;
    int shownTotal = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        minimised_[pane] = heights[pane] <= 0;
        if (minimised_[pane]) {
            hiddenShare += shares_[pane];
        } else {
            shownTotal += heights[pane];
        }
    }
    if (shownTotal <= 0) return;
    const double shownShare = std::max(1.0 - hiddenShare, kSmallestShownShare);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (!minimised_[pane]) shares_[pane] = shownShare * heights[pane] / shownTotal;
    }
}

void PaneShares::apply(int pane, PaneAction action) {
    if (pane < 0 || pane >= kPaneCount) return;
    switch (action) {
        case PaneAction::Minimise:
            minimised_[pane] = true;
            if (maximised_ == pane) maximised_ = -1;
            break;
        case PaneAction::Restore:
            // A pane can only show again when no other pane holds the whole column.
            minimised_[pane] = false;
            maximised_ = -1;
            break;
        case PaneAction::Maximise:
            minimised_[pane] = false;
            maximised_ = pane;
            break;
    }
}

PaneHeights PaneShares::heightsFor(int available) const {
    PaneHeights heights{};
    if (available <= 0) return heights;
    if (maximised_ >= 0) {
        heights[maximised_] = available;
        return heights;
    }
    double total = 0;
    int shown = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (!minimised_[pane]) {
            total += shares_[pane];
            ++shown;
        }
    }
    if (shown == 0) return heights;
    // Cumulative rounding: the heights add up to exactly `available`.
    double before = 0;
    int given = 0;
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (minimised_[pane]) continue;
        before += total > 0 ? shares_[pane] / total : 1.0 / shown;
        const int upTo = std::min(available, static_cast<int>(std::lround(available * before)));
        heights[pane] = std::max(0, upTo - given);
        given += heights[pane];
    }
    // The last shown pane takes what rounding left over.
    for (int pane = kPaneCount - 1; pane >= 0; --pane) {
        if (!minimised_[pane]) {
            heights[pane] += available - given;
            break;
        }
    }
    return heights;
}

}  // namespace hostlayout
