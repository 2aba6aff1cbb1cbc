// List schemes, page-wise filling of a report list by its window handle, and the filter dialog,
// called by name through the loaded library with GBK texts, as the module calls them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hostsupport/call_journal.h"
#include "runtime/db.h"
#include "runtime/ui/message_box.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/window_def.h"
#include "runtime/ui/windows.h"
#include "testsupport/dynamic_symbols.h"
#include "testsupport/host_library.h"
#include "testsupport/person_at_screen.h"
#include "testsupport/qt_application.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::gbk;
using testsupport::HostLibrary;
using testsupport::utf8;

using DefaultScheme = const char*(std::int32_t, const char*, const char*);
using RefreshList = std::int32_t(std::int32_t, std::int32_t, const char*, const char*, std::int32_t,
                                 std::int32_t, const char*);
using Filter = const char*(std::int32_t, const char*, const char*, const char*);
using QueueFilter = void(const char*);
using ClearScripts = void();
using OfferedFields = const char*();

// Drives the list routines of a loaded library end to end: a scheme number selects columns, page
// size and condition, a refresh puts one page of a statement into the list behind a window handle,
// and a filter dialog stores a scheme whose number goes back into the refresh. SetUp builds the
// tables, a window and one small scheme; the tests add rows and schemes before they call. Outcomes
// are read from the list, the scheme tables, the call journal and the server's session counters,
// the last as differences around a call.
constexpr int kWindow = 9610;
constexpr int kList = 1;
constexpr int kLabel = 2;
constexpr const char* kEmployee = "1001";

// Rows with ids that are not their positions, so a row value can only be the row's id.
constexpr std::int64_t kIds[] = {3, 5, 8, 13, 21, 34, 55, 89};

// Two libraries work together here: pick holds the routines under test, and scripts feeds the
// filter dialog with queued answers, so most tests need nobody at the screen.
class HostPickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(pick.loaded()) << pick.error();
        ASSERT_TRUE(scripts.loaded()) << scripts.error();
        defaultScheme = pick.routine<DefaultScheme>("外部接口_取默认方案编号");
        refreshList = pick.routine<RefreshList>("外部接口_刷新超表");
        filter = pick.routine<Filter>("外部接口_筛选");
        queueFilter = scripts.routine<QueueFilter>("hostpick_test_queue_filter");
        clearScripts = scripts.routine<ClearScripts>("hostpick_test_clear");
        offeredFields = scripts.routine<OfferedFields>("hostpick_test_offered_fields");
        // The lookups are checked together before the first call, because the next line already
        // calls through one of these pointers.
        ASSERT_TRUE(defaultScheme && refreshList && filter && queueFilter && clearScripts &&
                    offeredFields);
        clearScripts();
        // Tests count journal entries exactly, one refresh in one test and five filter calls in
        // another, so the journal has to start empty.
        hostsupport::journal::clear();

        // Qt needs its application object before the first widget is created, so this comes ahead
        // of loading the window.
        testsupport::qtApplication();
        rt::ui::WindowDef window;
        window.id = kWindow;
        window.name = "列表测试窗口";
        window.caption = "列表测试窗口";
        window.geometry = {0, 0, 500, 300};
        window.units.push_back(
            {kList, "超级列表框_测试", rt::ui::ControlKind::ReportList, 0, {0, 0, 500, 260}, {}});
        // The label gives the tests a living control with a handle of its own that is not a report
        // list.
        window.units.push_back(
            {kLabel, "标签_测试", rt::ui::ControlKind::Label, 0, {0, 270, 100, 20}, {}});
        rt::ui::registerWindow(window);
        ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
        // Taken after loading and kept for the whole test: a handle belongs to one loaded window,
        // so this one goes stale when a test unloads it.
        listHandle = rt::ui::handleOf(list);
        ASSERT_NE(listHandle, 0);

        // The schemes here do not name the blob column, and it stays null until the test that
        // measures traffic fills it.
        ASSERT_TRUE(db.exec(
            "create table `pick_rows` (`id` int not null primary key, `名称` varchar(50) not "
            "null, `数量` int not null, `内容` longblob null) engine=InnoDB default charset=gbk"));
        // Names and amounts follow the position while ids do not: the third row is id 8, 行3,
        // amount 30.
        for (std::size_t i = 0; i < std::size(kIds); ++i) {
            ASSERT_TRUE(db.exec("insert into `pick_rows` (`id`, `名称`, `数量`) values (" +
                                std::to_string(kIds[i]) + ", '行" + std::to_string(i + 1) + "', " +
                                std::to_string((i + 1) * 10) + ")"));
        }
        // With three rows a page the eight rows make three pages of 3, 3 and 2. The owner * stands
        // for everyone, and the last number of a column row is its alignment, where 1 comes out as
        // right-aligned.
        addScheme("pick_small", "pick", "*", 3, "",
                  "('pick_small', 1, '名称', '名称', 120, 0), "
                  "('pick_small', 2, '数量', '数量', 60, 1)");
    }

    // GoogleTest runs this even when SetUp stopped early, so the script pointer may still be null.
    void TearDown() override {
        rt::ui::unload(kWindow);
        if (clearScripts != nullptr) clearScripts();
    }

    // The arguments are pasted into the statement as they are: a quote inside condition has to be
    // doubled by the caller, and columnRows holds whole value tuples that repeat the scheme
    // number. Both inserts belong together, since a scheme's columns are found by that number.
    void addScheme(const std::string& no, const std::string& key, const std::string& owner,
                   int pageSize, const std::string& condition, const std::string& columnRows) {
        ASSERT_TRUE(db.exec(
            "insert into `host_list_scheme` (`scheme_no`, `list_key`, `owner`, `page_size`, "
            "`filter_condition`) values ('" +
            no + "', '" + key + "', '" + owner + "', " + std::to_string(pageSize) + ", '" +
            condition + "')"));
        ASSERT_TRUE(
            db.exec("insert into `host_list_column` (`scheme_no`, `position`, `field`, `caption`, "
                    "`width`, `alignment`) values " +
                    columnRows));
    }

    // Answers the page count, 0 when there is nothing to show and -1 on failure. The default
    // handle -1 stands for the fixture's own list, so -1 itself cannot be tested as a handle
    // through this helper.
    std::int32_t refresh(std::string_view scheme, std::string_view sql, std::int32_t page,
                         std::int32_t handle = -1) {
        // The converted texts are temporaries that live to the end of this full expression, which
        // is long enough for the call to read their pointers.
        return refreshList(db.connection(), handle == -1 ? listHandle : handle, gbk(scheme).c_str(),
                           gbk(sql).c_str(), 1, page, kEmployee);
    }

    // A row's value is its id, so this gives the ids in the order shown and checks content and
    // sorting in one comparison.
    std::vector<std::int64_t> rowValues() const {
        std::vector<std::int64_t> values;
        for (int row = 0; row < rt::ui::listRowCount(list); ++row) {
            values.push_back(rt::ui::listRowValue(list, row));
        }
        return values;
    }

    // A set drops order and duplicates, so this suits checks on which rows passed a filter, not on
    // how they are sorted.
    std::set<std::string> firstCells() const {
        std::set<std::string> cells;
        for (int row = 0; row < rt::ui::listRowCount(list); ++row) {
            cells.insert(rt::ui::listCell(list, row, 0));
        }
        return cells;
    }

    // The list key goes in unconverted because the keys used here are plain ASCII, which reads the
    // same in GBK. An empty answer means that nothing was chosen.
    std::string chooseFilter(const std::string& listKey, const std::string& baseSql) {
        return utf8(filter(db.connection(), listKey.c_str(), kEmployee, gbk(baseSql).c_str()));
    }

    // The counter includes the statement that reads it, so the difference between two calls is one
    // more than what was sent in between.
    std::int64_t statementsSent() {
        rt::db::RecordSet set(
            rt::db::query(db.connection(), "show session status like 'Questions'"));
        EXPECT_TRUE(set.valid());
        return std::stoll(rt::db::fieldText(set.handle(), "Value"));
    }

    // Counts what the server sent over this session, which shows whether large columns travelled
    // even though the list never displays them.
    std::int64_t bytesSent() {
        rt::db::RecordSet set(
            rt::db::query(db.connection(), "show session status like 'Bytes_sent'"));
        EXPECT_TRUE(set.valid());
        return std::stoll(rt::db::fieldText(set.handle(), "Value"));
    }

    testsupport::TestDatabase db;
    HostLibrary pick{"hostpick"};
    HostLibrary scripts{"hostpicktest"};
    DefaultScheme* defaultScheme = nullptr;
    RefreshList* refreshList = nullptr;
    Filter* filter = nullptr;
    QueueFilter* queueFilter = nullptr;
    ClearScripts* clearScripts = nullptr;
    OfferedFields* offeredFields = nullptr;
    // Names the list by window and control number, so unlike the handle it still works after the
    // window has been unloaded and loaded again.
    rt::ui::ControlRef list{kWindow, kList};
    std::int32_t listHandle = 0;
};

TEST_F(HostPickTest, PagesOfTheStatementFillTheListByItsHandle) {
    ASSERT_EQ(refresh("pick_small", "select * from pick_rows", 1), 3);
    ASSERT_EQ(rt::ui::listColumnCount(list), 2);
    EXPECT_EQ(rt::ui::listColumnCaption(list, 0), "名称");
    EXPECT_EQ(rt::ui::listColumnCaption(list, 1), "数量");
    EXPECT_EQ(rt::ui::listColumnWidth(list, 0), 120);
    EXPECT_EQ(rt::ui::listColumnAlignment(list, 1), rt::ui::Alignment::Right);
    EXPECT_EQ(rt::ui::listCell(list, 0, 0), "行1");
    EXPECT_EQ(rt::ui::listCell(list, 2, 1), "30");

    // Read before the loop below makes further refreshes, while exactly one call is on record.
    const auto calls = hostsupport::journal::entriesOf("外部接口_刷新超表");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(
        calls[0].arguments,
        (std::vector<std::string>{std::to_string(db.connection()), std::to_string(listHandle),
                                  "pick_small", "select * from pick_rows", "1", "1", kEmployee}));

    // Pages outside 1..count show the nearest page.
    const struct {
        std::int32_t page;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {1, {3, 5, 8}}, {2, {13, 21, 34}}, {3, {55, 89}}, {9, {55, 89}}, {0, {3, 5, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // The statement now ends in a semicolon, which the call above did not have, and must page
        // just the same. Page 9 answers like page 3 and page 0 like page 1, and the returned count
        // stays 3.
        EXPECT_EQ(refresh("pick_small", "select * from pick_rows;", c.page), 3);
        EXPECT_EQ(rowValues(), c.ids);
        EXPECT_EQ(rt::ui::listColumnCount(list), 2);
    }
}

// The condition leaves the amounts 50 to 80, ids 21, 34, 55 and 89, so two pages with three rows
// on the first. A statement limit of 80 takes away id 89 and leaves one page; a limit of 50 leaves
// no row, and the page count is 0.
TEST_F(HostPickTest, SchemeConditionAppliesOnTopOfTheStatement) {
    addScheme("pick_big", "pick", "*", 3, "`数量` > 40", "('pick_big', 1, '名称', '名称', 100, 0)");
    EXPECT_EQ(refresh("pick_big", "select * from pick_rows", 1), 2);
    EXPECT_EQ(rowValues(), (std::vector<std::int64_t>{21, 34, 55}));
    EXPECT_EQ(refresh("pick_big", "select * from pick_rows where `数量` < 80", 1), 1);
    EXPECT_EQ(rowValues(), (std::vector<std::int64_t>{21, 34, 55}));
    EXPECT_EQ(refresh("pick_big", "select * from pick_rows where `数量` < 50", 1), 0);
    EXPECT_EQ(rt::ui::listRowCount(list), 0);
}

TEST_F(HostPickTest, EmptyOrUnknownSchemeClearsTheList) {
    for (const char* scheme : {"", "no_such_scheme"}) {
        SCOPED_TRACE(scheme);
        // Filling the list first makes the clearing visible; without it the checks below would
        // pass on a list that was never touched.
        ASSERT_EQ(refresh("pick_small", "select * from pick_rows", 1), 3);
        // A missing scheme is an ordinary answer of 0, unlike the -1 of a failing statement, and
        // here the columns go as well as the rows.
        EXPECT_EQ(refresh(scheme, "select * from pick_rows", 1), 0);
        EXPECT_EQ(rt::ui::listRowCount(list), 0);
        EXPECT_EQ(rt::ui::listColumnCount(list), 0);
    }
}

// The three statements fail for different reasons: an unknown table, a result without the id that
// row values and paging rely on, and an unfinished condition.
TEST_F(HostPickTest, FailingStatementAnswersMinusOneAndLeavesTheListCleared) {
    for (const char* sql : {"select * from no_such_table", "select `名称` from pick_rows",
                            "select * from pick_rows where"}) {
        SCOPED_TRACE(sql);
        ASSERT_EQ(refresh("pick_small", "select * from pick_rows", 1), 3);
        EXPECT_EQ(refresh("pick_small", sql, 1), -1);
        EXPECT_EQ(rt::ui::listRowCount(list), 0);
    }
}

TEST_F(HostPickTest, OnlyALivingReportListIsFilled) {
    const std::int32_t labelHandle = rt::ui::handleOf({kWindow, kLabel});
    const std::int32_t windowHandle = rt::ui::handleOf({kWindow, 0});
    // Zero, a control of another kind, the window itself and a number that names nothing are
    // refused alike.
    for (const std::int32_t handle : {0, labelHandle, windowHandle, 0x7ffffff0}) {
        SCOPED_TRACE(handle);
        EXPECT_EQ(refresh("pick_small", "select * from pick_rows", 1, handle), -1);
    }

    // The handle in listHandle now belongs to a window that is gone, and the refresh has to notice
    // that instead of using it.
    rt::ui::unload(kWindow);
    EXPECT_EQ(refresh("pick_small", "select * from pick_rows", 1), -1);
    // The window loaded again has a list of its own; the old handle still names nothing.
    ASSERT_TRUE(rt::ui::loadNonModal(kWindow));
    const std::int32_t newHandle = rt::ui::handleOf(list);
    ASSERT_NE(newHandle, listHandle);
    EXPECT_EQ(refresh("pick_small", "select * from pick_rows", 1), -1);
    // The refused call must not have reached the new list by way of the window and control
    // numbers, which are the same as before.
    EXPECT_EQ(rt::ui::listRowCount(list), 0);
    EXPECT_EQ(refresh("pick_small", "select * from pick_rows", 1, newHandle), 3);
    EXPECT_EQ(rt::ui::listRowCount(list), 3);
}

TEST_F(HostPickTest, BlobColumnsThatTheSchemeDoesNotShowAreNeverRead) {
    // 8 rows of 2 MB each: a page that read `select *` would move megabytes.
    ASSERT_TRUE(db.exec("update `pick_rows` set `内容` = repeat('x', 2000000)"));
    // Taken after the update, so only the three refreshes and the reading of the counter itself
    // lie in between.
    const std::int64_t before = bytesSent();
    for (const std::int32_t page : {1, 2, 3}) {
        ASSERT_EQ(refresh("pick_small", "select * from pick_rows", page), 3);
    }
    // The three pages cover 3, 3 and 2 rows, about 16 MB if the documents were sent; names and
    // amounts stay far below the bound.
    EXPECT_LT(bytesSent() - before, 100000);
    EXPECT_EQ(rowValues(), (std::vector<std::int64_t>{55, 89}));
}

TEST_F(HostPickTest, PagesReadFromTheEndShowTheSameRowsInTheSameOrder) {
    // Ids out of insertion order; the first n inserted rows are `数量` <= n*7.
    constexpr std::int64_t kOrderIds[] = {97, 4, 61, 18, 40, 2, 75, 33, 88, 11};
    ASSERT_TRUE(
        db.exec("create table `pick_order` (`id` int not null primary key, `名称` "
                "varchar(50) not null, `数量` int not null) engine=InnoDB default "
                "charset=gbk"));
    for (std::size_t i = 0; i < std::size(kOrderIds); ++i) {
        ASSERT_TRUE(db.exec("insert into `pick_order` values (" + std::to_string(kOrderIds[i]) +
                            ", '甲" + std::to_string(i + 1) + "', " + std::to_string((i + 1) * 7) +
                            ")"));
    }
    // The page size is part of the scheme, so each size in the cases below needs a scheme of its
    // own, found later by its number.
    for (const int size : {1, 2, 3, 4, 5, 7}) {
        const std::string no = "pick_p" + std::to_string(size);
        addScheme(
            no, "pick", "*", size, "",
            "('" + no + "', 1, '名称', '名称', 100, 0), ('" + no + "', 2, '数量', '数量', 60, 1)");
    }
    // A read from the end starts at the index's last entry and steps back from there.
    const auto backwardReads = [this] {
        // The two counters are added up, so the starting read counts even when the page needs no
        // further step back.
        rt::db::RecordSet set(
            rt::db::query(db.connection(),
                          "show session status where `Variable_name` in ('Handler_read_last', "
                          "'Handler_read_prev')"));
        EXPECT_TRUE(set.valid());
        std::int64_t reads = 0;
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            reads += std::stoll(rt::db::fieldText(set.handle(), "Value"));
        }
        return reads;
    };

    // fromEnd says whether the server should walk the page from the last `id` backwards.
    const struct {
        int rows;
        int size;
        std::int32_t page;
        bool fromEnd;
    } cases[] = {
        {8, 3, 1, false}, {8, 3, 2, true},  {8, 3, 3, true},  {10, 5, 1, false}, {10, 5, 2, true},
        {10, 4, 2, true}, {10, 4, 3, true}, {9, 2, 2, false}, {9, 2, 3, true},   {9, 2, 5, true},
        {7, 7, 1, false}, {1, 3, 1, false}, {1, 1, 1, false}, {8, 3, 9, true},
    };
    // The expected direction follows the shorter way. For 9 rows at 2 a page, page 2 has 2 rows
    // before it and 5 after it and is read forwards; page 3 has 4 before and 3 after and is read
    // from the end. A tie, as with 7 rows on one page of 7, goes forwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, page size " + std::to_string(c.size) +
                     ", page " + std::to_string(c.page));
        const std::string sql =
            "select * from pick_order where `数量` <= " + std::to_string(c.rows * 7);
        // Rounds up: 8 rows at 3 a page give 10 / 3 = 3 pages.
        const std::int32_t pages = (c.rows + c.size - 1) / c.size;
        // Page 9 of 3 is expected to show page 3. No case asks for a page below 1, so only the
        // upper end is limited.
        const std::int32_t shown = std::min(c.page, pages);

        std::vector<std::int64_t> ids;
        std::vector<std::string> cells;
        {
            // The reference is a plain forward query over the statement as a derived table. For 8
            // rows, size 3 and page 2 it skips three rows and gives the ids 33, 40 and 61.
            rt::db::RecordSet set(rt::db::query(
                db.connection(),
                "select `名称`,`数量`,`id` from (" + sql + ") as t order by `id` limit " +
                    std::to_string((shown - 1) * c.size) + "," + std::to_string(c.size)));
            ASSERT_TRUE(set.valid());
            for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
                ids.push_back(rt::db::fieldInt(set.handle(), "id"));
                cells.push_back(rt::db::fieldText(set.handle(), "名称") + "|" +
                                rt::db::fieldText(set.handle(), "数量"));
            }
        }
        ASSERT_FALSE(ids.empty());

        // Taken after the reference query, whose own index reads would otherwise count towards the
        // refresh.
        const std::int64_t before = backwardReads();
        ASSERT_EQ(refresh("pick_p" + std::to_string(c.size), sql, c.page), pages);
        const std::int64_t stepsBack = backwardReads() - before;
        // A page read backwards arrives as 61, 40, 33 and has to be turned round before it is
        // shown; comparing vectors catches a page left in reading order.
        EXPECT_EQ(rowValues(), ids);
        std::vector<std::string> shownCells;
        for (int row = 0; row < rt::ui::listRowCount(list); ++row) {
            shownCells.push_back(rt::ui::listCell(list, row, 0) + "|" +
                                 rt::ui::listCell(list, row, 1));
        }
        EXPECT_EQ(shownCells, cells);
        if (c.fromEnd) {
            EXPECT_GT(stepsBack, 0);
        } else {
            EXPECT_EQ(stepsBack, 0);
        }
    }
}

// Rows in `id` order with dates rising along it, as records are submitted; the documents make
// every row read from the table cost what it costs in a real list.
TEST_F(HostPickTest, APageOfTheNewestRowsReadsTheIndexOfItsConditionNotTheTable) {
    ASSERT_TRUE(
        db.exec("create table `pick_dated` (`id` int not null primary key, `名称` varchar(50) not "
                "null, `日期` varchar(19) not null, `内容` longblob null, key `ix_pick_dated_日期` "
                "(`日期`)) engine=InnoDB default charset=gbk"));
    // Fills the table on the server from MariaDB's sequence table. Row n is dated n hours after
    // the start of 2020, so id 2904, which is 121 days of 24 hours, is the first hour of May.
    ASSERT_TRUE(
        db.exec("insert into `pick_dated` select `seq`, concat('行', `seq`), "
                "date_format(date_add('2020-01-01', interval `seq` hour), '%Y-%m-%d %H:%i:%s'), "
                "repeat('x', 2000) from seq_1_to_3000"));
    // Refreshes the index statistics after the bulk insert, so the server plans with figures that
    // match the 3000 rows.
    ASSERT_TRUE(db.exec("analyze table `pick_dated`"));
    addScheme("pick_dated3", "pick", "*", 3, "", "('pick_dated3', 1, '名称', '名称', 100, 0)");
    const auto rowsRead = [this] {
        // The wildcard adds up the read counters of every access path, so a table scan shows as
        // clearly as an index walk.
        rt::db::RecordSet set(
            rt::db::query(db.connection(), "show session status like 'Handler_read%'"));
        EXPECT_TRUE(set.valid());
        std::int64_t reads = 0;
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            reads += std::stoll(rt::db::fieldText(set.handle(), "Value"));
        }
        return reads;
    };

    // The newest month holds 97 of the 3000 rows: its first, a middle and its last page; also
    // with a condition on `id` that lets the server walk a range of the primary key.
    const struct {
        const char* sql;
        std::int32_t page;
        std::vector<std::int64_t> ids;
    } cases[] = {
        {"select * from `pick_dated` where `日期` like '2020-05%'", 1, {2904, 2905, 2906}},
        {"select * from `pick_dated` where `日期` like '2020-05%'", 17, {2952, 2953, 2954}},
        {"select * from `pick_dated` where `日期` like '2020-05%'", 33, {3000}},
        {"select * from `pick_dated` where `id` > 2 and `日期` like '2020-05%'",
         1,
         {2904, 2905, 2906}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sql) + ", page " + std::to_string(c.page));
        const std::int64_t before = rowsRead();
        // 97 rows at 3 a page make 33 pages, the last with a single row. Page 17 skips 48 rows and
        // therefore starts at id 2904 + 48 = 2952.
        ASSERT_EQ(refresh("pick_dated3", c.sql, c.page), 33);
        EXPECT_EQ(rowValues(), c.ids);
        // Counting the month and finding its page reads a few hundred entries, not the table.
        EXPECT_LT(rowsRead() - before, 500);
    }
}

// The host may read a statement's rows from its table; what a list shows must stay what the
// statement as a derived table gives, also for statements it has to take as they are.
TEST_F(HostPickTest, EveryStatementShowsItsOwnRowsPageByPageWithTheSchemeCondition) {
    ASSERT_TRUE(
        db.exec("create table `pick_order` (`id` int not null primary key, `名称` varchar(50) not "
                "null, `数量` int not null, key `ix_pick_order_数量` (`数量`)) engine=InnoDB "
                "default charset=gbk"));
    // Since 101 is prime, the 40 ids are distinct, but they do not rise with the amount: the first
    // row gets id 7 and the fifteenth 105 % 101 = 4. Rows listed in amount order would therefore
    // be noticed.
    ASSERT_TRUE(
        db.exec("insert into `pick_order` select `seq` * 7 % 101, concat('甲', `seq`), `seq` * 3 "
                "from seq_1_to_40"));
    // Puts a closing bracket into the data, so a statement below can carry one inside a quoted
    // text and still match a row.
    ASSERT_TRUE(db.exec("update `pick_order` set `名称` = 'a)b' where `数量` = 30"));
    addScheme("pick_order4", "pick", "*", 4, "",
              "('pick_order4', 1, '名称', '名称', 100, 0), ('pick_order4', 2, '数量', '数量', 60, "
              "1)");
    // The doubled quotes are stored as single ones. 甲2 has amount 6 and passes only through the
    // second half of the condition, so the condition must stay grouped: joined without brackets to
    // a statement asking for amounts over 30, it would let 甲2 back in.
    addScheme("pick_order4c", "pick", "*", 4, "`数量` > 20 or `名称` = ''甲2''",
              "('pick_order4c', 1, '名称', '名称', 100, 0)");

    // Each form must survive being combined with paging and a condition: alternatives at the top
    // level, brackets inside texts and a comment, a subquery, an order of its own, a column list,
    // a table alias, odd spacing and a trailing semicolon. The list is sorted by id even where the
    // statement asks for another order.
    const char* statements[] = {
        "select * from pick_order",
        "select * from pick_order where `数量` <= 90",
        "SELECT  *  FROM  `pick_order`  WHERE `数量` < 30 or `数量` > 100 ;",
        "select * from pick_order where `名称` = 'a)b' or `名称` like '%(%' or `数量` % 9 = 0",
        "select * from pick_order where `id` in (select `id` from pick_order where `数量` > 60)",
        "select * from pick_order where /* ) or (1 = 1 */ `数量` < 60",
        "select * from pick_order where `数量` < 60 order by `名称`",
        "select `id`, `名称`, `数量` from pick_order where `数量` > 30",
        "select * from pick_order as o where o.`数量` > 30",
    };
    // A condition written against the derived table's name works only that way.
    addScheme("pick_order4t", "pick", "*", 4, "`t`.`数量` > 20",
              "('pick_order4t', 1, '名称', '名称', 100, 0)");

    const struct {
        // The scheme number goes to the refresh, while the condition is the same restriction
        // written out for the reference query, with its brackets already in place.
        const char* scheme;
        const char* condition;
    } schemes[] = {
        {"pick_order4", ""},
        {"pick_order4c", " where (`数量` > 20 or `名称` = '甲2')"},
        {"pick_order4t", " where (`t`.`数量` > 20)"},
    };
    for (const auto& [scheme, condition] : schemes) {
        for (const char* sql : statements) {
            SCOPED_TRACE(std::string(scheme) + ": " + sql);
            // The statement is put in brackets as a derived table, where a closing semicolon would
            // be a syntax error. The loop relies on the statement not being empty.
            std::string trimmed = sql;
            while (trimmed.back() == ';' || trimmed.back() == ' ')
                trimmed.pop_back();
            std::vector<std::int64_t> all;
            {
                rt::db::RecordSet set(rt::db::query(
                    db.connection(),
                    "select `id` from (" + trimmed + ") as t" + condition + " order by `id`"));
                ASSERT_TRUE(set.valid());
                for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
                    all.push_back(rt::db::fieldInt(set.handle(), "id"));
                }
            }
            // With no rows the page count would be 0 and the loop below would check nothing.
            ASSERT_FALSE(all.empty());
            // Rounds up for four rows a page: 30 rows give 33 / 4 = 8 pages, the last with two
            // rows.
            const auto pages = static_cast<std::int32_t>((all.size() + 3) / 4);
            for (std::int32_t page = 1; page <= pages; ++page) {
                SCOPED_TRACE(page);
                ASSERT_EQ(refresh(scheme, sql, page), pages);
                const auto from = all.begin() + (page - 1) * 4;
                // The last page may be short, and adding 4 there would step past the end of the
                // vector.
                const auto to = page == pages ? all.end() : from + 4;
                EXPECT_EQ(rowValues(), std::vector<std::int64_t>(from, to));
            }
        }
    }
}

// The three default schemes are not added here; they come with the test database, and the test
// ties their column layout to the tables they list.
TEST_F(HostPickTest, DefaultSchemesLayOutTheModulesLists) {
    ASSERT_TRUE(
        db.exec("insert into cs_item (`编号`, `名称`, `类型`, `起始时间`) values ('P1', '项目一', "
                "'item_2', '2024-03-01 08:30:00')"));
    ASSERT_TRUE(db.exec(
        "insert into cs_mklb (`模块编号`, `模块名称`, `所属项目`) values ('M1', '登录', 'P1')"));
    ASSERT_TRUE(db.exec(
        "insert into cs_gl (`编号`, `测试类型`, `测试人员`, `测试提交时间`, `修改情况`) values "
        "('P1_test_1_1', 'test_1', '张三', '2024-03-02 09:00:00', 1)"));
    const struct {
        const char* key;
        const char* sql;
        int columns;
        int cellColumn;
        const char* cell;
    } lists[] = {
        {"041_001", "select * from cs_gl", 9, 4, "1"},
        {"041_002", "select * from cs_item where id>0", 7, 5, "2024-03-01 08:30:00"},
        {"041_003", "select * from cs_mklb where `id`>0", 6, 1, "登录"},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.key);
        const std::string scheme = utf8(defaultScheme(db.connection(), l.key, kEmployee));
        // The default scheme's number is the list key with a suffix, a form that the filter tests
        // rely on as well.
        EXPECT_EQ(scheme, std::string(l.key) + "_default");
        EXPECT_EQ(refresh(scheme, l.sql, 1), 1);
        EXPECT_EQ(rt::ui::listColumnCount(list), l.columns);
        ASSERT_EQ(rt::ui::listRowCount(list), 1);
        EXPECT_EQ(rt::ui::listCell(list, 0, l.cellColumn), l.cell);
        EXPECT_EQ(rt::ui::listRowValue(list, 0), 1);
    }
}

// Each statement is a round trip and a plan on the server: a list's page costs its count and
// its page, a condition the plan question besides, and the scheme one statement, which the
// default-scheme answer just before already read.
TEST_F(HostPickTest, AListRefreshSendsItsCountItsPageAndOneSchemeStatement) {
    const struct {
        // The expected number of statements covers the lookup and the refresh together. A refresh
        // without a lookup reads the scheme itself, so both ways reach 3 without a condition and 4
        // with one.
        const char* name;
        bool lookUpDefault;
        const char* sql;
        std::int32_t page;
        std::int64_t statements;
        std::int64_t rows;
    } cases[] = {
        {"default scheme, then every row", true, "select * from pick_rows", 1, 3, 3},
        {"default scheme, then a condition", true, "select * from pick_rows where `数量` > 20", 1,
         4, 3},
        {"a later page", false, "select * from pick_rows", 2, 3, 3},
        {"a later page under a condition", false, "select * from pick_rows where `数量` > 20", 2, 4,
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = statementsSent();
        std::string scheme = "pick_small";
        if (c.lookUpDefault) scheme = utf8(defaultScheme(db.connection(), "pick", kEmployee));
        EXPECT_EQ(scheme, "pick_small");
        // Both statements fill more than one page: eight rows give 3 pages, and the six rows with
        // amounts over 20 give 2.
        EXPECT_GT(refresh(scheme, c.sql, c.page), 1);
        // The count of this call's own statement is not the refresh's.
        EXPECT_EQ(statementsSent() - before - 1, c.statements);
        EXPECT_EQ(rt::ui::listRowCount(list), c.rows);
        EXPECT_EQ(rt::ui::listColumnCount(list), 2);
    }
}

// An own scheme wins over everyone's, as with 1001 on k_a. Employee 1002 does own a scheme for
// k_b, but it is marked as a filter and is passed over. An unknown key gives an empty text, and an
// empty employee gets everyone's scheme.
TEST_F(HostPickTest, DefaultSchemeIsTheUsersOwnElseEveryonesElseNone) {
    addScheme("k_a_all", "k_a", "*", 20, "", "('k_a_all', 1, 'id', 'id', 50, 0)");
    addScheme("k_a_1001", "k_a", "1001", 20, "", "('k_a_1001', 1, 'id', 'id', 50, 0)");
    addScheme("k_b_all", "k_b", "*", 20, "", "('k_b_all', 1, 'id', 'id', 50, 0)");
    addScheme("k_b_filter", "k_b", "1002", 20, "", "('k_b_filter', 1, 'id', 'id', 50, 0)");
    // The helper has no argument for the filter mark, so it is set afterwards.
    ASSERT_TRUE(
        db.exec("update host_list_scheme set is_filter = 1 where scheme_no = 'k_b_filter'"));
    const struct {
        const char* key;
        const char* employee;
        const char* scheme;
    } cases[] = {
        {"k_a", "1001", "k_a_1001"}, {"k_a", "1002", "k_a_all"}, {"k_b", "1002", "k_b_all"},
        {"k_c", "1001", ""},         {"k_a", "", "k_a_all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "/" + c.employee);
        EXPECT_EQ(utf8(defaultScheme(db.connection(), c.key, c.employee)), c.scheme);
    }
}

TEST_F(HostPickTest, FilterChosenInTheDialogRestrictsTheRows) {
    ASSERT_TRUE(
        db.exec("insert into cs_gl (`编号`, `测试人员`, `测试提交时间`) values "
                "('T1', '张三', '2024-01-05 10:00:00'), ('T2', '李四', '2024-01-06 10:00:00'), "
                "('T3', '张三丰', '2024-01-07 10:00:00'), ('T4', '张三', '2024-01-01 10:00:00'), "
                "('T5', '50%人', '2024-01-08 10:00:00'), ('T6', '王_五', '2024-01-08 10:00:00')"));
    const struct {
        // One line per condition, with tabs between the joining word, the field, the operator and
        // the value; the dialog takes these lines as its answers.
        const char* script;
        std::set<std::string> rows;
    } cases[] = {
        {"并且\t测试人员\t包含\t张三\n并且\t测试提交时间\t大于\t2024-01-04", {"T1", "T3"}},
        {"并且\t测试人员\t等于\t李四\n或者\t编号\t等于\tT1", {"T1", "T2"}},
        {"并且\t测试人员\t开始于\t张三", {"T1", "T3", "T4"}},
        {"并且\t测试人员\t不等于\t张三\n并且\t测试提交时间\t小于\t2024-01-08", {"T2", "T3"}},
        {"并且\t测试人员\t包含\t%", {"T5"}},
        {"并且\t测试人员\t包含\t_", {"T6"}},
        {"并且\t测试人员\t等于\t' or 1=1 -- ", {}},
        {"并且\t编号\t等于\t\\' or 1=1 -- ", {}},
    };
    std::set<std::string> schemes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Queued right before the call that it answers.
        queueFilter(c.script);
        const std::string scheme = chooseFilter("041_001", "select * from cs_gl");
        ASSERT_FALSE(scheme.empty());
        schemes.insert(scheme);
        EXPECT_NE(scheme, "041_001_default");
        // A filter that matches nothing is still stored and gives a scheme number; only the
        // refresh then answers 0. The values with quotes and a backslash end up here because they
        // are compared as plain text.
        EXPECT_EQ(refresh(scheme, "select * from cs_gl", 1), c.rows.empty() ? 0 : 1);
        EXPECT_EQ(firstCells(), c.rows);
        // The filter scheme keeps the nine columns of the list's default scheme and differs in its
        // condition.
        EXPECT_EQ(rt::ui::listColumnCount(list), 9);
    }
    EXPECT_EQ(db.scalar("select count(*) from cs_gl"), "6");

    // The employee's filter scheme is his own, one for the list however often he filters, and
    // never his default.
    EXPECT_EQ(schemes.size(), 1u);
    EXPECT_EQ(db.scalar("select count(*) from host_list_scheme where is_filter = 1 and owner = "
                        "'1001' and list_key = '041_001' and page_size = 20"),
              "1");
    EXPECT_EQ(utf8(defaultScheme(db.connection(), "041_001", kEmployee)), "041_001_default");

    // The dialog offers one line per column of the scheme, with the field name first and its
    // caption after the tab.
    const std::string offered = offeredFields();
    EXPECT_EQ(offered.substr(0, offered.find('\n')), "编号\t编号");
    EXPECT_EQ(std::count(offered.begin(), offered.end(), '\n'), 8);
    EXPECT_NE(offered.find("测试提交时间\t提交时间"), std::string::npos);
}

// Filter schemes that earlier filters left behind go once the employee filters that list again;
// other lists' and other people's stay.
TEST_F(HostPickTest, FilteringAgainRemovesTheEmployeesOldFilterSchemesOfTheList) {
    const auto addFilterScheme = [this](const std::string& no, const std::string& key,
                                        const std::string& owner) {
        // The condition and the single column differ from what filtering writes, so a rewritten
        // scheme can be told from an untouched one.
        addScheme(no, key, owner, 20, "1=1", "('" + no + "', 1, '编号', '编号', 80, 0)");
        ASSERT_TRUE(
            db.exec("update host_list_scheme set is_filter = 1 where scheme_no = '" + no + "'"));
    };
    addFilterScheme("old_a", "041_001", "1001");
    addFilterScheme("old_b", "041_001", "1001");
    addFilterScheme("other_list", "041_002", "1001");
    addFilterScheme("other_person", "041_001", "1002");

    queueFilter("并且\t编号\t等于\tT1");
    const std::string scheme = chooseFilter("041_001", "select * from cs_gl");
    EXPECT_EQ(scheme, "old_a") << "the oldest is rewritten";
    // Only old_b has gone: the other two differ from the filtered list in the key or in the owner.
    EXPECT_EQ(db.scalar("select group_concat(scheme_no order by id) from host_list_scheme where "
                        "is_filter = 1"),
              "old_a,other_list,other_person");
    EXPECT_EQ(db.scalar("select filter_condition from host_list_scheme where scheme_no = 'old_a'"),
              "(`编号` = 'T1')");
    // A removed scheme takes its column rows along; they would otherwise be left under a number
    // that no scheme has.
    EXPECT_EQ(db.scalar("select count(*) from host_list_column where scheme_no = 'old_b'"), "0");
    // old_a started with one column, so equal counts show that its columns were replaced by those
    // of the default scheme.
    EXPECT_EQ(db.scalar("select count(*) from host_list_column where scheme_no = 'old_a'"),
              db.scalar("select count(*) from host_list_column where scheme_no = "
                        "'041_001_default'"));
}

// A condition longer than a scheme can store is refused with the limit named; the list's
// schemes stay as they were.
TEST_F(HostPickTest, FilterConditionsLongerThanASchemeHoldsAreRefusedNamingTheLimit) {
    // In GBK this is 32767 * 2 = 65534 bytes, one below the limit, so the value alone would fit
    // and the field name, operator and quotes around it take the condition over.
    std::string chinese;
    for (int i = 0; i < 32767; ++i)
        chinese += "张";
    // One such value fits easily, but three make 75000 bytes: the limit applies to the whole
    // condition, not to a single value.
    const std::string ascii(25000, 'y');
    const struct {
        const char* name;
        std::string script;
        bool stored;
    } cases[] = {
        {"within the limit", "并且\t测试人员\t包含\t" + std::string(30000, 'x'), true},
        {"one value of two-byte characters", "并且\t测试人员\t包含\t" + chinese, false},
        {"three values",
         "并且\t测试人员\t包含\t" + ascii + "\n或者\t编号\t包含\t" + ascii +
             "\n或者\t测试类型\t等于\t" + ascii,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One text that changes when a scheme is added, removed or given another condition. The
        // ifnull matters because concat with a null gives null, and group_concat would then leave
        // that scheme out. It is taken anew in each round, as the first case does store a scheme.
        const std::string before = db.scalar(
            "select group_concat(concat(scheme_no, md5(ifnull(filter_condition, ''))) order by "
            "id) from host_list_scheme");
        // Messages of an earlier round must not count towards the single one expected below.
        rt::ui::clearShownMessages();
        queueFilter(c.script.c_str());
        const std::string scheme = chooseFilter("041_001", "select * from cs_gl");
        const std::vector<rt::ui::ShownMessage> messages = rt::ui::shownMessages();
        if (c.stored) {
            EXPECT_FALSE(scheme.empty());
            EXPECT_TRUE(messages.empty());
            continue;
        }
        EXPECT_EQ(scheme, "");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].title, "筛选");
        EXPECT_NE(messages[0].text.find("65535 字节"), std::string::npos) << messages[0].text;
        EXPECT_EQ(db.scalar("select group_concat(concat(scheme_no, md5(ifnull(filter_condition, "
                            "''))) order by id) from host_list_scheme"),
                  before);
    }
}

TEST_F(HostPickTest, FilterCancelledOrUnanswerableChoosesNothing) {
    // Choosing nothing must also store nothing, so the count is compared again at the end.
    const std::string before = db.scalar("select count(*) from host_list_scheme");
    const struct {
        bool queued;
        const char* script;
    } cases[] = {
        {true, ""},                               // 取消
        {true, "并且\tid` = 1 or `id\t等于\t1"},  // a field the dialog does not offer
        {true, "并且\t测试人员\t像\t张三"},       // an operator it does not offer
        {false, ""},                              // nobody at the screen, no script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The last case queues nothing, which differs from queueing an empty script: one is an
        // unanswered dialog, the other a cancelled one.
        if (c.queued) queueFilter(c.script);
        EXPECT_EQ(chooseFilter("041_001", "select * from cs_gl"), "");
    }
    // A list without a scheme has nothing to filter.
    queueFilter("并且\t编号\t等于\t1");
    // A usable script is waiting here, so the empty answer comes from the missing scheme and not
    // from a missing choice.
    EXPECT_EQ(chooseFilter("041_999", "select * from cs_gl"), "");
    EXPECT_EQ(db.scalar("select count(*) from host_list_scheme"), before);
    // Calls that choose nothing are journalled too: the four cases and the one after them.
    EXPECT_EQ(hostsupport::journal::entriesOf("外部接口_筛选").size(), std::size(cases) + 1);
}

// With a person at the screen the dialog runs modally; the person's choice is the answer.
TEST_F(HostPickTest, PersonAtTheScreenBuildsTheFilter) {
    ASSERT_TRUE(
        db.exec("insert into cs_gl (`编号`, `测试人员`) values ('T1', '张三'), ('T2', '李四')"));
    std::string title;
    std::string scheme;
    {
        // The inner block limits the interactive mode to this one filter call. Title and scheme
        // are declared outside it because they are checked after it ends.
        const testsupport::InteractiveScope person;
        const testsupport::OnModalDialog play([&](QDialog* dialog) {
            title = dialog->windowTitle().toStdString();
            QComboBox* field = nullptr;
            QComboBox* op = nullptr;
            // The boxes are told apart by what they offer, since findText gives -1 for a missing
            // entry; the test thus depends on neither object names nor their order.
            for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
                if (box->findText(QStringLiteral("测试人员")) >= 0) field = box;
                if (box->findText(QStringLiteral("不等于")) >= 0) op = box;
            }
            const QList<QLineEdit*> values = dialog->findChildren<QLineEdit*>();
            QPushButton* ok = nullptr;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("确定")) ok = button;
            }
            // A dialog that cannot be driven is closed, so the test ends instead of waiting.
            if (field == nullptr || op == nullptr || values.size() != 1 || ok == nullptr) {
                dialog->reject();
                return;
            }
            field->setCurrentIndex(field->findText(QStringLiteral("测试人员")));
            op->setCurrentIndex(op->findText(QStringLiteral("不等于")));
            values.front()->setText(QStringLiteral("张三"));
            // Accepts the dialog, which ends its modal loop and lets the waiting filter call
            // return.
            ok->click();
        });
        // Waits inside the dialog's modal loop, so the callback above runs during this call.
        scheme = chooseFilter("041_001", "select * from cs_gl");
    }

    EXPECT_EQ(title, "筛选");
    ASSERT_FALSE(scheme.empty());
    // The person excluded 张三, which takes out T1 and leaves a single page holding T2.
    EXPECT_EQ(refresh(scheme, "select * from cs_gl", 1), 1);
    EXPECT_EQ(firstCells(), (std::set<std::string>{"T2"}));
}

// Comparing whole sets fails on a missing routine as well as on an extra function that the library
// lets out, so a new export has to be entered here too.
TEST_F(HostPickTest, LibraryExportsExactlyItsThreeRoutines) {
    const std::vector<testsupport::DynamicSymbol> symbols = testsupport::definedSymbols("hostpick");
    ASSERT_FALSE(symbols.empty()) << "nm gave nothing";
    EXPECT_EQ(
        testsupport::functionsOf(symbols),
        (std::set<std::string>{"外部接口_取默认方案编号", "外部接口_刷新超表", "外部接口_筛选"}));
}

}  // namespace
