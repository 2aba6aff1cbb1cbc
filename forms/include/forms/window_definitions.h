#pragma once

#include "runtime/ui/window_def.h"

// The module's windows as data: units, geometry, first properties and the events each unit
// raises. No behaviour lives here; the module library binds the handlers.
namespace testmanage::forms {

rt::ui::WindowDef mainWindowDefinition();
rt::ui::WindowDef attachmentListWindowDefinition();
rt::ui::WindowDef submitWindowDefinition();
rt::ui::WindowDef feedbackWindowDefinition();
rt::ui::WindowDef projectSettingsWindowDefinition();
rt::ui::WindowDef moduleSettingsWindowDefinition();
rt::ui::WindowDef printSettingsWindowDefinition();
rt::ui::WindowDef reportGridWindowDefinition();
rt::ui::WindowDef addFormulaColumnWindowDefinition();
rt::ui::WindowDef editFormulaColumnWindowDefinition();

}  // namespace testmanage::forms
