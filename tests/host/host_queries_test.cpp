// The query and transaction routines, called by name through the loaded libraries with GBK
// texts, as the module calls them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/db.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::gbk;
using testsupport::HostLibrary;
using testsupport::utf8;

using SingleQuery = const char*(std::int32_t, const char*, const char*);
using ConnSql = std::int32_t(std::int32_t, const char*);
using ServerTime = const char*(std::int32_t);
using AuditReport = void(std::int32_t, const char*, const char*, const char*, const char*);

// Ties nine library routines, looked up by name, to one database connection for each test.
// GoogleTest builds a new object per test, so the members are set up again each time. Texts go to
// the routines as GBK, while the rt::db calls and db.exec take the UTF-8 of this source; rt::db
// reads back what the routines did.
class HostQueriesTest : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body. That is why the tests call the
    // routine pointers and use conn without checking them again.
    void SetUp() override {
        // The load checks stand before the lookups, so a library that did not load is reported
        // with its own error and not as a missing routine.
        ASSERT_TRUE(common.loaded()) << common.error();
        ASSERT_TRUE(base.loaded()) << base.error();
        singleQuery = common.routine<SingleQuery>("外部接口_单项查询");
        multiQuery = common.routine<ConnSql>("外部接口_多项查询");
        execute = common.routine<ConnSql>("外部接口_执行语句");
        exists = common.routine<ConnSql>("外部接口_记录是否存在");
        serverTime = common.routine<ServerTime>("外部接口_取服务器时间");
        begin = base.routine<ConnSql>("外部接口_开始事务");
        rollback = base.routine<ConnSql>("外部接口_回滚事务");
        commit = base.routine<ConnSql>("外部接口_保存事务");
        auditReport = base.routine<AuditReport>("外部接口_日志报告");
        ASSERT_TRUE(singleQuery && multiQuery && execute && exists && serverTime && begin &&
                    rollback && commit && auditReport);
        conn = db.connection();
        ASSERT_GT(conn, 0);
    }

    // Both GBK temporaries live until the end of the full expression, so their pointers hold for
    // the whole call. The answer is converted into a string of its own, which a later call of the
    // routine cannot change.
    std::string single(std::string_view sql, std::string_view column) {
        return utf8(singleQuery(conn, gbk(sql).c_str(), gbk(column).c_str()));
    }
    // Counted on a connection of its own, so only committed rows count.
    std::int64_t committedCount(std::string_view sql) {
        // The statement must name its count "n". A failed query gives -1, which no real count can
        // equal, so it cannot pass for an empty table.
        const std::int32_t other = rt::db::connectLike(conn);
        rt::db::RecordSet set(rt::db::query(other, sql));
        const std::int64_t count = set.valid() ? rt::db::fieldInt(set.handle(), "n") : -1;
        // The record set is let go before the connection it was read from is closed.
        set.reset();
        rt::db::disconnect(other);
        return count;
    }

    // Declared first and therefore destroyed last, after both libraries.
    testsupport::TestDatabase db;
    std::int32_t conn = 0;
    HostLibrary common{"hostcommon"};
    HostLibrary base{"hostbase"};
    SingleQuery* singleQuery = nullptr;
    ConnSql* multiQuery = nullptr;
    ConnSql* execute = nullptr;
    ConnSql* exists = nullptr;
    ServerTime* serverTime = nullptr;
    ConnSql* begin = nullptr;
    ConnSql* rollback = nullptr;
    ConnSql* commit = nullptr;
    AuditReport* auditReport = nullptr;
};

TEST_F(HostQueriesTest, SingleValueAnswersTheNamedColumnOrWrong) {
    ASSERT_TRUE(db.exec("insert into cs_fj (`编号`, `文件名`) values ('T-1', '说明.txt')"));
    struct Case {
        const char* sql;
        const char* column;
        const char* expected;
    };
    // The title in the second case is not inserted here, so it rests on the rows the test database
    // starts with. The count(*) case shows that a count of zero is a value, "0", unlike a query
    // without a row.
    const Case cases[] = {
        {"select `文件名` from cs_fj where `编号` = 'T-1'", "文件名", "说明.txt"},
        {"select title from host_title where menu_no = ''", "title", "测试管理系统"},
        {"select count(*) from cs_fj where `编号` = 'none'", "count(*)", "0"},
        // The select expression itself names the column.
        {"select max(id) - max(id) from cs_fj", "max(id) - max(id)", "0"},
        // No row, a NULL and an unknown column are no value.
        {"select `文件名` from cs_fj where `编号` = 'none'", "文件名", "{wrong}"},
        {"select max(id) from cs_fj where `编号` = 'none'", "max(id)", "{wrong}"},
        {"select `文件名` from cs_fj", "编号", "{wrong}"},
        {"select nothing from no_such_table", "nothing", "{wrong}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(single(c.sql, c.column), c.expected) << c.sql;
    }
    // 0x81 opens a two-byte GBK character, and here the text ends before the second byte.
    EXPECT_EQ(utf8(singleQuery(conn, "select 1 as \x81", "x")), "{wrong}") << "not GBK";
    EXPECT_EQ(utf8(singleQuery(0, "select 1 as x", "x")), "{wrong}") << "no connection";
}

TEST_F(HostQueriesTest, MultiQueryGivesARecordSetAlsoWithoutRows) {
    // The table is still empty at this point. A positive handle with zero rows is what tells an
    // empty result from a failed query, which gives 0 further down.
    const std::int32_t empty = multiQuery(conn, gbk("select id, `文件名` from cs_fj").c_str());
    ASSERT_GT(empty, 0);
    EXPECT_EQ(rt::db::rowCount(empty), 0);
    EXPECT_TRUE(rt::db::atEnd(empty));
    // The caller owns the handle that the routine returns and has to release it.
    rt::db::release(empty);

    ASSERT_TRUE(
        db.exec("insert into cs_fj (`编号`, `文件名`) values ('T-1', '甲'), ('T-2', '乙')"));
    const std::int32_t two =
        multiQuery(conn, gbk("select `文件名` from cs_fj order by `编号`").c_str());
    ASSERT_GT(two, 0);
    EXPECT_EQ(rt::db::rowCount(two), 2);
    EXPECT_EQ(rt::db::fieldText(two, "文件名"), "甲") << "the first row is current";
    // Reading starts on the first row, so one step reaches the second; a loop that stepped before
    // reading would miss '甲'.
    EXPECT_TRUE(rt::db::next(two));
    EXPECT_EQ(rt::db::fieldText(two, "文件名"), "乙");
    rt::db::release(two);

    EXPECT_EQ(multiQuery(conn, "select * from no_such_table"), 0);
    EXPECT_EQ(multiQuery(conn, "select \x81"), 0);
}

TEST_F(HostQueriesTest, ExecuteSucceedsAlsoWhenNoRowChanges) {
    // The update matches nothing, yet the answer is not 0: it reports whether the statement ran,
    // not how many rows it touched.
    EXPECT_NE(execute(conn, gbk("update cs_fj set `文件名` = '无' where `编号` = 'none'").c_str()),
              0);
    EXPECT_NE(execute(conn, gbk("insert into cs_fj (`编号`) values ('新')").c_str()), 0);
    // Finding the row by '新' through the query routine also shows that the GBK text of the insert
    // reached the table as that same character.
    EXPECT_EQ(single("select count(*) as n from cs_fj where `编号` = '新'", "n"), "1");
    EXPECT_EQ(execute(conn, "update no_such_table set a = 1"), 0);
    // The byte after 0x81 is the quote, 0x27, which cannot be the second half of a GBK character.
    EXPECT_EQ(execute(conn, "insert into cs_fj (`编号`) values ('\x81')"), 0) << "not GBK";
    EXPECT_EQ(execute(0, "delete from cs_fj"), 0);
}

TEST_F(HostQueriesTest, RecordExistsOnlyForAtLeastOneRow) {
    ASSERT_TRUE(db.exec("insert into cs_fj (`编号`) values ('T-1')"));
    EXPECT_GT(exists(conn, gbk("select id from cs_fj where `编号` = 'T-1'").c_str()), 0);
    EXPECT_EQ(exists(conn, gbk("select id from cs_fj where `编号` = 'T-2'").c_str()), 0);
    // A failed query gives 0 just as a missing row does, so the caller cannot tell the two apart
    // by this answer.
    EXPECT_EQ(exists(conn, "select id from no_such_table"), 0);
}

TEST_F(HostQueriesTest, ServerTimeIsInMysqlNotation) {
    const std::string now = utf8(serverTime(conn));
    // YYYY-MM-DD hh:mm:ss
    const std::string shape = "dddd-dd-dd dd:dd:dd";
    // Fatal on purpose: the loop indexes both strings by the length of shape, 19 characters, and a
    // shorter answer such as "{wrong}" would be read past its end.
    ASSERT_EQ(now.size(), shape.size()) << now;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A 'd' stands for any digit; the other characters must match exactly, such as '-' at
        // index 4, the space at 10 and ':' at 13.
        if (shape[i] == 'd') {
            EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
        } else {
            EXPECT_EQ(now[i], shape[i]) << now;
        }
    }
    // The year is compared with the database server's own clock, so the test does not depend on
    // the clock of the machine it runs on.
    rt::db::RecordSet year(rt::db::query(conn, "select year(now()) as y"));
    ASSERT_TRUE(year.valid());
    EXPECT_EQ(now.substr(0, 4), rt::db::fieldText(year.handle(), "y"));
    EXPECT_EQ(utf8(serverTime(0)), "{wrong}");
}

TEST_F(HostQueriesTest, RollbackUndoesRowsAndDirectBlobWrites) {
    ASSERT_TRUE(db.exec("insert into cs_fj (`编号`, `附件`) values ('T-1', 'old')"));
    const std::string tables = gbk("cs_gl,cs_fj");
    ASSERT_NE(begin(conn, tables.c_str()), 0);
    // This write goes through the runtime and not through the execute routine, but on the same
    // connection, so it has to fall under the transaction that the library began.
    ASSERT_TRUE(rt::db::writeBytes(conn, "cs_fj", "附件", "`编号` = 'T-1'", rt::bytesOf("new")));
    ASSERT_NE(execute(conn, gbk("insert into cs_fj (`编号`) values ('T-2')").c_str()), 0);
    // T-1 was stored before the transaction and T-2 inside it, so another connection counts 1.
    EXPECT_EQ(committedCount("select count(*) as n from cs_fj"), 1) << "not visible before commit";
    ASSERT_NE(rollback(conn, tables.c_str()), 0);

    rt::db::RecordSet set(rt::db::query(conn, "select `编号`, `附件` from cs_fj"));
    ASSERT_TRUE(set.valid());
    ASSERT_EQ(rt::db::rowCount(set.handle()), 1);
    EXPECT_EQ(rt::db::fieldBytes(set.handle(), "附件"), rt::bytesOf("old"));
}

TEST_F(HostQueriesTest, CommitKeepsWhatTheTransactionWrote) {
    const std::string tables = gbk("cs_fj");
    ASSERT_NE(begin(conn, tables.c_str()), 0);
    ASSERT_NE(execute(conn, gbk("insert into cs_fj (`编号`) values ('T-1')").c_str()), 0);
    ASSERT_NE(commit(conn, tables.c_str()), 0);
    EXPECT_EQ(committedCount("select count(*) as n from cs_fj"), 1);
    EXPECT_EQ(begin(0, tables.c_str()), 0);
}

// Reopened in the middle, the rest of the transaction would be stored on its own, statement by
// statement: a lost connection stays lost until the transaction is ended, and then comes back.
TEST_F(HostQueriesTest, LostConnectionComesBackOnlyAfterItsTransactionEnds) {
    struct Case {
        const char* end;
        bool commits;
    };
    const Case cases[] = {{"commit", true}, {"rollback", false}};
    // The kill has to come from a second connection, which stays usable while conn is cut off.
    const std::int32_t killer = rt::db::connectLike(conn);
    ASSERT_GT(killer, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        // Row 3 of the first round is stored for good, so the second round needs an emptied table
        // for its result to be "3" again.
        ASSERT_TRUE(db.exec("delete from cs_fj"));
        // Read anew in each round, because the connection that came back after the first kill has
        // a different id.
        const std::string id = single("select connection_id() as id", "id");
        ASSERT_NE(begin(conn, "cs_fj"), 0);
        ASSERT_NE(execute(conn, "insert into cs_fj (`id`) values (1)"), 0);
        ASSERT_TRUE(rt::db::execute(killer, "KILL CONNECTION " + id)) << rt::db::lastError(killer);

        EXPECT_EQ(execute(conn, "insert into cs_fj (`id`) values (2)"), 0);
        // Neither could run on the lost connection, yet each ends the transaction.
        EXPECT_EQ((c.commits ? commit : rollback)(conn, "cs_fj"), 0);
        EXPECT_NE(execute(conn, "insert into cs_fj (`id`) values (3)"), 0)
            << rt::db::lastError(conn);
        // Row 1 went with the killed connection and row 2 was refused. Had the connection come
        // back inside the transaction, row 2 would have been stored alone and the list would hold
        // it as well.
        EXPECT_EQ(single("select group_concat(`id`) as ids from cs_fj", "ids"), "3");
    }
    rt::db::disconnect(killer);
}

TEST_F(HostQueriesTest, AuditEntryOutlivesARollback) {
    ASSERT_NE(begin(conn, "cs_gl,cs_fj"), 0);
    // Reported between begin and rollback on the same handle; the row found afterwards shows that
    // the entry does not belong to the caller's transaction.
    auditReport(conn, "1001", "041", "00001", gbk("测试记录 T-1").c_str());
    ASSERT_NE(rollback(conn, "cs_gl,cs_fj"), 0);

    rt::db::RecordSet set(rt::db::query(
        conn, "select employee_no, module_no, action, object, logged_at from host_audit_log"));
    ASSERT_TRUE(set.valid());
    ASSERT_EQ(rt::db::rowCount(set.handle()), 1);
    EXPECT_EQ(rt::db::fieldText(set.handle(), "employee_no"), "1001");
    EXPECT_EQ(rt::db::fieldText(set.handle(), "module_no"), "041");
    EXPECT_EQ(rt::db::fieldText(set.handle(), "action"), "00001");
    EXPECT_EQ(rt::db::fieldText(set.handle(), "object"), "测试记录 T-1");
    EXPECT_TRUE(rt::db::fieldDateTime(set.handle(), "logged_at").has_value());
}

TEST_F(HostQueriesTest, AuditTakesTheSixActionsAndKeepsAnyObjectText) {
    // None of these may leave a row: "00000" and "00007" lie just outside 00001 to 00006, "1"
    // lacks the leading zeros and "" is empty. The routine returns nothing, so the row count below
    // is the one sign of a refusal.
    for (const char* action : {"00000", "00007", "1", ""}) {
        auditReport(conn, "1001", "041", action, "x");
    }
    // The quote and the backslash both have a meaning inside an SQL literal, so they must be
    // escaped or bound to arrive unchanged.
    auditReport(conn, "1001", "041", "00006", gbk("O'Brien\\ 删除").c_str());
    std::string longName;
    for (int i = 0; i < 120; ++i)
        longName += "模";
    auditReport(conn, "1001", "041", "00003", gbk(longName).c_str());

    rt::db::RecordSet set(
        rt::db::query(conn, "select action, object from host_audit_log order by id"));
    ASSERT_TRUE(set.valid());
    // Six reports were made, four of them refused.
    ASSERT_EQ(rt::db::rowCount(set.handle()), 2);
    EXPECT_EQ(rt::db::fieldText(set.handle(), "action"), "00006");
    EXPECT_EQ(rt::db::fieldText(set.handle(), "object"), "O'Brien\\ 删除");
    ASSERT_TRUE(rt::db::next(set.handle()));
    // Each '模' takes 3 bytes in UTF-8, so 100 characters are the first 300 of the 360 bytes. The
    // cut must count characters, not bytes.
    EXPECT_EQ(rt::db::fieldText(set.handle(), "object"), longName.substr(0, 100 * 3))
        << "cut to the column's 100 characters";
}

}  // namespace
