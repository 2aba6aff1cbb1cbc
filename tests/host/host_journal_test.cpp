// The call journal and the location trace that the stand-in libraries keep in the support
// library, fed through the routines as the module calls them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "hostsupport/call_journal.h"
#include "hostsupport/location_trace.h"
#include "testsupport/host_library.h"

namespace {

using testsupport::gbk;
using testsupport::HostLibrary;

using LocationReport = void(const char*, const char*, const char*);
using SingleQuery = const char*(std::int32_t, const char*, const char*);

class HostJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(common.loaded()) << common.error();
        ASSERT_TRUE(base.loaded()) << base.error();
        report = base.routine<LocationReport>("外部接口_错误报告");
        singleQuery = common.routine<SingleQuery>("外部接口_单项查询");
        ASSERT_TRUE(report && singleQuery);
        // Journal and trace outlive a single test, and the tests below count entries exactly, so
        // both must start empty.
        hostsupport::journal::clear();
        hostsupport::trace::clear();
    }
    // The environment belongs to the whole process. A test that stops early would otherwise leave
    // later ones writing to its file.
    void TearDown() override { unsetenv("TM_TRACE_LOG"); }

    HostLibrary common{"hostcommon"};
    HostLibrary base{"hostbase"};
    LocationReport* report = nullptr;
    SingleQuery* singleQuery = nullptr;
};

TEST_F(HostJournalTest, RecordsRoutineAndArgumentsInUtf8) {
    // No connection is needed to be journaled: the call fails, the entry stays.
    singleQuery(-7, gbk("select `姓名` from personnel_file").c_str(), gbk("姓名").c_str());
    report("001_041_2001_003", "1001", "2.0.00.06.1230");
    // 0x81 opens a two-byte GBK character, but the text ends there, so it cannot be decoded. The
    // journal then shows U+FFFD, the bytes EF BF BD.
    singleQuery(0, nullptr, "\x81");

    const std::vector<hostsupport::journal::JournalEntry> all = hostsupport::journal::entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].routine, "外部接口_单项查询");
    EXPECT_EQ(all[0].arguments,
              (std::vector<std::string>{"-7", "select `姓名` from personnel_file", "姓名"}));
    EXPECT_EQ(all[1].routine, "外部接口_错误报告");
    EXPECT_EQ(all[1].arguments,
              (std::vector<std::string>{"001_041_2001_003", "1001", "2.0.00.06.1230"}));
    // A null text is the empty text; bytes that are not GBK still show, visibly replaced.
    EXPECT_EQ(all[2].arguments[1], "");
    EXPECT_EQ(all[2].arguments[2], "\xEF\xBF\xBD");

    // Filtering by routine keeps the order of the calls: the error report between the two queries
    // drops out, and index 1 is the call with connection 0.
    const std::vector<hostsupport::journal::JournalEntry> queries =
        hostsupport::journal::entriesOf("外部接口_单项查询");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[1].arguments[0], "0");
}

TEST_F(HostJournalTest, TraceKeepsTheLatestEntriesOnly) {
    const std::size_t extra = 5;
    // Five reports more than fit push out numbers 0 to 4, so the oldest entry left is number 5 and
    // the newest is kCapacity + 4.
    for (std::size_t i = 0; i < hostsupport::trace::kCapacity + extra; ++i) {
        report(("001_041_" + std::to_string(i)).c_str(), "1001", "2.0.00.06.1230");
    }
    const std::vector<hostsupport::trace::TraceEntry> entries = hostsupport::trace::entries();
    ASSERT_EQ(entries.size(), hostsupport::trace::kCapacity);
    EXPECT_EQ(entries.front().locationCode, "001_041_" + std::to_string(extra));
    EXPECT_EQ(entries.back().locationCode,
              "001_041_" + std::to_string(hostsupport::trace::kCapacity + extra - 1));
    EXPECT_EQ(entries.back().employeeNo, "1001");
    EXPECT_EQ(entries.back().version, "2.0.00.06.1230");
    EXPECT_TRUE(rt::datetime::isValid(entries.back().time));

    // The reports above were journaled too, so the journal is emptied before its own limit is
    // tested.
    hostsupport::journal::clear();
    for (std::size_t i = 0; i < hostsupport::journal::kCapacity + extra; ++i)
        report("x", "", "");
    EXPECT_EQ(hostsupport::journal::entries().size(), hostsupport::journal::kCapacity);
}

TEST_F(HostJournalTest, TraceAppendsOneLinePerEntryToTheLogFile) {
    // The process id keeps test processes running side by side from sharing a file.
    const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                      ("host-trace-" + std::to_string(getpid()) + ".log");
    std::filesystem::remove(log);
    { std::ofstream(log) << "earlier line\n"; }
    // The libraries were loaded in SetUp, so the variable has to take effect on a later call and
    // not only at loading.
    setenv("TM_TRACE_LOG", log.c_str(), 1);
    report("001_041_0001_001", "1002", "2.0.00.06.1230");
    report(gbk("001_041_0001_002").c_str(), gbk("李娜").c_str(), "2.0.00.06.1230");
    report("\x81", "1002", "2.0.00.06.1230");  // not GBK: no entry
    unsetenv("TM_TRACE_LOG");
    report("001_041_0001_003", "1002", "2.0.00.06.1230");  // no file named: memory only

    // The file holds the earlier line, which must not be overwritten, and the two valid reports
    // made while the variable was set.
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Removed before the assertions, so a failing test leaves no file behind.
    std::filesystem::remove(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier line");
    EXPECT_NE(lines[1].find("\t001_041_0001_001\t1002\t2.0.00.06.1230"), std::string::npos)
        << lines[1];
    // The name was passed as GBK and must stand in the file as UTF-8.
    EXPECT_NE(lines[2].find("\t001_041_0001_002\t李娜\t"), std::string::npos) << lines[2];
    // Memory also has the report made after the variable was unset, but not the undecodable one,
    // which the journal would have kept with a replacement character.
    EXPECT_EQ(hostsupport::trace::entries().size(), 3u);
}

}  // namespace
