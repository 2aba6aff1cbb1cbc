#pragma once

#include <string>
#include <vector>

#include "runtime/ui/window_def.h"

namespace testsupport {

// The runtime's widget application on the offscreen platform (qtApplication), its fonts set up
// as the runtime sets them; false when the runtime cannot use it.
bool startUiApplication();

// A window definition with its units.
rt::ui::WindowDef windowDef(int id, std::string name, std::string caption, rt::ui::Rect geometry,
                            std::vector<rt::ui::UnitDef> units);

// A unit of a window definition; most units sit on the window and need no properties.
rt::ui::UnitDef unit(int id, const char* name, rt::ui::ControlKind kind, rt::ui::Rect geometry,
                     int parent = 0, rt::ui::Properties properties = {});

// A window of a test, registered and loaded non-modally (the application started first). The
// destructor unloads it, unbinds its handlers and lets Qt finish the deletions, so the next test
// finds none of its widgets.
class LoadedWindow {
  public:
    explicit LoadedWindow(const rt::ui::WindowDef& definition);
    ~LoadedWindow();
    LoadedWindow(const LoadedWindow&) = delete;
    LoadedWindow& operator=(const LoadedWindow&) = delete;

    bool loaded() const { return loaded_; }
    int id() const { return id_; }

  private:
    int id_ = 0;
    bool loaded_ = false;
};

}  // namespace testsupport
