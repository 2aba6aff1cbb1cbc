/*
 * Checks rt::files::fileInfo on real files: the size and local modification time of a regular
 * file, a size beyond 32 bits, and an empty result for a folder, a missing path and an empty path.
 * Each test works in its own directory, made before it and deleted after it, so no test sees
 * another's files.
 */
#include <gtest/gtest.h>

#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/file_info.h"
#include "runtime/files.h"

namespace {

namespace fs = std::filesystem;

class FileInfo : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "file-info-XXXXXX").string();
        // mkdtemp fills in the X's in place, so it needs a writable string and dir_ is taken from
        // it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload does not throw, so a failed cleanup cannot end the test with an
        // exception.
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    std::string path(const char* name) const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(FileInfo, GivesSizeAndLocalModificationTime) {
    const std::string file = path("报告.doc");
    ASSERT_TRUE(rt::files::writeAll(file, rt::Bytes(1234, 7)));
    const std::time_t stamp = 1167451503;
    const timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(::utimes(file.c_str(), times), 0);
    // The expected time goes through localtime_r too, so the test holds in whatever time zone it
    // runs. tm counts years from 1900 and months from 0, hence the two offsets below.
    std::tm local{};
    localtime_r(&stamp, &local);

    const std::optional<rt::files::FileInfo> info = rt::files::fileInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 1234U);
    EXPECT_EQ(info->modified, (rt::DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                            local.tm_hour, local.tm_min, local.tm_sec}));
}

// Beyond 4 GiB, without the disk space: a sparse file.
TEST_F(FileInfo, SizesAreSixtyFourBit) {
    const std::string file = path("large.iso");
    ASSERT_TRUE(rt::files::writeAll(file, {}));
    // This is 5368709123; cut to 32 bits it would read 1073741827.
    constexpr std::uint64_t kSize = (std::uint64_t{5} << 30) + 3;
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(kSize)), 0);
    const std::optional<rt::files::FileInfo> info = rt::files::fileInfo(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, kSize);
}

TEST_F(FileInfo, NoneForWhatIsNoRegularFile) {
    fs::create_directory(dir_ / "folder");
    EXPECT_FALSE(rt::files::fileInfo(path("folder")));
    EXPECT_FALSE(rt::files::fileInfo(path("missing.txt")));
    EXPECT_FALSE(rt::files::fileInfo(""));
}

}  // namespace
