// ProjectSettingsWindow on the real server: required fields and exact duplicates, hostile texts
// through add, modify and delete, a renumbering that carries modules, records and attachments in
// one transaction, a failure at each of its steps, and the record a modify or delete acts on.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

#include "catalogue_session.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tree_view.h"

namespace {

using namespace catalogue_session;
namespace forms = testmanage::forms;

// Fills in and submits the project settings form as a user would, then compares the tables,
// messages, audit entries and statements sent with what was expected. The base fixture opens the
// window on the seeded data and supplies the steps that need a lookup, such as picking a type or
// choosing a project by number. Adds and injected failures run from case tables, while longer
// tests follow one project through several changes. The tests also watch the window's mode and its
// modify button, which show whether the form is ready for another press.
const ControlRef kToolbar = project::工具条_项目设置;
const ControlRef kList = project::超级列表框1;
const ControlRef kNumber = project::编辑框_项目编号;
const ControlRef kName = project::编辑框_项目名称;
const ControlRef kType = project::编辑框_项目类别;
const ControlRef kTree = project::树型框_项目类别;

class CatalogueProject : public CatalogueTest {
  protected:
    // Opened only after the base has inserted the projects, because choose() searches the rows
    // that the list then holds.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CatalogueTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(open(forms::ProjectSettingsWindow));
    }

    // The user opens the type picker and picks the category of that name.
    void pickType(const std::string& name) {
        press(project::超级按钮_类型);
        ASSERT_TRUE(rt::ui::isVisible(kTree));
        // Compares every item, the top one included, and acts on the first with that text.
        for (int i = 0; i < rt::ui::treeCount(kTree); ++i) {
            if (rt::ui::treeText(kTree, i) != name) continue;
            rt::ui::treeSetCurrent(kTree, i);
            rt::ui::EventArgs args;
            args.index = i;
            rt::ui::raise(kTree, rt::ui::Event::ItemChosen, args);
            rt::ui::processEvents();
            return;
        }
        ADD_FAILURE() << "no category " << name;
    }

    // The number goes into the SQL unescaped, so this suits the plain seeded numbers; projects
    // with quotes or backslashes are chosen by id instead.
    void chooseProject(const std::string& number) {
        choose(kList, idOf("cs_item", "`编号`='" + number + "'"));
    }

    // In id order, so a new project is last and a renumbered one stays where it was.
    std::string projects() { return rows("cs_item", "`编号`"); }
};

struct AddCase {
    const char* name;
    const char* number;
    const char* projectName;
    bool typed;  // a type was picked
    // The expected message, from which the test also tells a successful add from a refused one.
    const char* message;
};

void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class CatalogueProjectAdd : public CatalogueProject,
                            public ::testing::WithParamInterface<AddCase> {};

TEST_P(CatalogueProjectAdd, RequiredFieldsAndExactNumbers) {
    const AddCase& c = GetParam();
    clickToolbar(kToolbar, "添加项目");
    rt::ui::setText(kNumber, c.number);
    rt::ui::setText(kName, c.projectName);
    if (c.typed) {
        ASSERT_NO_FATAL_FAILURE(pickType("软件"));
    }
    // Also holds for the case without a type, where the picker was never opened.
    EXPECT_FALSE(rt::ui::isVisible(kTree)) << "a pick closes the picker";
    records_session::clearJournals();
    press(project::超级按钮_添加);

    EXPECT_EQ(messages(), Strings{c.message});
    const bool added = std::string(c.message) == "001_041_00037";
    EXPECT_EQ(projects(), added ? std::string("P1,P2,P3,") + c.number : "P1,P2,P3");
    // Mode 1 is the add still in progress after a refusal, and 0 the state after it has gone
    // through.
    EXPECT_EQ(testmanage::g_projectWindowMode, added ? 0 : 1);
    if (added) {
        // The row stores the category's number, item_2, not the name 软件 that was picked.
        EXPECT_EQ(rows("cs_item", "`类型`,`名称`"),
                  "item_2/仓储,item_3/终端,item_9/孤儿,item_2/" + std::string(c.projectName));
        EXPECT_EQ(audits(), Strings{"00001 项目资料"});
        EXPECT_EQ(rt::ui::listRowCount(kList), 4) << "the list is reloaded";
    } else {
        EXPECT_EQ(rt::ui::text(kNumber), c.number) << "the form keeps what was typed";
    }
}

// A number of blanks alone counts as missing, but blanks around P1 are kept and make a different
// number, as does the lower-case p1. Only the exact P1 is a duplicate.
const AddCase kAddCases[] = {
    {"EmptyNumber", "", "新", true, "001_041_00032"},
    {"BlankNumber", "  ", "新", true, "001_041_00032"},
    {"NoType", "P9", "新", false, "001_041_00033"},
    {"BlankName", "P9", "   ", true, "001_041_00034"},
    {"NumberExists", "P1", "新", true, "001_041_00035"},
    {"BlanksAroundAreAnotherNumber", " P1 ", "新", true, "001_041_00037"},
    {"OtherCaseIsAnotherNumber", "p1", "新", true, "001_041_00037"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueProjectAdd, ::testing::ValuesIn(kAddCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Quotes, backslashes and GBK characters whose second byte is 0x5C reach the table as typed,
// and the record found by them is the one modified and deleted.
TEST_F(CatalogueProject, HostileTextsThroughAddModifyAndDelete) {
    const std::string number = "P'\\乗";
    // Ends in a backslash, which would swallow the closing quote if the text were put into a
    // statement unescaped.
    const std::string name = "O'Brien \\ 俓僜\\";
    // The 3000 plain characters push the quote and the backslash far into the value, so escaping
    // has to hold to the end of a long text.
    const std::string remark = std::string(3000, 'x') + "'\\刓";
    clickToolbar(kToolbar, "添加项目");
    rt::ui::setText(kNumber, number);
    rt::ui::setText(kName, name);
    rt::ui::setText(project::编辑框_客户, "\\'");
    rt::ui::setText(project::编辑框_备注, remark);
    ASSERT_NO_FATAL_FAILURE(pickType("硬件"));
    press(project::超级按钮_添加);
    ASSERT_EQ(messages(), Strings{"001_041_00037"});
    // Found by its first letter, which no seeded name shares, so the lookup needs none of the
    // awkward characters.
    const std::int64_t id = idOf("cs_item", "`名称` like 'O%'");
    EXPECT_EQ(db_.scalar("select `编号` from cs_item where id=" + std::to_string(id)), number);
    EXPECT_EQ(db_.scalar("select `客户` from cs_item where id=" + std::to_string(id)), "\\'");

    // Choosing the row reads the record back into the form, which shows that the texts survive the
    // way out of the table as well as the way in.
    choose(kList, id);
    EXPECT_EQ(rt::ui::text(kName), name);
    EXPECT_EQ(rt::ui::text(project::编辑框_备注), remark);
    EXPECT_EQ(rt::ui::text(kType), "硬件");
    EXPECT_EQ(rt::ui::tag(kType), "item_3");

    // A module that refers to the project by the same awkward number. It can follow the
    // renumbering only if the old number is matched exactly.
    ASSERT_TRUE(
        db_.exec("insert into cs_mklb (`模块名称`, `所属项目`, `模块编号`) values "
                 "('x', 'P''\\\\乗', 'M9')"));
    clickToolbar(kToolbar, "修改项目");
    const std::string renamed = "Q\\'嘰";
    rt::ui::setText(kNumber, renamed);
    press(project::超级按钮_修改);
    // The journal has not been cleared since the start, so the add's message comes first.
    EXPECT_EQ(messages(), (Strings{"001_041_00037", "001_1000_00022"}));
    EXPECT_EQ(db_.scalar("select `编号` from cs_item where id=" + std::to_string(id)), renamed);
    EXPECT_EQ(db_.scalar("select `所属项目` from cs_mklb where `模块编号`='M9'"), renamed);

    clickToolbar(kToolbar, "删除项目");
    choose(kList, id);
    press(project::超级按钮_删除);
    EXPECT_EQ(projects(), "P1,P2,P3");
    // The module was moved to the new number, so the delete must have matched that one to remove
    // it.
    EXPECT_EQ(db_.scalar("select count(*) from cs_mklb where `模块编号`='M9'"), "0");
    EXPECT_EQ(messages().back(), "001_004_00008");
}

TEST_F(CatalogueProject, RenumberingMovesModulesRecordsAndAttachmentsInOneTransaction) {
    chooseProject("P1");
    clickToolbar(kToolbar, "修改项目");
    rt::ui::setText(kNumber, "P7");
    records_session::clearJournals();
    press(project::超级按钮_修改);

    EXPECT_EQ(messages(), Strings{"001_1000_00022"});
    // P7 stands first because the row was updated in place and kept its id.
    EXPECT_EQ(projects(), "P7,P2,P3");
    EXPECT_EQ(rows("cs_mklb", "`所属项目`,`模块编号`"), "P7/M1,P7/M2,P2/M1");
    EXPECT_EQ(rows("cs_gl", "`所属项目`,`编号`"),
              "P7/M1_test_2_1,P7/M1_test_2_2,P7/M2_test_2_1,P2/M1_test_2_3");
    EXPECT_EQ(rows("cs_fj", "`项目`,`文件名`"), "P7/a.txt,P7/b.txt,P2/c.txt");
    // Both calls name the same four tables, in a different order. The comparison is exact, so a
    // change in either order has to be made here too.
    EXPECT_EQ(transactions(),
              (Strings{"begin cs_gl,cs_fj,cs_mklb,cs_item", "commit cs_gl,cs_item,cs_fj,cs_mklb"}));
    // One statement each for the project row, its modules, its records and its attachments,
    // however many rows each one changes.
    EXPECT_EQ(argumentsOf("外部接口_执行语句", 1).size(), 4u) << "the row and its three references";
    EXPECT_EQ(audits(), (Strings{"00003 项目资料", "00003 模块所属项目", "00003 测试信息",
                                 "00003 附件信息"}));
    EXPECT_EQ(testmanage::g_projectWindowMode, 0);
    // After a success the button stays off until a row is chosen and the modify started again.
    EXPECT_FALSE(rt::ui::isEnabled(project::超级按钮_修改));

    // Keeping the number changes the row alone.
    chooseProject("P2");
    clickToolbar(kToolbar, "修改项目");
    rt::ui::setText(project::编辑框_客户, "新客户");
    records_session::clearJournals();
    press(project::超级按钮_修改);
    EXPECT_EQ(messages(), Strings{"001_1000_00022"});
    // With P2 kept there is nothing to carry along, so the three statements for the references are
    // not sent.
    EXPECT_EQ(argumentsOf("外部接口_执行语句", 1).size(), 1u);
    EXPECT_EQ(db_.scalar("select `客户` from cs_item where `编号`='P2'"), "新客户");
}

struct FailureCase {
    const char* name;
    // Sets up the failure and returns whether that worked; the commit case needs no database and
    // ignores its argument.
    std::function<bool(testsupport::TestDatabase&)> inject;
    const char* message;
    const char* audit;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// The trigger raises an error before the first row is changed. Creating it alters no row, so
// checksums taken earlier remain a valid baseline.
bool failUpdates(testsupport::TestDatabase& db, const std::string& table) {
    return db.exec("create trigger inject_failure before update on " + table +
                   " for each row signal sqlstate '45000' set message_text = 'injected'");
}

class CatalogueProjectFailure : public CatalogueProject,
                                public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CatalogueProjectFailure, LeavesAllFourTablesAsTheyWere) {
    const FailureCase& c = GetParam();
    chooseProject("P1");
    clickToolbar(kToolbar, "修改项目");
    rt::ui::setText(kNumber, "P7");
    const auto before = checksums();
    // An unreadable table would be missing from both maps and so go unnoticed; the count rules
    // that out.
    ASSERT_EQ(before.size(), 4u);
    ASSERT_TRUE(c.inject(db_));
    records_session::clearJournals();
    press(project::超级按钮_修改);

    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(messages(), Strings{c.message});
    // A single entry is expected even when other updates had succeeded before the failing one.
    EXPECT_EQ(audits(), Strings{c.audit}) << "no success is logged for a change rolled back";
    EXPECT_EQ(transactions().back(), "rollback cs_item,cs_gl,cs_fj,cs_mklb");
    // Still the modify mode, not the 0 that follows a success.
    EXPECT_EQ(testmanage::g_projectWindowMode, 2);
    EXPECT_EQ(rt::ui::text(kNumber), "P7") << "the user can correct and press again";
}

// The message separates the stages: one for the project row, one shared by the three references,
// one for the commit. Among the references the audit entry tells which update failed.
const FailureCase kFailureCases[] = {
    {"ProjectRow", [](auto& db) { return failUpdates(db, "cs_item"); }, "001_041_00041",
     "00004 项目资料"},
    {"Modules", [](auto& db) { return failUpdates(db, "cs_mklb"); }, "001_041_00043",
     "00004 模块所属项目"},
    {"Records", [](auto& db) { return failUpdates(db, "cs_gl"); }, "001_041_00043",
     "00004 测试信息"},
    {"Attachments", [](auto& db) { return failUpdates(db, "cs_fj"); }, "001_041_00043",
     "00004 附件信息"},
    {"Commit",
     [](auto&) {
         // Refuses only the next commit, so every update has run by then and the rollback has all
         // four tables to restore.
         hostsupport::refusals::refuseNextCall("外部接口_保存事务");
         return true;
     },
     "001_041_00044", "00004 项目资料"},
};

INSTANTIATE_TEST_SUITE_P(Steps, CatalogueProjectFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The chosen row decides, not the text a box still holds, and a row without a record shows
// nothing of an earlier one.
TEST_F(CatalogueProject, DeleteAndModifyActOnTheChosenRowOnly) {
    clickToolbar(kToolbar, "删除项目");
    chooseProject("P1");
    // P2 is an existing project, so a delete that trusted the box would remove it instead of P1.
    rt::ui::setText(kNumber, "P2");
    records_session::clearJournals();
    press(project::超级按钮_删除);
    EXPECT_EQ(projects(), "P2,P3");
    // Both modules of P1 go with it, which leaves the one of P2.
    EXPECT_EQ(rows("cs_mklb", "`所属项目`"), "P2");
    EXPECT_EQ(messages(), Strings{"001_004_00008"}) << "the emptied form shows no error";
    EXPECT_EQ(rt::ui::text(kNumber), "");

    // A type that names no category: the form keeps nothing of the row shown before.
    chooseProject("P2");
    clickToolbar(kToolbar, "修改项目");
    ASSERT_TRUE(rt::ui::isEnabled(project::超级按钮_修改));
    // The type of P3 is item_9, while the seed has categories only up to item_3.
    chooseProject("P3");
    EXPECT_EQ(messages().back(), "001_041_00010");
    EXPECT_EQ(rt::ui::text(kNumber), "");
    EXPECT_EQ(rt::ui::text(kType), "");
    EXPECT_EQ(rt::ui::tag(kType), "");
    // With the button off, no press can write to P2, the project chosen before.
    EXPECT_FALSE(rt::ui::isEnabled(project::超级按钮_修改));
    chooseProject("P2");
    // Choosing a readable row is enough to turn the button on again, without another click on the
    // toolbar.
    EXPECT_TRUE(rt::ui::isEnabled(project::超级按钮_修改));

    // Deleted by someone else meanwhile: the modify is refused, nothing is written.
    ASSERT_TRUE(db_.exec("delete from cs_item where `编号`='P2'"));
    // Taken after the row is deleted, so the comparison covers only what the press might write.
    const auto before = checksums();
    // The log may already hold entries from the steps above, so it is compared with this copy and
    // not with an empty list.
    const Strings logged = audits();
    records_session::clearJournals();
    press(project::超级按钮_修改);
    EXPECT_EQ(messages(), Strings{"001_041_00038"});
    EXPECT_EQ(checksums(), before);
    EXPECT_EQ(audits(), logged);
}

}  // namespace
