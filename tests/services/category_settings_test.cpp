// The two category commands: the root row of their kind, then the host's category dialog with
// the eighteen arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "services/category_settings.h"
#include "testsupport/host_library.h"
#include "testsupport/qt_application.h"
#include "testsupport/test_database.h"

namespace {

using QueueScript = void(const char*);
using ClearScripts = void();
using ShownTree = const char*();

// GoogleTest builds a new fixture object for each test, so db and scripts are constructed anew
// every time, while bound_ is static and carries the result of the one-time binding to all tests
// of the suite.
class CatalogueCategorySettings : public ::testing::Test {
  protected:
    // Runs once, before the first test. The windows are registered only after the host routines
    // are bound; a failed binding is reported later, by the first assertion of SetUp.
    static void SetUpTestSuite() {
        testsupport::qtApplication();
        std::string missing;
        bound_ = testmanage::host::bindHostRoutines(&missing);
        if (bound_) testmanage::registerWindows();
    }

    // A failed assertion returns from here at once and GoogleTest skips the test body, so the
    // three routine pointers are proved non-null before clearScripts is called through one of
    // them.
    void SetUp() override {
        ASSERT_TRUE(bound_) << "the stand-in host libraries must be found";
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(scripts.loaded()) << scripts.error();
        queueScript = scripts.routine<QueueScript>("hostconfig_test_queue_category_script");
        clearScripts = scripts.routine<ClearScripts>("hostconfig_test_clear");
        shownTree = scripts.routine<ShownTree>("hostconfig_test_shown_tree");
        ASSERT_TRUE(queueScript && clearScripts && shownTree);
        testmanage::CreateModuleState();
        // The module shares the test's own connection, so rows() reads what a command wrote
        // without a second connection. The employee and menu numbers set next come back as the
        // last two dialog arguments.
        testmanage::g_dbHandle = db.connection();
        testmanage::g_employeeNo = "1001";
        testmanage::g_menuNo = "0410";
        // Cleared last, so that scripts, journal and trace hold nothing from before the test's
        // first command.
        clearScripts();
        hostsupport::journal::clear();
        hostsupport::trace::clear();
    }

    // Also runs when SetUp stopped at a failed assertion; clearScripts may then still be null,
    // hence the check.
    void TearDown() override {
        if (clearScripts != nullptr) clearScripts();
        testmanage::ReleaseModuleState();
        testmanage::g_dbHandle = 0;
        testmanage::g_employeeNo.clear();
        testmanage::g_menuNo.clear();
    }

    // The person closes the dialog at once; the host then keeps the tree it showed.
    void closeDialogAtOnce() { queueScript("close\n"); }

    // One inner list per dialog call, in journal order, so a comparison with argumentsFor checks
    // the number of calls as well as their arguments.
    std::vector<std::vector<std::string>> dialogCalls() const {
        std::vector<std::vector<std::string>> calls;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_类别设置"))
            calls.push_back(entry.arguments);
        return calls;
    }

    // The message code is argument 1 of the message box routine.
    std::vector<std::string> messages() const {
        std::vector<std::string> codes;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_信息框"))
            codes.push_back(entry.arguments.at(1));
        return codes;
    }

    std::vector<std::string> traceCodes() const {
        std::vector<std::string> codes;
        for (const auto& entry : hostsupport::trace::entries())
            codes.push_back(entry.locationCode);
        return codes;
    }

    // Renders the table as one string: fields joined by '|', rows by ';', in id order. An empty
    // field keeps its place, as in "item_3||item", but concat_ws would skip a NULL one. Without
    // rows group_concat gives NULL, which the tests read as "".
    std::string rows() {
        return db.scalar(
            "select group_concat(concat_ws('|', `类别编号`, `类别名称`, `上级编号`, `类别备注`, "
            "`分类项`) order by `id` separator ';') from personmanage_sort");
    }

    // The eighteen arguments expected for a kind, in call order: the connection comes first, the
    // menu and employee numbers from SetUp last. Any kind other than "item" gets the test list.
    std::vector<std::string> argumentsFor(const char* kind) const {
        const std::string connection = std::to_string(db.connection());
        if (std::string(kind) == "item") {
            return {connection,   "item",  "项目类型设置",
                    "项目类型：", "item_", "0",
                    "",           "",      "",
                    "0",          "",      "",
                    "",           "",      "",
                    "0",          "0410",  "1001"};
        }
        // Counting from 0, this list differs from the item list in its texts and in positions 8
        // and 10 to 14, which are empty there, and in position 15, which is "1" here and "0"
        // there.
        return {connection,   "test",  "测试类型设置",
                "测试类型：", "test_", "0",
                "",           "",      "错误编号,测试人员",
                "0",          "cs_gl", "测试类型",
                "编号",       "cs_fj", "编号",
                "1",          "0410",  "1001"};
    }

    testsupport::TestDatabase db;
    testsupport::HostLibrary scripts{"hostconfigtest"};
    // The three pointers lead into the library held by scripts and stay null until SetUp has
    // resolved them; TearDown relies on that null.
    QueueScript* queueScript = nullptr;
    ClearScripts* clearScripts = nullptr;
    ShownTree* shownTree = nullptr;
    static bool bound_;
};

bool CatalogueCategorySettings::bound_ = false;

TEST_F(CatalogueCategorySettings, EachCommandCreatesOnlyItsOwnRootOnceAndOpensTheDialog) {
    // Queued before the command, because the dialog call is made while the command runs.
    closeDialogAtOnce();
    testmanage::OpenProjectTypeSettings();
    EXPECT_EQ(rows(), "item_1|项目类型|0|项目类型|item");
    EXPECT_EQ(std::string(shownTree()), "item_1\t项目类型");
    EXPECT_EQ(dialogCalls(), std::vector<std::vector<std::string>>{argumentsFor("item")});
    EXPECT_EQ(traceCodes(), std::vector<std::string>(4, "001_041_2003_015"))
        << "entry, after the existence test, the insert and the dialog";

    // The journal and trace start again for the second command, but the table does not, so the
    // next rows() shows both roots.
    hostsupport::journal::clear();
    hostsupport::trace::clear();
    closeDialogAtOnce();
    testmanage::OpenTestTypeSettings();
    EXPECT_EQ(rows(), "item_1|项目类型|0|项目类型|item;test_1|测试类型|0|测试类型|test");
    // item_1 is in the same table by now, yet the tree shows the test kind alone.
    EXPECT_EQ(std::string(shownTree()), "test_1\t测试类型");
    EXPECT_EQ(dialogCalls(), std::vector<std::vector<std::string>>{argumentsFor("test")});
    EXPECT_EQ(traceCodes(), std::vector<std::string>(4, "001_041_2003_017"));

    // Both again: the roots exist, so nothing is inserted and the dialogs still open.
    hostsupport::journal::clear();
    hostsupport::trace::clear();
    // No script is queued for this round, and the shown tree is not read; the dialogs are checked
    // by their journal entries.
    for (void (*command)() :
         {testmanage::OpenProjectTypeSettings, testmanage::OpenTestTypeSettings})
        command();
    EXPECT_EQ(rows(), "item_1|项目类型|0|项目类型|item;test_1|测试类型|0|测试类型|test");
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_执行语句").empty());
    EXPECT_EQ(dialogCalls(),
              (std::vector<std::vector<std::string>>{argumentsFor("item"), argumentsFor("test")}));
    // Three reports per command instead of four, since the insert step is skipped: 3 + 3 = 6.
    EXPECT_EQ(traceCodes(), (std::vector<std::string>{"001_041_2003_015", "001_041_2003_015",
                                                      "001_041_2003_015", "001_041_2003_017",
                                                      "001_041_2003_017", "001_041_2003_017"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(CatalogueCategorySettings, RowsOfTheKindWithoutARootAreLeftAsTheyAre) {
    // item_7 names a parent, item_3, that has no row, so the kind has a row but no root with
    // parent '0'. The command still inserts nothing: a row of the kind is enough to satisfy its
    // existence test.
    ASSERT_TRUE(db.exec(
        "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `类别备注`, `分类项`) "
        "values ('item_7', '软件', 'item_3', '', 'item')"));
    testmanage::OpenProjectTypeSettings();
    EXPECT_EQ(rows(), "item_7|软件|item_3||item");
    EXPECT_EQ(dialogCalls().size(), 1u);
}

TEST_F(CatalogueCategorySettings, RefusedRootInsertShowsItsMessageAndOpensNoDialog) {
    // The signal turns each insert into an ordinary SQL error, so the connection stays usable for
    // the existence test and for rows().
    ASSERT_TRUE(
        db.exec("create trigger refuse_roots before insert on personmanage_sort for each row "
                "signal sqlstate '45000' set message_text = 'refused'"));
    const struct {
        void (*command)();
        const char* message;
        const char* code;
    } cases[] = {
        {testmanage::OpenProjectTypeSettings, "001_041_00003", "001_041_2003_015"},
        {testmanage::OpenTestTypeSettings, "001_041_00004", "001_041_2003_017"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        hostsupport::journal::clear();
        hostsupport::trace::clear();
        c.command();
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(dialogCalls().empty());
        // Still four reports: the message takes the place of the dialog as the last step.
        EXPECT_EQ(traceCodes(), std::vector<std::string>(4, c.code))
            << "entry, after the existence test, the insert and the message";
    }
    EXPECT_EQ(rows(), "");

    // The next choice of the menu item tries again.
    ASSERT_TRUE(db.exec("drop trigger refuse_roots"));
    // The module state is the same as during the refusals, so the retry also shows that a failed
    // insert is not remembered.
    hostsupport::journal::clear();
    testmanage::OpenTestTypeSettings();
    EXPECT_EQ(rows(), "test_1|测试类型|0|测试类型|test");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(dialogCalls().size(), 1u);
}

}  // namespace
