/*
 * Checks a process-wide text store kept in an INI file: write, read and remove work on
 * slash-separated keys, and useFile chooses the file behind them. The fixture makes a new
 * temporary folder for each test and points the store at print.ini inside it, so no test starts
 * with another's values. The chosen file is shared state, so a test that switches files must do so
 * before the calls meant for the new one.
 */
#include "runtime/settings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/files.h"

namespace {

namespace fs = std::filesystem;
namespace settings = rt::settings;

constexpr const char* kTitle = "software/打印设置/标题";

class Settings : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // must be a writable string and is used as the path afterwards.
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        settings::useFile(file());
    }
    void TearDown() override {
        // Switch the store first, then delete: the shared setting should not still name a file in
        // a folder that is being removed.
        settings::useFile("");
        fs::remove_all(dir_);
    }

    std::string file(const std::string& name = "print.ini") const { return (dir_ / name).string(); }

    fs::path dir_;
};

TEST_F(Settings, WritesReadsBackAndFallsBack) {
    // A missing key gives the caller's fallback, or an empty string when none is passed.
    EXPECT_EQ(settings::read(kTitle, "默认标题"), "默认标题");
    EXPECT_EQ(settings::read(kTitle), "");
    ASSERT_TRUE(settings::write(kTitle, "测试记录报表"));
    EXPECT_EQ(settings::read(kTitle, "默认标题"), "测试记录报表");

    // On disk at once, where a second reader of the file finds it.
    QSettings onDisk(QString::fromStdString(file()), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QString::fromUtf8(kTitle)).toString().toStdString(), "测试记录报表");
}

// The values hold characters with a meaning in INI syntax (separators, comment and section marks,
// quotes, backslashes, line breaks) and outer blanks, which a careless writer would lose. An empty
// value must come back as empty, not as the fallback.
TEST_F(Settings, KeepsValuesExactly) {
    const std::vector<std::string> values = {
        "",           "a=b;c",      "a, b, c",        "第一行\n第二行",  "  blanks  ",
        "C:\\打印\\", "\"quoted\"", "#not a comment", "[not a section]", "100",
    };
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string key = "software/打印设置/值" + std::to_string(i);
        SCOPED_TRACE(values[i]);
        ASSERT_TRUE(settings::write(key, values[i]));
        EXPECT_EQ(settings::read(key, "fallback"), values[i]);
    }
    // A fresh reader of the same file sees the same values.
    settings::useFile(file());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(settings::read("software/打印设置/值" + std::to_string(i), "fallback"),
                  values[i]);
    }
}

TEST_F(Settings, RemovesKeysButNeverTheWholeStore) {
    ASSERT_TRUE(settings::write(kTitle, "标题"));
    ASSERT_TRUE(settings::write("software/打印设置/页眉", "页眉"));
    EXPECT_TRUE(settings::remove(kTitle));
    EXPECT_EQ(settings::read(kTitle, "gone"), "gone");
    EXPECT_EQ(settings::read("software/打印设置/页眉"), "页眉");
    // Removing a key that does not exist counts as success.
    EXPECT_TRUE(settings::remove("software/打印设置/never written"));

    // QSettings takes an empty key in remove as the whole group, so a key with no name in it must
    // be refused before it wipes the file.
    EXPECT_FALSE(settings::remove(""));
    EXPECT_FALSE(settings::remove("/"));
    EXPECT_FALSE(settings::write("", "x"));
    EXPECT_EQ(settings::read("software/打印设置/页眉"), "页眉");
}

TEST_F(Settings, ReadsAFileWrittenByHand) {
    ASSERT_TRUE(rt::files::writeAll(
        file("hand.ini"), rt::bytesOf("[software]\nmargins=10, 20, 10, 20\nfont=宋体\n")));
    settings::useFile(file("hand.ini"));
    // QSettings parses unquoted commas as a list of strings; the four parts must come back as one
    // text with the comma and blank between them.
    EXPECT_EQ(settings::read("software/margins"), "10, 20, 10, 20");
    EXPECT_EQ(settings::read("software/font"), "宋体");
}

TEST_F(Settings, ReportsAStoreThatCannotBeWrittenAndRecovers) {
    // A file where the store's folder should be.
    ASSERT_TRUE(rt::files::writeAll(file("plain"), rt::bytesOf("x")));
    settings::useFile(file("plain") + "/below.ini");
    EXPECT_FALSE(settings::write(kTitle, "lost"));
    EXPECT_EQ(settings::read(kTitle, "none"), "none");

    // With the blocking file gone, the same store must create the folder and save, without another
    // useFile call.
    fs::remove(file("plain"));
    EXPECT_TRUE(settings::write(kTitle, "kept"));
    EXPECT_EQ(settings::read(kTitle), "kept");
    EXPECT_TRUE(fs::is_regular_file(file("plain") + "/below.ini"));
}

TEST_F(Settings, SwitchingFilesKeepsThemApart) {
    ASSERT_TRUE(settings::write(kTitle, "first"));
    settings::useFile(file("second.ini"));
    EXPECT_EQ(settings::read(kTitle, "none"), "none");
    ASSERT_TRUE(settings::write(kTitle, "second"));
    settings::useFile(file());
    EXPECT_EQ(settings::read(kTitle), "first");
}

// Four threads write 25 keys each. Every key has its own value, t * 100 + i, so thread 2's item 7
// must read 207, and a lost or swapped write shows up after the join.
TEST_F(Settings, TakesWritesFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                settings::write("software/并发/" + std::to_string(t) + "-" + std::to_string(i),
                                std::to_string(t * 100 + i));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    settings::useFile(file());
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(
                settings::read("software/并发/" + std::to_string(t) + "-" + std::to_string(i)),
                std::to_string(t * 100 + i));
        }
    }
}

}  // namespace
