#include "records/feedback_window_controller.h"

#include "forms/feedback_window_units.h"
#include "forms/window_ids.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::feedback_window;

rt::ui::ControlRef unit(int id) {
    return {forms::FeedbackWindow, id};
}

}  // namespace

void FeedbackWindowController::destroy() {
    reportLocation("001_041_1007_004");
}

void InitFeedbackWindowController(FeedbackWindowController& controller) {
    reportLocation("001_041_1007_003");
    controller.tableToolbar = unit(units::工具条_表格);
    controller.moduleBox = unit(units::编辑框_模块类别);
    controller.testTypeBox = unit(units::编辑框_测试类型);
    controller.attachmentBox = unit(units::编辑框_附件);
    controller.numberBox = unit(units::编辑框_编号);
    controller.sendButton = unit(units::超级按钮_发送);
    controller.editor = unit(units::办公组件_发送);
    controller.ownWindow = unit(0);
}

}  // namespace testmanage
