#include "catalogue/project_settings_controller.h"

#include "forms/project_settings_window_units.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::project_settings_window;

}  // namespace

void ProjectSettingsController::destroy() {
    reportLocation("001_041_1004_009");
}

void InitProjectSettingsController(ProjectSettingsController& controller) {
    reportLocation("001_041_1004_008");
    controller.ownWindow = units::window;
    controller.typePickerTree = units::树型框_项目类别;
    controller.projectList = units::超级列表框1;
    controller.toolbar = units::工具条_项目设置;
    controller.numberBox = units::编辑框_项目编号;
    controller.typeBox = units::编辑框_项目类别;
    controller.nameBox = units::编辑框_项目名称;
    controller.customerBox = units::编辑框_客户;
    controller.managerBox = units::编辑框_负责人;
    controller.costBox = units::编辑框_费用;
    controller.remarkBox = units::编辑框_备注;
    controller.startDateBox = units::日期框_起始时间;
    controller.endDateBox = units::日期框_结束时间;
    controller.addButton = units::超级按钮_添加;
    controller.modifyButton = units::超级按钮_修改;
    controller.deleteButton = units::超级按钮_删除;
    controller.typePickerButton = units::超级按钮_类型;
}

}  // namespace testmanage
