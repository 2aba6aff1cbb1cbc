/*
 * Describes the module settings window to the shared catalogue helpers and runs its project
 * picker. The init function wires the window's controls into the controller, and form() gathers
 * them with the window's mode into the descriptor those helpers take. ShowProjectPicker fills the
 * tree with project ids as node values; AcceptProject later turns the chosen node's id into a
 * project number and leaves name and number together in projectBox. The init function has to run
 * first, since the other steps read the control refs it sets.
 */
#include "catalogue/module_settings_controller.h"

#include <cstdint>
#include <string>

#include "forms/module_settings_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tree_view.h"
#include "services/catalogue_tables.h"

namespace testmanage {

namespace {

namespace units = forms::module_settings_window;

constexpr std::string_view kShowPickerCode = "001_041_1005_003";
constexpr std::string_view kAcceptCode = "001_041_1005_004";

}  // namespace

void ModuleSettingsController::destroy() {
    reportLocation("001_041_1005_007");
}

// Built afresh on each call and returned by value. The mode is the exception: the descriptor
// carries a pointer to g_moduleWindowMode, so its holder works on the window's current mode, not
// on a snapshot.
catalogue::SettingsForm ModuleSettingsController::form() const {
    catalogue::SettingsForm f;
    f.window = ownWindow;
    f.toolbar = toolbar;
    f.list = moduleList;
    f.numberBox = numberBox;
    f.referenceBox = projectBox;
    f.pickerTree = projectPickerTree;
    f.pickerButton = projectPickerButton;
    f.inputs = {numberBox,    nameBox,    versionBox,          managerBox, testerBox,
                startDateBox, endDateBox, projectPickerButton, remarkBox};
    // projectBox is listed here but not among the inputs, where projectPickerButton appears
    // instead: the project gets into that box through the picker or a loaded row.
    f.textBoxes = {remarkBox, testerBox, versionBox, numberBox, managerBox, projectBox, nameBox};
    f.startDateBox = startDateBox;
    f.endDateBox = endDateBox;
    f.addButton = addButton;
    f.modifyButton = modifyButton;
    f.deleteButton = deleteButton;
    f.mode = &g_moduleWindowMode;
    f.modeCaptions = {"查看模块", "添加模块", "修改模块", "删除模块"};
    f.switchCode = "001_041_2008_002";
    return f;
}

void ModuleSettingsController::ShowProjectPicker() {
    reportLocation(kShowPickerCode);
    const catalogue::SettingsForm f = form();
    const rt::ui::ControlRef tree = projectPickerTree;
    catalogue::OpenPicker(f);
    rt::db::RecordSet set(host::queryRecordSet(g_dbHandle, catalogue::kProjectPickerStatement));
    reportLocation(kShowPickerCode);
    if (!set.valid()) {
        // An empty picker that stayed open would hold the mouse with nothing to pick.
        catalogue::ClosePicker(f);
        catalogue::ShowCatalogueMessage(kShowPickerCode, "001_041_00046");
        return;
    }
    // AcceptProject refuses index 0, so this heading has to be the first node added.
    const int top = rt::ui::treeAdd(tree, -1, "项目名称");
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        // The id travels as the node's value, held in 32 bits; AcceptProject reads it back to find
        // the project.
        rt::ui::treeAdd(tree, top, rt::db::fieldText(set.handle(), "名称"), -1, -1,
                        static_cast<std::int32_t>(rt::db::fieldInt(set.handle(), "id")));
    }
    catalogue::CapturePicker(f);
}

void ModuleSettingsController::AcceptProject() {
    reportLocation(kAcceptCode);
    const rt::ui::ControlRef tree = projectPickerTree;
    // A negative index means that the tree has no current item; the picker is then left as it is.
    const int item = rt::ui::treeCurrent(tree);
    if (item < 0) return;
    if (item == 0) {
        catalogue::PickerMessage(form(), kAcceptCode, "001_041_00051");
        return;
    }
    // The node holds the id but not the number, so the number is fetched at the moment of the
    // pick.
    const std::string number = host::querySingle(
        g_dbHandle, catalogue::ProjectNumberById(rt::ui::treeValue(tree, item)), "编号");
    reportLocation(kAcceptCode);
    if (number == host::kWrong) {
        catalogue::PickerMessage(form(), kAcceptCode, "001_041_00052");
        return;
    }
    // Name as text, number as tag. LoadSelectedModule fills the box in the same way, so a change
    // to this pairing has to be made in both places.
    rt::ui::setText(projectBox, rt::ui::treeText(tree, item));
    rt::ui::setTag(projectBox, number);
    // Released here: a hidden picker that kept the mouse would swallow the next press.
    catalogue::ClosePicker(form());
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
