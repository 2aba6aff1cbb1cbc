/*
 * Ties MainWindow's events to their handlers and clears the signed-in state when the window is
 * destroyed. Binding covers the window's own events and pane buttons here and leaves the rest to
 * the Bind functions of the other parts.
 */
#include "records/main_window_frame.h"

#include <string>
#include <vector>

#include "forms/window_ids.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/main_window_commands.h"
#include "records/main_window_created.h"
#include "records/main_window_layout.h"
#include "records/main_window_link_notice.h"
#include "records/main_window_navigation.h"
#include "records/main_window_record_display.h"
#include "runtime/ui/events.h"
#include "services/pager_bar_handlers.h"

namespace testmanage {

namespace {

// The signed-in state lasts one opening of MainWindow; the objects keep theirs until unload.
void onMainWindowDestroying(rt::ui::EventArgs& /*args*/) {
    // The watch started by the created handler stops first, while the database handle is still
    // set. After this the handle and employee number must be set again before the window is next
    // created, since its created handler reads both.
    reportLocation("001_041_2003_049");
    StopWatchingDatabaseLink();
    g_permissions = std::string();
    g_employeeNo = std::string();
    g_menuNo = std::string();
    g_dbHandle = 0;
    g_attachmentOpener = 0;
    g_pendingAttachments = std::vector<PendingAttachment>();
}

}  // namespace

void BindMainWindowEvents() {
    rt::ui::bind(forms::MainWindow, 0, rt::ui::Event::Created, OnMainWindowCreated);
    rt::ui::bind(forms::MainWindow, 0, rt::ui::Event::Destroying, onMainWindowDestroying);
    // Activation changes nothing; bound so that it is handled here and nowhere else.
    rt::ui::bind(forms::MainWindow, 0, rt::ui::Event::Activated, [](rt::ui::EventArgs&) {});
    for (const PaneButton& button : MainWindowPaneButtons()) {
        // The entry is captured by value, so each handler keeps its own pane and action.
        rt::ui::bind(forms::MainWindow, button.unit, rt::ui::Event::Clicked,
                     [button](rt::ui::EventArgs&) { OnPaneButtonClicked(button); });
    }
    BindMainWindowLayoutEvents();
    BindPagerBarEvents();
    BindNavigationEvents();
    BindRecordDisplayEvents();
    BindToolbarAndSearchEvents();
    BindMenuCommandEvents();
}

}  // namespace testmanage
