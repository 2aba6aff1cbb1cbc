/*
 * Registers a two-control window with the UI runtime on construction, loads it without blocking,
 * and unloads it on destruction.
 */
#include "bench_window.h"

#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"

namespace tmbench {

BenchWindow::BenchWindow() {
    rt::ui::WindowDef window;
    window.id = kId;
    window.name = "BenchWindow";
    window.caption = "benchmark";
    window.geometry = {0, 0, 1000, 700};
    // The unit numbers 1 and 2 must match those in list() and tree().
    window.units.push_back(
        {1, "超级列表框_记录", rt::ui::ControlKind::ReportList, 0, {0, 0, 700, 700}, {}});
    window.units.push_back(
        {2, "树型框_日期", rt::ui::ControlKind::TreeView, 0, {700, 0, 300, 700}, {}});
    rt::ui::registerWindow(window);
    loaded_ = rt::ui::loadNonModal(kId);
}

BenchWindow::~BenchWindow() {
    if (rt::ui::isLoaded(kId)) rt::ui::unload(kId);
}

}  // namespace tmbench
