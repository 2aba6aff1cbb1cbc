// The host routine table: bound by name from the sibling libraries, refused cleanly when one is
// missing, and the GBK boundary of the wrappers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "hostsupport/call_journal.h"
#include "module/entry_points.h"
#include "runtime/ui/windows.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"

namespace {

const char* const kHostLibraries[] = {"libhostbase.so", "libhostcommon.so", "libhostconfig.so",
                                      "libhostpick.so", "libhostlayout.so", "libhostskin.so",
                                      "libhostlogin.so"};

// A folder holding the host libraries of the build by their names, as the module finds them
// beside itself; `replaced` names a library whose name leads to another library, or to none.
class HostFolder {
  public:
    HostFolder(const std::string& replaced, const std::string& standIn) {
        dir_ = std::filesystem::temp_directory_path() /
               ("frame-host-" + std::to_string(::getpid()) + "-" + replaced);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const std::filesystem::path lib = std::filesystem::path(testsupport::buildDir()) / "lib";
        for (const char* name : kHostLibraries) {
            if (name == replaced && standIn.empty()) continue;
            const std::string target = name == replaced ? standIn : name;
            std::filesystem::create_symlink(lib / target, dir_ / name);
        }
    }
    ~HostFolder() { std::filesystem::remove_all(dir_); }
    std::string path() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

class FrameHostRoutines : public ::testing::Test {
  protected:
    void TearDown() override {
        testmanage::host::bindHostRoutines(nullptr);
        testmanage::g_dbHandle = 0;
    }
};

TEST_F(FrameHostRoutines, EveryRoutineIsFoundInTheBuildsLibraries) {
    std::string missing = "unset";
    EXPECT_TRUE(testmanage::host::bindHostRoutines(&missing));
    EXPECT_EQ(missing, "");
    EXPECT_TRUE(testmanage::host::hostRoutinesBound());
    const HostFolder all("", "");
    EXPECT_TRUE(testmanage::host::bindHostRoutinesFrom(all.path(), &missing)) << missing;
}

TEST_F(FrameHostRoutines, AMissingLibraryOrRoutineIsNamedAndTheMainEntriesRefuse) {
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    const struct {
        const char* name;
        const char* library;
        const char* standIn;
        const char* line;  // the start of the line the entries print
    } cases[] = {
        {"library missing", "libhostpick.so", "",
         "testmanage: host library libhostpick.so is missing: "},
        {"routine missing", "libhostpick.so", "libhostlayout.so",
         "testmanage: routine 外部接口_取默认方案编号 is missing from libhostpick.so"},
        {"login missing", "libhostlogin.so", "", "testmanage: host library libhostlogin.so"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostFolder folder(c.library, c.standIn);
        std::string missing;
        EXPECT_FALSE(testmanage::host::bindHostRoutinesFrom(folder.path(), &missing));
        EXPECT_EQ(missing.rfind(c.line, 0), 0U) << missing;
        EXPECT_FALSE(testmanage::host::hostRoutinesBound());

        hostsupport::journal::clear();
        testing::internal::CaptureStderr();
        testmanage::OpenTestManagement(db.connection(), "1001", "0410");
        testmanage::SendErrorReport("001_037_1", "1001", "1.0", "x", "y");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, missing + "\n" + missing + "\n");
        // Only the location reports reach the host, and neither entry goes further.
        for (const auto& entry : hostsupport::journal::entries())
            EXPECT_EQ(entry.routine, "外部接口_错误报告");
        EXPECT_EQ(testmanage::g_dbHandle, 0);
        EXPECT_FALSE(rt::ui::isLoaded(1));
        EXPECT_EQ(db.scalar("select count(*) from cs_gl"), "0");
    }
}

TEST_F(FrameHostRoutines, TextsGoOutAsGbkAndComeBackAsUtf8) {
    testsupport::TestDatabase db;
    ASSERT_TRUE(db.ready());
    ASSERT_TRUE(testmanage::host::bindHostRoutines(nullptr));
    hostsupport::journal::clear();
    EXPECT_EQ(testmanage::host::querySingle(db.connection(), "select '张伟乗' as 名字", "名字"),
              "张伟乗");
    const auto asked = hostsupport::journal::entriesOf("外部接口_单项查询");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].arguments.at(2), "名字");

    // GBK has no emoji: such a text is never sent, and the routine's failure value answers.
    hostsupport::journal::clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(testmanage::host::querySingle(db.connection(), "select '😀' as x", "x"), "{wrong}");
    EXPECT_EQ(
        testmanage::host::executeStatement(db.connection(), "delete from cs_gl where 编号 = '😀'"),
        0);
    EXPECT_NE(testmanage::host::showMessage(db.connection(), "😀"), 0) << "never a confirmation";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("外部接口_单项查询 not called"), std::string::npos) << err;
    EXPECT_TRUE(hostsupport::journal::entries().empty());
}

}  // namespace
