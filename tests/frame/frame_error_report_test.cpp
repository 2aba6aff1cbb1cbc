// SendErrorReport on the real database: numbering, escaping, the stored document, the failures
// that must leave nothing behind, and the connection it keeps for itself.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forms/window_ids.h"
#include "frame/error_report_connection.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "module/entry_points.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "runtime/codec.h"
#include "runtime/compression.h"
#include "runtime/datetime.h"
#include "runtime/db.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"
#include "testsupport/ui_window.h"

namespace {

class FrameErrorReport : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(db_.ready());
        std::string missing;
        ASSERT_TRUE(testmanage::host::bindHostRoutines(&missing)) << missing;
        dir_ = std::filesystem::temp_directory_path() / ("frame-error-report-" + db_.name());
        std::filesystem::create_directories(dir_);
        settings_ = db_.writeSettingsFile(dir_.string());
        ASSERT_FALSE(settings_.empty());
        setenv("TM_ERROR_REPORT_SETTINGS", settings_.c_str(), 1);
        testmanage::g_dbHandle = 0;
        testmanage::g_employeeNo.clear();
        hostsupport::journal::clear();
        hostsupport::trace::clear();
    }
    void TearDown() override {
        testmanage::CloseErrorReportConnection();
        testmanage::g_dbHandle = 0;
        unsetenv("TM_ERROR_REPORT_SETTINGS");
        std::filesystem::remove_all(dir_);
    }

    std::string quoted(const std::string& text) {
        return rt::db::quote(db_.connection(), text).value_or("''");
    }
    void useNumbers(const std::vector<std::string>& numbers) {
        for (const std::string& number : numbers)
            ASSERT_TRUE(db_.exec("insert into cs_gl (编号) values (" + quoted(number) + ")"));
    }
    void addPerson(const std::string& employeeNo, const std::string& name) {
        ASSERT_TRUE(db_.exec("insert into personnel_file (员工编号, 姓名) values (" +
                             quoted(employeeNo) + ", " + quoted(name) + ")"));
    }
    bool file(const std::string& errorNo, const std::string& tester = "1001") {
        return testmanage::SendErrorReport(errorNo, tester, "1.0.3", "崩溃了", "点击保存时");
    }
    std::string filedNumber(const std::string& errorNo) {
        return db_.scalar("select group_concat(编号) from cs_gl where 错误编号 = " +
                          quoted(errorNo));
    }
    std::string rowCount() { return db_.scalar("select count(*) from cs_gl"); }
    std::size_t calls(const char* routine) {
        return hostsupport::journal::entriesOf(routine).size();
    }

    testsupport::TestDatabase db_;
    std::filesystem::path dir_;
    std::string settings_;
};

TEST_F(FrameErrorReport, FilesATestRecordWithTheCompressedReport) {
    addPerson("1001", "张伟");
    EXPECT_TRUE(file("001_037_2002_005"));
    rt::db::RecordSet row(rt::db::query(db_.connection(), "select * from cs_gl"));
    ASSERT_TRUE(row.valid());
    ASSERT_EQ(rt::db::rowCount(row.handle()), 1);
    const std::int32_t h = row.handle();
    EXPECT_EQ(rt::db::fieldText(h, "编号"), "037_test_1_1");
    EXPECT_EQ(rt::db::fieldText(h, "错误编号"), "001_037_2002_005");
    EXPECT_EQ(rt::db::fieldText(h, "测试人员"), "张伟");
    EXPECT_EQ(rt::db::fieldText(h, "所属项目"), "001");
    EXPECT_EQ(rt::db::fieldText(h, "模块编号"), "037");
    EXPECT_EQ(rt::db::fieldText(h, "格式"), "kwd");
    EXPECT_EQ(rt::db::fieldText(h, "测试类型"), "test_1");
    EXPECT_TRUE(rt::datetime::parseMysql(rt::db::fieldText(h, "测试提交时间")).has_value())
        << rt::db::fieldText(h, "测试提交时间");
    EXPECT_EQ(rt::compression::decompress(rt::db::fieldBytes(h, "测试备注")),
              rt::bytesOf(rt::gbk::fromUtf8(
                              "模块版本号：\r\n1.0.3\r\n\r\n崩溃了\r\n\r\n用户备注：\r\n点击保存时")
                              .value()));

    file("001_037_2002_006");
    EXPECT_EQ(filedNumber("001_037_2002_006"), "037_test_1_2");

    for (const auto& entry : hostsupport::trace::entries()) {
        if (entry.locationCode != "001_041_2001_002") continue;
        EXPECT_EQ(entry.employeeNo, "1001") << "reports carry the reporter";
    }
}

TEST_F(FrameErrorReport, NumbersAfterTheHighestRunningNumberOfTheModulesSeries) {
    const struct {
        const char* name;
        std::vector<std::string> inUse;
        const char* errorNo;
        const char* expected;
    } cases[] = {
        {"none in use", {}, "001_037_2002_005", "037_test_1_1"},
        {"numeric, not text order",
         {"037_test_1_4", "037_test_1_12"},
         "001_037_1",
         "037_test_1_13"},
        {"no number counts 0",
         {"037_test_1_abc", "037_test_1_7x", "037_test_1_", "037_test_1_4_2", "037_test_1_-9"},
         "001_037_1",
         "037_test_1_1"},
        {"beyond 32 bits", {"037_test_1_9876543210123"}, "001_037_1", "037_test_1_9876543210124"},
        {"other series",
         {"0370_test_1_5", "37_test_1_6", "037_test_2_9", "x037_test_1_8", "037-test-1-9"},
         "001_037_1",
         "037_test_1_1"},
        {"percent", {"3%7_test_1_2", "3x7_test_1_9", "3xx7_test_1_8"}, "001_3%7_9", "3%7_test_1_3"},
        {"backslash",
         {"a\\b_test_1_4", "ab_test_1_8", "a\\\\b_test_1_6"},
         "001_a\\b_1",
         "a\\b_test_1_5"},
        {"quote", {"o'k_test_1_2", "ok_test_1_7"}, "001_o'k_1", "o'k_test_1_3"},
        // 乗 is 0x81 0x5C in GBK: its trail byte is a backslash.
        {"GBK trail byte 0x5C",
         {"乗_test_1_3", "乗x_test_1_9", "乗\\_test_1_8"},
         "001_乗_1",
         "乗_test_1_4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db_.exec("delete from cs_gl"));
        useNumbers(c.inUse);
        file(c.errorNo);
        EXPECT_EQ(filedNumber(c.errorNo), c.expected);
    }
}

TEST_F(FrameErrorReport, StoresHostileTextsAsTheyCame) {
    const struct {
        const char* testerNo;
        const char* name;
    } people[] = {{"1'0", "王'五"}, {"1\\0", "赵\\六"}, {"1%", "孙七"},
                  {"1_", "周八"},   {"乗9", "吴九"},    {"8888", nullptr}};
    addPerson("10", "错人甲");
    addPerson("1x", "错人乙");
    addPerson("1", "错人丙");
    int n = 0;
    for (const auto& person : people) {
        SCOPED_TRACE(person.testerNo);
        if (person.name != nullptr) addPerson(person.testerNo, person.name);
        const std::string errorNo = "001_o'k\\乗%_" + std::to_string(++n);
        file(errorNo, person.testerNo);
        EXPECT_EQ(db_.scalar("select concat(编号, '|', 测试人员, '|', 所属项目, '|', 模块编号) "
                             "from cs_gl where 错误编号 = " +
                             quoted(errorNo)),
                  "o'k\\乗%_test_1_" + std::to_string(n) + "|" +
                      (person.name != nullptr ? person.name : "") + "|001|o'k\\乗%");
    }
}

TEST_F(FrameErrorReport, FilesNothingWithoutAProjectAndAModulePart) {
    for (const char* errorNo : {"", "001", "001037", "001_", "_037", "_", "__5"}) {
        SCOPED_TRACE(errorNo);
        hostsupport::journal::clear();
        EXPECT_FALSE(file(errorNo));
        EXPECT_EQ(rowCount(), "0");
        EXPECT_EQ(calls("外部接口_多项查询"), 0U);
        EXPECT_EQ(calls("外部接口_执行语句"), 0U);
    }
}

TEST_F(FrameErrorReport, AFailureOnTheWayLeavesNoRowBehind) {
    const std::string missingSocket = (dir_ / "missing.ini").string();
    {
        std::ofstream ini(missingSocket);
        ini << "[database]\nsocket=" << (dir_ / "no-server.sock").string()
            << "\ndatabase=" << db_.name() << "\nuser=" << db_.params().user << "\n";
    }
    const struct {
        const char* name;
        std::vector<std::string> inject;
        std::vector<std::string> undo;
        const char* settings;  // nullptr: the database's own
        std::size_t inserts;
        std::size_t rollbacks;
    } cases[] = {
        {"connect refused", {}, {}, missingSocket.c_str(), 0, 0},
        {"numbering query fails",
         {"rename table cs_gl to cs_gl_away"},
         {"rename table cs_gl_away to cs_gl"},
         nullptr,
         0,
         0},
        {"insert fails",
         {"create trigger refuse_insert before insert on cs_gl for each row "
          "signal sqlstate '45000' set message_text = 'refused'"},
         {"drop trigger refuse_insert"},
         nullptr,
         1,
         1},
        {"document write fails",
         {"create trigger refuse_update before update on cs_gl for each row "
          "signal sqlstate '45000' set message_text = 'refused'"},
         {"drop trigger refuse_update"},
         nullptr,
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("TM_ERROR_REPORT_SETTINGS", c.settings != nullptr ? c.settings : settings_.c_str(),
               1);
        for (const std::string& sql : c.inject)
            ASSERT_TRUE(db_.exec(sql));
        hostsupport::journal::clear();
        EXPECT_FALSE(file("001_037_9"));
        for (const std::string& sql : c.undo)
            ASSERT_TRUE(db_.exec(sql));
        EXPECT_EQ(rowCount(), "0");
        std::size_t inserts = 0;
        for (const auto& entry : hostsupport::journal::entriesOf("外部接口_执行语句")) {
            if (entry.arguments.at(1).rfind("insert into cs_gl", 0) == 0) ++inserts;
        }
        EXPECT_EQ(inserts, c.inserts);
        EXPECT_EQ(calls("外部接口_回滚事务"), c.rollbacks);
    }
    setenv("TM_ERROR_REPORT_SETTINGS", settings_.c_str(), 1);
    file("001_037_10");
    EXPECT_EQ(filedNumber("001_037_10"), "037_test_1_1") << "the next filing works again";
}

// Error numbers with a part longer than the column it goes to holds (64).
const struct {
    const char* name;
    std::string errorNo;
} kTooLong[] = {
    {"record number", "001_" + std::string(58, 'm') + "_1"},
    {"error number", "001_037_" + std::string(60, '9')},
    {"module", "001_" + std::string(65, 'm')},
    {"project", std::string(65, 'p') + "_037"},
};

TEST_F(FrameErrorReport, AReportTooLongForItsColumnsIsNotFiled) {
    for (const auto& c : kTooLong) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(file(c.errorNo));
        EXPECT_EQ(rowCount(), "0");
    }
    EXPECT_TRUE(file("001_037_1"));
    EXPECT_EQ(filedNumber("001_037_1"), "037_test_1_1");
}

// testhost send-error as another module's person runs it: a copy of the program beside the
// build's libraries and a settings file for the test database.
TEST_F(FrameErrorReport, TesthostSaysWhenAReportIsNotFiledAndExitsNonZero) {
    namespace fs = std::filesystem;
    const fs::path root = dir_ / "host";
    fs::create_directories(root / "bin");
    fs::create_directories(root / "lib");
    const fs::path build(testsupport::buildDir());
    fs::copy_file(build / "bin" / "testhost", root / "bin" / "testhost");
    for (const fs::directory_entry& entry : fs::directory_iterator(build / "lib")) {
        if (entry.path().extension() == ".so")
            fs::create_symlink(entry.path(), root / "lib" / entry.path().filename());
    }
    fs::copy_file(settings_, root / "bin" / "sys_zr.ini");

    const struct {
        const char* name;
        const char* errorNo;
        const char* inject;
        const char* undo;
        bool filed;
        const char* why;  // in the module's line when not filed
    } cases[] = {
        {"filed", "001_037_1", nullptr, nullptr, true, nullptr},
        {"no module part", "001", nullptr, nullptr, false, "error number"},
        {"insert refused", "001_037_2",
         "create trigger refuse_insert before insert on cs_gl for each row "
         "signal sqlstate '45000' set message_text = 'refused'",
         "drop trigger refuse_insert", false, "refused"},
        {"document refused", "001_037_3",
         "create trigger refuse_update before update on cs_gl for each row "
         "signal sqlstate '45000' set message_text = 'refused'",
         "drop trigger refuse_update", false, "document"},
        {"too long for its columns", kTooLong[0].errorNo.c_str(), nullptr, nullptr, false,
         "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inject != nullptr) {
            ASSERT_TRUE(db_.exec(c.inject));
        }
        // Appended to a named string: "'" + temporary trips GCC 12's -Wrestrict under -O3.
        std::string command = "'";
        command += (root / "bin" / "testhost").string();
        command += std::string("' send-error ") + c.errorNo + " 1001 1.0 text remark 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        const int status = pclose(pipe);
        if (c.undo != nullptr) {
            ASSERT_TRUE(db_.exec(c.undo));
        }
        ASSERT_TRUE(WIFEXITED(status)) << output;

        EXPECT_EQ(db_.scalar("select count(*) from cs_gl where 错误编号 = " + quoted(c.errorNo)),
                  c.filed ? "1" : "0");
        if (c.filed) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << output;
            EXPECT_EQ(output, "");
            continue;
        }
        EXPECT_NE(WEXITSTATUS(status), 0) << output;
        const std::string line = "testmanage: 外部接口_发送错误 not filed: ";
        const std::size_t at = output.find(line);
        ASSERT_NE(at, std::string::npos) << output;
        EXPECT_NE(output.find(c.why, at + line.size()), std::string::npos) << output;
        EXPECT_NE(output.find("testhost: the error report was not filed\n"), std::string::npos)
            << output;
    }
}

// The connections that the server has open on the test database, besides the test's own.
std::vector<std::string> otherConnections(testsupport::TestDatabase& db) {
    rt::db::RecordSet set(rt::db::query(
        db.connection(), "select id from information_schema.processlist where db = '" + db.name() +
                             "' and id <> connection_id() order by id"));
    std::vector<std::string> ids;
    if (!set.valid()) return ids;
    while (!rt::db::atEnd(set.handle())) {
        ids.push_back(rt::db::fieldText(set.handle(), "id"));
        rt::db::next(set.handle());
    }
    return ids;
}

TEST_F(FrameErrorReport, KeepsOneConnectionAndOpensItAgainWhenItDrops) {
    file("001_037_1");
    file("001_037_2");
    const auto times = hostsupport::journal::entriesOf("外部接口_取服务器时间");
    ASSERT_EQ(times.size(), 2U);
    EXPECT_EQ(times[0].arguments, times[1].arguments) << "the second report reuses the first's";
    EXPECT_EQ(calls("外部接口_连接数据库"), 1U);
    const std::vector<std::string> open = otherConnections(db_);
    ASSERT_EQ(open.size(), 1U);

    const std::int32_t first = std::stoi(times[0].arguments.at(0));
    ASSERT_TRUE(db_.exec("kill " + open[0]));
    hostsupport::journal::clear();
    file("001_037_3");
    EXPECT_EQ(filedNumber("001_037_3"), "037_test_1_3");
    // The runtime opens the dropped connection again under its handle, so the host is not asked.
    EXPECT_EQ(calls("外部接口_连接数据库"), 0U);
    EXPECT_TRUE(rt::db::isConnection(first));
    EXPECT_EQ(otherConnections(db_).size(), 1U);
}

// Every query that a filing puts to the host is reported right after, the check of the kept
// connection included; that check asks the host nothing, so the second filing asks what the
// first asked, but for the connect.
TEST_F(FrameErrorReport, EveryQueryOfAFilingIsReportedOnTheKeptConnectionToo) {
    const auto fileAndListCalls = [this](const std::string& errorNo) {
        hostsupport::journal::clear();
        file(errorNo);
        std::vector<std::string> routines;
        for (const auto& entry : hostsupport::journal::entries())
            routines.push_back(entry.routine);
        return routines;
    };
    const std::vector<std::string> first = fileAndListCalls("001_037_1");
    const std::vector<std::string> second = fileAndListCalls("001_037_2");
    EXPECT_EQ(filedNumber("001_037_2"), "037_test_1_2");

    for (const auto& [name, routines] : {std::pair{"first", first}, std::pair{"second", second}}) {
        SCOPED_TRACE(name);
        for (std::size_t i = 0; i < routines.size(); ++i) {
            const std::string& routine = routines[i];
            if (routine != "外部接口_单项查询" && routine != "外部接口_多项查询" &&
                routine != "外部接口_取服务器时间")
                continue;
            ASSERT_LT(i + 1, routines.size()) << routine << " is the last call";
            EXPECT_EQ(routines[i + 1], "外部接口_错误报告") << routine << " at " << i;
        }
    }
    std::vector<std::string> withoutConnect = first;
    std::erase(withoutConnect, "外部接口_连接数据库");
    ASSERT_NE(withoutConnect.size(), first.size()) << "the first filing connects";
    EXPECT_EQ(second, withoutConnect);
}

TEST_F(FrameErrorReport, AConcurrentFilingOfTheSameNumberIsNumberedOnceMore) {
    std::string error;
    const std::int32_t other = rt::db::connect(db_.params(), &error);
    ASSERT_GT(other, 0) << error;
    // Another filing holds 037_test_1_1, not yet committed: the numbering cannot see it, the
    // insert waits for it and then meets the unique key.
    ASSERT_TRUE(rt::db::execute(other, "start transaction"));
    ASSERT_TRUE(rt::db::execute(
        other, "insert into cs_gl (编号, 错误编号) values ('037_test_1_1', '001_037_other')"));
    std::thread reporter([this] { file("001_037_mine"); });
    bool waiting = false;
    for (int i = 0; i < 200 && !waiting; ++i) {
        waiting = db_.scalar(
                      "select count(*) from information_schema.processlist "
                      "where command = 'Query' and db = database() "
                      "and info like 'insert into cs_gl%'") == "1";
        if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(waiting) << "the report's insert never waited for the other filing";
    EXPECT_TRUE(rt::db::execute(other, "commit"));
    reporter.join();
    rt::db::disconnect(other);

    EXPECT_EQ(filedNumber("001_037_other"), "037_test_1_1");
    EXPECT_EQ(filedNumber("001_037_mine"), "037_test_1_2");
    EXPECT_EQ(calls("外部接口_多项查询"), 2U) << "numbered twice";
}

TEST_F(FrameErrorReport, NeverTakesTheConnectionOfAnOpenMainWindow) {
    ASSERT_TRUE(testsupport::startUiApplication());
    testmanage::registerWindows();
    testmanage::CreateModuleState();
    std::int32_t duringWindow = -1;
    rt::ui::whenShown(testmanage::forms::MainWindow, [&] {
        file("001_037_1");
        duringWindow = testmanage::g_dbHandle;
        rt::ui::unload(testmanage::forms::MainWindow);
    });
    testmanage::OpenTestManagement(db_.connection(), "1001", "0410");
    EXPECT_EQ(duringWindow, db_.connection());
    EXPECT_EQ(filedNumber("001_037_1"), "037_test_1_1");
    const auto inserts = hostsupport::journal::entriesOf("外部接口_执行语句");
    ASSERT_FALSE(inserts.empty());
    const std::int32_t own = std::stoi(inserts.back().arguments.at(0));
    EXPECT_NE(own, db_.connection()) << "filed on its own connection";

    // With no window open the connection is lent to the module, and taken back at the close.
    ASSERT_EQ(testmanage::g_dbHandle, 0);
    file("001_037_2");
    EXPECT_EQ(testmanage::g_dbHandle, own);
    testmanage::CloseErrorReportConnection();
    EXPECT_EQ(testmanage::g_dbHandle, 0);

    testmanage::ReleaseModuleState();
    rt::ui::unbindWindow(testmanage::forms::MainWindow);
}

}  // namespace
