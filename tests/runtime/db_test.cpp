/*
 * Tests the life of a connection: opening it from parameters, from a settings file or as a copy of
 * another one, running statements on it, and closing it. Handles are plain integers that the tests
 * must disconnect themselves, while the fixture's own connection belongs to the test database
 * object. Further tests cover the GBK encoding on the wire, the counts kept for the last
 * statement, and parallel use with one connection per thread. The last test checks the throwaway
 * database that the other tests rely on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/db.h"
#include "testsupport/test_database.h"

namespace {

class DbConnection : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        ASSERT_TRUE(db.exec(
            "CREATE TABLE c (id INT AUTO_INCREMENT PRIMARY KEY, v INT NOT NULL, name VARCHAR(20) "
            "CHARACTER SET gbk) ENGINE=InnoDB"));
    }

    testsupport::TestDatabase db;
};

// A directory of its own, removed with the test.
class ScratchDir {
  public:
    ScratchDir() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string of its
        // own. If it fails, path_ stays empty, and the test checks for that.
        std::string pattern = (std::filesystem::temp_directory_path() / "db_test_XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        // The overload with an error code reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

TEST_F(DbConnection, CountsMatchedRowsAndInsertIds) {
    const std::int32_t c = db.connection();
    ASSERT_TRUE(db.exec("INSERT INTO c (v) VALUES (1), (2), (3)"));
    // The statement counts are kept per connection, so they must be read before the next statement
    // on it replaces them.
    EXPECT_EQ(rt::db::affectedRows(c), 3);
    EXPECT_EQ(rt::db::lastInsertId(c), 1) << "the first id of a multi-row insert";
    ASSERT_TRUE(db.exec("INSERT INTO c (v) VALUES (4)"));
    EXPECT_EQ(rt::db::lastInsertId(c), 4);

    // Found rows: rows that already hold the value count as matched.
    ASSERT_TRUE(db.exec("UPDATE c SET v = 2 WHERE v >= 2"));
    EXPECT_EQ(rt::db::affectedRows(c), 3);
    ASSERT_TRUE(db.exec("UPDATE c SET v = v"));
    EXPECT_EQ(rt::db::affectedRows(c), 4);
    ASSERT_TRUE(db.exec("UPDATE c SET v = 9 WHERE id = 99")) << "0 rows changed is a success";
    EXPECT_EQ(rt::db::affectedRows(c), 0);
    ASSERT_TRUE(db.exec("DELETE FROM c WHERE id <= 2"));
    EXPECT_EQ(rt::db::affectedRows(c), 2);
    // The emoji cannot be turned into GBK, so quoting fails without a statement being sent, and
    // the count of the DELETE stays in place.
    EXPECT_FALSE(rt::db::quote(c, "\xF0\x9F\x98\x80"));
    EXPECT_EQ(rt::db::affectedRows(c), 2) << "the counts belong to the last statement";
    EXPECT_FALSE(rt::db::execute(c, "DELETE FROM missing_table"));
    // Unlike a failed quote, a failed statement does reset the count.
    EXPECT_EQ(rt::db::affectedRows(c), 0);
}

TEST_F(DbConnection, SpeaksGbkOnTheWire) {
    EXPECT_EQ(db.scalar("SELECT @@character_set_client"), "gbk");
    EXPECT_EQ(db.scalar("SELECT @@character_set_connection"), "gbk");
    EXPECT_EQ(db.scalar("SELECT @@character_set_results"), "gbk");
    ASSERT_TRUE(db.exec("INSERT INTO c (v, name) VALUES (1, '中文')"));
    // D6D0 and CEC4 are the GBK codes of the two characters, so HEX shows what was stored,
    // whatever conversion is done on reading.
    EXPECT_EQ(db.scalar("SELECT HEX(name) FROM c"), "D6D0CEC4");
    EXPECT_EQ(db.scalar("SELECT name FROM c"), "中文");
}

TEST_F(DbConnection, TextsGbkLacksFailCleanly) {
    const std::int32_t c = db.connection();
    const std::string emoji = "\xF0\x9F\x98\x80";
    // The text is refused as a whole, with an error that names GBK, rather than stored with a
    // substitute character.
    EXPECT_FALSE(rt::db::execute(c, "INSERT INTO c (v, name) VALUES (1, '" + emoji + "')"));
    EXPECT_NE(rt::db::lastError(c).find("GBK"), std::string::npos) << rt::db::lastError(c);
    EXPECT_EQ(rt::db::query(c, "SELECT '" + emoji + "' AS x"), 0);
    EXPECT_NE(rt::db::lastError(c).find("GBK"), std::string::npos);
    EXPECT_FALSE(rt::db::escape(c, "a" + emoji));
    EXPECT_FALSE(rt::db::quote(c, emoji));
    EXPECT_FALSE(rt::db::escapeLike(c, emoji + "%"));
    EXPECT_FALSE(rt::db::execute(c, "SELECT '\xFF\xFE'")) << "not UTF-8 at all";

    EXPECT_TRUE(db.exec("INSERT INTO c (v) VALUES (1)"));
    // Only the plain insert just above counts; the refused one left no row behind.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM c"), "1");
}

TEST_F(DbConnection, WrongSocketGivesNoConnectionAndKeepsThePasswordOut) {
    rt::db::ConnectParams params = testsupport::serverParams(db.name());
    params.socket = "/nonexistent/db.sock";
    // An unmistakable value, so that finding it in the error text could not be chance.
    params.password = "Pw-only-the-user-knows-42";
    std::string error;
    EXPECT_EQ(rt::db::connect(params, &error), 0);
    EXPECT_NE(error.find("/nonexistent/db.sock"), std::string::npos) << error;
    EXPECT_EQ(error.find(params.password), std::string::npos) << error;

    // Starting again from the server's parameters drops the wrong socket and password, so only the
    // database name is wrong this time.
    params = testsupport::serverParams("no_such_database_here");
    EXPECT_EQ(rt::db::connect(params, &error), 0);
    EXPECT_NE(error.find("no_such_database_here"), std::string::npos) << error;
}

TEST_F(DbConnection, ConnectLikeOpensAnIndependentConnection) {
    std::string error;
    const std::int32_t audit = rt::db::connectLike(db.connection(), &error);
    ASSERT_GT(audit, 0) << error;
    // A new connection with its own handle, opened on the same database as the one it was modelled
    // on.
    EXPECT_NE(audit, db.connection());
    {
        const rt::db::RecordSet set(rt::db::query(audit, "SELECT DATABASE() AS name"));
        EXPECT_EQ(rt::db::fieldText(set.handle(), "name"), db.name());
    }

    // What the second connection writes survives a rollback on the first.
    ASSERT_TRUE(db.exec("START TRANSACTION"));
    ASSERT_TRUE(db.exec("INSERT INTO c (v) VALUES (1)"));
    // This insert is outside the first connection's transaction and is committed at once, so the
    // rollback below removes the 1 and leaves the 2.
    ASSERT_TRUE(rt::db::execute(audit, "INSERT INTO c (v) VALUES (2)")) << rt::db::lastError(audit);
    ASSERT_TRUE(db.exec("ROLLBACK"));
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(v) FROM c"), "2");
    rt::db::disconnect(audit);
}

TEST_F(DbConnection, DisconnectedAndBogusHandlesDoNothing) {
    std::string error;
    const std::int32_t gone = rt::db::connectLike(db.connection(), &error);
    ASSERT_GT(gone, 0) << error;
    rt::db::disconnect(gone);
    // Disconnecting twice must do no harm.
    rt::db::disconnect(gone);

    for (const std::int32_t h : {gone, 0, -3, 987654321}) {
        EXPECT_FALSE(rt::db::isConnection(h)) << h;
        EXPECT_FALSE(rt::db::execute(h, "SELECT 1")) << h;
        EXPECT_EQ(rt::db::query(h, "SELECT 1"), 0) << h;
        EXPECT_FALSE(rt::db::escape(h, "x")) << h;
        // A handle that names no connection has nowhere to keep an error, so lastError is empty.
        // connectLike reports through its own error argument instead.
        EXPECT_EQ(rt::db::lastError(h), "") << h;
        EXPECT_EQ(rt::db::affectedRows(h), 0) << h;
        EXPECT_EQ(rt::db::connectLike(h, &error), 0) << h;
        EXPECT_NE(error, "") << h;
    }
    const std::int32_t fresh = rt::db::connectLike(db.connection(), &error);
    EXPECT_GT(fresh, gone) << "a handle is never handed out twice";
    rt::db::disconnect(fresh);
    EXPECT_TRUE(rt::db::isConnection(db.connection()));
}

TEST_F(DbConnection, ConnectsFromASettingsFile) {
    const ScratchDir dir;
    ASSERT_FALSE(dir.path().empty());
    // First a round trip: the settings written for the test database must lead back to that same
    // database.
    const std::string path = db.writeSettingsFile(dir.path());
    ASSERT_FALSE(path.empty());
    const auto params = rt::db::paramsFromSettingsFile(path);
    ASSERT_TRUE(params);
    EXPECT_EQ(params->socket, db.params().socket);
    EXPECT_EQ(params->database, db.name());
    EXPECT_EQ(params->user, db.params().user);

    std::string error;
    const std::int32_t c = rt::db::connect(*params, &error);
    ASSERT_GT(c, 0) << error;
    const rt::db::RecordSet set(rt::db::query(c, "SELECT DATABASE() AS name"));
    EXPECT_EQ(rt::db::fieldText(set.handle(), "name"), db.name());
    rt::db::disconnect(c);

    const std::string full = dir.path() + "/full.ini";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read below. The host under [other] must be ignored, and the password contains a space
    // that must survive.
    std::ofstream(full) << "[other]\nhost=wrong\n[database]\nhost=db.example\nport=3307\n"
                           "database=项目\nuser=tester\npassword=p w\nread_timeout=3\n"
                           "connect_timeout=soon\n";
    const auto read = rt::db::paramsFromSettingsFile(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->host, "db.example");
    EXPECT_EQ(read->port, 3307u);
    // A key that is absent gives an empty text or, for the timeouts, the default. A timeout that
    // is not a number falls back to the default as well.
    EXPECT_EQ(read->socket, "");
    EXPECT_EQ(read->database, "项目");
    EXPECT_EQ(read->user, "tester");
    EXPECT_EQ(read->password, "p w");
    EXPECT_EQ(read->readTimeout, 3u);
    EXPECT_EQ(read->connectTimeout, rt::db::ConnectParams().connectTimeout) << "not a number";
    EXPECT_EQ(read->writeTimeout, rt::db::ConnectParams().writeTimeout);
    // A file that does not exist gives no parameters at all, not a set of defaults.
    EXPECT_FALSE(rt::db::paramsFromSettingsFile(dir.path() + "/missing.ini"));
}

TEST_F(DbConnection, ThreadsWorkOnConnectionsOfTheirOwn) {
    ASSERT_TRUE(db.exec("INSERT INTO c (v) VALUES (1), (2), (3)"));
    constexpr int kThreads = 6;
    // Both vectors get their full size before the threads start, and each thread writes only to
    // its own index, so no lock is needed.
    std::vector<std::int32_t> handles(kThreads);
    std::vector<int> correct(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads are running.
        threads.emplace_back([&, t] {
            const std::int32_t own = rt::db::connectLike(db.connection());
            handles[t] = own;
            for (int i = 0; i < 20; ++i) {
                const rt::db::RecordSet set(rt::db::query(own, "SELECT SUM(v) AS s FROM c"));
                // Threads only count their hits, 1 + 2 + 3 being 6, and the checks wait until all
                // of them have finished.
                if (rt::db::fieldInt(set.handle(), "s") == 6) ++correct[t];
            }
            rt::db::disconnect(own);
        });
    }
    // Joining comes before the results are read, and a std::thread destroyed while still joinable
    // would end the program.
    for (auto& thread : threads)
        thread.join();
    // Six different numbers show that handles given out at the same time do not collide.
    EXPECT_EQ(std::set<std::int32_t>(handles.begin(), handles.end()).size(), kThreads);
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_GT(handles[t], 0);
        EXPECT_EQ(correct[t], 20);
    }
}

}  // namespace

namespace {

// The per-test database: the template's tables, the host's rows, and gone afterwards.
TEST(DbTestDatabase, CopiesTheTemplateAndDropsTheCopy) {
    // The environment variable names the template database, with a fixed name as the default.
    const std::string templateDb =
        std::getenv("TM_TEST_TEMPLATE_DB") ? std::getenv("TM_TEST_TEMPLATE_DB") : "testmanage";
    // Declared outside the block so that the name is still known after the database object is
    // gone.
    std::string name;
    {
        testsupport::TestDatabase db;
        ASSERT_TRUE(db.ready());
        name = db.name();
        EXPECT_EQ(db.scalar("SELECT DATABASE()"), name);
        // Lists the tables of the template, not of the copy, so a table missing from the copy
        // makes its count query below fail. Views are left out.
        const rt::db::RecordSet tables(rt::db::query(
            db.connection(),
            "SELECT table_name AS name FROM information_schema.tables WHERE table_schema = " +
                *rt::db::quote(db.connection(), templateDb) + " AND table_type = 'BASE TABLE'"));
        // Without any tables the loop below would check nothing and the test would pass for no
        // reason.
        ASSERT_GT(rt::db::rowCount(tables.handle()), 0);
        int hostTables = 0;
        // The list stays open while other queries run on the same connection; an open record set
        // does not block it.
        for (; !rt::db::atEnd(tables.handle()); rt::db::next(tables.handle())) {
            const std::string table = rt::db::fieldText(tables.handle(), "name");
            const std::string inTemplate =
                db.scalar("SELECT COUNT(*) FROM `" + templateDb + "`.`" + table + "`");
            const std::string inCopy = db.scalar("SELECT COUNT(*) FROM `" + table + "`");
            // Tables whose names start with host_ bring their rows along; the others are copied
            // empty.
            if (table.starts_with("host_")) {
                ++hostTables;
                EXPECT_EQ(inCopy, inTemplate) << table;
            } else {
                EXPECT_EQ(inCopy, "0") << table;
            }
        }
        // Makes sure the comparison of copied rows ran at least once.
        EXPECT_GT(hostTables, 0);
    }
    // The first database is already destroyed here, so a second one is needed to ask the server
    // whether the old name still exists.
    testsupport::TestDatabase other;
    ASSERT_TRUE(other.ready());
    EXPECT_NE(other.name(), name);
    EXPECT_EQ(
        other.scalar("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '" +
                     name + "'"),
        "0");
}

}  // namespace
