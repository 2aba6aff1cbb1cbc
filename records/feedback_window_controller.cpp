#include "records/feedback_window_controller.h"

#include "forms/feedback_window_units.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::feedback_window;

}  // namespace

void FeedbackWindowController::destroy() {
    reportLocation("001_041_1007_004");
}

void InitFeedbackWindowController(FeedbackWindowController& controller) {
    reportLocation("001_041_1007_003");
    controller.tableToolbar = units::工具条_表格;
    controller.moduleBox = units::编辑框_模块类别;
    controller.testTypeBox = units::编辑框_测试类型;
    controller.attachmentBox = units::编辑框_附件;
    controller.numberBox = units::编辑框_编号;
    controller.sendButton = units::超级按钮_发送;
    controller.editor = units::办公组件_发送;
    controller.ownWindow = units::window;
}

}  // namespace testmanage
