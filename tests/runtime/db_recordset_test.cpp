/*
 * Tests reading query results through integer handles: moving between rows, reading fields by name
 * as different types, and releasing sets. A successful query gives a positive handle placed on the
 * first row, and a failed one gives 0. The field functions read from the current row and answer
 * with empty or zero values when there is no such row, field or set, so callers can read without
 * checking first. The RecordSet object owns a handle and releases it at the end of its scope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/db.h"
#include "testsupport/test_database.h"

namespace {

using rt::DateTime;

class DbRecordSet : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(db.exec(
            "CREATE TABLE r (id INT PRIMARY KEY, name VARCHAR(50) CHARACTER SET gbk, amount "
            "DECIMAL(10,2), ratio DOUBLE, created DATETIME, day DATE, data BLOB) ENGINE=InnoDB"));
        // Row 1 fills every column, row 2 has negative numbers and an empty blob, and row 3 is
        // NULL in all but the id. The blob of row 1 contains zero bytes, a backslash and a quote.
        ASSERT_TRUE(db.exec(
            "INSERT INTO r VALUES (1, '甲方', 12.70, 2.5, '2006-12-30 08:05:03', '2006-12-30', "
            "x'00415C0027'), (2, '乙', -3.50, -0.25, '2007-01-02 00:00:00', '2007-01-02', ''), "
            "(3, NULL, NULL, NULL, NULL, NULL, NULL)"));
    }

    // Hands out a bare handle that the caller must wrap in a RecordSet or release. On failure the
    // test is marked as failed but goes on with 0.
    std::int32_t select(const std::string& sql) {
        const std::int32_t handle = rt::db::query(db.connection(), sql);
        EXPECT_GT(handle, 0) << sql << ": " << rt::db::lastError(db.connection());
        return handle;
    }

    testsupport::TestDatabase db;
};

TEST_F(DbRecordSet, EmptyResultIsAValidSetWithoutCurrentRow) {
    const rt::db::RecordSet set(select("SELECT id, name FROM r WHERE id > 100"));
    const std::int32_t h = set.handle();
    // A query that finds no rows still has a handle above 0, which sets it apart from a query that
    // failed.
    ASSERT_GT(h, 0);
    EXPECT_TRUE(rt::db::isRecordSet(h));
    EXPECT_EQ(rt::db::rowCount(h), 0);
    EXPECT_TRUE(rt::db::atEnd(h));
    EXPECT_FALSE(rt::db::next(h));
    EXPECT_FALSE(rt::db::first(h));
    EXPECT_FALSE(rt::db::last(h));
    // The columns are known even without rows, but with no current row a field reads as empty and
    // is not reported as NULL.
    EXPECT_TRUE(rt::db::hasField(h, "name"));
    EXPECT_EQ(rt::db::fieldText(h, "name"), "");
    EXPECT_FALSE(rt::db::isNull(h, "name"));
}

TEST_F(DbRecordSet, MovesThroughRows) {
    const rt::db::RecordSet set(select("SELECT id FROM r ORDER BY id"));
    const std::int32_t h = set.handle();
    ASSERT_EQ(rt::db::rowCount(h), 3);
    std::vector<std::int64_t> seen;
    ASSERT_FALSE(rt::db::atEnd(h));
    // The body runs before next() because a fresh set already stands on its first row; calling
    // next() first would skip id 1.
    do {
        seen.push_back(rt::db::fieldInt(h, "id"));
    } while (rt::db::next(h));
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
    // Stepping past the last row leaves no current row, so fields read as 0 from there on. first()
    // and last() can still bring the set back.
    EXPECT_TRUE(rt::db::atEnd(h));
    EXPECT_EQ(rt::db::fieldInt(h, "id"), 0);
    EXPECT_FALSE(rt::db::next(h));

    EXPECT_TRUE(rt::db::last(h));
    EXPECT_EQ(rt::db::fieldInt(h, "id"), 3);
    EXPECT_FALSE(rt::db::next(h));
    EXPECT_TRUE(rt::db::first(h));
    EXPECT_EQ(rt::db::fieldInt(h, "id"), 1);
    EXPECT_TRUE(rt::db::next(h));
    EXPECT_EQ(rt::db::fieldInt(h, "id"), 2);
    EXPECT_FALSE(rt::db::atEnd(h));
}

TEST_F(DbRecordSet, ReadsFieldsByNameAsEachType) {
    const rt::db::RecordSet set(
        select("SELECT id, name, amount, ratio, created, day, data, name AS `名称` FROM r WHERE "
               "id = 1"));
    const std::int32_t h = set.handle();
    EXPECT_EQ(rt::db::fieldText(h, "name"), "甲方");
    // Field names are matched without regard to case, and Chinese aliases work too.
    EXPECT_EQ(rt::db::fieldText(h, "NAME"), "甲方");
    EXPECT_EQ(rt::db::fieldText(h, "名称"), "甲方");
    EXPECT_EQ(rt::db::fieldText(h, "amount"), "12.70");
    // The integer reading cuts off the fraction: 12.70 gives 12, not 13.
    EXPECT_EQ(rt::db::fieldInt(h, "amount"), 12);
    EXPECT_DOUBLE_EQ(rt::db::fieldReal(h, "amount"), 12.7);
    EXPECT_DOUBLE_EQ(rt::db::fieldReal(h, "ratio"), 2.5);
    EXPECT_EQ(rt::db::fieldInt(h, "id"), 1);
    EXPECT_EQ(rt::db::fieldDateTime(h, "created"), (DateTime{2006, 12, 30, 8, 5, 3}));
    // A DATE column has no time, so it reads as midnight.
    EXPECT_EQ(rt::db::fieldDateTime(h, "day"), (DateTime{2006, 12, 30, 0, 0, 0}));
    EXPECT_EQ(rt::db::fieldBytes(h, "data"), (rt::Bytes{0x00, 0x41, 0x5C, 0x00, 0x27}));
    EXPECT_FALSE(rt::db::fieldDateTime(h, "name"));
    ASSERT_EQ(rt::db::fieldCount(h), 8);
    EXPECT_EQ(rt::db::fieldName(h, 7), "名称");
    // Field positions count from 0, so 7 is the last of the eight and 8 gives an empty name.
    EXPECT_EQ(rt::db::fieldName(h, 8), "");
}

TEST_F(DbRecordSet, NumbersAreReadLeniently) {
    const rt::db::RecordSet set(
        select("SELECT '12abc' AS a, ' 7' AS b, '1e3' AS c, 'x' AS d, '-0.9' AS e, '' AS f, "
               "'+4.5' AS g, '99999999999999999999' AS h, -5 AS i"));
    const std::int32_t h = set.handle();
    struct Case {
        const char* field;
        std::int64_t integer;
        double real;
    };
    // The leading number counts and the rest is ignored. Exponents apply to integers too, so 1e3
    // gives 1000; fractions are cut toward zero, so -0.9 gives 0; and a number too large for 64
    // bits stops at INT64_MAX.
    const std::vector<Case> cases = {
        {"a", 12, 12.0}, {"b", 7, 7.0}, {"c", 1000, 1000.0},    {"d", 0, 0.0},   {"e", 0, -0.9},
        {"f", 0, 0.0},   {"g", 4, 4.5}, {"h", INT64_MAX, 1e20}, {"i", -5, -5.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::db::fieldInt(h, c.field), c.integer) << c.field;
        EXPECT_DOUBLE_EQ(rt::db::fieldReal(h, c.field), c.real) << c.field;
    }
}

TEST_F(DbRecordSet, NullsAndUnknownFieldsGiveNeutralValues) {
    const rt::db::RecordSet set(select("SELECT * FROM r WHERE id IN (2, 3) ORDER BY id"));
    const std::int32_t h = set.handle();
    // Row 2 holds an empty blob, which is not NULL.
    EXPECT_FALSE(rt::db::isNull(h, "data"));
    EXPECT_TRUE(rt::db::fieldBytes(h, "data").empty());
    ASSERT_TRUE(rt::db::next(h));
    for (const char* field : {"name", "amount", "ratio", "created", "day", "data", "unknown"}) {
        // True for the six NULL columns and false for the unknown one: a missing field is not
        // NULL, and hasField is the way to tell.
        EXPECT_EQ(rt::db::isNull(h, field), std::string_view(field) != "unknown") << field;
        EXPECT_EQ(rt::db::fieldText(h, field), "") << field;
        EXPECT_EQ(rt::db::fieldInt(h, field), 0) << field;
        EXPECT_EQ(rt::db::fieldReal(h, field), 0.0) << field;
        EXPECT_TRUE(rt::db::fieldBytes(h, field).empty()) << field;
        EXPECT_FALSE(rt::db::fieldDateTime(h, field)) << field;
    }
    EXPECT_TRUE(rt::db::hasField(h, "name"));
    EXPECT_FALSE(rt::db::hasField(h, "unknown"));
    // A name must match in full; the beginning of one is not enough.
    EXPECT_FALSE(rt::db::hasField(h, "nam"));
}

TEST_F(DbRecordSet, ReleasedAndBogusHandlesGiveNeutralValues) {
    const std::int32_t released = select("SELECT id FROM r");
    rt::db::release(released);
    // Releasing a handle twice must do no harm.
    rt::db::release(released);
    const std::int32_t later = select("SELECT id FROM r");
    EXPECT_GT(later, released) << "a handle is never handed out twice";
    rt::db::release(later);

    // The connection's handle is in the list because connections and sets are both plain integers,
    // and one must not be taken for the other.
    for (const std::int32_t h : {released, 0, -1, 987654321, db.connection()}) {
        EXPECT_FALSE(rt::db::isRecordSet(h)) << h;
        EXPECT_EQ(rt::db::rowCount(h), 0) << h;
        EXPECT_TRUE(rt::db::atEnd(h)) << h;
        EXPECT_FALSE(rt::db::next(h)) << h;
        EXPECT_FALSE(rt::db::first(h)) << h;
        EXPECT_FALSE(rt::db::last(h)) << h;
        EXPECT_FALSE(rt::db::hasField(h, "id")) << h;
        EXPECT_EQ(rt::db::fieldText(h, "id"), "") << h;
        EXPECT_EQ(rt::db::fieldInt(h, "id"), 0) << h;
        EXPECT_EQ(rt::db::fieldCount(h), 0) << h;
        // Releasing the connection's handle as if it were a set must leave the connection working,
        // since the query below still uses it.
        rt::db::release(h);
    }

    std::int32_t owned = 0;
    {
        const rt::db::RecordSet set(select("SELECT id FROM r"));
        // The number is copied out so that it can be tested after the owner has released it.
        owned = set.handle();
        EXPECT_TRUE(rt::db::isRecordSet(owned));
    }
    EXPECT_FALSE(rt::db::isRecordSet(owned));
}

TEST_F(DbRecordSet, FailingQueriesGiveNoSet) {
    const std::int32_t c = db.connection();
    EXPECT_EQ(rt::db::query(c, "SELEKT id FROM r"), 0);
    EXPECT_NE(rt::db::lastError(c), "");
    EXPECT_EQ(rt::db::query(c, "SELECT id FROM missing_table"), 0);
    EXPECT_NE(rt::db::lastError(c).find("missing_table"), std::string::npos);
    // The UPDATE is valid SQL, but it returns no rows, so query() reports it as a failure.
    EXPECT_EQ(rt::db::query(c, "UPDATE r SET ratio = 1 WHERE id = 1"), 0);
    EXPECT_NE(rt::db::lastError(c), "");
    EXPECT_EQ(rt::db::query(0, "SELECT 1"), 0);
    EXPECT_EQ(rt::db::query(987654321, "SELECT 1"), 0);

    // The connection stays in step after each failure.
    const rt::db::RecordSet set(select("SELECT COUNT(*) AS n FROM r"));
    EXPECT_EQ(rt::db::fieldInt(set.handle(), "n"), 3);
    // A successful query clears the error left by the failed ones.
    EXPECT_EQ(rt::db::lastError(c), "");
}

TEST_F(DbRecordSet, OutlivesItsConnection) {
    std::string error;
    const std::int32_t other = rt::db::connectLike(db.connection(), &error);
    ASSERT_GT(other, 0) << error;
    const rt::db::RecordSet set(rt::db::query(other, "SELECT name FROM r WHERE id = 1"));
    // The set keeps its rows itself, so the field can be read after the connection is closed.
    rt::db::disconnect(other);
    EXPECT_EQ(rt::db::fieldText(set.handle(), "name"), "甲方");
}

}  // namespace
