// ModuleSettingsWindow on the real server: required fields and the (模块编号, 所属项目) pair,
// a change of the pair that carries records and attachments in one transaction, a failure at
// each of its steps, the record a delete acts on, the picker, and the main window's module pager
// that the window borrows and gives back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "catalogue_session.h"
#include "forms/main_window_units.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tree_view.h"
#include "services/data_service.h"
#include "services/list_pager.h"

namespace {

using namespace catalogue_session;
namespace forms = testmanage::forms;
namespace main_window = testmanage::forms::main_window;

// Drives the module settings window with control events on a seeded database and compares the
// tables, messages, audit entries and transactions that follow. The base fixture opens the window
// for each test and offers the user's steps: picking a project in the tree and choosing a module
// by its number and project. Two parameterised fixtures repeat one scenario over a table, of
// inputs for adding and of failures injected into a renumbering. Messages and transactions pile up
// in a journal, so tests that check a single press clear it shortly before.
const ControlRef kToolbar = module::工具条_模块设置;
const ControlRef kList = module::超级列表框_模块列表;
const ControlRef kNumber = module::编辑框_模块编号;
const ControlRef kName = module::编辑框_模块名称;
const ControlRef kProject = module::编辑框_项目类别;
const ControlRef kTree = module::树型框_项目名;

class CatalogueModule : public CatalogueTest {
  protected:
    // The base must come first: it registers the windows and inserts the rows that the list shows.
    // A fatal failure in a helper leaves only that helper, so each call is wrapped to stop the
    // setup as well.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CatalogueTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(open(forms::ModuleSettingsWindow));
    }

    // The item is made current before the event is raised, so a handler finds the same index in
    // the tree and in the arguments.
    void chooseItem(int item) {
        rt::ui::treeSetCurrent(kTree, item);
        rt::ui::EventArgs args;
        args.index = item;
        rt::ui::raise(kTree, rt::ui::Event::ItemChosen, args);
        rt::ui::processEvents();
    }

    // The user opens the project picker and picks the project of that name.
    void pickProject(const std::string& name) {
        press(module::超级按钮_项目);
        ASSERT_TRUE(rt::ui::isVisible(kTree));
        // Starts at 1 because item 0 is the heading, not a project.
        for (int i = 1; i < rt::ui::treeCount(kTree); ++i) {
            if (rt::ui::treeText(kTree, i) == name) {
                chooseItem(i);
                return;
            }
        }
        ADD_FAILURE() << "no project " << name;
    }

    // Needs both values, since the seed has an M1 under P1 and another under P2. Without a match
    // idOf gives 0, and choose reports a failure unless a list row holds 0.
    void chooseModule(const std::string& number, const std::string& project) {
        choose(kList,
               idOf("cs_mklb", "`模块编号`='" + number + "' and `所属项目`='" + project + "'"));
    }

    // Ordered by id: an added module comes last, and a renumbered one keeps its place.
    std::string modules() { return rows("cs_mklb", "`所属项目`,`模块编号`"); }
};

struct AddCase {
    const char* name;
    const char* number;
    const char* project;  // the name picked, "" for none
    const char* moduleName;
    // The one message expected. The test also derives from it whether a row must have been added.
    const char* message;
};

// Found by GoogleTest through the parameter's type, so a failure names the case instead of dumping
// the struct's bytes.
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueModuleAdd : public CatalogueModule, public ::testing::WithParamInterface<AddCase> {};

TEST_P(CatalogueModuleAdd, RequiredFieldsAndExactPairs) {
    const AddCase& c = GetParam();
    clickToolbar(kToolbar, "添加模块");
    rt::ui::setText(kNumber, c.number);
    rt::ui::setText(kName, c.moduleName);
    if (*c.project != '\0') {
        ASSERT_NO_FATAL_FAILURE(pickProject(c.project));
    }
    // Cleared after the picking, so the messages compared below come from the press alone.
    records_session::clearJournals();
    press(module::超级按钮_添加);

    EXPECT_EQ(messages(), Strings{c.message});
    const bool added = std::string(c.message) == "001_041_00037";
    // Turns the picked name into the seeded project number: 终端 with M2 gives "P2/M2". An empty
    // project also falls to "P2/", which does no harm because that case adds nothing and the pair
    // goes unused.
    const std::string pair =
        std::string(std::string(c.project) == "仓储" ? "P1/" : "P2/") + c.number;
    EXPECT_EQ(modules(), added ? "P1/M1,P1/M2,P2/M1," + pair : "P1/M1,P1/M2,P2/M1");
    EXPECT_EQ(audits(), added ? Strings{"00001 模块资料"} : Strings{});
}

// M1 is refused under P1, while M2 is accepted under P2 because only P1 has it. A number or name
// of blanks counts as empty, yet "m1" and "M1 " are stored beside M1: pairs are compared with case
// and trailing blanks intact.
const AddCase kAddCases[] = {
    {"EmptyNumber", "", "仓储", "新", "001_041_00047"},
    {"BlankNumber", "  ", "仓储", "新", "001_041_00047"},
    {"NoProject", "M9", "", "新", "001_041_00048"},
    {"BlankName", "M9", "仓储", " ", "001_041_00049"},
    {"PairExists", "M1", "仓储", "新", "001_041_00039"},
    {"NumberOfAnotherProject", "M2", "终端", "新", "001_041_00037"},
    {"OtherCaseIsAnotherNumber", "m1", "仓储", "新", "001_041_00037"},
    {"TrailingBlankIsAnotherNumber", "M1 ", "仓储", "新", "001_041_00037"},
};

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CatalogueModuleAdd, ::testing::ValuesIn(kAddCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Quotes, backslashes and GBK characters whose second byte is 0x5C reach the tables as typed.
TEST_F(CatalogueModule, HostileTextsThroughAddModifyAndDelete) {
    const std::string number = "M'\\乗";
    clickToolbar(kToolbar, "添加模块");
    rt::ui::setText(kNumber, number);
    rt::ui::setText(kName, "\\'俓");
    rt::ui::setText(module::编辑框_备注, "'\\僜");
    ASSERT_NO_FATAL_FAILURE(pickProject("仓储"));
    press(module::超级按钮_添加);
    ASSERT_EQ(messages(), Strings{"001_041_00037"});
    // The condition is spliced into the SQL as it stands: "1" matches every row, and the ordering
    // takes the newest. That finds the added module without quoting its number here.
    const std::int64_t id = idOf("cs_mklb", "1 order by id desc limit 1");
    EXPECT_EQ(db_.scalar("select `模块编号` from cs_mklb where id=" + std::to_string(id)), number);
    // A record put in behind the window's back under the same number. The doubled quote and the
    // four backslashes in the C++ literal reach the column as one quote and one backslash, so the
    // modify finds this record only if it matches the number exactly.
    ASSERT_TRUE(
        db_.exec("insert into cs_gl (`编号`, `模块编号`, `所属项目`) values ('r', "
                 "'M''\\\\乗', 'P1')"));

    choose(kList, id);
    EXPECT_EQ(rt::ui::text(module::编辑框_备注), "'\\僜");
    clickToolbar(kToolbar, "修改模块");
    const std::string renamed = "N\\'嘰";
    rt::ui::setText(kNumber, renamed);
    press(module::超级按钮_修改);
    // The journal still holds the message of the add, so only the last entry is compared.
    EXPECT_EQ(messages().back(), "001_1000_00022");
    EXPECT_EQ(db_.scalar("select `模块编号` from cs_gl where `编号`='r'"), renamed);

    clickToolbar(kToolbar, "删除模块");
    choose(kList, id);
    press(module::超级按钮_删除);
    EXPECT_EQ(modules(), "P1/M1,P1/M2,P2/M1");
    // The record carries the new number by now, so its removal shows that the delete matches the
    // renamed text too.
    EXPECT_EQ(db_.scalar("select count(*) from cs_gl where `编号`='r'"), "0");
}

TEST_F(CatalogueModule, NewPairCarriesRecordsAndAttachmentsInOneTransaction) {
    chooseModule("M1", "P1");
    EXPECT_EQ(rt::ui::text(kProject), "仓储");
    // The box shows the project's name, while its tag holds the number that the tables refer to.
    EXPECT_EQ(rt::ui::tag(kProject), "P1");
    clickToolbar(kToolbar, "修改模块");
    rt::ui::setText(kNumber, "M3");
    records_session::clearJournals();
    press(module::超级按钮_修改);

    EXPECT_EQ(messages(), Strings{"001_1000_00022"});
    EXPECT_EQ(modules(), "P1/M3,P1/M2,P2/M1");
    // Both records of M1 in P1 move. The record of the other M1, in P2, stays, which an update by
    // module number alone would have changed.
    EXPECT_EQ(rows("cs_gl", "`所属项目`,`模块编号`"), "P1/M3,P1/M3,P1/M2,P2/M1");
    EXPECT_EQ(rows("cs_fj", "`项目`,`模块`"), "P1/M3,P1/M2,P2/M1");
    EXPECT_EQ(transactions(), (Strings{"begin cs_gl,cs_fj,cs_mklb", "commit cs_gl,cs_fj,cs_mklb"}));
    EXPECT_EQ(audits(), (Strings{"00003 模块资料", "00003 测试信息", "00003 附件信息"}));

    // To a project that has a module of that number already: refused, nothing written.
    chooseModule("M3", "P1");
    clickToolbar(kToolbar, "修改模块");
    rt::ui::setText(kNumber, "M1");
    ASSERT_NO_FATAL_FAILURE(pickProject("终端"));
    // Taken once the form is filled, so any difference afterwards comes from the press.
    const auto before = checksums();
    records_session::clearJournals();
    press(module::超级按钮_修改);
    EXPECT_EQ(messages(), Strings{"001_041_00039"});
    EXPECT_EQ(checksums(), before);

    // To a project without one: its records and attachments follow it there.
    rt::ui::setText(kNumber, "M2");
    records_session::clearJournals();
    // Neither the row nor the project is chosen again: the refused press has kept the module being
    // modified and the picked 终端, so P1/M3 becomes P2/M2.
    press(module::超级按钮_修改);
    EXPECT_EQ(messages(), Strings{"001_1000_00022"});
    EXPECT_EQ(modules(), "P2/M2,P1/M2,P2/M1");
    EXPECT_EQ(rows("cs_gl", "`所属项目`,`模块编号`"), "P2/M2,P2/M2,P1/M2,P2/M1");
}

struct FailureCase {
    const char* name;
    // Called after the form is filled and the checksums are taken. Returning false means the
    // failure could not be set up, and the test stops.
    std::function<bool(testsupport::TestDatabase&)> inject;
    const char* message;
    // The only audit entry expected, which names the step that failed.
    const char* audit;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Makes an update fail at the first row it touches. It fires per row, so an update that matches no
// row would still succeed; each case therefore needs a module with records and attachments, as M1
// of P1 has.
bool failUpdates(testsupport::TestDatabase& db, const std::string& table) {
    return db.exec("create trigger inject_failure before update on " + table +
                   " for each row signal sqlstate '45000' set message_text = 'injected'");
}

class CatalogueModuleFailure : public CatalogueModule,
                               public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CatalogueModuleFailure, LeavesAllTablesAsTheyWere) {
    const FailureCase& c = GetParam();
    chooseModule("M1", "P1");
    clickToolbar(kToolbar, "修改模块");
    rt::ui::setText(kNumber, "M3");
    const auto before = checksums();
    // checksums() leaves out a table it cannot read, and two maps lacking the same table would be
    // equal. Four entries prove that every table is compared.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_TRUE(c.inject(db_));
    records_session::clearJournals();
    press(module::超级按钮_修改);

    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(messages(), Strings{c.message});
    // In the attachments case, for instance, the log holds the attachment failure alone, with no
    // success entry for the module row or the records.
    EXPECT_EQ(audits(), Strings{c.audit}) << "no success is logged for a change rolled back";
    EXPECT_EQ(transactions().back(), "rollback cs_gl,cs_fj,cs_mklb");
    EXPECT_EQ(testmanage::g_moduleWindowMode, 2);
}

// The three update failures share one message, so the audit entry tells them apart. In the last
// case every update succeeds and the commit is refused, which has a message of its own.
const FailureCase kFailureCases[] = {
    {"ModuleRow", [](auto& db) { return failUpdates(db, "cs_mklb"); }, "001_041_00041",
     "00004 模块资料"},
    {"Records", [](auto& db) { return failUpdates(db, "cs_gl"); }, "001_041_00041",
     "00004 测试信息"},
    {"Attachments", [](auto& db) { return failUpdates(db, "cs_fj"); }, "001_041_00041",
     "00004 附件信息"},
    {"Commit",
     [](auto&) {
         // Armed just before the press, so no earlier commit can use up the refusal.
         hostsupport::refusals::refuseNextCall("外部接口_保存事务");
         return true;
     },
     "001_041_00044", "00004 模块资料"},
};

INSTANTIATE_TEST_SUITE_P(Steps, CatalogueModuleFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CatalogueModule, DeleteActsOnTheChosenRowOnly) {
    clickToolbar(kToolbar, "删除模块");
    chooseModule("M1", "P1");
    // M2 is also a module of P1, so a delete that went by the box would remove the wrong one. M1
    // must go, with its two records and its attachment.
    rt::ui::setText(kNumber, "M2");
    records_session::clearJournals();
    press(module::超级按钮_删除);
    EXPECT_EQ(modules(), "P1/M2,P2/M1");
    EXPECT_EQ(rows("cs_gl", "`编号`"), "M2_test_2_1,M1_test_2_3");
    EXPECT_EQ(rows("cs_fj", "`文件名`"), "b.txt,c.txt");
    EXPECT_TRUE(messages().empty()) << "silent on success, and the emptied form shows no error";
    EXPECT_EQ(rt::ui::text(kNumber), "");
    EXPECT_EQ(testmanage::g_moduleWindowMode, 0);
}

TEST_F(CatalogueModule, PickerListsProjectsAndGivesTheMouseBack) {
    press(module::超级按钮_项目);
    ASSERT_TRUE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::treeText(kTree, 0), "项目名称");
    // The heading and the three seeded projects; P3 is listed although its type names no category.
    EXPECT_EQ(rt::ui::treeCount(kTree), 4);
    // While it is open the tree holds the mouse, which is how a press beyond its edge still
    // reaches it.
    EXPECT_EQ(rt::ui::captureHolder(), kTree);

    chooseItem(0);
    EXPECT_EQ(messages(), Strings{"001_041_00051"});
    EXPECT_TRUE(rt::ui::isVisible(kTree)) << "the top item is no project";
    EXPECT_EQ(rt::ui::captureHolder(), kTree);

    // Item 2 is the second project, P2, as the items follow the seed's order below the heading.
    chooseItem(2);
    EXPECT_FALSE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::text(kProject), "终端");
    EXPECT_EQ(rt::ui::tag(kProject), "P2");
    EXPECT_EQ(rt::ui::captureHolder(), ControlRef{});

    // A press outside the shown picker closes it.
    press(module::超级按钮_项目);
    rt::ui::EventArgs outside;
    // Ten beyond the tree's right edge, measured from the tree itself.
    outside.x = rt::ui::width(kTree) + 10;
    outside.y = 5;
    rt::ui::raise(kTree, rt::ui::Event::MousePressed, outside);
    EXPECT_FALSE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::captureHolder(), ControlRef{});

    // The project list cannot be read: no empty picker stays open holding the mouse.
    ASSERT_TRUE(db_.exec("rename table cs_item to cs_item_away"));
    records_session::clearJournals();
    press(module::超级按钮_项目);
    // Renamed back before the checks, which need only the messages and the picker's state.
    EXPECT_TRUE(db_.exec("rename table cs_item_away to cs_item"));
    EXPECT_EQ(messages(), Strings{"001_041_00046"});
    EXPECT_FALSE(rt::ui::isVisible(kTree));
    EXPECT_EQ(rt::ui::captureHolder(), ControlRef{});
}

// The window borrows the main window's module pager and gives it back with its own query.
TEST_F(CatalogueModule, ModulePagerServesTheMainWindowAgainOnceTheWindowCloses) {
    // The fixture has already opened the window. It is closed so that the main window and its
    // pager are in place before the borrowing starts.
    rt::ui::unload(forms::ModuleSettingsWindow);
    rt::ui::processEvents();
    // With the three seeded modules this makes 28, or two pages at 20 rows a page. The new ones
    // belong to P2, so the main list's query for P1 still finds two rows and one page.
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(
            db_.exec("insert into cs_mklb (`模块名称`, `所属项目`, `模块编号`) values ('x', "
                     "'P2', 'N" +
                     std::to_string(i) + "')"));
    }
    ASSERT_NO_FATAL_FAILURE(loadMainWindow());
    testmanage::ListPager& pager = *testmanage::g_moduleListPager;
    const std::int32_t mainList = rt::ui::handleOf(main_window::超级列表框_模块);
    pager.LoadQuery(db_.connection(), mainList, "041_003_default",
                    "select * from cs_mklb where `所属项目`='P1'", 1);
    ASSERT_EQ(rt::ui::text(main_window::标签_页), "1/1");

    ASSERT_NO_FATAL_FAILURE(open(forms::ModuleSettingsWindow));
    EXPECT_EQ(pager.listHandle, rt::ui::handleOf(kList));
    EXPECT_EQ(rt::ui::text(main_window::标签_页), "1/2") << "the bar counts this window's pages";
    EXPECT_EQ(rt::ui::listRowCount(kList), 20);

    rt::ui::unload(forms::ModuleSettingsWindow);
    rt::ui::processEvents();
    EXPECT_EQ(pager.listHandle, mainList);
    EXPECT_EQ(rt::ui::text(main_window::标签_页), "1/1");
    // Emptied first, so the rows counted below can only come from the pager. Had it kept the
    // settings window's query, its last page would hold 28 - 20 = 8 rows instead of 2.
    rt::ui::listClear(main_window::超级列表框_模块);
    pager.ShowLastPage();
    EXPECT_EQ(rt::ui::listRowCount(main_window::超级列表框_模块), 2) << "the main list's own query";
}

}  // namespace
