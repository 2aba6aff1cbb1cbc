#pragma once

// The watch on the print preview: ReportGridWindow is unloaded on the first tick of its timer
// after no window captioned "打印预览" is left.
namespace testmanage {

inline constexpr int kPreviewWatchInterval = 200;

// g_previewWindowHandle := the first top-level window captioned "打印预览", 0 when none.
void FindPreviewWindow();
// ReportGridWindow's 时钟1.
void WatchPreviewWindow();

}  // namespace testmanage
