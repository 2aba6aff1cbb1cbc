/*
 * Checks the INI reader by parsing one deliberately untidy sample and looking up what should and
 * should not be found in it. Each lookup asks both has() and value() with a fallback, so a key
 * that is present but empty is told apart from a missing one. The last test sends the same text
 * through a real file to cover load().
 */
#include "runtime/ini.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "runtime/files.h"

namespace {

// A settings file as people edit it: BOM, CRLF, comments, blanks, Chinese, repeats.
const std::string kSample =
    "\xEF\xBB\xBF"
    "top = before any section\r\n"
    "; a comment\r\n"
    "# another = comment\r\n"
    "[Database]\r\n"
    "  host  =  localhost  \r\n"
    "socket=/run/db.sock\r\n"
    "password = a=b==c\r\n"
    "empty =\r\n"
    "no equals sign\r\n"
    "\r\n"
    "  [ 打印设置 ]  \n"
    "标题 = 测试记录\n"
    "标题 = 测试记录表\n"
    "note = ; not a comment here\n"
    "[database]\n"
    "port = 3307\n";

TEST(IniFile, ReadsKeysAndValues) {
    const rt::IniFile ini = rt::IniFile::parse(kSample);
    struct Case {
        std::string section, key, value;
    };
    // Keys before the first header belong to the section with the empty name. Section names and
    // keys match whatever their case, at least for ASCII letters. A line splits at its first "="
    // and both sides are trimmed, so "password = a=b==c" keeps "a=b==c".
    const std::vector<Case> cases = {
        {"", "top", "before any section"},
        {"Database", "host", "localhost"},
        {"Database", "socket", "/run/db.sock"},
        {"Database", "password", "a=b==c"},
        {"Database", "empty", ""},
        {"Database", "port", "3307"},  // a repeated section adds to the first
        {"DATABASE", "HOST", "localhost"},
        {"打印设置", "标题", "测试记录表"},  // the later repeat wins
        {"打印设置", "note", "; not a comment here"},
    };
    for (const auto& [section, key, value] : cases) {
        SCOPED_TRACE(section + "/" + key);
        EXPECT_TRUE(ini.has(section, key));
        // For the key "empty" this must give "" and not "fallback": being present counts, even
        // without a value.
        EXPECT_EQ(ini.value(section, key, "fallback"), value);
    }
}

TEST(IniFile, AnswersTheFallbackForWhatIsMissing) {
    const rt::IniFile ini = rt::IniFile::parse(kSample);
    struct Case {
        std::string section, key;
    };
    // Lookups do not spill from one section into another: "host" is not found under the empty
    // name, nor "top" under a later section. "# another = comment" contains an equals sign, so it
    // would become a key if comments were not recognised before splitting.
    const std::vector<Case> cases = {
        {"Database", "user"}, {"missing", "host"},
        {"", "host"},         {"Database", "no equals sign"},
        {"", "; a comment"},  {"", "# another"},
        {"打印设置", "top"},
    };
    for (const auto& [section, key] : cases) {
        SCOPED_TRACE(section + "/" + key);
        EXPECT_FALSE(ini.has(section, key));
        EXPECT_EQ(ini.value(section, key, "fallback"), "fallback");
    }
    // Without a third argument the fallback is an empty string.
    EXPECT_EQ(rt::IniFile::parse("").value("a", "b"), "");
}

TEST(IniFile, LoadsAFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ini-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string path = (dir / "testhost.ini").string();
    ASSERT_TRUE(rt::files::writeAll(path, rt::bytesOf(kSample)));
    const auto ini = rt::IniFile::load(path);
    ASSERT_TRUE(ini);
    EXPECT_EQ(ini->value("打印设置", "标题"), "测试记录表");
    // A missing file gives an empty optional, so a caller can tell it from a file that lacks the
    // key.
    EXPECT_FALSE(rt::IniFile::load((dir / "missing.ini").string()));
    std::filesystem::remove_all(dir);
}

}  // namespace
