// The real libtestmanage.so: what loading and unloading it reports, what it exports, and the
// two descriptive texts it hands the host.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostsupport/location_trace.h"
#include "runtime/text.h"
#include "testsupport/dynamic_symbols.h"
#include "testsupport/host_library.h"

namespace {

using SystemText = const char*();

std::vector<std::string> codesOf(const std::vector<hostsupport::trace::TraceEntry>& entries) {
    std::vector<std::string> codes;
    for (const auto& entry : entries)
        codes.push_back(entry.locationCode);
    return codes;
}

void expectReportedWithoutEmployee(const std::vector<hostsupport::trace::TraceEntry>& entries) {
    for (const auto& entry : entries) {
        EXPECT_EQ(entry.employeeNo, "") << entry.locationCode;
        EXPECT_EQ(entry.version, "2.0.00.06.1230") << entry.locationCode;
    }
}

bool moduleStillLoaded() {
    void* handle = dlopen(testsupport::libraryPath("testmanage").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

TEST(FrameModuleLifetime, LoadAndUnloadReportEveryObjectOnceInTheFixedOrders) {
    hostsupport::trace::clear();
    std::optional<testsupport::HostLibrary> module(std::in_place, "testmanage");
    ASSERT_TRUE(module->loaded()) << module->error();

    const auto loadEntries = hostsupport::trace::entries();
    const std::vector<std::string> created = {
        "001_041_1009_008",  // module list pager
        "001_041_1001_014",  // main window controller
        "001_041_1008_008",  // test-record list pager
        "001_041_1002_014",  // data service
        "001_041_1003_011",  // submit window controller
        "001_041_1004_008",  // project settings controller
        "001_041_1006_032",  // editor toolbars
        "001_041_1005_006",  // module settings controller
        "001_041_1007_003",  // feedback window controller
        "001_041_2001_003",  // start routine, twice
        "001_041_2001_003",
    };
    EXPECT_EQ(codesOf(loadEntries), created);
    expectReportedWithoutEmployee(loadEntries);

    hostsupport::trace::clear();
    module.reset();
    EXPECT_FALSE(moduleStillLoaded()) << "dlclose left the module in the process";
    const auto unloadEntries = hostsupport::trace::entries();
    const std::vector<std::string> destroyed = {
        "001_041_1009_009", "001_041_1001_015", "001_041_1008_009",
        "001_041_1002_015", "001_041_1003_012", "001_041_1004_009",
        "001_041_1006_033", "001_041_1005_007", "001_041_1007_004",
    };
    EXPECT_EQ(codesOf(unloadEntries), destroyed);
    expectReportedWithoutEmployee(unloadEntries);
}

// Nothing else leaves the library, not even the standard library's template instances: those
// would be exported as unique symbols, which keep a library from ever being unloaded.
TEST(FrameModuleExports, TheLibraryExportsExactlyTheFiveRoutines) {
    const std::vector<testsupport::DynamicSymbol> symbols =
        testsupport::definedSymbols("testmanage");
    ASSERT_FALSE(symbols.empty()) << "nm gave nothing";
    std::set<std::string> names;
    for (const testsupport::DynamicSymbol& symbol : symbols) {
        EXPECT_EQ(symbol.type, 'T') << symbol.name;
        names.insert(symbol.name);
    }
    EXPECT_EQ(names,
              (std::set<std::string>{"外部接口_BUG管理", "外部接口_调用dll", "外部接口_发送错误",
                                     "系统接口_取版本信息", "系统接口_取接口信息"}));
}

std::vector<std::string> crlfLines(const std::string& text) {
    EXPECT_TRUE(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        << "the last line ends with CR LF too";
    std::vector<std::string> lines = rt::text::split(text, "\r\n");
    if (!lines.empty()) lines.pop_back();  // after the final CR LF
    return lines;
}

TEST(FrameModuleExports, VersionTextNamesTheModuleAndItsMakerInOrder) {
    testsupport::HostLibrary module("testmanage");
    ASSERT_TRUE(module.loaded()) << module.error();
    auto* versionText = module.routine<SystemText>("系统接口_取版本信息");
    ASSERT_NE(versionText, nullptr);

    const std::string first = versionText();
    const std::string text = testsupport::utf8(first.c_str());
    const std::vector<std::string> lines = crlfLines(text);
    ASSERT_EQ(lines.size(), 12U) << text;
    EXPECT_EQ(lines[0], "模块编号：041");
    EXPECT_EQ(lines[1], "模块名称：测试管理");
    EXPECT_EQ(lines[2], "模块版本：2.0.00.06.1230");
    EXPECT_EQ(lines[3], "发布日期：2006-12-30");
    const char* labels[] = {"作者姓名：", "邮政编码：", "通信地址：", "电话号码：",
                            "传真号码：", "电子信箱：", "主页地址："};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[4 + i].rfind(labels[i], 0), 0U) << lines[4 + i];
        EXPECT_GT(lines[4 + i].size(), std::string(labels[i]).size()) << "a value follows";
    }
    EXPECT_EQ(lines[11], "其它信息：祝您一帆风顺，心想事成！");
    EXPECT_EQ(std::string(versionText()), first) << "a second call answers the same text";
}

TEST(FrameModuleExports, InterfaceTextDeclaresThePublicRoutinesByteForByte) {
    testsupport::HostLibrary module("testmanage");
    ASSERT_TRUE(module.loaded()) << module.error();
    auto* interfaceText = module.routine<SystemText>("系统接口_取接口信息");
    auto* versionText = module.routine<SystemText>("系统接口_取版本信息");
    ASSERT_NE(interfaceText, nullptr);
    ASSERT_NE(versionText, nullptr);

    const std::string expected = testsupport::gbk(
        ".版本 2\r\n"
        "\r\n"
        ".子程序 外部接口_BUG管理, , 公开, 错误号：001\r\n"
        ".参数 参_MYSQL句柄, 整数型\r\n"
        ".参数 参_员工编号, 文本型\r\n"
        ".参数 参_菜单编号, 文本型\r\n"
        "\r\n"
        ".版本 2\r\n"
        "\r\n"
        ".子程序 外部接口_发送错误, , 公开, 错误号：002\r\n"
        ".参数 参数_错误号, 文本型\r\n"
        ".参数 参数_测试人, 文本型\r\n"
        ".参数 参数_版本号, 文本型\r\n"
        ".参数 参数_错误信息, 文本型\r\n"
        ".参数 参数_用户备注, 文本型\r\n"
        "\r\n\r\n\r\n\r\n");
    const char* answer = interfaceText();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::string(answer), expected);
    // Each export keeps its own last answer: the other one does not overwrite it.
    versionText();
    EXPECT_EQ(std::string(answer), expected);
}

std::string runTesthost(const std::string& verb) {
    std::string command = "'";
    command += testsupport::buildDir() + "/bin/testhost' " + verb;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

TEST(FrameModuleExports, TesthostPrintsBothTexts) {
    const std::string version = runTesthost("version");
    EXPECT_EQ(version.rfind("模块编号：041\n模块名称：测试管理\n", 0), 0U) << version;
    EXPECT_NE(version.find("其它信息：祝您一帆风顺，心想事成！\n"), std::string::npos) << version;
    const std::string interface = runTesthost("interface");
    EXPECT_EQ(interface.rfind(".版本 2\n\n.子程序 外部接口_BUG管理, , 公开, 错误号：001\n", 0), 0U)
        << interface;
}

}  // namespace
