/*
 * Tests writing a blob with writeBytes and reading one in pieces with readFirstField, against a
 * real server. Each test gets its own database with a table of two rows; most tests work on one
 * row and use the other to show that nothing else was touched. Results are read back through a
 * separate query on the same connection, which also shows that the connection still answers after
 * a failure or a reading cut short. The second fixture name is an alias, so both groups of tests
 * share the same setup and helpers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/db.h"
#include "testsupport/test_database.h"

namespace {

class DbWriteBytes : public ::testing::Test {
  protected:
    // A fatal failure in here makes GoogleTest skip the test body, so the tests can rely on the
    // connection and on both rows being there.
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(
            db.exec("CREATE TABLE b (id INT PRIMARY KEY, name VARCHAR(20) CHARACTER SET gbk, data "
                    "LONGBLOB) ENGINE=InnoDB"));
        // Row 1 is the usual target and row 2 the bystander. The Chinese names let a condition
        // select a row by non-ASCII text.
        ASSERT_TRUE(db.exec("INSERT INTO b VALUES (1, '甲', 'old'), (2, '乙', 'keep')"));
    }

    // Reads the blob through the ordinary record set path, independent of the code that wrote it.
    // The bytes are returned by value, so they outlive the set, which is released on return.
    rt::Bytes stored(int id) {
        const rt::db::RecordSet set(
            rt::db::query(db.connection(), "SELECT data FROM b WHERE id = " + std::to_string(id)));
        EXPECT_EQ(rt::db::rowCount(set.handle()), 1) << rt::db::lastError(db.connection());
        return rt::db::fieldBytes(set.handle(), "data");
    }

    // The condition is passed on as raw SQL, the text after WHERE; only the content is treated as
    // data.
    bool write(std::string_view condition, const rt::Bytes& content) {
        return rt::db::writeBytes(db.connection(), "b", "data", condition, content);
    }

    testsupport::TestDatabase db;
};

TEST_F(DbWriteBytes, EmptyContentIsStoredAsEmptyNotNull) {
    ASSERT_TRUE(write("id = 1", {})) << rt::db::lastError(db.connection());
    EXPECT_TRUE(stored(1).empty());
    // An empty value and NULL both read back as no bytes, so the server itself is asked which one
    // was stored.
    EXPECT_EQ(db.scalar("SELECT data IS NULL FROM b WHERE id = 1"), "0");
    EXPECT_EQ(stored(2), rt::bytesOf("keep"));
}

TEST_F(DbWriteBytes, LargeContentWithEveryByteValueReadsBackEqual) {
    // The odd 17 bytes keep the size, 5242897, off any round block boundary.
    rt::Bytes content(5 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Since 7 is odd, i * 7 runs through all 256 values in each block of 256, and i / 256
        // shifts the next block by one: byte 0 is 0, byte 1 is 7, byte 256 is 1. Zero bytes,
        // quotes and backslashes all occur, and adjacent blocks differ.
        content[i] = static_cast<std::uint8_t>((i * 7 + i / 256) % 256);
    }
    ASSERT_TRUE(write("id = 1", content)) << rt::db::lastError(db.connection());
    EXPECT_EQ(db.scalar("SELECT LENGTH(data) FROM b WHERE id = 1"), std::to_string(content.size()));
    EXPECT_TRUE(stored(1) == content);
    EXPECT_EQ(stored(2), rt::bytesOf("keep"));
}

TEST_F(DbWriteBytes, ConditionInChineseSelectsTheRow) {
    ASSERT_TRUE(write("name = '乙'", rt::bytesOf("new"))) << rt::db::lastError(db.connection());
    EXPECT_EQ(stored(2), rt::bytesOf("new"));
    EXPECT_EQ(stored(1), rt::bytesOf("old"));
}

TEST_F(DbWriteBytes, RewritingTheSameContentStillCountsTheRow) {
    ASSERT_TRUE(write("id = 1", rt::bytesOf("same")));
    // The second write changes nothing in the row. Success must therefore rest on rows matched,
    // not rows changed; otherwise this would look the same as a condition that selects no row.
    EXPECT_TRUE(write("id = 1", rt::bytesOf("same")));
    EXPECT_EQ(rt::db::affectedRows(db.connection()), 1);
}

TEST_F(DbWriteBytes, RefusesWhatItCannotWrite) {
    struct Case {
        std::string table;
        std::string field;
        std::string condition;
    };
    // The cases are conditions that match no row, names containing a backtick that would close the
    // quoted identifier, empty names, a missing table, a syntax error, a placeholder of the
    // condition's own, and a character that GBK lacks.
    const std::vector<Case> cases = {
        {"b", "data", "id = 99"},
        {"b", "data", "1 = 0"},
        {"b` SET data = NULL; -- ", "data", "id = 1"},
        {"b", "data` = NULL, `name", "id = 1"},
        {"", "data", "id = 1"},
        {"b", "", "id = 1"},
        {"missing", "data", "id = 1"},
        {"b", "data", "id = = 1"},
        {"b", "data", "id = ?"},
        {"b", "data", "name = '😀'"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(
            rt::db::writeBytes(db.connection(), c.table, c.field, c.condition, rt::bytesOf("bad")))
            << c.table << " / " << c.field << " / " << c.condition;
        EXPECT_NE(rt::db::lastError(db.connection()), "") << c.condition;
    }
    // Checked after the whole loop: had a single case written anything, one of these rows would
    // hold different bytes.
    EXPECT_EQ(stored(1), rt::bytesOf("old"));
    EXPECT_EQ(stored(2), rt::bytesOf("keep"));
    // 0 is the handle that stands for no connection.
    EXPECT_FALSE(rt::db::writeBytes(0, "b", "data", "id = 1", rt::bytesOf("bad")));
}

TEST_F(DbWriteBytes, RollbackUndoesAWriteOnTheSameConnection) {
    // Rolling back works because the table is InnoDB and because writeBytes neither commits nor
    // uses another connection. The read before the rollback sees the new bytes since it runs
    // inside the same transaction.
    ASSERT_TRUE(db.exec("START TRANSACTION"));
    ASSERT_TRUE(write("id = 1", rt::bytesOf("new")));
    EXPECT_EQ(stored(1), rt::bytesOf("new"));
    ASSERT_TRUE(db.exec("ROLLBACK"));
    EXPECT_EQ(stored(1), rt::bytesOf("old"));

    ASSERT_TRUE(db.exec("START TRANSACTION"));
    ASSERT_TRUE(write("id = 1", rt::bytesOf("kept")));
    ASSERT_TRUE(db.exec("COMMIT"));
    EXPECT_EQ(stored(1), rt::bytesOf("kept"));
}

// What a read hands over: the pieces, in order, and how the reading ended.
struct ReadOut {
    // Starts as Failed so that an untouched ReadOut cannot pass for a successful read.
    rt::db::FieldRead outcome = rt::db::FieldRead::Failed;
    rt::Bytes bytes;
    std::vector<std::size_t> pieces;
};

// Collects what the sink receives. With stopAfter = 1 the first piece is kept and the second call
// returns false before recording anything; the default -1 never equals a piece count, so the
// reading runs to its end.
ReadOut readField(std::int32_t connection, std::string_view sql, int stopAfter = -1) {
    ReadOut out;
    out.outcome =
        rt::db::readFirstField(connection, sql, [&](const std::uint8_t* data, std::size_t size) {
            if (static_cast<int>(out.pieces.size()) == stopAfter) return false;
            out.pieces.push_back(size);
            out.bytes.insert(out.bytes.end(), data, data + size);
            return true;
        });
    return out;
}

using DbReadFirstField = DbWriteBytes;

TEST_F(DbReadFirstField, HandsTheValueInPiecesAndKeepsTheConnectionInStep) {
    rt::Bytes content(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>((i * 7 + i / 256) % 256);
    ASSERT_TRUE(write("id = 1", content)) << rt::db::lastError(db.connection());

    // Both rows come; the second is read and dropped.
    const ReadOut out = readField(db.connection(), "SELECT data, name FROM b ORDER BY id");
    EXPECT_EQ(out.outcome, rt::db::FieldRead::Read);
    EXPECT_TRUE(out.bytes == content);
    // 3 MiB plus 17 bytes arrive as three full pieces of 1048576 bytes and a last one of 17.
    EXPECT_EQ(out.pieces, (std::vector<std::size_t>{1 << 20, 1 << 20, 1 << 20, 17}));
    EXPECT_EQ(stored(2), rt::bytesOf("keep")) << "the next statement is answered";

    // A sink that stops ends the reading, and the connection still answers.
    const ReadOut stopped = readField(db.connection(), "SELECT data FROM b WHERE id = 1", 1);
    EXPECT_EQ(stopped.outcome, rt::db::FieldRead::Failed);
    EXPECT_EQ(stopped.pieces.size(), 1u);
    EXPECT_NE(rt::db::lastError(db.connection()), "");
    EXPECT_EQ(stored(2), rt::bytesOf("keep"));
}

TEST_F(DbReadFirstField, EndsAsTheQueryAnswers) {
    // Row 3 holds NULL and row 4 an empty value. Both end as Read without bytes, so the outcome
    // does not tell them apart; NoRow is kept for a query that finds nothing.
    ASSERT_TRUE(db.exec("INSERT INTO b VALUES (3, '丙', NULL), (4, '丁', '')"));
    const struct {
        const char* name;
        std::int32_t connection;  // 0: the test's connection
        std::string sql;
        rt::db::FieldRead outcome;
        const char* bytes;
    } cases[] = {
        {"a value", 0, "SELECT data FROM b WHERE name = '乙'", rt::db::FieldRead::Read, "keep"},
        {"NULL", 0, "SELECT data FROM b WHERE id = 3", rt::db::FieldRead::Read, ""},
        {"empty", 0, "SELECT data FROM b WHERE id = 4", rt::db::FieldRead::Read, ""},
        {"no row", 0, "SELECT data FROM b WHERE id = 99", rt::db::FieldRead::NoRow, ""},
        {"no such table", 0, "SELECT data FROM missing", rt::db::FieldRead::Failed, ""},
        {"no result set", 0, "UPDATE b SET name = name", rt::db::FieldRead::Failed, ""},
        {"not GBK", 0, "SELECT data FROM b WHERE name = '😀'", rt::db::FieldRead::Failed, ""},
        {"not a connection", 999999, "SELECT 1", rt::db::FieldRead::Failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOut out = readField(c.connection ? c.connection : db.connection(), c.sql);
        EXPECT_EQ(out.outcome, c.outcome);
        EXPECT_EQ(out.bytes, rt::bytesOf(c.bytes));
        // A sink called with size 0 would record a piece while the bytes stayed empty.
        EXPECT_TRUE(out.pieces.empty() == out.bytes.empty()) << "no empty piece";
        // The error text belongs to a connection, so it is checked only where the handle names
        // one.
        if (c.outcome == rt::db::FieldRead::Failed && c.connection == 0) {
            EXPECT_NE(rt::db::lastError(db.connection()), "");
        }
        EXPECT_EQ(stored(1), rt::bytesOf("old"));
    }
}

}  // namespace
