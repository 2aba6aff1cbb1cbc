// Each stand-in library exports exactly its routines under their names, nothing of ours besides.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testsupport/dynamic_symbols.h"

namespace {

TEST(HostExportsTest, EachLibraryExportsExactlyItsRoutines) {
    // The sets are compared exactly, so a routine added to or taken out of one of these libraries
    // needs the same change in its row.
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
    // The support library's name goes along with each check, beside the library under test and its
    // expected routines.
    for (const auto& expected : libraries)
        testsupport::expectExportsExactly(expected.library, expected.routines, "hostsupport");
}

}  // namespace
