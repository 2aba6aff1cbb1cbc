#include "records/main_window_controller.h"

#include <optional>
#include <string>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/datetime.h"
#include "runtime/ui/bars.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/lists.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

// Each panel takes a third of the bar as wide as the bar is when the panel is added.
void addThirdPanel(rt::ui::ControlRef bar, const std::string& text) {
    rt::ui::statusAddPanel(bar, text, rt::ui::width(bar) / 3);
}

// A server time the host could not give leaves the date empty rather than showing a made-up one.
std::string serverDateText(const std::string& serverTime) {
    const std::optional<rt::DateTime> time = rt::datetime::parseMysql(serverTime);
    if (!time) return {};
    return rt::datetime::dateText({time->year, time->month, time->day});
}

}  // namespace

void MainWindowController::destroy() {
    reportLocation("001_041_1001_015");
}

void MainWindowController::InitMainWindow() {
    constexpr const char* kCode = "001_041_1001_001";
    reportLocation(kCode);
    // The definition's three empty panels only hold the place of these: left in front, they
    // would take the relayout's widths and push the date out of the bar.
    rt::ui::statusClear(statusBar);
    addThirdPanel(statusBar, "操作员：" + g_employeeNo);
    addThirdPanel(statusBar, "");
    const std::string serverTime = host::serverTime(g_dbHandle);
    reportLocation(kCode);
    addThirdPanel(statusBar, serverDateText(serverTime));

    const std::string mainTitle = host::mainTitle(g_dbHandle);
    const std::string subTitle = host::subTitle(g_dbHandle, g_menuNo);
    rt::ui::setText(ownWindow, mainTitle + " - " + subTitle);
    reportLocation(kCode);

    rt::ui::setText(units::标签_页, "0/0");
    rt::ui::setText(units::标签_页1, "0/0");
    rt::ui::setText(units::标签_行, "0");
    rt::ui::setText(units::标签_行1, "0");
    rt::ui::comboAdd(units::组合框_跳到, "0");
    rt::ui::comboAdd(units::组合框_跳到1, "0");

    rt::ui::comboAdd(filterCombo, "测试筛选");
    rt::ui::comboAdd(filterCombo, "项目筛选");
    rt::ui::comboAdd(filterCombo, "模块筛选");

    rt::ui::editorSetViewSetting(testDocument, 1);
    rt::ui::editorSetViewSetting(feedbackDocument, 1);

    RebuildTree();
    reportLocation(kCode);
}

void InitMainWindowController(MainWindowController& controller) {
    reportLocation("001_041_1001_014");
    controller.toolbar = units::工具条_BUG处理;
    controller.queryBox = units::编辑框_查询;
    controller.tree = units::树型框_BUG;
    controller.groupingCombo = units::组合框_BUG;
    controller.filterCombo = units::组合框_筛选;
    controller.testList = units::超级列表框_BUG显示;
    controller.projectList = units::超级列表框_项目;
    controller.testAttachmentList = units::超级列表框_附件内容;
    controller.feedbackAttachmentList = units::超级列表框_反馈;
    controller.moduleList = units::超级列表框_模块;
    controller.testDocument = units::办公组件_BUG内容;
    controller.feedbackDocument = units::办公组件_反馈;
    controller.fuzzyCheck = units::选择框1;
    controller.searchButton = units::超级按钮_查询;
    controller.filterButton = units::超级按钮_筛选;
    controller.contentTabs = units::高级选择夹1;
    controller.ownWindow = units::window;
    controller.settingsMenu = units::设置;
    controller.statusBar = units::状态条_提示信息;
    controller.fileDialog = units::通用对话框1;
}

}  // namespace testmanage
