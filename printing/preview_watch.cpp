/*
 * Polls for the preview window from a timer and unloads the grid window once none is found.
 */
#include "printing/preview_watch.h"

#include "forms/report_grid_window_units.h"
#include "frame/module_state.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/windows.h"

namespace testmanage {

void FindPreviewWindow() {
    g_previewWindowHandle = 0;
    const auto windows = rt::ui::findTopLevelWindows("打印预览");
    if (!windows.empty()) g_previewWindowHandle = windows.front();
}

void WatchPreviewWindow() {
    // Searches again only while a handle is held; with 0 it goes straight on to the unloading.
    if (g_previewWindowHandle != 0) FindPreviewWindow();
    if (g_previewWindowHandle != 0) return;
    rt::ui::setTimerInterval(forms::report_grid_window::时钟1, 0);
    rt::ui::unload(forms::ReportGridWindow);
}

}  // namespace testmanage
