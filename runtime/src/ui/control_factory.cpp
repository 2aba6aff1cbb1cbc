/*
 * Maps each control kind to its name, maker and property keys, and builds controls from that
 * mapping. createControl looks up the unit's kind and calls the maker found there, so a new kind
 * needs a case in the switch before it can be created.
 */
#include "control_factory.h"

namespace rt::ui::detail {

KindInfo kindInfo(ControlKind kind) {
    // There is no default case, which lets a compiler warn about an enumerator left out here.
    switch (kind) {
        case ControlKind::Label:
            return labelKind();
        case ControlKind::EditBox:
            return editBoxKind();
        case ControlKind::Button:
            return buttonKind();
        case ControlKind::SuperButton:
            return superButtonKind();
        case ControlKind::GraphicButton:
            return graphicButtonKind();
        case ControlKind::CheckBox:
            return checkBoxKind();
        case ControlKind::RadioBox:
            return radioBoxKind();
        case ControlKind::ComboBox:
            return comboBoxKind();
        case ControlKind::CheckListBox:
            return checkListBoxKind();
        case ControlKind::DateBox:
            return dateBoxKind();
        case ControlKind::ColorPicker:
            return colorPickerKind();
        case ControlKind::PictureBox:
            return pictureBoxKind();
        case ControlKind::ShapeBox:
            return shapeBoxKind();
        case ControlKind::GroupBox:
            return groupBoxKind();
        case ControlKind::TreeView:
            return treeViewKind();
        case ControlKind::ReportList:
            return reportListKind();
        case ControlKind::Toolbar:
            return toolbarKind();
        case ControlKind::StatusBar:
            return statusBarKind();
        case ControlKind::TabControl:
            return tabControlKind();
        case ControlKind::Splitter:
            return splitterKind();
        case ControlKind::Menu:
            return menuKind();
        case ControlKind::MenuItem:
            return menuItemKind();
        case ControlKind::CommonDialog:
            return commonDialogKind();
        case ControlKind::Timer:
            return timerKind();
        case ControlKind::DocumentEditor:
            return documentEditorKind();
        case ControlKind::ReportGrid:
            return reportGridKind();
    }
    // Reached by a value outside the cases. The defaults of KindInfo apply: the name "unknown
    // kind", a null maker and no keys.
    return {};
}

// Returns null for a kind without a maker, so the caller has to test the result. Some kinds have
// no widget, and their makers may ignore the parent, as the common dialog's does.
std::unique_ptr<Control> createControl(LiveWindow& window, const UnitDef& unit, QWidget* parent) {
    const Maker maker = kindInfo(unit.kind).make;
    return maker == nullptr ? nullptr : maker(window, unit, parent);
}

}  // namespace rt::ui::detail
