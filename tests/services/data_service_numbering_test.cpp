// Numbering of new test records and the test-record list of one date, on the real database.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/register_windows.h"
#include "runtime/db.h"
#include "runtime/ui/events.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

using records_session::shownMessageCodes;
using rt::ui::ControlRef;

// The window alone: the list is filled by the pager and the host, no handler runs.
class RecordsDataServiceNumbering : public records_session::WindowOnlySessionTest {
  protected:
    // A failed session start ends SetUp here, so gtest skips the test body. The journals are
    // cleared last, which leaves each test with only the entries of its own calls.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startWindowOnlySession("1001"));
        records_session::clearJournals();
    }

    void TearDown() override { endSession(); }

    testmanage::DataService& service() { return *testmanage::g_dataService; }

    // Quotes through the open connection, so the escaping fits that connection's character set. If
    // quoting fails, the result is an empty SQL literal and the statement built around it stays
    // well formed.
    std::string literal(const std::string& text) {
        return rt::db::quote(db_.connection(), text).value_or("''");
    }

    // Returns the id the server gave the row. last_insert_id() belongs to the connection and to
    // its latest insert, so it has to be read before the next insert runs.
    std::int32_t insertModule(const std::string& code) {
        EXPECT_TRUE(db_.exec("insert into cs_mklb (`模块名称`, `模块编号`) values ('模块', " +
                             literal(code) + ")"));
        return std::stoi(db_.scalar("select last_insert_id()"));
    }

    // Only the code varies. Name, parent and kind are fixed because the numbering tests tell test
    // types apart by their code alone.
    std::int32_t insertTestType(const std::string& code) {
        EXPECT_TRUE(
            db_.exec("insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) "
                     "values (" +
                     literal(code) + ", '类型', 'test_1', 'test')"));
        return std::stoi(db_.scalar("select last_insert_id()"));
    }

    // Without a time the row gets an empty text, which is enough for the numbering tests; the list
    // test passes real times.
    std::int32_t insertRecord(const std::string& number, const std::string& time = "") {
        EXPECT_TRUE(db_.exec("insert into cs_gl (`编号`, `测试提交时间`) values (" +
                             literal(number) + ", " + literal(time) + ")"));
        return std::stoi(db_.scalar("select last_insert_id()"));
    }
};

// The expected number is the module code, the test type code and the running number joined by
// underscores. The running number is one above the largest purely numeric rest found behind
// exactly that prefix: with rests 1, 2 and 10 the next is 11, although "2" sorts after "10" as
// text. Rests such as "abc", "7.9" or "1_50" do not count, and with no usable rest the number
// starts at 1.
TEST_F(RecordsDataServiceNumbering, NextNumberIsOneMoreThanTheLargestOfItsPrefix) {
    const struct {
        const char* name;
        const char* module;
        const char* testType;
        // Numbers already stored in cs_gl before the call. Each set mixes in neighbours that a
        // loose pattern match would also pick up, with a larger running number where the mistake
        // should show.
        std::vector<std::string> numbers;
        const char* next;
    } cases[] = {
        {"none in use, other prefixes present",
         "M01",
         "test_3",
         {"M01_test_4_7", "M02_test_3_9", "M011_test_3_5"},
         "M01_test_3_1"},
        {"numeric, not textual, maximum",
         "M01",
         "test_3",
         {"M01_test_3_1", "M01_test_3_2", "M01_test_3_10"},
         "M01_test_3_11"},
        {"an underscore of the prefix matches only itself",
         "M01",
         "test_3",
         {"M01_test_3_2", "M01Xtest_3_9", "M01_testX3_8"},
         "M01_test_3_3"},
        {"a module code with an underscore",
         "M_01",
         "test_3",
         {"M_01_test_3_4", "M_01_test_3_12"},
         "M_01_test_3_13"},
        // test_3_1 is another test type: its records are no running number of test_3.
        {"a test type code with two underscores",
         "M01",
         "test_3",
         {"M01_test_3_2", "M01_test_3_1_50", "M01_test_3_abc", "M01_test_3_7.9"},
         "M01_test_3_3"},
        {"beyond 32 bits", "M01", "test_3", {"M01_test_3_4294967296"}, "M01_test_3_4294967297"},
        {"a percent sign", "M%1", "test_3", {"M%1_test_3_5", "Mx1_test_3_9"}, "M%1_test_3_6"},
        {"a quote", "M'1", "test_'3", {"M'1_test_'3_2"}, "M'1_test_'3_3"},
        {"a backslash", "M\\1", "test_3", {"M\\1_test_3_7", "M1_test_3_20"}, "M\\1_test_3_8"},
        {"a GBK trail byte 0x5C", "乗", "test_3", {"乗_test_3_4", "乗_test_3_x"}, "乗_test_3_5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three tables are emptied for each case. Otherwise M01_test_3_10 of the second case
        // would still count in the third, which would then give 11 instead of 3.
        ASSERT_TRUE(db_.exec("delete from cs_gl"));
        ASSERT_TRUE(db_.exec("delete from cs_mklb"));
        ASSERT_TRUE(db_.exec("delete from personmanage_sort"));
        hostsupport::journal::clear();
        const std::int32_t module = insertModule(c.module);
        const std::int32_t testType = insertTestType(c.testType);
        for (const std::string& number : c.numbers)
            insertRecord(number);
        // The service receives row ids, not codes, so it has to look up both codes before it can
        // build the prefix.
        EXPECT_EQ(service().NextTestRecordNumber(module, testType), c.next);
        EXPECT_TRUE(shownMessageCodes().empty());
    }
}

TEST_F(RecordsDataServiceNumbering, FailuresShowTheirMessageAndGiveNoNumber) {
    const std::int32_t module = insertModule("M01");
    const std::int32_t testType = insertTestType("test_3");
    // With this record in place a successful call would give M01_test_3_2, so an empty result can
    // only come from the failure.
    insertRecord("M01_test_3_1");
    // The ids with 100 added belong to no row inserted here. The case that drops the table stands
    // last because nothing in the loop creates cs_gl again.
    const struct {
        const char* name;
        std::int32_t module;
        std::int32_t testType;
        bool dropRecords;
        const char* message;
    } cases[] = {
        {"a missing module", module + 100, testType, false, "001_041_00011"},
        {"a missing test type", module, testType + 100, false, "001_041_00012"},
        {"both missing: the module is told first", 0, 0, false, "001_041_00011"},
        {"the numbering query fails", module, testType, true, "001_041_00008"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dropRecords) {
            ASSERT_TRUE(db_.exec("drop table cs_gl"));
        }
        hostsupport::journal::clear();
        EXPECT_EQ(service().NextTestRecordNumber(c.module, c.testType), "");
        // Comparing the whole list also proves that exactly one message is shown, so no second one
        // follows after the first failed step.
        EXPECT_EQ(shownMessageCodes(), std::vector<std::string>{c.message});
    }
}

TEST_F(RecordsDataServiceNumbering, NumberingReportsItsLocation) {
    const std::int32_t module = insertModule("M01");
    const std::int32_t testType = insertTestType("test_3");
    // An assertion rather than an expectation: a call that stopped early would run fewer queries,
    // and the entry count below would mean nothing.
    ASSERT_EQ(service().NextTestRecordNumber(module, testType), "M01_test_3_1");
    const auto entries = hostsupport::trace::entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().locationCode, "001_041_1002_008");
    EXPECT_EQ(entries.front().employeeNo, "1001");
    // On entry and after each of the three queries.
    EXPECT_EQ(entries.size(), 4U);
}

TEST_F(RecordsDataServiceNumbering, ListByDateShowsTheRecordsOfThatPrefixOnly) {
    ASSERT_TRUE(rt::ui::loadNonModal(testmanage::forms::MainWindow, false));
    const ControlRef list = testmanage::forms::main_window::超级列表框_BUG显示;
    // The times sit on both sides of midnight: 23:59:59 still belongs to March 5, while 00:00:00
    // belongs to March 6. The two later rows share only the day or only the month with the
    // prefixes.
    const std::int32_t morning = insertRecord("M01_test_3_1", "2006-03-05 09:00:00");
    const std::int32_t evening = insertRecord("M01_test_3_2", "2006-03-05 23:59:59");
    const std::int32_t nextDay = insertRecord("M01_test_3_3", "2006-03-06 00:00:00");
    insertRecord("M01_test_3_4", "2006-04-05 10:00:00");
    insertRecord("M01_test_3_5", "2007-03-05 10:00:00");

    // Sorts the ids so that the display order of the list does not matter. The expected sets are
    // ascending because later inserts get larger ids.
    auto rowValues = [&] {
        std::vector<std::int32_t> values;
        for (int row = 0; row < rt::ui::listRowCount(list); ++row)
            values.push_back(rt::ui::listRowValue(list, row));
        std::sort(values.begin(), values.end());
        return values;
    };
    const struct {
        const char* prefix;
        std::vector<std::int32_t> ids;
    } cases[] = {
        {"2006-03-05", {morning, evening}},
        {"2006-03", {morning, evening, nextDay}},
        {"2005", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // The prefix may be a day, a month or a year. "2006-03" takes all three March rows but not
        // 2006-04-05 or 2007-03-05, and "2005" empties the list filled by the case before.
        service().ListTestRecordsByDate(list, c.prefix);
        EXPECT_EQ(rowValues(), c.ids);
    }

    // Without a scheme for the user the list keeps what it shows.
    service().ListTestRecordsByDate(list, "2006-03-05");
    ASSERT_EQ(rowValues(), (std::vector<std::int32_t>{morning, evening}));
    // The scheme is removed only after the list shows two known rows. A refill for "2006-03" would
    // bring in a third one, so an unchanged list proves that nothing was loaded.
    ASSERT_TRUE(db_.exec("delete from host_list_scheme where list_key = '041_001'"));
    hostsupport::journal::clear();
    service().ListTestRecordsByDate(list, "2006-03");
    EXPECT_EQ(rowValues(), (std::vector<std::int32_t>{morning, evening}));
    EXPECT_TRUE(hostsupport::journal::entriesOf("外部接口_刷新超表").empty());
}

}  // namespace
