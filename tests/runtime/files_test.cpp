/*
 * Exercises the file functions on a real directory: whole-file writing and reading, existence,
 * path joining, the program's own directory and the private temporary directory. The writing tests
 * also compare the folder's listing with the expected names, so a leftover temporary file fails
 * them. The temporary-directory tests point XDG_RUNTIME_DIR at the test folder through a scoped
 * guard, then prepare the place the function will choose and see whether it is accepted or
 * refused.
 */
#include "runtime/files.h"
#include "temp_folder_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rt::Bytes;
using rt::bytesOf;

class Files : public TempFolderTest {};

// Sets an environment variable for one test and restores it after.
class ScopedEnvironment {
  public:
    // The old value is copied before setenv, since the pointer from getenv may not outlive the
    // change. The name is kept as a bare pointer, so it must outlive this object, as a string
    // literal does.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was unset is removed again rather than set to an empty string, which
    // programs can tell apart.
    ~ScopedEnvironment() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Permission bits without the file type. lstat looks at a link itself rather than its target. A
// failed call gives 0, so a missing file cannot match the nonzero modes expected here.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST_F(Files, WritesAndReadsBackBytes) {
    // The explicit length keeps the leading zero byte, at which a plain C string would end at
    // once.
    const Bytes content = bytesOf(std::string("\0\x81\x5C\xFF 附件\n", 10));
    ASSERT_TRUE(rt::files::writeAll(path("a.bin"), content));
    EXPECT_TRUE(rt::files::exists(path("a.bin")));
    EXPECT_EQ(rt::files::readAll(path("a.bin")), content);

    ASSERT_TRUE(rt::files::writeAll(path("empty"), {}));
    EXPECT_EQ(rt::files::readAll(path("empty")), Bytes{});

    // An odd size, so no power-of-two buffer divides it evenly and the last piece is a partial
    // one.
    const Bytes large(3 * 1024 * 1024 + 17, 0xA5);
    ASSERT_TRUE(rt::files::writeAll(path("large"), large));
    EXPECT_EQ(rt::files::readAll(path("large")), large);
    EXPECT_EQ(names(), (std::vector<std::string>{"a.bin", "empty", "large"}));
}

TEST_F(Files, ReplacesAWholeFileAndKeepsItsMode) {
    ASSERT_TRUE(rt::files::writeAll(path("doc"), bytesOf("a long first version")));
    ASSERT_EQ(::chmod(path("doc").c_str(), 0640), 0);
    // The new content is shorter than the old, so overwriting without truncation would leave a
    // visible tail.
    ASSERT_TRUE(rt::files::writeAll(path("doc"), bytesOf("short")));
    EXPECT_EQ(rt::files::readAll(path("doc")), bytesOf("short"));
    EXPECT_EQ(modeOf(path("doc")), 0640u);
    EXPECT_EQ(names(), std::vector<std::string>{"doc"}) << "no temporary file is left behind";
}

TEST_F(Files, NeverWritesThroughALink) {
    ASSERT_TRUE(rt::files::writeAll(path("victim"), bytesOf("original")));
    fs::create_symlink(path("victim"), path("link"));
    // Following this link would create its target, which is why the absence of "nowhere" is
    // checked below.
    fs::create_symlink(path("nowhere"), path("dangling"));

    EXPECT_FALSE(rt::files::writeAll(path("link"), bytesOf("changed")));
    EXPECT_FALSE(rt::files::writeAll(path("dangling"), bytesOf("changed")));

    EXPECT_EQ(rt::files::readAll(path("victim")), bytesOf("original"));
    EXPECT_TRUE(fs::is_symlink(path("link")));
    EXPECT_FALSE(fs::exists(path("nowhere")));
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "link", "victim"}));
}

TEST_F(Files, FailuresAreReportedNotHidden) {
    fs::create_directory(path("folder"));
    // A missing parent folder is an error; it is not created on the way.
    EXPECT_FALSE(rt::files::writeAll(path("missing/file"), bytesOf("x")));
    EXPECT_FALSE(rt::files::writeAll(path("folder"), bytesOf("x")));
    EXPECT_FALSE(rt::files::writeAll(path("folder") + "/", bytesOf("x")));
    EXPECT_FALSE(rt::files::writeAll("", bytesOf("x")));
    EXPECT_EQ(rt::files::readAll(path("missing")), std::nullopt);
    EXPECT_EQ(rt::files::readAll(path("folder")), std::nullopt);
    EXPECT_FALSE(rt::files::exists(path("missing")));
    EXPECT_TRUE(rt::files::exists(path("folder")));
    EXPECT_TRUE(fs::is_empty(path("folder")));
}

TEST(FilesPlaces, RunDirectoryHoldsThisProgram) {
    const std::string dir = rt::files::runDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    // equivalent compares the files themselves, not their names, so the link in /proc resolves to
    // the running binary. The test therefore depends on the executable being called runtime_tests.
    EXPECT_TRUE(fs::equivalent(fs::path(dir) / "runtime_tests", "/proc/self/exe"));
}

TEST(FilesPlaces, JoinsWithOneSlash) {
    struct Case {
        std::string dir, name, joined;
    };
    // Slashes on both sides of the seam collapse into one, and the root stays a single slash. An
    // empty directory adds no slash, which would turn a relative name into an absolute one, while
    // an empty name still leaves the slash after the directory.
    const std::vector<Case> cases = {
        {"a", "b", "a/b"},  {"a/", "b", "a/b"},
        {"a", "/b", "a/b"}, {"a//", "//b", "a/b"},
        {"/", "b", "/b"},   {"", "b", "b"},
        {"a", "", "a/"},    {"/tmp/x", "测试.doc", "/tmp/x/测试.doc"},
    };
    for (const auto& [dir, name, joined] : cases) {
        EXPECT_EQ(rt::files::joinPath(dir, name), joined);
    }
}

TEST_F(Files, UserTempDirectoryIsPrivate) {
    const std::string dir = rt::files::userTempDirectory();
    ASSERT_FALSE(dir.empty());
    struct stat info {};
    ASSERT_EQ(::lstat(dir.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    // The second call meets an existing directory and must accept it as its own.
    EXPECT_EQ(rt::files::userTempDirectory(), dir);
}

TEST_F(Files, UserTempDirectoryIsMadePrivateWhateverTheUmask) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir_.string());
    // This umask takes away the owner's write bit: a mkdir asking for 0700 would yield 0500. Only
    // setting the mode explicitly gives 0700. The umask belongs to the whole process, so it is put
    // back before the checks, which may create files.
    const mode_t old = ::umask(0277);
    const std::string made = rt::files::userTempDirectory();
    ::umask(old);
    EXPECT_EQ(made, path("testmanage"));
    EXPECT_EQ(modeOf(path("testmanage")), 0700u);
}

TEST_F(Files, UserTempDirectoryRefusesAPlaceOthersCouldReach) {
    const ScopedEnvironment runtime("XDG_RUNTIME_DIR", dir_.string());
    const std::string place = path("testmanage");

    fs::create_directory(path("elsewhere"));
    // The target is private and owned by the caller, so the link is the only reason left to
    // refuse.
    ASSERT_EQ(::chmod(path("elsewhere").c_str(), 0700), 0);
    fs::create_symlink(path("elsewhere"), place);
    EXPECT_EQ(rt::files::userTempDirectory(), "") << "a link";
    // This removes the link, not the directory behind it, and frees the name for the next case.
    fs::remove(place);

    fs::create_directory(place);
    ASSERT_EQ(::chmod(place.c_str(), 0755), 0);
    EXPECT_EQ(rt::files::userTempDirectory(), "") << "open to others";
    EXPECT_EQ(modeOf(place), 0755u) << "not silently changed";
    fs::remove(place);

    ASSERT_TRUE(rt::files::writeAll(place, bytesOf("x")));
    EXPECT_EQ(rt::files::userTempDirectory(), "") << "a file";
    fs::remove(place);

    // Giving a directory away needs root, so this case runs only then. With mode 0700 the owner is
    // the only thing wrong.
    if (::geteuid() == 0) {
        fs::create_directory(place);
        ASSERT_EQ(::chmod(place.c_str(), 0700), 0);
        ASSERT_EQ(::chown(place.c_str(), 65534, 65534), 0);
        EXPECT_EQ(rt::files::userTempDirectory(), "") << "owned by another user";
    }
}

}  // namespace
