/*
 * Builds the fixed lists and codes of the generated database and sends them to the server as four
 * INSERT statements. The lists are function-local statics, filled on first use, and nothing here
 * is random, so each run gives the same catalogue. Staff, projects and modules are addressed by
 * indexes from 0, and the code functions turn an index into the text the tables use. Rows refer to
 * one another through those same functions, so a changed code format stays consistent within
 * writeCatalogue.
 */
#include "bench_catalogue.h"

#include <cstdio>

#include "connection_options.h"

namespace tmbench::catalogue {
namespace {

// The given name is the outer loop, so neighbours differ in surname: index 0 is 张伟, 1 is 王伟, 8 is
// 张娜. Eight surnames times five given names make 40 names, as many as kStaffCount.
const std::vector<std::string>& staffNames() {
    static const std::vector<std::string> names = [] {
        const std::vector<std::string> surnames = {"张", "王", "李", "刘", "陈", "杨", "赵", "黄"};
        const std::vector<std::string> given = {"伟", "娜", "芳", "洋", "静"};
        std::vector<std::string> result;
        for (const std::string& g : given) {
            for (const std::string& s : surnames)
                result.push_back(s + g);
        }
        return result;
    }();
    return names;
}

// Needs at least kProjectCount entries, because writeCatalogue indexes it without wrapping.
const std::vector<std::string>& projectNames() {
    static const std::vector<std::string> names = {
        "仓储管理系统", "车载终端固件", "销售数据分析平台", "客户关系管理", "财务核算系统",
        "生产排程系统", "移动办公应用", "设备远程监控",     "电子合同平台", "人力资源系统",
        "门店收银系统", "物流跟踪平台", "质量追溯系统",     "能源计量系统", "在线培训平台",
        "采购协同平台", "售后服务系统", "档案管理系统",     "楼宇门禁系统", "数据交换平台"};
    return names;
}

const std::vector<std::string>& moduleNames() {
    static const std::vector<std::string> names = {
        "入库管理", "出库管理", "库存盘点", "通信协议栈", "升级引导程序", "报表中心", "数据采集",
        "用户权限", "系统设置", "消息中心", "审批流程",   "打印服务",     "接口网关", "日志审计",
        "统计分析", "基础资料", "订单管理", "结算管理",   "任务调度",     "文件服务"};
    return names;
}

const std::vector<std::string>& projectTypes() {
    static const std::vector<std::string> codes = {"item_2", "item_3", "item_4", "item_5"};
    return codes;
}

std::string literal(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

const std::vector<TestType>& testTypes() {
    // The weights add up to 100. test_6 hangs under test_2 and not under the root, which gives the
    // tree a third level.
    static const std::vector<TestType> types = {
        {"test_2", "功能测试", "test_1", 40}, {"test_3", "性能测试", "test_1", 15},
        {"test_4", "界面测试", "test_1", 15}, {"test_5", "兼容性测试", "test_1", 10},
        {"test_6", "接口测试", "test_2", 10}, {"test_7", "安全测试", "test_1", 5},
        {"test_8", "回归测试", "test_1", 5}};
    return types;
}

std::string projectCode(int project) {
    char code[16];
    std::snprintf(code, sizeof code, "P%02d", project + 1);
    return code;
}

std::string moduleCode(int module) {
    char code[16];
    std::snprintf(code, sizeof code, "M%03d", module + 1);
    return code;
}

// Index 199 gives 199 / 10 = 19, the last project. Index 200 would give 20, past the end, so it is
// held at 19.
int projectOfModule(int module) {
    return module >= kModuleCount ? kProjectCount - 1 : module / kModulesPerProject;
}

// Wraps around the list, so callers may add offsets freely: 207 % 40 gives entry 7.
const std::string& staffName(int staff) {
    return staffNames()[static_cast<std::size_t>(staff) % staffNames().size()];
}

std::string staffNumber(int staff) {
    return std::to_string(1001 + staff);
}

bool writeCatalogue(std::int32_t connection, bool withBigModule) {
    std::string staff = "INSERT INTO `personnel_file` (`员工编号`, `姓名`) VALUES ";
    for (int i = 0; i < kStaffCount; ++i) {
        staff += i ? ",(" : "(";
        staff += literal(staffNumber(i)) + "," + literal(staffName(i)) + ")";
    }
    // The two roots, item_1 and test_1, have '0' as 上级编号. The children of test_1 are appended from
    // testTypes(), so the types records use and the rows in the table cannot drift apart.
    std::string categories =
        "INSERT INTO `personmanage_sort` (`类别编号`, `类别名称`, `上级编号`, `类别备注`, "
        "`分类项`) VALUES ('item_1','项目类型','0','项目类型','item'),"
        "('item_2','应用软件','item_1','桌面与网络应用','item'),"
        "('item_3','嵌入式系统','item_1','终端固件与设备端程序','item'),"
        "('item_4','数据平台','item_1','数据采集、分析与报表','item'),"
        "('item_5','管理系统','item_1','企业内部管理','item'),"
        "('test_1','测试类型','0','测试类型','test')";
    for (const TestType& type : testTypes()) {
        categories += ",(" + literal(type.code) + "," + literal(type.name) + "," +
                      literal(type.parent) + "," + literal(type.name) + ",'test')";
    }
    std::string projects =
        "INSERT INTO `cs_item` (`名称`, `客户`, `类型`, `编号`, `负责人`, `费用`, `起始时间`, "
        "`结束时间`, `备注`) VALUES ";
    for (int p = 0; p < kProjectCount; ++p) {
        const std::string& name = projectNames()[static_cast<std::size_t>(p)];
        projects += p ? ",(" : "(";
        // The four project types take turns, so P05 has item_2 again like P01. The cost rises from
        // 50000 for P01 to 145000 for P20.
        projects += literal(name) + ",'本公司'," +
                    literal(projectTypes()[static_cast<std::size_t>(p) % 4]) + "," +
                    literal(projectCode(p)) + "," + literal(staffName(p)) + "," +
                    std::to_string(50000 + 5000 * p) + ",'2022-01-03','2027-12-31',CONVERT(" +
                    literal(name + "，分期交付。") + " USING gbk))";
    }
    std::string modules =
        "INSERT INTO `cs_mklb` (`模块名称`, `测试人员`, `所属项目`, `模块编号`, `负责人员`, "
        "`版本号`, `起始时间`, `结束时间`, `备注`) VALUES ";
    const int moduleRows = withBigModule ? kModuleCount + 1 : kModuleCount;
    for (int m = 0; m < moduleRows; ++m) {
        // Ordinary names repeat every 20 modules, that is every two projects. The big module has a
        // name of its own, since 200 % 20 would give it the name of module 0.
        const std::string name = m == kBigModule ? std::string("历史数据迁移")
                                                 : moduleNames()[static_cast<std::size_t>(m) % 20];
        modules += m ? ",(" : "(";
        // The offsets 3 and 7 keep tester and person in charge apart: module 0 gets 刘伟 and 黄伟.
        modules += literal(name) + "," + literal(staffName(m + 3)) + "," +
                   literal(projectCode(projectOfModule(m))) + "," + literal(moduleCode(m)) + "," +
                   literal(staffName(m + 7)) + ",'1." + std::to_string(m % 10) +
                   ".0','2022-01-03','2027-12-31',CONVERT(" + literal(name + "的功能与接口。") +
                   " USING gbk))";
    }
    // Stops at the first statement that fails; those already sent are not undone here.
    for (const std::string* statement : {&staff, &categories, &projects, &modules}) {
        if (!run(connection, *statement)) return false;
    }
    return true;
}

}  // namespace tmbench::catalogue
