// An error report filed with the server cut at each statement it sends, and with the server
// itself killed inside the filing's transaction: the record and its document are stored
// together or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "module/entry_points.h"
#include "testsupport/kill_points.h"
#include "testsupport/private_server.h"
#include "testsupport/test_database.h"

namespace {

using testsupport::KillPointTable;

// The filing's table on `db`; `configure` chooses how the server fails and which rows run.
void expectFilingAllOrNothing(const std::string& name, testsupport::TestDatabase& db,
                              const std::function<void(KillPointTable&)>& configure,
                              const KillPointTable::Rows& rows) {
    ASSERT_TRUE(db.ready());
    std::string missing;
    ASSERT_TRUE(testmanage::host::bindHostRoutines(&missing)) << missing;
    ASSERT_TRUE(db.exec("insert into personnel_file (员工编号, 姓名) values ('1001', '张伟')"));
    ASSERT_TRUE(db.exec("insert into cs_gl (编号) values ('037_test_1_4')"));
    KillPointTable table(db);
    ASSERT_TRUE(table.ready()) << table.why();
    configure(table);

    // The filing opens its own connection from these settings: through the cut.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("frame-error-report-kill-" + db.name());
    std::filesystem::create_directories(dir);
    const std::string settings = (dir / "settings.ini").string();
    {
        const rt::db::ConnectParams& params = table.cut().params();
        std::ofstream file(settings);
        file << "[database]\nsocket=" << params.socket << "\ndatabase=" << db.name()
             << "\nuser=" << params.user << "\n";
    }
    setenv("TM_ERROR_REPORT_SETTINGS", settings.c_str(), 1);

    testsupport::expectAllOrNothing(name, table.run(
                                              [](std::int32_t) {
                                                  testmanage::g_dbHandle = 0;
                                                  return testmanage::ErrorReportConnection() != 0;
                                              },
                                              [] {
                                                  testmanage::SendErrorReport(
                                                      "001_037_2002_005", "1001", "1.0.3", "崩溃了",
                                                      "点击保存时");
                                              },
                                              rows));

    testmanage::CloseErrorReportConnection();
    testmanage::g_dbHandle = 0;
    unsetenv("TM_ERROR_REPORT_SETTINGS");
    std::filesystem::remove_all(dir);
}

TEST(FrameErrorReportKillPoints, Filing) {
    testsupport::TestDatabase db;
    expectFilingAllOrNothing("SendErrorReport", db, [](KillPointTable&) {}, {});
}

// A restart costs a second or two: only the statements of the transaction, and the answer of
// its commit lost.
TEST(FrameErrorReportKillPoints, FilingOnAServerKilledInsideItsTransaction) {
    const char* build = std::getenv("TM_BUILD_DIR");
    const char* shared = std::getenv("TM_TEST_DB_DIR");
    ASSERT_TRUE(build != nullptr && shared != nullptr) << "run through ctest";
    const std::string sharedDir = shared;
    testsupport::PrivateServer server(std::string(build) + "/test-db-killed-" +
                                      std::to_string(getpid()));
    ASSERT_TRUE(server.ready()) << "scripts/db cannot start a server in " << server.dir();
    setenv("TM_TEST_DB_DIR", server.dir().c_str(), 1);
    {
        testsupport::TestDatabase db;
        bool inside = false;
        expectFilingAllOrNothing(
            "SendErrorReport, server killed", db,
            [&server](KillPointTable& table) { table.dieWith(server); },
            [&inside](int, testsupport::ServerCut::Moment moment, const std::string& command) {
                if (command == "query: START TRANSACTION") inside = true;
                const bool commit = command == "query: COMMIT";
                const bool wanted =
                    inside && (moment == testsupport::ServerCut::Moment::Before || commit);
                if (commit && moment == testsupport::ServerCut::Moment::After) inside = false;
                return wanted;
            });
    }
    setenv("TM_TEST_DB_DIR", sharedDir.c_str(), 1);
}

}  // namespace
