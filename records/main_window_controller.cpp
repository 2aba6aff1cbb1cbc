#include "records/main_window_controller.h"

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

rt::ui::ControlRef unit(int id) {
    return {forms::MainWindow, id};
}

}  // namespace

void MainWindowController::destroy() {
    reportLocation("001_041_1001_015");
}

void InitMainWindowController(MainWindowController& controller) {
    reportLocation("001_041_1001_014");
    controller.toolbar = unit(units::工具条_BUG处理);
    controller.queryBox = unit(units::编辑框_查询);
    controller.tree = unit(units::树型框_BUG);
    controller.groupingCombo = unit(units::组合框_BUG);
    controller.filterCombo = unit(units::组合框_筛选);
    controller.testList = unit(units::超级列表框_BUG显示);
    controller.projectList = unit(units::超级列表框_项目);
    controller.testAttachmentList = unit(units::超级列表框_附件内容);
    controller.feedbackAttachmentList = unit(units::超级列表框_反馈);
    controller.moduleList = unit(units::超级列表框_模块);
    controller.testDocument = unit(units::办公组件_BUG内容);
    controller.feedbackDocument = unit(units::办公组件_反馈);
    controller.fuzzyCheck = unit(units::选择框1);
    controller.searchButton = unit(units::超级按钮_查询);
    controller.filterButton = unit(units::超级按钮_筛选);
    controller.contentTabs = unit(units::高级选择夹1);
    controller.ownWindow = unit(0);
    controller.settingsMenu = unit(units::设置);
    controller.statusBar = unit(units::状态条_提示信息);
    controller.fileDialog = unit(units::通用对话框1);
}

}  // namespace testmanage
