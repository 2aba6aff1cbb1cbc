// Keys that differ only in letter case or in trailing blanks name different rows: the deletes,
// the lists, the record display, the numbering, the error-report filing and the lookups by
// employee number each touch their own rows only, while the search box still ignores case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/staff_name.h"
#include "module/entry_points.h"
#include "records/main_window_commands.h"
#include "records/main_window_controller.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"

namespace {

namespace units = testmanage::forms::main_window;
using rt::ui::ControlRef;
using Labels = std::set<std::string>;
using Ids = std::vector<std::int32_t>;

// One project P1 with the modules M1, m1, "M2 " and M2; the projects p1 and "P1 " each with a
// module M1. Every module has one record with one attachment. The record numbers are those
// that a case-blind unique key let exist side by side; TEST_2 is a test type of its own.
const char* const kSeed[] = {
    "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) values "
    "('test_1', '测试类型', '0', 'test'), ('test_2', '功能测试', 'test_1', 'test'), "
    "('TEST_2', '性能测试', 'test_1', 'test'), ('test_5', '接口测试', 'TEST_2', 'test'), "
    "('item_1', '项目类型', '0', 'item'), ('item_2', '软件', 'item_1', 'item')",
    "insert into cs_item (`名称`, `类型`, `编号`) values ('一', 'item_2', 'P1'), "
    "('二', 'item_2', 'p1'), ('三', 'item_2', 'P1 ')",
    "insert into cs_mklb (`模块名称`, `所属项目`, `模块编号`) values ('甲', 'P1', 'M1'), "
    "('乙', 'P1', 'm1'), ('丙', 'P1', 'M2 '), ('丁', 'P1', 'M2'), ('戊', 'p1', 'M1'), "
    "('己', 'P1 ', 'M1')",
    "insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试类型`, `是否有测试附件`) values "
    "('M1_test_2_1', 'M1', 'P1', 'test_2', 1), ('m1_test_2_2', 'm1', 'P1', 'test_2', 1), "
    "('M2 _TEST_2_1', 'M2 ', 'P1', 'TEST_2', 1), ('M2_test_2_1', 'M2', 'P1', 'test_2', 1), "
    "('M1_test_2_3', 'M1', 'p1', 'test_2', 1), ('M1_test_2_4', 'M1', 'P1 ', 'test_2', 1)",
    "insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`) select `编号`, '测试附件', "
    "concat(`编号`, '.txt'), `所属项目`, `模块编号` from cs_gl",
    "insert into personnel_file (`员工编号`, `姓名`) values ('1001', '张伟'), ('a7', '李娜')",
};

// Modules as "project/module", blanks kept.
const Labels kAllModules = {"P1/M1", "P1/m1", "P1/M2 ", "P1/M2", "p1/M1", "P1 /M1"};
// Under a comparison that ignores case and pads blanks these three keys are one, so a delete
// written that way would empty the whole set instead of taking one entry.
const Labels kAllProjects = {"P1", "p1", "P1 "};

// std::set_difference needs both inputs in the same order, which the two sets guarantee. A label
// in `gone` that `all` doesn't hold is ignored without a failure, so a mistyped expectation shows
// up only as a mismatch in the caller's comparison.
Labels without(const Labels& all, const Labels& gone) {
    Labels rest;
    std::set_difference(all.begin(), all.end(), gone.begin(), gone.end(),
                        std::inserter(rest, rest.end()));
    return rest;
}

// Works on its own copy. Both sides of a comparison pass through it, so the tests check which rows
// are present and not the order in which a list shows them.
Ids sorted(Ids ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Collects the value attached to each row, which the tests compare with `id` columns read straight
// from the tables by ids().
Ids rowValues(ControlRef list) {
    Ids values;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        values.push_back(rt::ui::listRowValue(list, row));
    return sorted(values);
}

// Unlike rowValues() this keeps the list's row order, so an expected vector with several entries
// would have to match it.
std::vector<std::string> firstCells(ControlRef list) {
    std::vector<std::string> cells;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        cells.push_back(rt::ui::listCell(list, row, 0));
    return cells;
}

// Only sets the current row; the tests then call the controller's handler themselves. False means
// that no row carries the value, and the callers stop on it, since the handler would otherwise act
// on whatever row was current before.
bool chooseRowOf(ControlRef list, std::int32_t value) {
    for (int row = 0; row < rt::ui::listRowCount(list); ++row) {
        if (rt::ui::listRowValue(list, row) != value) continue;
        rt::ui::listSetCurrentRow(list, row);
        return true;
    }
    return false;
}

class RecordsExactKeys : public records_session::WindowOnlySessionTest {
  protected:
    // The rows go in before the window is loaded, and the journals are cleared last, so that a
    // later check of shown messages sees nothing from the start-up.
    void SetUp() override {
        // A fatal failure in a called function returns from that function only. The wrapper makes
        // SetUp stop too, before it uses a session that did not start.
        ASSERT_NO_FATAL_FAILURE(startWindowOnlySession("1001"));
        // The order of the statements matters: the attachments are selected from cs_gl, so the
        // records must already be there.
        for (const char* sql : kSeed)
            ASSERT_TRUE(db_.exec(sql));
        ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
        records_session::clearJournals();
    }

    void TearDown() override { endSession(); }

    testmanage::DataService& service() { return *testmanage::g_dataService; }
    testmanage::MainWindowController& controller() { return *testmanage::g_mainWindowController; }

    // Case and trailing blanks stay inside the quotes, so 'M2 ' and 'M2' reach the server as
    // different literals. Conditions for ids() are raw SQL, and keys are put into them through
    // this method.
    std::string literal(const std::string& text) {
        return rt::db::quote(db_.connection(), text).value_or("''");
    }

    // One text per row, read through the test's own connection.
    Labels labels(const std::string& sql) {
        // A set drops duplicates: two rows with one label count once. The delete test can rely on
        // it because each seeded module has a single record and a single attachment.
        Labels found;
        rt::db::RecordSet set(rt::db::query(db_.connection(), sql));
        EXPECT_TRUE(set.valid()) << sql;
        // The query must name its column `label`. After a failed query the loop is skipped, so the
        // test reports the statement and goes on with an empty set.
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            found.insert(rt::db::fieldText(set.handle(), "label"));
        return found;
    }

    // Returns the ids in ascending order, ready to be compared with rowValues(). The table name
    // and the condition are pasted in as they are.
    Ids ids(const std::string& table, const std::string& condition) {
        Ids found;
        rt::db::RecordSet set(
            rt::db::query(db_.connection(), "select `id` from " + table + " where " + condition));
        EXPECT_TRUE(set.valid()) << condition;
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            found.push_back(static_cast<std::int32_t>(rt::db::fieldInt(set.handle(), "id")));
        return sorted(found);
    }

    // Binary comparisons: the test names rows exactly whatever the tables' collations.
    std::int32_t moduleId(const std::string& project, const std::string& module) {
        // Both parts need `binary`. With a blank-padding comparison 'M2' would also match 'M2 ',
        // two rows would come back and the lookup would yield 0.
        const Ids found = ids("cs_mklb", "binary `所属项目`=" + literal(project) +
                                             " and binary `模块编号`=" + literal(module));
        // 0 stands for no match as well as for several, so a caller gets an id only when the key
        // names exactly one row.
        return found.size() == 1 ? found[0] : 0;
    }
    // Gives test_2 and TEST_2 their separate ids, which the numbering and tree tests pass on in
    // place of the codes.
    std::int32_t testTypeId(const std::string& code) {
        const Ids found = ids("personmanage_sort", "binary `类别编号`=" + literal(code));
        return found.size() == 1 ? found[0] : 0;
    }
    // Also serves as a check that a record is gone: the delete test expects 0 afterwards.
    std::int32_t recordId(const std::string& number) {
        const Ids found = ids("cs_gl", "binary `编号`=" + literal(number));
        return found.size() == 1 ? found[0] : 0;
    }
};

TEST_F(RecordsExactKeys, DeletesTakeTheirOwnModulesRecordsAndAttachmentsOnly) {
    // Each case names one delete and what must vanish with it. A module takes its records and
    // attachments along; a project takes its modules too, so P1 removes four of the six modules
    // and leaves p1/M1 and "P1 /M1".
    const struct {
        const char* name;
        std::function<bool(testmanage::DataService&)> remove;
        // Written as "project/module" with blanks kept, in the form the queries below build with
        // concat.
        Labels goneModules;
        Labels goneProjects;
    } cases[] = {
        {"module M1 of P1", [](auto& s) { return s.DeleteModules({"M1"}, {"P1"}); }, {"P1/M1"}, {}},
        {"module m1 of P1", [](auto& s) { return s.DeleteModules({"m1"}, {"P1"}); }, {"P1/m1"}, {}},
        {"module 'M2 ' of P1",
         [](auto& s) { return s.DeleteModules({"M2 "}, {"P1"}); },
         {"P1/M2 "},
         {}},
        {"module M2 of P1", [](auto& s) { return s.DeleteModules({"M2"}, {"P1"}); }, {"P1/M2"}, {}},
        {"project P1",
         [](auto& s) { return s.DeleteProjects({"P1"}); },
         {"P1/M1", "P1/m1", "P1/M2 ", "P1/M2"},
         {"P1"}},
        {"project p1", [](auto& s) { return s.DeleteProjects({"p1"}); }, {"p1/M1"}, {"p1"}},
        {"project 'P1 '", [](auto& s) { return s.DeleteProjects({"P1 "}); }, {"P1 /M1"}, {"P1 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case has deleted rows, so every case starts from emptied tables and the
        // full seed. Without this the expected sets, which are always taken from all six modules,
        // would not fit after the first case.
        for (const char* table :
             {"cs_fj", "cs_gl", "cs_mklb", "cs_item", "personmanage_sort", "personnel_file"})
            ASSERT_TRUE(db_.exec(std::string("delete from ") + table));
        for (const char* sql : kSeed)
            ASSERT_TRUE(db_.exec(sql));

        EXPECT_TRUE(c.remove(service()));

        // One expected set serves three tables, because modules, records and attachments were
        // seeded one to one. An attachment left behind, or one taken from a neighbouring key,
        // therefore shows as a difference in cs_fj alone.
        const Labels modules = without(kAllModules, c.goneModules);
        EXPECT_EQ(labels("select concat(`所属项目`, '/', `模块编号`) as label from cs_mklb"),
                  modules);
        EXPECT_EQ(labels("select concat(`所属项目`, '/', `模块编号`) as label from cs_gl"),
                  modules);
        EXPECT_EQ(labels("select concat(`项目`, '/', `模块`) as label from cs_fj"), modules);
        // For the module cases goneProjects is empty, so all three projects must still be there.
        EXPECT_EQ(labels("select `编号` as label from cs_item"),
                  without(kAllProjects, c.goneProjects));
    }
}

TEST_F(RecordsExactKeys, ListsShowTheChosenKeysRowsOnly) {
    service().RefreshMainLists();
    for (const std::string& label : kAllModules) {
        SCOPED_TRACE("records of module " + label);
        // Splitting at the slash keeps the blanks: "P1 /M1" has its slash at index 3 and gives the
        // project "P1 " and the module "M1".
        const std::size_t slash = label.find('/');
        const std::string project = label.substr(0, slash);
        const std::string module = label.substr(slash + 1);
        // The row is found by its id and not by its text, so the choice itself does not depend on
        // how keys are compared.
        ASSERT_TRUE(chooseRowOf(controller().moduleList, moduleId(project, module)));
        controller().SelectModule();
        EXPECT_EQ(rowValues(controller().testList),
                  ids("cs_gl", "binary `所属项目`=" + literal(project) +
                                   " and binary `模块编号`=" + literal(module)));
        // The comparison above would also hold if both sides were empty. The seed has one record
        // per module, so the count rules that out.
        EXPECT_EQ(rt::ui::listRowCount(controller().testList), 1);
    }

    // The modules each project must list; M1 appears under all three, each time as a different
    // row.
    const struct {
        const char* project;
        Labels modules;
    } projects[] = {
        {"P1", {"M1", "m1", "M2 ", "M2"}},
        {"p1", {"M1"}},
        {"P1 ", {"M1"}},
    };
    for (const auto& p : projects) {
        SCOPED_TRACE(std::string("modules of project '") + p.project + "'");
        // Choosing a project changes the module list, so each case begins with freshly filled
        // lists.
        service().RefreshMainLists();
        const Ids project = ids("cs_item", "binary `编号`=" + literal(p.project));
        // Guards the index project[0] below as well as the claim that the key names one project.
        ASSERT_EQ(project.size(), 1U);
        ASSERT_TRUE(chooseRowOf(controller().projectList, project[0]));
        controller().SelectProject();
        Ids expected;
        for (const std::string& module : p.modules)
            expected.push_back(moduleId(p.project, module));
        EXPECT_EQ(rowValues(controller().moduleList), sorted(expected));
    }

    // A test-type node lists the records of that code; a category's children are its own.
    rt::ui::comboSetIndex(controller().groupingCombo, 2);
    // Five seeded records have the type test_2 and one has TEST_2. The category test_5 has TEST_2
    // as its parent, so only that code has a child; a lookup that ignored case would give both
    // codes six records and one child.
    const struct {
        const char* code;
        int records;
        int children;
    } testTypes[] = {{"test_2", 5, 0}, {"TEST_2", 1, 1}};
    for (const auto& t : testTypes) {
        SCOPED_TRACE(std::string("test type ") + t.code);
        // The tree is emptied so that the node added next is the only one, which the count at the
        // end of the loop relies on.
        rt::ui::treeClear(controller().tree);
        const int item = rt::ui::treeAdd(controller().tree, -1, t.code, 1, 1, testTypeId(t.code));
        rt::ui::treeSetCurrent(controller().tree, item);
        controller().SelectTreeNode(0);
        EXPECT_EQ(rowValues(controller().testList),
                  ids("cs_gl", "binary `测试类型`=" + literal(t.code)));
        EXPECT_EQ(rt::ui::listRowCount(controller().testList), t.records);

        // Children are added to the same tree, so the count is the node itself plus its children:
        // 1 for test_2 and 2 for TEST_2.
        service().LoadCategoryChildren(t.code, item, controller().tree, "test");
        EXPECT_EQ(rt::ui::treeCount(controller().tree), 1 + t.children);
    }
}

TEST_F(RecordsExactKeys, RecordNumbersOfOtherCaseAreOtherRecordsWithTheirOwnAttachments) {
    // Run on the connection directly, so that lastError can tell why the insert was refused if the
    // key still treats the two numbers as one.
    ASSERT_TRUE(
        rt::db::execute(db_.connection(),
                        "insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试类型`, "
                        "`是否有测试附件`) values ('m1_test_2_1', 'm1', 'P1', 'test_2', 1)"))
        << "the unique key takes m1_test_2_1 for M1_test_2_1: "
        << rt::db::lastError(db_.connection());
    // The file name differs from the seeded pattern of number plus ".txt", so the display check
    // can tell whose attachment is shown.
    ASSERT_TRUE(
        db_.exec("insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`) values "
                 "('m1_test_2_1', '测试附件', 'own.txt', 'P1', 'm1')"));
    // Shows that the unique key is still in force. Without this, the insert above would also
    // succeed on a table that had no unique key.
    EXPECT_FALSE(
        rt::db::execute(db_.connection(), "insert into cs_gl (`编号`) values ('M1_test_2_1')"))
        << "the same number twice";

    // The record was inserted after the window was loaded, so the lists must be filled again
    // before its row can be chosen.
    service().RefreshMainLists();
    const struct {
        const char* number;
        std::vector<std::string> attachments;
    } shown[] = {{"M1_test_2_1", {"M1_test_2_1.txt"}}, {"m1_test_2_1", {"own.txt"}}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.number);
        ASSERT_TRUE(chooseRowOf(controller().testList, recordId(s.number)));
        controller().ShowTestRecord();
        EXPECT_EQ(firstCells(controller().testAttachmentList), s.attachments);
    }

    // Deleting one of them leaves the other's attachments.
    ASSERT_TRUE(chooseRowOf(controller().testList, recordId("m1_test_2_1")));
    // Queued before the call, so that a message box raised during the delete finds its answer
    // waiting.
    rt::ui::queueMessageAnswer(rt::ui::MessageAnswer::Ok);
    testmanage::DeleteTestRecord();
    // All six seeded attachments remain and only own.txt is missing. Losing M1_test_2_1.txt as
    // well would mean that the delete matched the number without regard to case.
    EXPECT_EQ(labels("select `文件名` as label from cs_fj"),
              (Labels{"M1_test_2_1.txt", "m1_test_2_2.txt", "M2 _TEST_2_1.txt", "M2_test_2_1.txt",
                      "M1_test_2_3.txt", "M1_test_2_4.txt"}));
    EXPECT_EQ(recordId("m1_test_2_1"), 0);
}

TEST_F(RecordsExactKeys, NumberingCountsItsOwnSeriesOnly) {
    // The next number follows the highest one in the series, not the count. M1 with test_2 has the
    // numbers 1, 3 and 4, spread over three projects, and so gets 5. m1 has only 2 and gets 3, and
    // "M2 " with test_2 has none and starts at 1, although M2 already has a record there.
    const struct {
        const char* project;
        const char* module;
        const char* testType;
        const char* next;
    } cases[] = {
        // M1's series is shared by the projects; m1_test_2_2 is not in it.
        {"P1", "M1", "test_2", "M1_test_2_5"},   {"P1", "m1", "test_2", "m1_test_2_3"},
        {"P1", "M2 ", "test_2", "M2 _test_2_1"}, {"P1", "M2 ", "TEST_2", "M2 _TEST_2_2"},
        {"P1", "M2", "test_2", "M2_test_2_2"},   {"P1", "M2", "TEST_2", "M2_TEST_2_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " / " + c.testType);
        EXPECT_EQ(
            service().NextTestRecordNumber(moduleId(c.project, c.module), testTypeId(c.testType)),
            c.next);
    }
    // Every number must be found without a message to the user; SetUp cleared the journal, so what
    // it holds comes from these calls.
    EXPECT_TRUE(records_session::shownMessageCodes().empty());
}

TEST_F(RecordsExactKeys, ErrorReportsAreNumberedInTheirModulesOwnSeries) {
    // Puts a 7 into M1's series for test_1. If m1 shared that series, its first report would be
    // numbered 8 instead of 1.
    ASSERT_TRUE(
        db_.exec("insert into cs_gl (`编号`, `模块编号`, `所属项目`, `测试类型`) values "
                 "('M1_test_1_7', 'M1', 'P1', 'test_1')"));
    // The database's name is part of the path, so runs on different databases don't write into one
    // directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("exact-keys-" + db_.name());
    std::filesystem::create_directories(dir);
    const std::string settings = db_.writeSettingsFile(dir.string());
    ASSERT_FALSE(settings.empty());
    // Set before the first report is sent, so that the settings file just written, which names the
    // test database, is there when the connection needs it.
    setenv("TM_ERROR_REPORT_SETTINGS", settings.c_str(), 1);

    // The order is part of the test, because each report is stored and counts for the next. m1 has
    // nothing and gets 1, M1 goes on from 7 to 8, and m1's second report goes on from its own 1 to
    // 2.
    const struct {
        const char* errorNo;
        const char* number;
    } cases[] = {
        // M1_test_1_7 is M1's: m1 starts a series of its own.
        {"P1_m1_1", "m1_test_1_1"},
        {"P1_M1_2", "M1_test_1_8"},
        {"P1_m1_3", "m1_test_1_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.errorNo);
        testmanage::SendErrorReport(c.errorNo, "1001", "1.0", "错误", "备注");
        // The error numbers end in different digits, so this condition finds one record even if
        // the column's comparison ignores case.
        EXPECT_EQ(db_.scalar("select `编号` from cs_gl where `错误编号`=" + literal(c.errorNo)),
                  c.number);
    }
    // The connection outlives the calls above, so it is closed before the variable and the
    // directory with its settings go away.
    testmanage::CloseErrorReportConnection();
    unsetenv("TM_ERROR_REPORT_SETTINGS");
    std::filesystem::remove_all(dir);
}

TEST_F(RecordsExactKeys, LookupsByEmployeeNumberFindThatNumberOnly) {
    // The scheme belongs to 1001 alone; any other number, "1001 " included, must fall back to the
    // default scheme.
    ASSERT_TRUE(
        db_.exec("insert into host_list_scheme (`scheme_no`, `list_key`, `owner`) values "
                 "('041_001_of_1001', '041_001', '1001')"));
    const std::int32_t db = db_.connection();
    // Each real number is paired with a near miss, one differing by a trailing blank and one by
    // case. The near misses must get an empty name, no rights and the default scheme. a7 is a real
    // employee without rights or a scheme, so only its name tells it from A7.
    const struct {
        const char* employeeNo;
        const char* name;
        bool hasRights;
        const char* scheme;
    } cases[] = {
        {"1001", "张伟", true, "041_001_of_1001"},
        {"1001 ", "", false, "041_001_default"},
        {"a7", "李娜", false, "041_001_default"},
        {"A7", "", false, "041_001_default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.employeeNo + "'");
        EXPECT_EQ(testmanage::GetStaffName(c.employeeNo), c.name);
        EXPECT_EQ(testmanage::host::fetchPermissions(db, c.employeeNo, "0410") !=
                      testmanage::host::kWrong,
                  c.hasRights);
        EXPECT_EQ(testmanage::host::defaultScheme(db, "041_001", c.employeeNo), c.scheme);
    }
}

TEST_F(RecordsExactKeys, TheSearchBoxStillIgnoresCaseInKeys) {
    // Equality pads blanks, so "M2" finds "M2 " too, while a pattern does not: "p1" finds P1 and
    // p1 but not "P1 ". In "m1_test_2_%" the matching records belong to the modules M1 and m1,
    // which is why that case lists module numbers.
    const struct {
        const char* name;
        // The index in the grouping combo, which decides how the search text is used: 1 searches
        // in the chosen scope, and 2 takes the text as a test type.
        int mode;
        // The index in the scope combo; -1 leaves it without a selection in the modes that don't
        // need one.
        int scope;
        bool fuzzy;
        const char* q;
        const char* table;
        // What it finds: the rows whose column holds one of the keys, byte for byte.
        const char* column;
        std::vector<std::string> keys;
    } cases[] = {
        {"equal module number", 0, -1, false, "m1", "cs_gl", "模块编号", {"M1", "m1"}},
        {"equal pads as it always did", 0, -1, false, "M2", "cs_gl", "模块编号", {"M2", "M2 "}},
        {"equal test type", 2, -1, false, "TEST_2", "cs_gl", "测试类型", {"test_2", "TEST_2"}},
        {"contained record number",
         0,
         -1,
         true,
         "TEST_2_1",
         "cs_gl",
         "编号",
         {"M1_test_2_1", "M2 _TEST_2_1", "M2_test_2_1"}},
        {"project number as a pattern", 1, 0, false, "p1", "cs_item", "编号", {"P1", "p1"}},
        {"module number as a pattern", 1, 1, false, "m2%", "cs_mklb", "模块编号", {"M2", "M2 "}},
        {"record number as a pattern",
         1,
         2,
         false,
         "m1_test_2_%",
         "cs_gl",
         "模块编号",
         {"M1", "m1"}},
    };
    // The order of adding fixes the indexes used in the cases: 0 projects, 1 modules, 2 test
    // records.
    for (const char* scope : {"项目", "模块", "测试记录"})
        rt::ui::comboAdd(units::组合框_查找范围, scope);
    // Leads from the table a case names to the list in which its result appears; at() throws for a
    // table that has no entry.
    const std::map<std::string, ControlRef> lists = {{"cs_gl", controller().testList},
                                                     {"cs_item", controller().projectList},
                                                     {"cs_mklb", controller().moduleList}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::ui::comboSetIndex(controller().groupingCombo, c.mode);
        rt::ui::comboSetIndex(units::组合框_查找范围, c.scope);
        // Set in every case, also when false, because the controls keep their state from one case
        // to the next.
        rt::ui::setChecked(controller().fuzzyCheck, c.fuzzy);
        rt::ui::setText(controller().queryBox, c.q);
        controller().SearchRecords();
        std::string keys;
        for (const std::string& key : c.keys) {
            if (!keys.empty()) keys += ',';
            keys += literal(key);
        }
        // The search may ignore case, but the expectation does not: every key that should be found
        // is spelled out and compared by bytes, so a row too many fails just as a missing one
        // does.
        EXPECT_EQ(rowValues(lists.at(c.table)),
                  ids(c.table, "binary `" + std::string(c.column) + "` in (" + keys + ")"));
    }
}

}  // namespace
