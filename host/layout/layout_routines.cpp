// The pane manager's routines, as the module's main window calls them.
#include <cstdint>
#include <optional>
#include <string>

#include "handle_list.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "pane_manager.h"

// Registers the panes, splitters and buttons of a main window; the other two routines do nothing
// for a window that was not registered. Position in each list carries the meaning, so a missing
// control needs a 0 and must not be left out.
HOST_ROUTINE void 外部接口_调整窗口_初始化(std::int32_t mainWindowHandle,
                                           const char* splitterHandles, const char* paneHandles,
                                           const char* buttonHandles) {
    hostsupport::journal::record(
        "外部接口_调整窗口_初始化",
        {hostsupport::journalInt(mainWindowHandle), hostsupport::journalText(splitterHandles),
         hostsupport::journalText(paneHandles), hostsupport::journalText(buttonHandles)});
    const std::optional<std::string> splitters = hostsupport::utf8Argument(splitterHandles);
    const std::optional<std::string> panes = hostsupport::utf8Argument(paneHandles);
    const std::optional<std::string> buttons = hostsupport::utf8Argument(buttonHandles);
    // One list that cannot be converted drops the whole call, and an earlier registration of the
    // window stays in force.
    if (!splitters || !panes || !buttons) return;
    hostlayout::PaneManager::instance().registerPanes(
        mainWindowHandle, hostlayout::parseHandleList(*splitters),
        hostlayout::parseHandleList(*panes), hostlayout::parseHandleList(*buttons));
}

// pane counts from 1 and action runs from 0 to 2; the manager ignores other values.
HOST_ROUTINE void 外部接口_调整窗口_执行(std::int32_t mainWindowHandle, std::int32_t pane,
                                         std::int32_t action) {
    hostsupport::journal::record("外部接口_调整窗口_执行",
                                 {hostsupport::journalInt(mainWindowHandle),
                                  hostsupport::journalInt(pane), hostsupport::journalInt(action)});
    hostlayout::PaneManager::instance().runAction(mainWindowHandle, pane, action);
}

// splitter counts from 1, and position is the new top of the bar. Splitter 0 with position 0
// instead fits the panes to the column again after a resize.
HOST_ROUTINE void 外部接口_调整窗口_执行分割条(std::int32_t mainWindowHandle, std::int32_t splitter,
                                               std::int32_t position) {
    hostsupport::journal::record(
        "外部接口_调整窗口_执行分割条",
        {hostsupport::journalInt(mainWindowHandle), hostsupport::journalInt(splitter),
         hostsupport::journalInt(position)});
    hostlayout::PaneManager::instance().moveSplitter(mainWindowHandle, splitter, position);
}
