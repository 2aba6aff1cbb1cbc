// Each stand-in library exports exactly its routines under their names, nothing of ours besides.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The build directory: TM_BUILD_DIR, else the one this test program was built into (<build>/bin).
std::string buildDir() {
    const char* dir = std::getenv("TM_BUILD_DIR");
    if (dir != nullptr && *dir != '\0') return dir;
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

struct DynamicSymbol {
    char type = '?';
    std::string name;
};

// The defined symbols of the library's dynamic symbol table; nullopt when nm gives nothing.
std::optional<std::vector<DynamicSymbol>> definedSymbols(const std::string& library) {
    const std::string command =
        "nm -D --defined-only '" + buildDir() + "/lib/lib" + library + ".so' 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe == nullptr) return std::nullopt;
    std::vector<DynamicSymbol> symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        char type = '?';
        char name[4000];
        if (std::sscanf(line, "%*s %c %3999s", &type, name) == 2) symbols.push_back({type, name});
    }
    if (symbols.empty()) return std::nullopt;
    return symbols;
}

TEST(HostExportsTest, EachLibraryExportsExactlyItsRoutines) {
    const struct {
        const char* library;
        std::set<std::string> routines;
    } libraries[] = {
        {"hostcommon",
         {"外部接口_单项查询", "外部接口_多项查询", "外部接口_执行语句", "外部接口_记录是否存在",
          "外部接口_取服务器时间", "外部接口_版本需求检查", "外部接口_取权限", "外部接口_信息框",
          "外部接口_取主标题", "外部接口_取副标题"}},
        {"hostbase",
         {"外部接口_错误报告", "外部接口_日志报告", "外部接口_开始事务", "外部接口_回滚事务",
          "外部接口_保存事务", "外部接口_关于"}},
        {"hostlogin", {"外部接口_连接数据库"}},
    };
    const std::set<std::string> linkerMarks = {"__bss_start", "_edata", "_end"};
    for (const auto& expected : libraries) {
        SCOPED_TRACE(expected.library);
        const std::optional<std::vector<DynamicSymbol>> symbols = definedSymbols(expected.library);
        ASSERT_TRUE(symbols.has_value()) << "nm gave nothing";
        std::set<std::string> functions;
        for (const DynamicSymbol& symbol : *symbols) {
            if (symbol.type == 'T') {
                functions.insert(symbol.name);
            } else {
                // Only the linker's marks and instances of the standard library's templates.
                EXPECT_TRUE(linkerMarks.count(symbol.name) == 1 ||
                            (symbol.name.rfind("_Z", 0) == 0 &&
                             symbol.name.find("hostsupport") == std::string::npos))
                    << symbol.type << " " << symbol.name;
            }
        }
        EXPECT_EQ(functions, expected.routines);
    }
}

}  // namespace
