#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "pane_shares.h"
#include "runtime/ui/control_ref.h"
#include "runtime/ui/window_def.h"

// The pane manager of the module's main window: three panes stacked in the right column with a
// splitter between each two. A pane's band also holds what lies between it and its splitters
// (the label above a list, the pager bar under it); that moves with the pane. Each pane's
// three buttons keep their place to the top and the right edge of their pane.
namespace hostlayout {

inline constexpr int kSplitterCount = 2;
inline constexpr int kButtonCount = 10;  // nine pane buttons, then the banner label
inline constexpr int kPaneButtonCount = 3 * kPaneCount;
// A splitter drag leaves each of its two panes at least this high (when they have the room).
inline constexpr int kDraggedPaneMinimum = 30;

class PaneManager {
  public:
    static PaneManager& instance();

    // Handles that name no control of the main window are left out; so is a main window that
    // is not loaded.
    void registerPanes(std::int32_t windowHandle, const std::vector<std::int32_t>& splitters,
                       const std::vector<std::int32_t>& panes,
                       const std::vector<std::int32_t>& buttons);
    // pane 1..3; action 0 minimise, 1 restore, 2 maximise.
    void runAction(std::int32_t windowHandle, int pane, int action);
    // splitter 1 or 2 with its new top; 0 and 0 re-fit the panes to the column after a resize.
    void moveSplitter(std::int32_t windowHandle, int splitter, int position);

  private:
    using Ref = std::optional<rt::ui::ControlRef>;

    // Heights of what lies between pane k and splitter k (below) and between splitter k-1 and
    // pane k (above); pane 1's top and pane 3's bottom bound the column.
    struct Bands {
        std::array<int, kPaneCount> above{};
        std::array<int, kPaneCount> below{};
    };

    struct Registration {
        int window = 0;
        int parent = -1;  // the unit holding the panes, 0 = the window itself
        std::array<Ref, kSplitterCount> splitters;
        std::array<Ref, kPaneCount> panes;
        std::array<Ref, kButtonCount> buttons;
        // Where each button sits on its pane, taken at registration: the module moves and widens
        // the panes without their buttons before it asks for a layout, so it can no longer be
        // read then.
        struct ButtonPlace {
            int inset = 0;  // pane right edge minus button left
            int rise = 0;   // pane top minus button top
        };
        std::array<std::optional<ButtonPlace>, kPaneButtonCount> buttonPlaces;
        PaneShares shares;
        std::optional<Bands> bands;
        // Pane 3 as the last layout left it and the column's bottom then: while pane 3 stays
        // there the column is unchanged, even when every pane is minimised and pane 3 ends
        // above the bottom.
        std::optional<rt::ui::Rect> laidPane3;
        int laidBottom = 0;
        // Client height minus the column's bottom, for a pane 3 that the module's resize layout
        // squeezed to nothing.
        std::optional<int> bottomMargin;
    };

    struct Geometry {
        std::array<rt::ui::Rect, kPaneCount> panes;
        std::array<rt::ui::Rect, kSplitterCount> splitters;
    };

    PaneManager() = default;

    Registration* loaded(std::int32_t windowHandle);
    static std::optional<Geometry> readGeometry(const Registration& reg);
    static Bands measureBands(const Geometry& geometry);
    static int columnBottom(const Registration& reg, const Geometry& geometry);
    static int available(const Geometry& geometry, const Bands& bands, int bottom);
    void layOut(Registration& reg, const Geometry& geometry, const Bands& bands,
                const PaneHeights& heights, int bottom);

    std::map<std::int32_t, Registration> registrations_;
};

}  // namespace hostlayout
