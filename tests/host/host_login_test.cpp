// Connecting through the settings file, as the host does at its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/db.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"

namespace {

using ConnectDatabase = std::int32_t(const char*);

// Looks up the connect routine by its exported name and calls it with paths to settings files,
// taking a positive connection number as success and 0 as refusal. SetUp stops at the first
// missing piece, so the test bodies use the pointer unchecked; settings files go into a scratch
// directory that TearDown removes. A connection that was opened serves a query and is then closed
// by the test itself.
class HostLoginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(library.loaded()) << library.error();
        connectDatabase = library.routine<ConnectDatabase>("外部接口_连接数据库");
        ASSERT_NE(connectDatabase, nullptr);
        // The process id and the test name keep tests running in parallel from deleting each
        // other's directory.
        dir = std::filesystem::temp_directory_path() /
              ("host-login-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    testsupport::HostLibrary library{"hostlogin"};
    ConnectDatabase* connectDatabase = nullptr;
    std::filesystem::path dir;
};

TEST_F(HostLoginTest, ConnectsWithTheSettingsFile) {
    testsupport::TestDatabase db;
    const std::string settings = db.writeSettingsFile(dir.string());
    const std::int32_t conn = connectDatabase(settings.c_str());
    ASSERT_GT(conn, 0);
    rt::db::RecordSet set(rt::db::query(conn, "select title from host_title where menu_no = ''"));
    ASSERT_TRUE(set.valid());
    EXPECT_EQ(rt::db::fieldText(set.handle(), "title"), "测试管理系统") << "a gbk connection";
    // Released by hand, as the set would otherwise live until the end of the body, past the
    // disconnect below.
    set.reset();
    rt::db::disconnect(conn);
}

TEST_F(HostLoginTest, RefusesAMissingFileOrAnUnreachableServerWithoutTellingThePassword) {
    EXPECT_EQ(connectDatabase((dir / "missing.ini").c_str()), 0);
    EXPECT_EQ(connectDatabase(nullptr), 0);

    const std::filesystem::path settings = dir / "wrong-socket.ini";
    // Nothing creates a socket at this path, so the connection fails; the odd password is a marker
    // to search for in the captured output.
    std::ofstream(settings) << "[database]\nsocket=" << (dir / "no-server.sock").string()
                            << "\ndatabase=testmanage\nuser=tm\npassword=Pw-7f3kq-secret\n";
    ::testing::internal::CaptureStderr();
    const std::int32_t conn = connectDatabase(settings.c_str());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(conn, 0);
    EXPECT_FALSE(said.empty()) << "one line says why";
    EXPECT_EQ(said.find("Pw-7f3kq-secret"), std::string::npos) << said;
}

}  // namespace
