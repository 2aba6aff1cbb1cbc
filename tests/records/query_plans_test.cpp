// The plans the server chooses for every statement that MainWindow's navigation, search, record
// display and refresh send, the module's own and the host's count and page queries, on a table
// of many records whose documents make every row read from it cost what it costs for real.
// Each statement finds its rows through the index of its condition: none reads the whole table
// of test records, and none walks it in `id` order hoping to meet its rows early.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "forms/main_window_units.h"
#include "frame/module_state.h"
#include "module/register_windows.h"
#include "runtime/bytes.h"
#include "runtime/codec.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "services/data_service.h"
#include "testsupport/module_session.h"
#include "testsupport/test_database.h"

namespace {

namespace units = testmanage::forms::main_window;
using rt::ui::ControlRef;

// At 50 minutes apart, 20000 records span about 694 days, from 1 January of last year into late
// November of this one, so both years hold thousands of rows.
constexpr int kRecords = 20000;

// Answers -1 for a character that is no hex digit, so the lower bounds in loggedStatement reject
// it along with digits that are too small.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The general log keeps the bytes of a GBK statement that are no UTF-8 as "\xHH".
std::string loggedStatement(const rt::Bytes& logged) {
    const std::string text(logged.begin(), logged.end());
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only an escape whose first digit is 8 or more is turned back: "\xD6" becomes the byte
        // 0xD6, while "\x41" stays four characters, as it can only be text of the statement
        // itself. The length test keeps the look-ahead inside the string.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            hexValue(text[i + 2]) >= 8 && hexValue(text[i + 3]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 3;
            continue;
        }
        bytes += text[i];
    }
    // Converted only once all bytes are back, because the two bytes of one GBK character may come
    // from two escapes or from an escape and a plain character.
    return rt::gbk::toUtf8Lenient(bytes);
}

// One row of `explain`. The indexes are a set because a merged access names several of them in one
// field.
struct PlanRow {
    std::string table;
    std::string type;
    std::set<std::string> keys;
    std::string extra;
};

class QueryPlans : public records_session::ModuleSessionTest {
  protected:
    static void SetUpTestSuite() {
        ModuleSessionTest::SetUpTestSuite();
        if (bound_) testmanage::registerWindows();
    }

    // The records go in before the window loads, so MainWindow works on full, analysed tables. The
    // server's log settings are touched last, once everything that can fail earlier has passed.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(expectSessionReady());
        ASSERT_NO_FATAL_FAILURE(insertRecords());
        startSession("1001", "0410");
        ASSERT_NO_FATAL_FAILURE(loadMainWindow());
        // The general log covers every connection of the server; statementsOf uses this id to keep
        // only what was sent over this one.
        const std::string thread = db_.scalar("select connection_id()");
        ASSERT_FALSE(thread.empty());
        thread_ = thread;
        // Both settings are global to the server and outlive the test, so they are read before the
        // first change. A non-empty savedOutput_ also tells TearDown that there is something to
        // restore.
        savedOutput_ = db_.scalar("select @@global.log_output");
        savedLog_ = db_.scalar("select @@global.general_log");
        ASSERT_TRUE(db_.exec("set global general_log = 0"));
        ASSERT_TRUE(db_.exec("set global log_output = 'TABLE'"));
    }

    void TearDown() override {
        // Skipped when SetUp stopped before reading the settings. Logging goes off first, so the
        // table can be emptied and the output switched without new entries arriving from here.
        if (!savedOutput_.empty()) {
            db_.exec("set global general_log = 0");
            db_.exec("truncate table mysql.general_log");
            db_.exec("set global log_output = '" + savedOutput_ + "'");
            db_.exec("set global general_log = " + savedLog_);
        }
        endSession();
    }

    // Records of 200 modules of 20 projects over last year and this one, `id` in the order of
    // submission, every tenth with an attachment: the newest year and month hold so many rows
    // that the server would rather walk the table in `id` order than sort them.
    void insertRecords() {
        // Each tree has a root under '0' and leaves numbered 2 to 4, which is what `2 + seq % 3`
        // yields in the inserts below; a leaf added here needs that formula changed too.
        ASSERT_TRUE(db_.exec(
            "insert into personmanage_sort (`类别编号`, `类别名称`, `上级编号`, `分类项`) values "
            "('item_1', '项目类型', '0', 'item'), ('item_2', '应用软件', 'item_1', 'item'), "
            "('item_3', '嵌入式系统', 'item_1', 'item'), ('item_4', '数据平台', 'item_1', "
            "'item'), ('test_1', '测试类型', '0', 'test'), ('test_2', '功能测试', 'test_1', "
            "'test'), ('test_3', '性能测试', 'test_1', 'test'), ('test_4', '界面测试', "
            "'test_1', 'test')"));
        ASSERT_TRUE(
            db_.exec("insert into cs_item (`名称`, `类型`, `编号`, `负责人`) select concat('项目', "
                     "seq), concat('item_', 2 + seq % 3), concat('P', lpad(seq, 2, '0')), '张三' "
                     "from seq_1_to_20"));
        // Ten modules to a project: module 38 gives (38 - 1) div 10 + 1 = 4, so M038 belongs to
        // P04. The records below must derive the same pair.
        ASSERT_TRUE(db_.exec(
            "insert into cs_mklb (`模块名称`, `所属项目`, `模块编号`, `负责人员`) select "
            "concat('模块', seq), concat('P', lpad((seq - 1) div 10 + 1, 2, '0')), concat('M', "
            "lpad(seq, 3, '0')), '李四' from seq_1_to_200"));
        const int year = std::stoi(db_.scalar("select year(now())"));
        // 37 and 200 share no factor, so the modules take turns and each gets 100 records
        // scattered over the whole `id` range. For seq 1 the remainder is 37, giving M038, P04,
        // test_3 and the number M038_test_3_1, submitted at 08:50 on the first day. The 800
        // characters of document make each row wide.
        ASSERT_TRUE(db_.exec(
            "insert into cs_gl (`编号`, `测试人员`, `模块编号`, `所属项目`, `测试类型`, "
            "`测试提交时间`, `测试备注`, `是否有测试附件`) select concat(m, '_test_', t, '_', "
            "seq), '王五', m, p, concat('test_', t), date_format(date_add('" +
            std::to_string(year - 1) +
            "-01-01 08:00:00', interval seq * 50 minute), "
            "'%Y-%m-%d %H:%i:%s'), repeat('文', 800), seq % 10 = 0 "
            "from (select seq, concat('M', lpad(1 + seq * 37 % 200, "
            "3, '0')) m, concat('P', lpad(seq * 37 % 200 div 10 + 1, "
            "2, '0')) p, 2 + seq % 3 t from seq_1_to_" +
            std::to_string(kRecords) + ") as s"));
        // `id` % 10 here and seq % 10 above mark the same records only while ids are handed out
        // from 1 in the order of seq.
        ASSERT_TRUE(
            db_.exec("insert into cs_fj (`编号`, `附件类别`, `文件名`, `项目`, `模块`, `附件`) "
                     "select `编号`, '测试附件', 'log.txt', `所属项目`, `模块编号`, repeat('x', "
                     "500) from cs_gl where `id` % 10 = 0"));
        // Refreshes the index statistics, so the optimizer judges the tables by the rows just
        // loaded and not by what it knew of them before.
        ASSERT_TRUE(db_.exec("analyze table cs_gl, cs_fj, cs_item, cs_mklb, personmanage_sort"));
    }

    // Every statement that the session's connection sent while `action` ran.
    std::vector<std::string> statementsOf(const std::function<void()>& action) {
        std::vector<std::string> statements;
        // Emptying the table first leaves only this action's entries. If either statement fails
        // the result is empty, which the test reports through its count of selects.
        if (!db_.exec("truncate table mysql.general_log") ||
            !db_.exec("set global general_log = 1")) {
            return statements;
        }
        action();
        // Logging stops before the log is read, so the reading query does not show up among the
        // action's statements.
        db_.exec("set global general_log = 0");
        // The cast hands over the logged bytes without a character set conversion, leaving the
        // decoding to loggedStatement.
        rt::db::RecordSet set(rt::db::query(
            db_.connection(),
            "select cast(`argument` as binary) as `statement` from mysql.general_log where "
            "`command_type` = 'Query' and `thread_id` = " +
                thread_));
        EXPECT_TRUE(set.valid());
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            statements.push_back(loggedStatement(rt::db::fieldBytes(set.handle(), "statement")));
        return statements;
    }

    // Explains the statement on the connection that sent it, so it is planned under the same
    // session settings and default database.
    std::vector<PlanRow> planOf(const std::string& statement) {
        std::vector<PlanRow> plan;
        rt::db::RecordSet set(rt::db::query(db_.connection(), "explain " + statement));
        EXPECT_TRUE(set.valid()) << statement;
        for (; set.valid() && !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            PlanRow row{rt::db::fieldText(set.handle(), "table"),
                        rt::db::fieldText(set.handle(), "type"),
                        {},
                        rt::db::fieldText(set.handle(), "Extra")};
            // Splits the comma-separated index names: "ix_a,ix_b" gives "ix_a", then restarts at 5
            // and takes the rest, since the length passed to substr is then larger than what
            // remains. An empty field adds nothing.
            const std::string keys = rt::db::fieldText(set.handle(), "key");
            std::size_t start = 0;
            while (start < keys.size()) {
                const std::size_t comma = keys.find(',', start);
                row.keys.insert(keys.substr(start, comma - start));
                start = comma == std::string::npos ? keys.size() : comma + 1;
            }
            plan.push_back(row);
        }
        return plan;
    }

    // Finds an item by its exact text, the first one if several match, and answers -1 if there is
    // none.
    int treeItem(const std::string& text) {
        for (int i = 0; i < rt::ui::treeCount(units::树型框_BUG); ++i) {
            if (rt::ui::treeText(units::树型框_BUG, i) == text) return i;
        }
        return -1;
    }

    // Kept as text because it is only ever appended to the query on the log.
    std::string thread_;
    std::string savedOutput_;
    std::string savedLog_;
};

// Pending events are handled before returning, so statements sent from them still fall inside the
// logged span of statementsOf.
void pickMode(int mode) {
    rt::ui::comboUserPick(units::组合框_BUG, mode);
    rt::ui::processEvents();
}

// The item becomes current before the event is raised, so a handler finds the same item whether it
// reads the tree or the event's index.
void chooseNode(int item) {
    rt::ui::treeSetCurrent(units::树型框_BUG, item);
    rt::ui::EventArgs args;
    args.index = item;
    rt::ui::raise(units::树型框_BUG, rt::ui::Event::ItemChosen, args);
}

void chooseRow(ControlRef list, int row) {
    rt::ui::listSetCurrentRow(list, row);
    rt::ui::EventArgs args;
    args.index = row;
    rt::ui::raise(list, rt::ui::Event::ItemChosen, args);
}

// The mode is picked first, and its own statements are logged as part of the search. A negative
// scope leaves the scope box as picking the mode left it.
void search(int mode, int scope, bool contains, const std::string& q) {
    pickMode(mode);
    if (scope >= 0) rt::ui::comboSetIndex(units::组合框_查找范围, scope);
    rt::ui::setChecked(units::选择框1, contains);
    rt::ui::setText(units::编辑框_查询, q);
    rt::ui::raise(units::超级按钮_查询, rt::ui::Event::Clicked);
}

struct ActionCase {
    const char* name;
    std::function<void()> action;
    // Indexes of which the action's statements use each one; PRIMARY: by `id` only.
    std::set<std::string> keys;
};

// Runs each action with the log on, then explains every select it sent. Each plan must avoid
// whole-table reads and filtered walks by `id`, and together the plans of an action must use every
// index named in its case.
TEST_F(QueryPlans, EveryStatementFindsItsRowsThroughTheIndexOfItsCondition) {
    const std::string newest = db_.scalar("select max(`测试提交时间`) from cs_gl");
    // Nineteen characters is the form "2026-11-26 18:40:00"; the substr positions below depend on
    // it and build the tree labels "2026年", "2026年11月" and "2026年11月26日".
    ASSERT_EQ(newest.size(), 19U);
    const std::string year = newest.substr(0, 4) + "年";
    const std::string month = year + newest.substr(5, 2) + "月";
    const std::string day = month + newest.substr(8, 2) + "日";
    // A record far from both ends of the table, so a walk in `id` order from either side would
    // pass thousands of rows before reaching it.
    const std::string number = db_.scalar("select `编号` from cs_gl where `id` = 12345");

    // The order matters, since all cases act on one window: a tree node can be chosen only after
    // its grouping was picked, and a row only from a list that an earlier case filled. The project
    // row needs the project type before it, the module row needs the project.
    const ActionCase cases[] = {
        {"grouping by submission time", [] { pickMode(0); }, {"ix_cs_gl_测试提交时间"}},
        {"the newest year", [&] { chooseNode(treeItem(year)); }, {"ix_cs_gl_测试提交时间"}},
        {"the newest month", [&] { chooseNode(treeItem(month)); }, {"ix_cs_gl_测试提交时间"}},
        {"the newest day", [&] { chooseNode(treeItem(day)); }, {"ix_cs_gl_测试提交时间"}},
        {"the last page of the newest year",
         [&] {
             chooseNode(treeItem(year));
             rt::ui::raise(units::超级按钮_尾页1, rt::ui::Event::Clicked);
         },
         {"ix_cs_gl_测试提交时间"}},
        {"a test record with an attachment chosen",
         [] {
             const ControlRef list = units::超级列表框_BUG显示;
             int row = 0;
             // The row's value is the record's `id`, and those divisible by ten were given an
             // attachment.
             while (row < rt::ui::listRowCount(list) && rt::ui::listRowValue(list, row) % 10 != 0)
                 ++row;
             ASSERT_LT(row, rt::ui::listRowCount(list));
             chooseRow(list, row);
         },
         {"PRIMARY", "ix_cs_fj_编号"}},
        {"grouping by test type", [] { pickMode(2); }, {"ix_personmanage_sort_分类项"}},
        {"a test type", [&] { chooseNode(treeItem("性能测试")); }, {"ix_cs_gl_测试类型"}},
        {"grouping by project type", [] { pickMode(1); }, {"ix_personmanage_sort_分类项"}},
        {"a project type", [&] { chooseNode(treeItem("应用软件")); }, {"ix_cs_item_类型"}},
        {"a project",
         [] { chooseRow(units::超级列表框_项目, 0); },
         {"PRIMARY", "ix_cs_mklb_所属项目"}},
        {"a module", [] { chooseRow(units::超级列表框_模块, 0); }, {"PRIMARY", "ix_cs_gl_模块"}},
        {"search, equal number",
         [&] { search(0, -1, false, number); },
         {"ix_cs_gl_查找_编号", "ix_cs_gl_查找_模块编号", "ix_cs_gl_查找_测试类型"}},
        {"search, equal module",
         [] { search(2, -1, false, "m017"); },
         {"ix_cs_gl_查找_编号", "ix_cs_gl_查找_模块编号", "ix_cs_gl_查找_测试类型"}},
        {"search, number as a pattern",
         [&] { search(1, 2, false, number); },
         {"ix_cs_gl_查找_编号", "ix_cs_gl_查找_模块编号", "ix_cs_gl_查找_测试类型"}},
        {"search, number prefix",
         [] { search(1, 2, false, "M017_test_3_1%"); },
         {"ix_cs_gl_查找_编号", "ix_cs_gl_查找_模块编号", "ix_cs_gl_查找_测试类型"}},
        {"search, contains a number", [&] { search(0, -1, true, number); }, {"ix_cs_gl_id_查找"}},
        {"search, contains in every record",
         [] { search(1, 2, true, "test"); },
         {"ix_cs_gl_id_查找"}},
        {"refresh of the main lists",
         [] {
             // A failed assertion in here leaves only the lambda; statementsOf still switches the
             // log off afterwards.
             ASSERT_TRUE(testmanage::g_dataService != nullptr);
             testmanage::g_dataService->RefreshMainLists();
         },
         {"PRIMARY"}},
    };
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> statements = statementsOf(c.action);
        std::set<std::string> used;
        int selects = 0;
        for (const std::string& statement : statements) {
            // The log also holds statements that are no select, such as the one that switches
            // logging off; they are neither counted nor explained.
            if (statement.rfind("select", 0) != 0) continue;
            ++selects;
            // A walk the server gives up after a few rows may try its luck.
            const std::size_t bound = statement.rfind(" rows examined ");
            if (bound != std::string::npos) {
                // The offset 15 is the length of " rows examined ", so "limit 20 rows examined
                // 5000" reads 5000. The ceiling is half the table, and such a statement adds
                // nothing to the indexes used.
                EXPECT_LE(std::stoll(statement.substr(bound + 15)), 10000) << statement;
                continue;
            }
            for (const PlanRow& row : planOf(statement)) {
                SCOPED_TRACE(statement);
                // Derived tables are the page's few ids; the host's own tables are its own.
                if (row.table.empty() || row.table.front() == '<' ||
                    row.table.rfind("host_", 0) == 0) {
                    continue;
                }
                used.insert(row.keys.begin(), row.keys.end());
                EXPECT_NE(row.type, "ALL") << row.table << " read whole";
                // Type "index" is a read of an entire index, here the primary key, and "Using
                // where" means rows are discarded on the way. Walking `id` without a condition is
                // allowed, because then every row met is wanted.
                const bool walksById = row.type == "index" && row.keys.count("PRIMARY") != 0U &&
                                       row.extra.find("Using where") != std::string::npos;
                EXPECT_FALSE(walksById) << row.table << " walked in `id` order for its rows";
            }
        }
        // Without this, an action that sent nothing or a log that stayed empty would pass every
        // check above.
        EXPECT_GT(selects, 0);
        // Further indexes may appear in the plans; only the absence of an expected one fails.
        for (const std::string& key : c.keys)
            EXPECT_EQ(used.count(key), 1U) << key;
    }
}

}  // namespace
