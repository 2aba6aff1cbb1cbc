#include "catalogue/module_settings_controller.h"

#include "forms/module_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/trace.h"

namespace testmanage {

namespace {

namespace units = forms::module_settings_window;

rt::ui::ControlRef unit(int id) {
    return {forms::ModuleSettingsWindow, id};
}

}  // namespace

void ModuleSettingsController::destroy() {
    reportLocation("001_041_1005_007");
}

void InitModuleSettingsController(ModuleSettingsController& controller) {
    reportLocation("001_041_1005_006");
    controller.ownWindow = unit(0);
    controller.projectPickerTree = unit(units::树型框_项目名);
    controller.moduleList = unit(units::超级列表框_模块列表);
    controller.toolbar = unit(units::工具条_模块设置);
    controller.numberBox = unit(units::编辑框_模块编号);
    controller.projectBox = unit(units::编辑框_项目类别);
    controller.nameBox = unit(units::编辑框_模块名称);
    controller.versionBox = unit(units::编辑框_版本);
    controller.managerBox = unit(units::编辑框_负责人);
    controller.testerBox = unit(units::编辑框_测试);
    controller.remarkBox = unit(units::编辑框_备注);
    controller.startDateBox = unit(units::日期框_起始时间);
    controller.endDateBox = unit(units::日期框_结束时间);
    controller.addButton = unit(units::超级按钮_添加);
    controller.modifyButton = unit(units::超级按钮_修改);
    controller.deleteButton = unit(units::超级按钮_删除);
    controller.projectPickerButton = unit(units::超级按钮_项目);
}

}  // namespace testmanage
