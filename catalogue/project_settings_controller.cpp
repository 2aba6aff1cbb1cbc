#include "catalogue/project_settings_controller.h"

#include "forms/project_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::project_settings_window;

rt::ui::ControlRef unit(int id) {
    return {forms::ProjectSettingsWindow, id};
}

}  // namespace

void ProjectSettingsController::destroy() {
    reportLocation("001_041_1004_009");
}

void InitProjectSettingsController(ProjectSettingsController& controller) {
    reportLocation("001_041_1004_008");
    controller.ownWindow = unit(0);
    controller.typePickerTree = unit(units::树型框_项目类别);
    controller.projectList = unit(units::超级列表框1);
    controller.toolbar = unit(units::工具条_项目设置);
    controller.numberBox = unit(units::编辑框_项目编号);
    controller.typeBox = unit(units::编辑框_项目类别);
    controller.nameBox = unit(units::编辑框_项目名称);
    controller.customerBox = unit(units::编辑框_客户);
    controller.managerBox = unit(units::编辑框_负责人);
    controller.costBox = unit(units::编辑框_费用);
    controller.remarkBox = unit(units::编辑框_备注);
    controller.startDateBox = unit(units::日期框_起始时间);
    controller.endDateBox = unit(units::日期框_结束时间);
    controller.addButton = unit(units::超级按钮_添加);
    controller.modifyButton = unit(units::超级按钮_修改);
    controller.deleteButton = unit(units::超级按钮_删除);
    controller.typePickerButton = unit(units::超级按钮_类型);
}

}  // namespace testmanage
