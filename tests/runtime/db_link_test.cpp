// The link to the server: a killed connection comes back by itself, a stopped server answers in
// seconds, and the watchers hear of both.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/db.h"
#include "testsupport/server_pause.h"
#include "testsupport/server_timing_lock.h"
#include "testsupport/test_database.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class DbLink : public ::testing::Test {
  protected:
    // First: its connections give the server a second, which another test's pause would eat.
    testsupport::ServerTimingLock turn;
    void SetUp() override {
        ASSERT_TRUE(db.ready());
        rt::db::ConnectParams params = db.params();
        params.connectTimeout = 1;
        params.readTimeout = 1;
        params.writeTimeout = 1;
        std::string error;
        link = rt::db::connect(params, &error);
        ASSERT_GT(link, 0) << error;
        token = rt::db::watchReachability([this](std::int32_t connection, bool reachable) {
            if (connection == link) heard.push_back(reachable);
        });
    }
    void TearDown() override {
        rt::db::unwatchReachability(token);
        rt::db::disconnect(link);
    }

    std::string connectionId() {
        const rt::db::RecordSet set(rt::db::query(link, "SELECT CONNECTION_ID() AS id"));
        return set.valid() ? rt::db::fieldText(set.handle(), "id") : std::string();
    }

    testsupport::TestDatabase db;
    std::int32_t link = 0;
    int token = 0;
    std::vector<bool> heard;
};

TEST_F(DbLink, KilledConnectionIsReopenedForTheNextStatement) {
    const std::string before = connectionId();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(db.exec("KILL CONNECTION " + before));

    const std::string after = connectionId();
    EXPECT_FALSE(after.empty()) << rt::db::lastError(link);
    EXPECT_NE(after, before);
    EXPECT_TRUE(rt::db::reachable(link));
    // Found before it was used: the server was never out of reach.
    EXPECT_TRUE(heard.empty());
    const rt::db::RecordSet set(rt::db::query(link, "SELECT DATABASE() AS name"));
    EXPECT_EQ(rt::db::fieldText(set.handle(), "name"), db.name()) << "the same database again";
}

TEST_F(DbLink, StoppedServerAnswersWithinSecondsAsAFailure) {
    ASSERT_FALSE(connectionId().empty());
    {
        testsupport::ServerPause pause(std::chrono::seconds(12));
        ASSERT_TRUE(pause.stopped());
        Clock::time_point start = Clock::now();
        EXPECT_EQ(rt::db::query(link, "SELECT 1"), 0);
        EXPECT_LT(secondsSince(start), 5.0);
        EXPECT_FALSE(rt::db::reachable(link));
        EXPECT_FALSE(rt::db::lastError(link).empty());

        // The next commands of the same click do not each wait again.
        start = Clock::now();
        EXPECT_FALSE(rt::db::execute(link, "DO 1"));
        EXPECT_LT(secondsSince(start), 0.5);
        EXPECT_NE(rt::db::lastError(link).find("cannot be reached"), std::string::npos)
            << rt::db::lastError(link);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_FALSE(connectionId().empty()) << rt::db::lastError(link);
    EXPECT_TRUE(rt::db::reachable(link));
    EXPECT_EQ(heard, (std::vector<bool>{false, false, true})) << "each failure, then the return";
}

}  // namespace
