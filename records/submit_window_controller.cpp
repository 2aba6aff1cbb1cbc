#include "records/submit_window_controller.h"

#include "forms/submit_window_units.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::submit_window;

}  // namespace

void SubmitWindowController::destroy() {
    reportLocation("001_041_1003_012");
}

void InitSubmitWindowController(SubmitWindowController& controller) {
    reportLocation("001_041_1003_011");
    controller.toolbar = units::工具条;
    controller.formatToolbar = units::工具条_介面;
    controller.tableToolbar = units::工具条_表格;
    controller.moduleBox = units::编辑框_模块类型;
    controller.testTypeBox = units::编辑框_测试类型;
    controller.numberBox = units::编辑框_编号;
    controller.attachmentBox = units::编辑框_附件;
    controller.modulePickerButton = units::超级按钮_模块类型;
    controller.testTypePickerButton = units::超级按钮_测试类型;
    controller.attachmentButton = units::超级按钮_附件;
    controller.fontNameCombo = units::组合框_字体;
    controller.fontSizeCombo = units::组合框_字体大小;
    controller.editor = units::办公组件_发送;
    controller.pickerTree = units::树型框_选择类别;
    controller.ownWindow = units::window;
}

}  // namespace testmanage
