#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/db.h"
#include "testsupport/test_database.h"

namespace {

class DbWriteBytes : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(
            db.exec("CREATE TABLE b (id INT PRIMARY KEY, name VARCHAR(20) CHARACTER SET gbk, data "
                    "LONGBLOB) ENGINE=InnoDB"));
        ASSERT_TRUE(db.exec("INSERT INTO b VALUES (1, '甲', 'old'), (2, '乙', 'keep')"));
    }

    rt::Bytes stored(int id) {
        const rt::db::RecordSet set(
            rt::db::query(db.connection(), "SELECT data FROM b WHERE id = " + std::to_string(id)));
        EXPECT_EQ(rt::db::rowCount(set.handle()), 1) << rt::db::lastError(db.connection());
        return rt::db::fieldBytes(set.handle(), "data");
    }

    bool write(std::string_view condition, const rt::Bytes& content) {
        return rt::db::writeBytes(db.connection(), "b", "data", condition, content);
    }

    testsupport::TestDatabase db;
};

TEST_F(DbWriteBytes, EmptyContentIsStoredAsEmptyNotNull) {
    ASSERT_TRUE(write("id = 1", {})) << rt::db::lastError(db.connection());
    EXPECT_TRUE(stored(1).empty());
    EXPECT_EQ(db.scalar("SELECT data IS NULL FROM b WHERE id = 1"), "0");
    EXPECT_EQ(stored(2), rt::bytesOf("keep"));
}

TEST_F(DbWriteBytes, LargeContentWithEveryByteValueReadsBackEqual) {
    rt::Bytes content(5 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < content.size(); ++i) {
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
    EXPECT_TRUE(write("id = 1", rt::bytesOf("same")));
    EXPECT_EQ(rt::db::affectedRows(db.connection()), 1);
}

TEST_F(DbWriteBytes, RefusesWhatItCannotWrite) {
    struct Case {
        std::string table;
        std::string field;
        std::string condition;
    };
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
    EXPECT_EQ(stored(1), rt::bytesOf("old"));
    EXPECT_EQ(stored(2), rt::bytesOf("keep"));
    EXPECT_FALSE(rt::db::writeBytes(0, "b", "data", "id = 1", rt::bytesOf("bad")));
}

TEST_F(DbWriteBytes, RollbackUndoesAWriteOnTheSameConnection) {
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

}  // namespace
