#include "records/submit_window_controller.h"

#include "forms/submit_window_units.h"
#include "forms/window_ids.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::submit_window;

rt::ui::ControlRef unit(int id) {
    return {forms::SubmitWindow, id};
}

}  // namespace

void SubmitWindowController::destroy() {
    reportLocation("001_041_1003_012");
}

void InitSubmitWindowController(SubmitWindowController& controller) {
    reportLocation("001_041_1003_011");
    controller.toolbar = unit(units::工具条);
    controller.formatToolbar = unit(units::工具条_介面);
    controller.tableToolbar = unit(units::工具条_表格);
    controller.moduleBox = unit(units::编辑框_模块类型);
    controller.testTypeBox = unit(units::编辑框_测试类型);
    controller.numberBox = unit(units::编辑框_编号);
    controller.attachmentBox = unit(units::编辑框_附件);
    controller.modulePickerButton = unit(units::超级按钮_模块类型);
    controller.testTypePickerButton = unit(units::超级按钮_测试类型);
    controller.attachmentButton = unit(units::超级按钮_附件);
    controller.fontNameCombo = unit(units::组合框_字体);
    controller.fontSizeCombo = unit(units::组合框_字体大小);
    controller.editor = unit(units::办公组件_发送);
    controller.pickerTree = unit(units::树型框_选择类别);
    controller.ownWindow = unit(0);
}

}  // namespace testmanage
