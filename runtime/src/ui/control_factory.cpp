#include "control_factory.h"

#include <QFrame>
#include <QPointer>

namespace rt::ui::detail {

namespace {

// Stands in for the kinds whose own work has not come yet, so their windows still load.
class PlaceholderControl : public Control {
  public:
    PlaceholderControl(LiveWindow& window, const UnitDef& unit, QWidget* parent)
        : Control(window, unit), frame_(new QFrame(parent)) {
        frame_->setObjectName(QString::fromStdString(unit.name));
        frame_->setFrameShape(QFrame::StyledPanel);
    }
    ~PlaceholderControl() override { delete frame_.data(); }
    PlaceholderControl(const PlaceholderControl&) = delete;
    PlaceholderControl& operator=(const PlaceholderControl&) = delete;

    QWidget* widget() override { return frame_; }

  private:
    QPointer<QFrame> frame_;
};

std::unique_ptr<Control> makePlaceholder(LiveWindow& window, const UnitDef& unit, QWidget* parent) {
    return std::make_unique<PlaceholderControl>(window, unit, parent);
}

Maker makerOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return makeLabel;
        case ControlKind::EditBox:
            return makeEditBox;
        case ControlKind::Button:
            return makeButton;
        case ControlKind::SuperButton:
            return makeSuperButton;
        case ControlKind::GraphicButton:
            return makeGraphicButton;
        case ControlKind::CheckBox:
            return makeCheckBox;
        case ControlKind::RadioBox:
            return makeRadioBox;
        case ControlKind::ComboBox:
            return makeComboBox;
        case ControlKind::CheckListBox:
            return makeCheckListBox;
        case ControlKind::DateBox:
            return makeDateBox;
        case ControlKind::ColorPicker:
            return makeColorPicker;
        case ControlKind::PictureBox:
            return makePictureBox;
        case ControlKind::ShapeBox:
            return makeShapeBox;
        case ControlKind::GroupBox:
            return makeGroupBox;
        case ControlKind::TreeView:
            return makeTreeView;
        case ControlKind::ReportList:
            return makeReportList;
        case ControlKind::Toolbar:
            return makeToolbar;
        case ControlKind::StatusBar:
            return makeStatusBar;
        case ControlKind::TabControl:
            return makeTabControl;
        case ControlKind::Splitter:
            return makeSplitter;
        case ControlKind::Menu:
            return makeMenu;
        case ControlKind::MenuItem:
            return makeMenuItem;
        case ControlKind::CommonDialog:
            return makeCommonDialog;
        case ControlKind::Timer:
            return makeTimer;
        case ControlKind::DocumentEditor:
            return makeDocumentEditor;
        case ControlKind::ReportGrid:
            return makePlaceholder;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<Control> createControl(LiveWindow& window, const UnitDef& unit, QWidget* parent) {
    const Maker maker = makerOf(unit.kind);
    return maker == nullptr ? nullptr : maker(window, unit, parent);
}

}  // namespace rt::ui::detail
