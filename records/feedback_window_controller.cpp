/*
 * Loads the test record to be answered into the feedback window and ties the controller's control
 * references to that window's units. InitFeedbackWindowController has to run before the window
 * opens, because loading and sending reach the controls through those references. Loading
 * remembers the record's id, which SubmitFeedback later uses for its reads and writes. A record
 * that cannot be read or is already answered closes the window before a field is filled.
 */
#include "records/feedback_window_controller.h"

#include <string>
#include <string_view>

#include "forms/feedback_window_units.h"
#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/editor_toolbars.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"

namespace testmanage {

namespace {

namespace units = forms::feedback_window;

constexpr std::string_view kLoadCode = "001_041_1007_001";
constexpr std::string_view kRecordUnreadable = "001_041_00053";
constexpr std::string_view kAlreadyAnswered = "001_041_00054";

// Unloads the window only after the message call has returned. The caller must return at once,
// since the controls are gone by then.
void closeWithMessage(std::string_view messageCode, rt::ui::ControlRef window) {
    host::showMessage(g_dbHandle, messageCode);
    reportLocation(kLoadCode);
    rt::ui::unload(window.window);
}

}  // namespace

void FeedbackWindowController::destroy() {
    reportLocation("001_041_1007_004");
}

void FeedbackWindowController::LoadFeedbackRecord() {
    reportLocation(kLoadCode);
    const rt::ui::ControlRef list = forms::main_window::超级列表框_BUG显示;
    // The row's value is the record's id in cs_gl. It is kept in the controller, so the send still
    // answers this record if the list's selection changes meanwhile.
    recordId = rt::ui::listRowValue(list, rt::ui::listCurrentRow(list));
    const rt::db::RecordSet set(host::queryRecordSet(
        g_dbHandle, "select `编号`,`模块编号`,`测试类型`,`修改情况` from `cs_gl` where `id`=" +
                        std::to_string(recordId)));
    reportLocation(kLoadCode);
    // A record deleted since the list was filled is as unreadable as a failed query.
    if (!set.valid() || rt::db::atEnd(set.handle())) {
        closeWithMessage(kRecordUnreadable, ownWindow);
        return;
    }
    const std::string number = rt::db::fieldText(set.handle(), "编号");
    const std::string module = rt::db::fieldText(set.handle(), "模块编号");
    const std::string testType = rt::db::fieldText(set.handle(), "测试类型");
    const std::int64_t changeState = rt::db::fieldInt(set.handle(), "修改情况");
    // Spares the user from writing a feedback that would be refused. The update in SubmitFeedback
    // tests the state again, because someone else may answer the record while this window is open.
    if (changeState == 1) {
        closeWithMessage(kAlreadyAnswered, ownWindow);
        return;
    }
    rt::ui::setText(moduleBox, module);
    rt::ui::setText(testTypeBox, testType);
    rt::ui::setText(numberBox, number);
    FillFontNameCombo(editor, units::组合框_字体);
    reportLocation(kLoadCode);
    FillFontSizeCombo(units::组合框_字体大小);
    reportLocation(kLoadCode);
}

void InitFeedbackWindowController(FeedbackWindowController& controller) {
    reportLocation("001_041_1007_003");
    // Only references are assigned here; recordId keeps its initial 0 until a record is loaded.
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
