#include "catalogue/module_settings_controller.h"

#include "forms/module_settings_window_units.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::module_settings_window;

}  // namespace

void ModuleSettingsController::destroy() {
    reportLocation("001_041_1005_007");
}

void InitModuleSettingsController(ModuleSettingsController& controller) {
    reportLocation("001_041_1005_006");
    controller.ownWindow = units::window;
    controller.projectPickerTree = units::树型框_项目名;
    controller.moduleList = units::超级列表框_模块列表;
    controller.toolbar = units::工具条_模块设置;
    controller.numberBox = units::编辑框_模块编号;
    controller.projectBox = units::编辑框_项目类别;
    controller.nameBox = units::编辑框_模块名称;
    controller.versionBox = units::编辑框_版本;
    controller.managerBox = units::编辑框_负责人;
    controller.testerBox = units::编辑框_测试;
    controller.remarkBox = units::编辑框_备注;
    controller.startDateBox = units::日期框_起始时间;
    controller.endDateBox = units::日期框_结束时间;
    controller.addButton = units::超级按钮_添加;
    controller.modifyButton = units::超级按钮_修改;
    controller.deleteButton = units::超级按钮_删除;
    controller.projectPickerButton = units::超级按钮_项目;
}

}  // namespace testmanage
