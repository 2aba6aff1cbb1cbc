#pragma once

#include <memory>

#include "control.h"

class QWidget;

// One maker per control kind, each defined in that kind's source file.
namespace rt::ui::detail {

using Maker = std::unique_ptr<Control> (*)(LiveWindow&, const UnitDef&, QWidget* parent);

std::unique_ptr<Control> makeLabel(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeEditBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeButton(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeSuperButton(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeGraphicButton(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeCheckBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeRadioBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeComboBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeCheckListBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeDateBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeColorPicker(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makePictureBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeShapeBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeGroupBox(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeTreeView(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeReportList(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeToolbar(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeStatusBar(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeTabControl(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeSplitter(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeMenu(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeMenuItem(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeCommonDialog(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeTimer(LiveWindow&, const UnitDef&, QWidget*);
std::unique_ptr<Control> makeDocumentEditor(LiveWindow&, const UnitDef&, QWidget*);
// The report grid comes with its own work; until then the factory builds a placeholder panel
// for it.

}  // namespace rt::ui::detail
