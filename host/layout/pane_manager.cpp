/*
 * Stacks three panes with a splitter between each two, and lays them out again after a button
 * action, a drag or a resize. registerPanes must come first: it resolves the handles and measures
 * the gaps and button offsets that later calls rely on. runAction and moveSplitter read the
 * current geometry, turn it into three heights with the help of the stored shares, and pass them
 * to layOut. layOut moves everything and remembers where the column ended for the next call.
 */
#include "pane_manager.h"

#include <algorithm>
#include <set>

#include "runtime/ui/controls.h"
#include "runtime/ui/windows.h"

namespace hostlayout {
namespace {

using rt::ui::ControlRef;
using rt::ui::Rect;

int bottomOf(const Rect& r) {
    return r.top + r.height;
}

// Edges that only touch do not overlap: a control from 0 to 100 misses a pane starting at 100.
bool overlapsHorizontally(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && a.left + a.width > b.left;
}

// The end is excluded, so a length of 0 contains nothing and a missing band moves no control.
bool within(int value, int from, int length) {
    return value >= from && value < from + length;
}

// The unit that holds `unit` in the window's definition (0 = the window, -1 unknown).
int parentOf(int window, int unit) {
    const rt::ui::WindowDef* definition = rt::ui::windowDefinition(window);
    if (definition == nullptr) return -1;
    for (const rt::ui::UnitDef& def : definition->units) {
        if (def.id == unit) return def.parent;
    }
    return -1;
}

// The units beside the panes, as candidates for moving with a pane's band.
std::vector<ControlRef> unitsIn(int window, int parent) {
    std::vector<ControlRef> units;
    const rt::ui::WindowDef* definition = rt::ui::windowDefinition(window);
    if (definition == nullptr) return units;
    for (const rt::ui::UnitDef& def : definition->units) {
        if (def.parent == parent && def.id != 0) units.push_back({window, def.id});
    }
    return units;
}

}  // namespace

PaneManager& PaneManager::instance() {
    static PaneManager manager;
    return manager;
}

void PaneManager::registerPanes(std::int32_t windowHandle,
                                const std::vector<std::int32_t>& splitters,
                                const std::vector<std::int32_t>& panes,
                                const std::vector<std::int32_t>& buttons) {
    // Handles are never reused, so a registration whose window has gone is dead for good.
    std::erase_if(registrations_,
                  [](const auto& entry) { return !rt::ui::refOfHandle(entry.first).has_value(); });
    const std::optional<ControlRef> window = rt::ui::refOfHandle(windowHandle);
    // Unit 0 is the window itself; the handle of a control is refused.
    if (!window || window->unit != 0) return;

    Registration reg;
    reg.window = window->window;
    // Yields nothing for a dead handle, a control of another window or the window itself, so the
    // slot stays empty but keeps its position.
    const auto refOf = [&reg](std::int32_t handle) -> Ref {
        const std::optional<ControlRef> ref = rt::ui::refOfHandle(handle);
        if (!ref || ref->window != reg.window || ref->unit == 0) return std::nullopt;
        return ref;
    };
    // Surplus handles are ignored, and slots without a handle stay empty.
    for (std::size_t i = 0; i < splitters.size() && i < reg.splitters.size(); ++i) {
        reg.splitters[i] = refOf(splitters[i]);
    }
    for (std::size_t i = 0; i < panes.size() && i < reg.panes.size(); ++i) {
        reg.panes[i] = refOf(panes[i]);
    }
    for (std::size_t i = 0; i < buttons.size() && i < reg.buttons.size(); ++i) {
        reg.buttons[i] = refOf(buttons[i]);
    }
    if (reg.panes[0]) reg.parent = parentOf(reg.window, reg.panes[0]->unit);
    for (int b = 0; b < kPaneButtonCount; ++b) {
        const Ref& button = reg.buttons[b];
        const Ref& pane = reg.panes[b / 3];
        if (!button || !pane || !rt::ui::exists(*button) || !rt::ui::exists(*pane)) continue;
        const Rect paneRect = rt::ui::geometry(*pane);
        const Rect buttonRect = rt::ui::geometry(*button);
        // Both distances are taken from the pane's top right corner, so a button follows that
        // corner. With the pane's right edge at 500 and the button's left at 440, the inset is 60.
        reg.buttonPlaces[b] = Registration::ButtonPlace{
            paneRect.left + paneRect.width - buttonRect.left, paneRect.top - buttonRect.top};
    }
    // If a pane or splitter is missing now, the bands stay unset and are measured by the first
    // later call that finds them all.
    if (const std::optional<Geometry> geometry = readGeometry(reg)) {
        reg.bands = measureBands(*geometry);
    }
    // Registering a window again replaces its entry, including its shares and its last layout.
    registrations_[windowHandle] = std::move(reg);
}

void PaneManager::runAction(std::int32_t windowHandle, int pane, int action) {
    if (pane < 1 || pane > kPaneCount || action < 0 || action > 2) return;
    Registration* reg = loaded(windowHandle);
    if (reg == nullptr) return;
    const std::optional<Geometry> geometry = readGeometry(*reg);
    if (!geometry) return;
    if (!reg->bands) reg->bands = measureBands(*geometry);
    const int bottom = columnBottom(*reg, *geometry);
    if (!reg->shares.known()) {
        // The first action starts from the heights on screen; later ones build on the stored
        // shares.
        reg->shares.takeHeights(
            {geometry->panes[0].height, geometry->panes[1].height, geometry->panes[2].height});
    }
    reg->shares.apply(pane - 1, static_cast<PaneAction>(action));
    const PaneHeights heights = reg->shares.heightsFor(available(*geometry, *reg->bands, bottom));
    layOut(*reg, *geometry, *reg->bands, heights, bottom);
}

void PaneManager::moveSplitter(std::int32_t windowHandle, int splitter, int position) {
    // 0 and 0 is the request to refit, not a drag, so it passes the range check.
    const bool refit = splitter == 0 && position == 0;
    if (!refit && (splitter < 1 || splitter > kSplitterCount)) return;
    Registration* reg = loaded(windowHandle);
    if (reg == nullptr) return;
    const std::optional<Geometry> geometry = readGeometry(*reg);
    if (!geometry) return;
    PaneHeights heights{geometry->panes[0].height, geometry->panes[1].height,
                        geometry->panes[2].height};

    if (refit) {
        // The module's resize layout has just placed every band and splitter afresh.
        reg->bands = measureBands(*geometry);
        const int bottom = columnBottom(*reg, *geometry);
        // Known shares are kept, so the division chosen before the resize is applied to the new
        // space.
        if (!reg->shares.known()) reg->shares.takeHeights(heights);
        heights = reg->shares.heightsFor(available(*geometry, *reg->bands, bottom));
        layOut(*reg, *geometry, *reg->bands, heights, bottom);
        return;
    }

    // The bar has already moved itself, so the bands come from before the drag.
    if (!reg->bands) reg->bands = measureBands(*geometry);
    // Splitter 1 lies between panes 0 and 1. Only these two change, and their sum stays the same,
    // so the third keeps its height.
    const int above = splitter - 1;
    const int below = splitter;
    const int both = heights[above] + heights[below];
    // Half the sum caps the minimum, because clamp needs its lower bound not to exceed the upper.
    // Two panes with 30 together get at most 15 as minimum.
    const int minimum = std::min(kDraggedPaneMinimum, both / 2);
    // Takes the gap and the pane's top off the bar's position: 304 - 4 - 100 gives a height of
    // 200.
    const int wanted = position - reg->bands->below[above] - geometry->panes[above].top;
    heights[above] = std::clamp(wanted, minimum, both - minimum);
    heights[below] = both - heights[above];
    // Stored so that later actions and refits start from the dragged division.
    reg->shares.takeHeights(heights);
    layOut(*reg, *geometry, *reg->bands, heights, columnBottom(*reg, *geometry));
}

// Null when the window is unregistered, gone or not loaded; the callers then do nothing.
PaneManager::Registration* PaneManager::loaded(std::int32_t windowHandle) {
    const auto found = registrations_.find(windowHandle);
    if (found == registrations_.end()) return nullptr;
    if (!rt::ui::refOfHandle(windowHandle) || !rt::ui::isLoaded(found->second.window)) {
        return nullptr;
    }
    return &found->second;
}

// All or nothing: with a result in hand, every pane and splitter is present, which is why layOut
// uses them without a check. Buttons are not required.
std::optional<PaneManager::Geometry> PaneManager::readGeometry(const Registration& reg) {
    Geometry geometry;
    for (int i = 0; i < kPaneCount; ++i) {
        if (!reg.panes[i] || !rt::ui::exists(*reg.panes[i])) return std::nullopt;
        geometry.panes[i] = rt::ui::geometry(*reg.panes[i]);
    }
    for (int i = 0; i < kSplitterCount; ++i) {
        if (!reg.splitters[i] || !rt::ui::exists(*reg.splitters[i])) return std::nullopt;
        geometry.splitters[i] = rt::ui::geometry(*reg.splitters[i]);
    }
    return geometry;
}

PaneManager::Bands PaneManager::measureBands(const Geometry& geometry) {
    Bands bands;
    for (int i = 0; i < kSplitterCount; ++i) {
        const Rect& splitter = geometry.splitters[i];
        // Overlapping controls would give a negative gap, which is taken as 0.
        bands.below[i] = std::max(0, splitter.top - bottomOf(geometry.panes[i]));
        bands.above[i + 1] = std::max(0, geometry.panes[i + 1].top - bottomOf(splitter));
    }
    return bands;
}

int PaneManager::columnBottom(const Registration& reg, const Geometry& geometry) {
    const Rect& last = geometry.panes[kPaneCount - 1];
    // Pane 3 still stands where layOut left it, so the stored bottom holds. Reading the pane's own
    // bottom would shorten the column whenever the heights did not fill it.
    if (reg.laidPane3 && *reg.laidPane3 == last) return reg.laidBottom;
    if (last.height > 0 || !reg.bottomMargin) return bottomOf(last);
    // A pane 3 without height does not show where the column ends, so the stored margin is used: a
    // client height of 800 and a margin of 20 give 780.
    return rt::ui::clientHeight({reg.window, 0}) - *reg.bottomMargin;
}

int PaneManager::available(const Geometry& geometry, const Bands& bands, int bottom) {
    int fixed = 0;
    for (int i = 0; i < kPaneCount; ++i)
        fixed += bands.above[i] + bands.below[i];
    for (const Rect& splitter : geometry.splitters)
        fixed += splitter.height;
    // What the panes can share: from top 100 to bottom 780, less four gaps of 4 and two bars of 6,
    // leaves 652. A column too small for its gaps gives 0.
    return std::max(0, bottom - geometry.panes[0].top - fixed);
}

void PaneManager::layOut(Registration& reg, const Geometry& geometry, const Bands& bands,
                         const PaneHeights& heights, int bottom) {
    std::array<int, kPaneCount> tops{};
    std::array<int, kSplitterCount> splitterTops{};
    // With those numbers and heights 200, 150 and 302, the panes start at 100, 314 and 478, the
    // bars at 304 and 468, and the last pane ends at 780.
    int y = geometry.panes[0].top;
    for (int i = 0; i < kPaneCount; ++i) {
        tops[i] = y + bands.above[i];
        y = tops[i] + std::max(0, heights[i]);
        if (i < kSplitterCount) {
            splitterTops[i] = y + bands.below[i];
            y = splitterTops[i] + geometry.splitters[i].height;
        }
    }

    // Find what moves with each band from the geometry before the move.
    std::set<int> registered;
    for (const Ref& ref : reg.panes) {
        if (ref) registered.insert(ref->unit);
    }
    for (const Ref& ref : reg.splitters) {
        if (ref) registered.insert(ref->unit);
    }
    for (const Ref& ref : reg.buttons) {
        if (ref) registered.insert(ref->unit);
    }
    std::vector<std::pair<ControlRef, int>> moves;
    for (const ControlRef& sibling : unitsIn(reg.window, reg.parent)) {
        // Registered controls are placed separately below and would otherwise be moved twice.
        if (registered.count(sibling.unit) != 0 || !rt::ui::exists(sibling)) continue;
        const Rect r = rt::ui::geometry(sibling);
        if (r.width <= 0) continue;
        for (int i = 0; i < kPaneCount; ++i) {
            const Rect& pane = geometry.panes[i];
            if (!overlapsHorizontally(r, pane)) continue;
            if (within(r.top, pane.top - bands.above[i], bands.above[i])) {
                // The first band that holds the control's top decides, and the break keeps it from
                // being moved for a second pane.
                moves.emplace_back(sibling, tops[i] - pane.top);
                break;
            }
            if (within(r.top, bottomOf(pane), bands.below[i])) {
                // A control below the pane follows its bottom edge: if that goes from 300 to 350,
                // a label at 302 goes to 352.
                moves.emplace_back(sibling, tops[i] + heights[i] - bottomOf(pane));
                break;
            }
        }
    }

    for (int i = 0; i < kPaneCount; ++i) {
        const Rect& old = geometry.panes[i];
        rt::ui::setGeometry(*reg.panes[i], {old.left, tops[i], old.width, std::max(0, heights[i])});
    }
    for (int i = 0; i < kSplitterCount; ++i)
        rt::ui::setTop(*reg.splitters[i], splitterTops[i]);
    for (const auto& [ref, delta] : moves) {
        if (delta != 0) rt::ui::setTop(ref, rt::ui::top(ref) + delta);
    }
    // Buttons 0..8 are three per pane; the banner label after them stays where it is.
    for (int b = 0; b < kPaneButtonCount; ++b) {
        const Ref& button = reg.buttons[b];
        const std::optional<Registration::ButtonPlace>& place = reg.buttonPlaces[b];
        if (!button || !place) continue;
        const Rect& pane = geometry.panes[b / 3];
        // Reverses the measurement made at registration. Buttons without a measured place are left
        // alone.
        rt::ui::setLeft(*button, pane.left + pane.width - place->inset);
        rt::ui::setTop(*button, tops[b / 3] - place->rise);
    }

    // Read back after the move, so that columnBottom compares like with like on the next call.
    reg.laidPane3 = rt::ui::geometry(*reg.panes[kPaneCount - 1]);
    reg.laidBottom = bottom;
    const int clientHeight = rt::ui::clientHeight({reg.window, 0});
    // The margin is measured against the window's client height, so it is kept only when the panes
    // lie directly in the window.
    if (reg.parent == 0 && clientHeight > 0) reg.bottomMargin = clientHeight - bottom;
}

}  // namespace hostlayout
