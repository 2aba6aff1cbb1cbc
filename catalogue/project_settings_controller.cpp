/*
 * Describes the project settings window to the shared catalogue helpers and runs its project type
 * picker. The picker is a category tree that is filled in stages: the roots when it opens, and a
 * node's children when that node is expanded, both loaded by the data service. Nodes carry the
 * category id as their value, and an accepted node is turned into the category code, which typeBox
 * keeps as its tag beside the visible name. The init function has to fill in the control refs
 * before the other steps use them.
 */
#include "catalogue/project_settings_controller.h"

#include <cstdint>
#include <optional>
#include <string>

#include "forms/project_settings_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tree_view.h"
#include "services/data_service.h"

namespace testmanage {

namespace {

namespace units = forms::project_settings_window;

constexpr std::string_view kExpandCode = "001_041_1004_002";
constexpr std::string_view kShowPickerCode = "001_041_1004_003";
constexpr std::string_view kAcceptCode = "001_041_1004_004";

// The 类别编号 of the 'item' category with that id; nullopt when there is none.
std::optional<std::string> itemCategoryCode(std::string_view code, std::int32_t id) {
    // The id alone is not enough: the row must also belong to the 'item' category, so an id from
    // another category gives nullopt. The host's kWrong marker is turned into nullopt here, and
    // callers need not know it.
    std::string answer =
        host::querySingle(g_dbHandle,
                          "select `类别编号`,`id` from personmanage_sort where "
                          "`id`=" +
                              std::to_string(id) + " and `分类项`='item' order by `id`",
                          "类别编号");
    reportLocation(code);
    if (answer == host::kWrong) return std::nullopt;
    return answer;
}

}  // namespace

void ProjectSettingsController::destroy() {
    reportLocation("001_041_1004_009");
}

// Returns a new descriptor on each call, with copies of the control refs but a pointer to the one
// g_projectWindowMode, so mode changes made through it reach the window.
catalogue::SettingsForm ProjectSettingsController::form() const {
    catalogue::SettingsForm f;
    f.window = ownWindow;
    f.toolbar = toolbar;
    f.list = projectList;
    f.numberBox = numberBox;
    // The type is shown here but chosen through the picker, so typeBox is missing from the inputs
    // below, where typePickerButton appears, and is present in the text boxes.
    f.referenceBox = typeBox;
    f.pickerTree = typePickerTree;
    f.pickerButton = typePickerButton;
    f.inputs = {numberBox,        costBox,      customerBox, managerBox, nameBox,
                typePickerButton, startDateBox, endDateBox,  remarkBox};
    f.textBoxes = {numberBox, costBox, customerBox, managerBox, nameBox, typeBox, remarkBox};
    f.startDateBox = startDateBox;
    f.endDateBox = endDateBox;
    f.addButton = addButton;
    f.modifyButton = modifyButton;
    f.deleteButton = deleteButton;
    f.mode = &g_projectWindowMode;
    f.modeCaptions = {"查看项目", "添加项目", "修改项目", "删除项目"};
    f.switchCode = "001_041_2005_005";
    return f;
}

void ProjectSettingsController::InitProjectWindow() {
    reportLocation("001_041_1004_001");
}

// Replaces the children of a node each time it is expanded. Old children go first, then the node's
// id is translated to a code and the service loads that code's children under it. A node without
// an id or a known code is left with no children.
void ProjectSettingsController::ExpandProjectTypeNode(int itemIndex) {
    reportLocation(kExpandCode);
    const rt::ui::ControlRef tree = typePickerTree;
    // The first child sits directly after its parent. For node 2 with children 3 and 4, index 3 is
    // deleted, the old 4 moves up to 3 and is deleted next, and then the loop ends. Without this,
    // opening a node again would list its children twice.
    while (rt::ui::treeHasChild(tree, itemIndex))
        rt::ui::treeDelete(tree, itemIndex + 1);
    const std::int32_t id = rt::ui::treeValue(tree, itemIndex);
    // A placeholder has no category of its own.
    if (id <= 0) return;
    const std::optional<std::string> code = itemCategoryCode(kExpandCode, id);
    if (!code || !g_dataService) return;
    g_dataService->LoadCategoryChildren(*code, itemIndex, tree, "item");
    reportLocation(kExpandCode);
}

// Opens the picker, loads the root categories into it, and takes the mouse only when there is
// something to pick. Without a data service the tree is not filled here, and the count below
// decides.
void ProjectSettingsController::ShowProjectTypePicker() {
    reportLocation(kShowPickerCode);
    const catalogue::SettingsForm f = form();
    catalogue::OpenPicker(f);
    if (g_dataService) {
        g_dataService->LoadCategoryRoots(g_dbHandle, "personmanage_sort", typePickerTree, "item");
        reportLocation(kShowPickerCode);
    }
    // Nothing to pick from: no open picker may hold the mouse.
    if (rt::ui::treeCount(typePickerTree) == 0) {
        catalogue::ClosePicker(f);
        return;
    }
    catalogue::CapturePicker(f);
}

// Takes the tree's current item as the project type. Both the change of the current item and a
// double click lead here. On a failed lookup the message is shown and typeBox keeps its former
// type.
void ProjectSettingsController::AcceptProjectType() {
    reportLocation(kAcceptCode);
    const rt::ui::ControlRef tree = typePickerTree;
    const int item = rt::ui::treeCurrent(tree);
    if (item < 0) return;
    const std::string code =
        host::querySingle(g_dbHandle,
                          "select `类别编号` from personmanage_sort where `id`=" +
                              std::to_string(rt::ui::treeValue(tree, item)),
                          "类别编号");
    reportLocation(kAcceptCode);
    if (code == host::kWrong) {
        catalogue::PickerMessage(form(), kAcceptCode, "001_041_00031");
        return;
    }
    rt::ui::setText(typeBox, rt::ui::treeText(tree, item));
    // Text and tag have to change together: the tag is what gets saved with the project, while the
    // text is only what the user sees.
    rt::ui::setTag(typeBox, code);
    // Released here: a hidden picker that kept the mouse would swallow the next press.
    catalogue::ClosePicker(form());
}

// Ties the controller's members to the window's controls. form() copies these refs, so a
// descriptor made before this call would not point at the window.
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
