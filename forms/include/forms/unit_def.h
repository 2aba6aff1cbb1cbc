#pragma once

#include <string>
#include <utility>

#include "forms/unit.h"
#include "runtime/ui/window_def.h"

namespace testmanage::forms {

// The definition of a declared unit: its id and name as declared, with its kind, first place and
// properties; parent 0 is the window.
inline rt::ui::UnitDef unit(const Unit& u, rt::ui::ControlKind kind, rt::ui::Rect geometry,
                            rt::ui::Properties properties = {}, int parent = 0) {
    return rt::ui::UnitDef{u.unit,   std::string(u.name),  kind, parent,
                           geometry, std::move(properties)};
}

}  // namespace testmanage::forms
