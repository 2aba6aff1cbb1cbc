// testhost as a person runs it, and what the build puts beside it: the settings file and the
// stand-in libraries of the pane manager and the skin with exactly their routines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/db.h"
#include "testsupport/dynamic_symbols.h"
#include "testsupport/host_library.h"
#include "testsupport/test_database.h"

namespace {

namespace fs = std::filesystem;

using testsupport::buildDir;
struct ProgramRun {
    // The value -1 stays when the pipe cannot be opened and is also set when the process did not
    // exit normally, so it cannot be mistaken for a real exit code, which lies between 0 and 255.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

ProgramRun run(const std::string& program, const std::string& arguments) {
    ProgramRun result;
    // The shell splits the arguments into words, so a caller passes them as typed on a command
    // line; only the program path is quoted. Standard input is /dev/null, so a program that reads
    // it gets end of file instead of waiting.
    const std::string command = "'" + program + "' " + arguments + " 2>&1 </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    std::size_t read = 0;
    // The output is read to its end before pclose, otherwise a program with much to say could be
    // cut off while still writing.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code; WEXITSTATUS has a meaning only after
    // WIFEXITED has said yes.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// A final newline adds no empty line: "a\nb" and "a\nb\n" both give {a, b}, while "a\n\nb" keeps
// its empty middle line. Empty text gives no lines at all, so callers check for that before they
// use back().
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// A copy of testhost in a bin/ of its own, with a lib/ beside it that holds the login library
// but no module, and whatever settings file the test writes.
class Testhost : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/testhost-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "lib");
        program_ = (root_ / "bin" / "testhost").string();
        fs::copy_file(fs::path(buildDir()) / "bin" / "testhost", program_);
        // A link is enough here, and removing it in a test or in TearDown takes away the link
        // only, never the library in the build folder.
        fs::create_symlink(fs::path(buildDir()) / "lib" / "libhostlogin.so",
                           root_ / "lib" / "libhostlogin.so");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void writeSettings(const std::string& content) const {
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before the next run starts. A second call replaces the file.
        std::ofstream(root_ / "bin" / "sys_zr.ini") << content;
    }

    fs::path root_;
    std::string program_;
};

// The steps build on one folder and their order matters: first no settings file, then one naming a
// server that is not there, then no login library either. Each message must name the first
// obstacle met.
TEST_F(Testhost, SaysInOneLineWhatIsMissing) {
    const std::string settings = (root_ / "bin" / "sys_zr.ini").string();
    const std::string module = (root_ / "lib" / "libtestmanage.so").string();

    // There is no settings file yet, and still the complaint is about the module: this verb does
    // not need the settings.
    ProgramRun version = run(program_, "version");
    EXPECT_NE(version.exitCode, 0);
    EXPECT_EQ(version.output, "testhost: libtestmanage.so is not built yet: " + module + "\n");

    ProgramRun open = run(program_, "--employee 1001");
    EXPECT_NE(open.exitCode, 0);
    EXPECT_EQ(open.output, "testhost: the settings file is missing: " + settings + "\n");

    writeSettings(
        "[database]\nsocket=/nonexistent/tm/mariadbd.sock\ndatabase=nowhere\n"
        "user=someone\npassword=s3cret-Pw\n");
    for (const char* arguments : {"", "send-error 001_037_1 1001 1.0 text remark"}) {
        SCOPED_TRACE(arguments);
        ProgramRun refused = run(program_, arguments);
        EXPECT_NE(refused.exitCode, 0);
        const std::vector<std::string> lines = linesOf(refused.output);
        ASSERT_FALSE(lines.empty());
        // Only the last line is checked for the reason, so lines before it are allowed here. rfind
        // with position 0 is a test for "starts with".
        const std::string& last = lines.back();
        EXPECT_EQ(last.rfind("testhost: cannot connect to database \"nowhere\"", 0), 0u) << last;
        EXPECT_NE(last.find("/nonexistent/tm/mariadbd.sock"), std::string::npos) << last;
        // The whole output is searched, not just the last line: the password must not be repeated
        // anywhere.
        EXPECT_EQ(refused.output.find("s3cret-Pw"), std::string::npos) << refused.output;
    }

    fs::remove(root_ / "lib" / "libhostlogin.so");
    ProgramRun noLogin = run(program_, "");
    EXPECT_NE(noLogin.exitCode, 0);
    EXPECT_EQ(noLogin.output, "testhost: the host library libhostlogin.so is missing: " +
                                  (root_ / "lib" / "libhostlogin.so").string() + "\n");

    // The login library is still gone at this point, so an unknown verb has to be refused before
    // that library is looked for. Its exit code is exactly 2, unlike the failures above, which
    // need only be non-zero.
    ProgramRun usage = run(program_, "frobnicate");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.output.rfind("testhost: unknown verb: frobnicate\nusage: testhost", 0), 0u);
}

// With the database there, the sign-in gets as far as the module.
TEST_F(Testhost, ConnectsThroughTheLoginLibraryBeforeLoadingTheModule) {
    const rt::db::ConnectParams server = testsupport::serverParams("testmanage");
    ASSERT_FALSE(server.socket.empty()) << "no test server";
    writeSettings("[database]\nsocket=" + server.socket + "\ndatabase=testmanage\nuser=" +
                  server.user + "\npassword=" + server.password + "\n[host]\nemployee=1001\n");
    const std::string module = (root_ / "lib" / "libtestmanage.so").string();
    // Whichever way it is started, the output must be this one line about the module. A failed
    // connection would have put its own message there.
    for (const char* arguments : {"", "--menu 0410", "call 外部接口_BUG管理"}) {
        SCOPED_TRACE(arguments);
        ProgramRun reached = run(program_, arguments);
        EXPECT_NE(reached.exitCode, 0);
        EXPECT_EQ(reached.output, "testhost: libtestmanage.so is not built yet: " + module + "\n");
    }
}

// The build's own testhost, whether or not the module is built yet.
TEST(TesthostBuild, VersionNamesTheModuleOrSaysItIsNotBuilt) {
    const std::string module = buildDir() + "/lib/libtestmanage.so";
    const ProgramRun version = run(buildDir() + "/bin/testhost", "version");
    if (fs::exists(module)) {
        EXPECT_EQ(version.exitCode, 0) << version.output;
        EXPECT_EQ(version.output.rfind("模块编号：041\n模块名称：测试管理\n", 0), 0u)
            << version.output;
    } else {
        EXPECT_EQ(version.exitCode, 1);
        EXPECT_EQ(version.output, "testhost: libtestmanage.so is not built yet: " + module + "\n");
    }
}

TEST(TesthostBuild, SettingsFileBesideTheProgramNamesThePrivateDatabase) {
    const auto params = rt::db::paramsFromSettingsFile(buildDir() + "/bin/sys_zr.ini");
    ASSERT_TRUE(params.has_value());
    EXPECT_EQ(params->database, "testmanage");
    EXPECT_FALSE(params->user.empty());
    // This takes the file name after the last slash. Without a slash, npos + 1 wraps to 0 and the
    // whole text is compared.
    EXPECT_EQ(params->socket.substr(params->socket.rfind('/') + 1), "mariadbd.sock");
}

TEST(TesthostBuild, LayoutAndSkinLibrariesExportExactlyTheirRoutines) {
    std::set<std::string> skin = {
        "外部接口_界面色_取背景颜色",           "外部接口_界面色_取边框颜色",
        "外部接口_界面色_取工具条图片组",       "外部接口_界面色_取超级按钮图片组",
        "外部接口_界面色_取树型框小图片图片组", "外部接口_界面色_取子窗口图片"};
    // Three kinds in four states give 12 names, which with the 6 above make 18 routines; a routine
    // added to or dropped from the skin library has to be changed here too.
    for (const char* kind : {"最小化", "最大化", "恢复"}) {
        for (const char* state : {"正常", "点燃", "禁止", "按下"}) {
            skin.insert(std::string("外部接口_界面色_取") + kind + state + "图片");
        }
    }
    const struct {
        const char* library;
        std::set<std::string> routines;
    } libraries[] = {
        {"hostlayout",
         {"外部接口_调整窗口_初始化", "外部接口_调整窗口_执行", "外部接口_调整窗口_执行分割条"}},
        {"hostskin", skin},
    };
    for (const auto& expected : libraries)
        testsupport::expectExportsExactly(expected.library, expected.routines, "host");
}

}  // namespace
