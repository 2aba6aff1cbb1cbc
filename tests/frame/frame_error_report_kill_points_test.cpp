// An error report filed with the server cut at each statement it sends: the record and its
// document are stored together or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "module/entry_points.h"
#include "testsupport/kill_points.h"
#include "testsupport/test_database.h"

namespace {

TEST(FrameErrorReportKillPoints, Filing) {
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    std::string missing;
    ASSERT_TRUE(testmanage::host::bindHostRoutines(&missing)) << missing;
    ASSERT_TRUE(db.exec("insert into personnel_file (员工编号, 姓名) values ('1001', '张伟')"));
    ASSERT_TRUE(db.exec("insert into cs_gl (编号) values ('037_test_1_4')"));
    testsupport::KillPointTable table(db);
    ASSERT_TRUE(table.ready());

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

    testsupport::expectAllOrNothing(
        "SendErrorReport", table.run(
                               [](std::int32_t) {
                                   testmanage::g_dbHandle = 0;
                                   return testmanage::ErrorReportConnection() != 0;
                               },
                               [] {
                                   testmanage::SendErrorReport("001_037_2002_005", "1001", "1.0.3",
                                                               "崩溃了", "点击保存时");
                               }));

    testmanage::CloseErrorReportConnection();
    testmanage::g_dbHandle = 0;
    unsetenv("TM_ERROR_REPORT_SETTINGS");
    std::filesystem::remove_all(dir);
}

}  // namespace
