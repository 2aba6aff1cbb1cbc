#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/export.h"
#include "runtime/ui/control_ref.h"
#include "runtime/ui/window_def.h"

namespace rt::ui {

// Makes sure one GUI application object exists (creates it on first use with the process's
// arguments); false when no platform can be opened. Also aliases the face "宋体" to an installed
// CJK face.
RT_API bool ensureApplication();

// Definitions are registered once (the module does it at load); a later registration of the
// same id replaces the earlier one while that window is not loaded. A definition with faults is
// refused: false, each fault on stderr, and an earlier definition of its id stays.
RT_API bool registerWindow(const WindowDef& definition);
// What registration refuses a definition for: no id, or a unit given a property key that its
// kind does not read (a misspelt key would otherwise be ignored). Empty when none.
RT_API std::vector<std::string> windowFaults(const WindowDef& definition);
RT_API const WindowDef* windowDefinition(int window);

// Builds the widgets, raises Created, shows the window and runs a nested event loop until the
// window is unloaded; answers false when the window was already loaded or is not registered.
RT_API bool loadModal(int window);
// Builds, raises Created and shows the window, then returns.
RT_API bool loadNonModal(int window, bool visible = true);
// Raises Destroying and destroys the widgets. Called from inside one of the window's own
// handlers, the destruction waits until that handler has returned.
RT_API void unload(int window);
RT_API bool isLoaded(int window);
// Units of a window definition by name (0 when unknown); forms use it to write refs.
RT_API int unitId(int window, std::string_view unitName);

// 32-bit native handles of loaded windows (unit 0) and controls, shared with the host
// libraries; 0 when the control does not exist. Handles are never reused.
RT_API std::int32_t handleOf(ControlRef ref);
RT_API std::optional<ControlRef> refOfHandle(std::int32_t handle);

// Window services that the platform offered to the original module.
RT_API void bringToFront(ControlRef window);
RT_API void setWindowEnabled(std::int32_t windowHandle, bool enabled);
RT_API bool isWindowEnabled(std::int32_t windowHandle);
// Top-level visible windows whose caption equals the text, in z-order; handles of ours and of
// dialogs the runtime opened (print preview, message boxes).
RT_API std::vector<std::int32_t> findTopLevelWindows(std::string_view caption);
RT_API std::string windowCaption(std::int32_t windowHandle);
// Mouse capture for the drop-down pickers: presses anywhere go to the control until released.
RT_API void setCapture(ControlRef ref);
RT_API void releaseCapture();
RT_API ControlRef captureHolder();

// The busy mouse cursor for as long as the guard lives; restored on every path.
class RT_API BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
RT_API bool isBusyCursorShown();

// Runs pending events (tests, progress while long work runs).
RT_API void processEvents();

// Test hooks: actions run once the window has been shown (e.g. to drive a modal window).
RT_API void whenShown(int window, std::function<void()> action);
// Renders the loaded window into a PNG file.
RT_API bool saveScreenshot(int window, const std::string& path);

}  // namespace rt::ui
