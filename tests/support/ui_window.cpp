/*
 * Builds window and unit definitions for tests and keeps a window loaded for the lifetime of an
 * object. Loading makes sure the application exists, registers the definition and opens the window
 * non-modally; destruction takes it down again.
 */
#include "testsupport/ui_window.h"

#include <utility>

#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "testsupport/qt_application.h"

namespace testsupport {

bool startUiApplication() {
    // Comes first because it selects the offscreen platform before creating a QApplication.
    qtApplication();
    return rt::ui::ensureApplication();
}

rt::ui::WindowDef windowDef(int id, std::string name, std::string caption, rt::ui::Rect geometry,
                            std::vector<rt::ui::UnitDef> units) {
    rt::ui::WindowDef def;
    def.id = id;
    def.name = std::move(name);
    def.caption = std::move(caption);
    def.geometry = geometry;
    def.units = std::move(units);
    return def;
}

rt::ui::UnitDef unit(int id, const char* name, rt::ui::ControlKind kind, rt::ui::Rect geometry,
                     int parent, rt::ui::Properties properties) {
    rt::ui::UnitDef def;
    def.id = id;
    def.name = name;
    def.kind = kind;
    def.parent = parent;
    def.geometry = geometry;
    def.properties = std::move(properties);
    return def;
}

LoadedWindow::LoadedWindow(const rt::ui::WindowDef& definition) : id_(definition.id) {
    startUiApplication();
    rt::ui::registerWindow(definition);
    loaded_ = rt::ui::loadNonModal(id_);
}

LoadedWindow::~LoadedWindow() {
    rt::ui::unload(id_);
    rt::ui::unbindWindow(id_);
    // Runs last, so that events queued by the unloading are handled here and not in the next test.
    rt::ui::processEvents();
}

}  // namespace testsupport
