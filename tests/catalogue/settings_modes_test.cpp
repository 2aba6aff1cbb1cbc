// The mode machine of both settings windows as one table (the captions clicked → the mode, the
// inputs and action buttons it opens), the rights that hide mode buttons, and the view state a
// window opens in whatever mode it was closed in.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue_session.h"
#include "runtime/datetime.h"
#include "runtime/ui/controls.h"

namespace {

using namespace catalogue_session;
namespace forms = testmanage::forms;

// Gathers one window's controls so that the same test bodies run on both settings windows; a test
// that needs to tell them apart compares the pointer with &kProject.
struct WindowControls {
    int window;
    ControlRef toolbar;
    ControlRef list;
    // In both tables the number box is the first of these and is named again as numberBox, whose
    // text is checked. referenceBox is left out because it is expected to stay disabled in each
    // mode, even while these open.
    std::array<ControlRef, 9> inputs;
    ControlRef numberBox;
    ControlRef referenceBox;
    ControlRef add, modify, remove;
    // Points at the module's own global, so a test reads the live value. The cases expect 0 for
    // viewing, 1 for adding, 2 for modifying and 3 for deleting.
    std::int32_t* mode;
    const char* table;
    const char* firstRow;  // the row the tests choose
};

const WindowControls kProject = {
    forms::ProjectSettingsWindow,
    project::工具条_项目设置,
    project::超级列表框1,
    {project::编辑框_项目编号, project::编辑框_费用, project::编辑框_客户, project::编辑框_负责人,
     project::编辑框_项目名称, project::超级按钮_类型, project::日期框_起始时间,
     project::日期框_结束时间, project::编辑框_备注},
    project::编辑框_项目编号,
    project::编辑框_项目类别,
    project::超级按钮_添加,
    project::超级按钮_修改,
    project::超级按钮_删除,
    &testmanage::g_projectWindowMode,
    "cs_item",
    "`编号`='P1'",
};

// The condition for this window names two columns, the module number and its project, where the
// project window's row is found by its number alone.
const WindowControls kModule = {
    forms::ModuleSettingsWindow,
    module::工具条_模块设置,
    module::超级列表框_模块列表,
    {module::编辑框_模块编号, module::编辑框_模块名称, module::编辑框_版本, module::编辑框_负责人,
     module::编辑框_测试, module::日期框_起始时间, module::日期框_结束时间, module::超级按钮_项目,
     module::编辑框_备注},
    module::编辑框_模块编号,
    module::编辑框_项目类别,
    module::超级按钮_添加,
    module::超级按钮_修改,
    module::超级按钮_删除,
    &testmanage::g_moduleWindowMode,
    "cs_mklb",
    "`模块编号`='M1' and `所属项目`='P1'",
};

enum class Inputs { Closed, Open, ClosedButNumber };

struct ModeCase {
    const char* name;
    const WindowControls* window;
    // Captions clicked in order. The list must not be empty, because the test calls front() and
    // back() on it.
    std::vector<std::string> clicks;
    std::int32_t mode;
    Inputs inputs;
    bool add, modify, remove;
    // Expected for the add, modify and delete mode buttons together: entering one of these modes
    // locks all three, and going back to viewing frees them.
    bool modeButtonsDisabled;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueModes : public CatalogueTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CatalogueModes, CaptionSetsModeAndOpensItsControls) {
    const ModeCase& c = GetParam();
    const WindowControls& w = *c.window;
    ASSERT_NO_FATAL_FAILURE(open(w.window));
    // The row is chosen before the captions are clicked, because modify and delete modes are
    // refused without one.
    choose(w.list, idOf(w.table, w.firstRow));
    for (const std::string& caption : c.clicks)
        clickToolbar(w.toolbar, caption);

    EXPECT_EQ(*w.mode, c.mode);
    for (const ControlRef& input : w.inputs) {
        const bool open = c.inputs == Inputs::Open;
        EXPECT_EQ(rt::ui::isEnabled(input), open) << "input unit " << input.unit;
    }
    EXPECT_FALSE(rt::ui::isEnabled(w.referenceBox)) << "only the picker writes it";
    EXPECT_EQ(rt::ui::isEnabled(w.add), c.add);
    EXPECT_EQ(rt::ui::isEnabled(w.modify), c.modify);
    EXPECT_EQ(rt::ui::isEnabled(w.remove), c.remove);
    // Positions 2, 3 and 4 are the add, modify and delete buttons; the view button sits at
    // position 0 and is not part of the lock.
    for (const int button : {2, 3, 4})
        EXPECT_EQ(rt::ui::toolbarDisabled(w.toolbar, button), c.modeButtonsDisabled) << button;

    // Adding empties the form, which the view mode then keeps; the other two show the row.
    const bool emptied = c.clicks.front() == c.clicks.back() ? c.mode == 1 : true;
    // With one click, front and back are the same caption and the mode decides: adding (1) gives
    // true, modifying (2) and deleting (3) give false. With "添加项目" then "查看项目" they differ, so
    // empty boxes are expected although the mode is back at 0.
    EXPECT_EQ(rt::ui::text(w.numberBox).empty(), emptied);
    EXPECT_EQ(rt::ui::text(w.referenceBox).empty(), emptied);
    EXPECT_TRUE(messages().empty());
}

// The two view cases go through adding first, so mode 0 has to be the result of a click and not
// merely the state in which the window opened.
const ModeCase kModeCases[] = {
    {"ProjectViewAfterAdd",
     &kProject,
     {"添加项目", "查看项目"},
     0,
     Inputs::Closed,
     false,
     false,
     false,
     false},
    {"ProjectAdd", &kProject, {"添加项目"}, 1, Inputs::Open, true, false, false, true},
    {"ProjectModify", &kProject, {"修改项目"}, 2, Inputs::Open, false, true, false, true},
    {"ProjectDelete", &kProject, {"删除项目"}, 3, Inputs::Closed, false, false, true, true},
    {"ModuleViewAfterAdd",
     &kModule,
     {"添加模块", "查看模块"},
     0,
     Inputs::Closed,
     false,
     false,
     false,
     false},
    {"ModuleAdd", &kModule, {"添加模块"}, 1, Inputs::Open, true, false, false, true},
    {"ModuleModify", &kModule, {"修改模块"}, 2, Inputs::Open, false, true, false, true},
    {"ModuleDelete", &kModule, {"删除模块"}, 3, Inputs::Closed, false, false, true, true},
};

// The case name becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Captions, CatalogueModes, ::testing::ValuesIn(kModeCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct RightsCase {
    const char* name;
    const char* permissions;
    std::array<bool, 3> projectShown;  // 添加, 修改, 删除
    std::array<bool, 3> moduleShown;
};

void PrintTo(const RightsCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueRights : public CatalogueTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(CatalogueRights, MissingRightHidesItsModeButton) {
    const RightsCase& c = GetParam();
    // Set before the window opens, since the buttons are checked straight after opening with no
    // further step that could apply the rights.
    testmanage::g_permissions = c.permissions;
    for (const WindowControls* w : {&kProject, &kModule}) {
        ASSERT_NO_FATAL_FAILURE(open(w->window));
        const auto& shown = w == &kProject ? c.projectShown : c.moduleShown;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(!rt::ui::toolbarHidden(w->toolbar, 2 + i), shown[i]) << w->table << " " << i;
        // The list and the view button serve without any right.
        EXPECT_FALSE(rt::ui::toolbarHidden(w->toolbar, 0));
        EXPECT_GT(rt::ui::listRowCount(w->list), 0);
        // Each window is unloaded and its pending events are run before the loop opens the next
        // one.
        rt::ui::unload(w->window);
        rt::ui::processEvents();
    }
}

// In the project window 19 opens adding, 20 modifying and 21 deleting; 16 to 18 serve the module
// window. The match is by substring: "119,2021" contains 19, 20 and 21, so all three project
// buttons show, while 16, 17 and 18 occur nowhere in it and the module buttons stay hidden.
const RightsCase kRightsCases[] = {
    {"All", "16,17,18,19,20,21", {true, true, true}, {true, true, true}},
    {"ProjectAddAndDeleteOnly", "19,21", {true, false, true}, {false, false, false}},
    {"RightsFetchFailed", "{wrong}", {false, false, false}, {false, false, false}},
    {"SubstringCounts", "119,2021", {true, true, true}, {false, false, false}},
};

INSTANTIATE_TEST_SUITE_P(Texts, CatalogueRights, ::testing::ValuesIn(kRightsCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A window closed while adding opens again showing the rows the user chooses.
TEST_F(CatalogueTest, WindowsOpenInViewModeWhateverModeTheyClosedIn) {
    for (const WindowControls* w : {&kProject, &kModule}) {
        ASSERT_NO_FATAL_FAILURE(open(w->window));
        clickToolbar(w->toolbar, w == &kProject ? "添加项目" : "添加模块");
        // Makes sure the window really closes in a mode other than 0; otherwise the check after
        // reopening would prove nothing.
        ASSERT_EQ(*w->mode, 1);
        rt::ui::unload(w->window);
        rt::ui::processEvents();

        ASSERT_NO_FATAL_FAILURE(open(w->window));
        EXPECT_EQ(*w->mode, 0);
        choose(w->list, idOf(w->table, w->firstRow));
        // The mode value alone is not enough: a filled number box shows that choosing a row
        // reaches the form again.
        EXPECT_NE(rt::ui::text(w->numberBox), "") << w->table;
        rt::ui::unload(w->window);
        rt::ui::processEvents();
    }
}

// Modify and delete need a chosen row; without one only the message comes.
TEST_F(CatalogueTest, ModifyOrDeleteModeWithoutRowShowsMessage) {
    ASSERT_NO_FATAL_FAILURE(open(forms::ProjectSettingsWindow));
    // No row has been chosen at this point, so the click must be refused.
    clickToolbar(kProject.toolbar, "删除项目");
    EXPECT_EQ(messages(), (Strings{"001_041_00009"}));
    EXPECT_FALSE(rt::ui::isEnabled(kProject.remove));
    // Entering delete mode would have disabled this button, so its being enabled shows that the
    // window stayed in viewing.
    EXPECT_FALSE(rt::ui::toolbarDisabled(kProject.toolbar, 2));
}

}  // namespace
