#pragma once

#include <memory>

#include "control.h"

class QWidget;

// One entry per control kind, each defined in that kind's source file.
namespace rt::ui::detail {

using Maker = std::unique_ptr<Control> (*)(LiveWindow&, const UnitDef&, QWidget* parent);

// `keys` are those the kind's control reads beyond Control::kCommonKeys, declared beside its
// applyProperty so that the two change together; registration refuses any other key.
struct KindInfo {
    const char* name = "unknown kind";
    Maker make = nullptr;
    PropertyKeys keys;
};

template <typename T>
std::unique_ptr<Control> makeControl(LiveWindow& window, const UnitDef& unit, QWidget* parent) {
    return std::make_unique<T>(window, unit, parent);
}

KindInfo labelKind();
KindInfo editBoxKind();
KindInfo buttonKind();
KindInfo superButtonKind();
KindInfo graphicButtonKind();
KindInfo checkBoxKind();
KindInfo radioBoxKind();
KindInfo comboBoxKind();
KindInfo checkListBoxKind();
KindInfo dateBoxKind();
KindInfo colorPickerKind();
KindInfo pictureBoxKind();
KindInfo shapeBoxKind();
KindInfo groupBoxKind();
KindInfo treeViewKind();
KindInfo reportListKind();
KindInfo toolbarKind();
KindInfo statusBarKind();
KindInfo tabControlKind();
KindInfo splitterKind();
KindInfo menuKind();
KindInfo menuItemKind();
KindInfo commonDialogKind();
KindInfo timerKind();
KindInfo documentEditorKind();
KindInfo reportGridKind();

// A maker of nullptr for a value outside the enumeration.
KindInfo kindInfo(ControlKind kind);

}  // namespace rt::ui::detail
