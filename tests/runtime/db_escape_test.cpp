/*
 * Tests that text put into SQL through escape, quote and escapeLike stays text, on a server
 * connection that speaks GBK. Hostile and harmless strings are stored side by side, then read
 * back, updated and searched, and the row counts show whether a string broke out of its literal.
 * The helpers build their SQL by plain concatenation, so the escaping functions are the one thing
 * between a string and the statement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/codec.h"
#include "runtime/db.h"
#include "testsupport/test_database.h"

namespace {

using namespace std::string_literals;

// Texts that break out of a naively built string literal. 乗 is 81 5C and 縗 is BF 5C in GBK:
// a trail byte that a byte-by-byte escaper would take for a backslash.
const std::vector<std::string> kHostileTexts = {
    "' or 1=1 -- ",
    "\\'",
    "\\\\'",
    "\\",
    "x' or name <> 'x",
    "'; DELETE FROM t; -- ",
    "乗'",
    "乗\\",
    "乗' or 1=1 -- ",
    "縗' or '1'='1",
    "\"double\" and `back`",
    "nul\0byte"s,
    "line\nbreak\r\x1a end",
};

// Rows that an escaped text must never reach.
const std::vector<std::string> kInnocentTexts = {"plain", "乗", "縗", "x"};

class DbEscape : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        // The binary collation makes name = and LIKE compare exact characters. The touched column
        // counts how often an update reached each row.
        ASSERT_TRUE(db.exec(
            "CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(100) CHARACTER SET "
            "gbk COLLATE gbk_bin NOT NULL, touched INT NOT NULL DEFAULT 0) ENGINE=InnoDB"));
    }

    // Returns the new row's id, or 0 on failure; AUTO_INCREMENT ids start at 1 here, so 0 cannot
    // be a real one.
    std::int64_t insert(const std::string& text) {
        const auto quoted = rt::db::quote(db.connection(), text);
        if (!quoted) {
            ADD_FAILURE() << "cannot quote: " << text;
            return 0;
        }
        if (!db.exec("INSERT INTO t (name) VALUES (" + *quoted + ")")) return 0;
        return rt::db::lastInsertId(db.connection());
    }

    // The condition goes into the SQL as it stands, so the caller must have escaped the operand.
    // An empty or failed set is at its end from the start, and the result is then an empty list.
    std::vector<std::string> namesWhere(const std::string& condition) {
        std::vector<std::string> names;
        const rt::db::RecordSet set(rt::db::query(
            db.connection(), "SELECT name FROM t WHERE " + condition + " ORDER BY id"));
        EXPECT_TRUE(set.valid()) << rt::db::lastError(db.connection());
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
            names.push_back(rt::db::fieldText(set.handle(), "name"));
        }
        return names;
    }

    testsupport::TestDatabase db;
};

TEST_F(DbEscape, TrailBytesThatLookLikeBackslashesAreGbkCharacters) {
    // Proves the premise of the other tests: the second byte of each character really is 5C, the
    // code of a backslash.
    EXPECT_EQ(rt::gbk::fromUtf8("乗"), "\x81\x5c");
    EXPECT_EQ(rt::gbk::fromUtf8("縗"), "\xbf\x5c");
}

TEST_F(DbEscape, HostileTextsAreStoredAndReadBackByteForByte) {
    for (const auto& text : kInnocentTexts)
        insert(text);
    for (const auto& text : kHostileTexts) {
        const std::int64_t id = insert(text);
        ASSERT_GT(id, 0) << text;
        const rt::db::RecordSet set(
            rt::db::query(db.connection(), "SELECT name FROM t WHERE id = " + std::to_string(id)));
        ASSERT_EQ(rt::db::rowCount(set.handle()), 1) << text;
        // fieldText gives the text converted back to UTF-8, while fieldBytes gives the GBK bytes
        // as stored. Comparing both shows that no conversion error cancels itself out.
        EXPECT_EQ(rt::db::fieldText(set.handle(), "name"), text);
        EXPECT_EQ(rt::db::fieldBytes(set.handle(), "name"), rt::bytesOf(*rt::gbk::fromUtf8(text)))
            << text;
    }
    // 4 harmless and 13 hostile rows make 17; a string that ran as a DELETE would lower the count.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"),
              std::to_string(kInnocentTexts.size() + kHostileTexts.size()));
}

TEST_F(DbEscape, UpdateWhereHostileTextTouchesOnlyItsOwnRow) {
    for (const auto& text : kInnocentTexts)
        insert(text);
    for (const auto& text : kHostileTexts)
        insert(text);
    const std::string rowsBefore = db.scalar("SELECT COUNT(*) FROM t");

    for (const auto& text : kHostileTexts) {
        const auto quoted = rt::db::quote(db.connection(), text);
        ASSERT_TRUE(quoted);
        ASSERT_TRUE(db.exec("UPDATE t SET touched = touched + 1 WHERE name = " + *quoted));
        // The texts are all distinct, so each update must match exactly one row. One that escaped
        // its literal through or 1=1 would match them all.
        EXPECT_EQ(rt::db::affectedRows(db.connection()), 1) << text;
    }

    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t"), rowsBefore);
    // A row reached twice would hold 2 and be missing from both of these counts.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE touched = 1"),
              std::to_string(kHostileTexts.size()));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE touched = 0"),
              std::to_string(kInnocentTexts.size()));
}

TEST_F(DbEscape, LikeOperandsMatchOnlyThemselves) {
    // Neighbours that differ just where a wildcard would match: an unescaped a_b would also find
    // axb, and 100% would also find 1000.
    const std::vector<std::string> rows = {"100%", "1000", "a_b",  "axb",   "a\\b", "a\\\\b",
                                           "乗%",  "乗x",  "乗\\", "乗\\%", "x'%"};
    for (const auto& text : rows)
        insert(text);

    struct Case {
        std::string operand;
        bool prefix;  // operand followed by the wildcard %
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"100%", false, {"100%"}},
        {"a_b", false, {"a_b"}},
        {"a\\b", false, {"a\\b"}},
        {"a\\\\b", false, {"a\\\\b"}},
        {"乗%", false, {"乗%"}},
        {"乗\\", false, {"乗\\"}},
        {"乗\\%", false, {"乗\\%"}},
        {"x'%", false, {"x'%"}},
        {"10", true, {"100%", "1000"}},
        {"a_", true, {"a_b"}},
        {"乗", true, {"乗%", "乗x", "乗\\", "乗\\%"}},
        {"乗\\", true, {"乗\\", "乗\\%"}},
    };
    for (const auto& c : cases) {
        const auto escaped = rt::db::escapeLike(db.connection(), c.operand);
        ASSERT_TRUE(escaped) << c.operand;
        // escapeLike adds no quotes, so they are added here. For a prefix search the % goes in
        // after escaping, which is why it still works as a wildcard.
        EXPECT_EQ(namesWhere("name LIKE '" + *escaped + (c.prefix ? "%'" : "'")), c.expected)
            << c.operand;
    }
}

TEST_F(DbEscape, QuoteWrapsTheEscapedText) {
    EXPECT_EQ(rt::db::escape(db.connection(), "it's"), "it\\'s");
    EXPECT_EQ(rt::db::quote(db.connection(), "it's"), "'it\\'s'");
    EXPECT_EQ(rt::db::quote(db.connection(), ""), "''");
    EXPECT_EQ(rt::db::escapeLike(db.connection(), "50%_\\"), "50\\\\%\\\\_\\\\\\\\");
}

}  // namespace
