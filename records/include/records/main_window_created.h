#pragma once

#include <array>
#include <cstdint>

#include "forms/unit.h"
#include "runtime/ui/control_ref.h"
#include "runtime/ui/events.h"

// MainWindow's frame: what its created handler sets up (skin, the host's pane manager, first
// layout, interface options, first content tab, InitMainWindow) and the nine pane buttons.
namespace testmanage {

// What a pane button asks of the host's pane manager.
enum class PaneAction { Minimise = 0, Restore = 1, Maximise = 2 };

struct PaneButton {
    forms::Unit unit;
    int pane;  // 1 module list, 2 test-record list, 3 content tabs
    PaneAction action;
};

// Pane by pane: minimise, restore, maximise; the order in which the pane manager gets them.
const std::array<PaneButton, 9>& MainWindowPaneButtons();

// The controls whose size and visibility the interface options decide.
struct InterfaceOptionControls {
    rt::ui::ControlRef banner;
    rt::ui::ControlRef toolbar;
    rt::ui::ControlRef queryGroup;
    rt::ui::ControlRef tree;
    rt::ui::ControlRef groupingCombo;
    std::array<rt::ui::ControlRef, 3> minimiseButtons;  // in pane order, as the other two
    std::array<rt::ui::ControlRef, 3> restoreButtons;
    std::array<rt::ui::ControlRef, 3> maximiseButtons;
};
InterfaceOptionControls MainWindowOptionControls();

// Configuration group "009" applied to the controls; a connection of 0 shows an error box and
// changes nothing.
void ApplyInterfaceOptions(std::int32_t connection, const InterfaceOptionControls& controls);

// The host's skin: colours and pictures of MainWindow.
void ApplyMainWindowSkin();

void OnMainWindowCreated(rt::ui::EventArgs& args);
void OnPaneButtonClicked(const PaneButton& button);

}  // namespace testmanage
