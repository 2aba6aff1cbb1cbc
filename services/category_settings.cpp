/*
 * Opens the category dialog for project types or for test types. Each entry point pairs a constant
 * set of SQL and codes with freshly filled dialog arguments and hands both to one shared routine.
 * That routine first makes sure the kind has a row in `personmanage_sort`, inserting its top row
 * when there is none, and only then shows the dialog. The connection, menu number and employee
 * number are read from module globals at the time of the call.
 */
#include "services/category_settings.h"

#include <string_view>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"

namespace testmanage {
namespace {

// The two statements have to agree on the kind: rootInsert must write the `分类项` value that
// existenceTest looks for, or the test would still find nothing after the insert.
struct CategoryCommand {
    std::string_view locationCode;
    std::string_view existenceTest;
    std::string_view rootInsert;
    std::string_view insertFailedMessage;
};

constexpr CategoryCommand kProjectTypes{
    "001_041_2003_015",
    "select * from `personmanage_sort` where `分类项`='item'",
    "insert into `personmanage_sort` (`类别编号`,`类别名称`,`上级编号`,`类别备注`,`分类项`) "
    "values ('item_1','项目类型','0','项目类型','item')",
    "001_041_00003",
};

constexpr CategoryCommand kTestTypes{
    "001_041_2003_017",
    "select * from `personmanage_sort` where `分类项`='test'",
    "insert into `personmanage_sort` (`类别编号`,`类别名称`,`上级编号`,`类别备注`,`分类项`) "
    "values ('test_1','测试类型','0','测试类型','test')",
    "001_041_00004",
};

// Kind and code prefix match the top row in kProjectTypes (`item`, `item_1`), so they change
// together.
host::CategorySettingsArguments projectTypeArguments() {
    host::CategorySettingsArguments a;
    a.connection = g_dbHandle;
    a.kind = "item";
    a.title = "项目类型设置";
    a.label = "项目类型：";
    a.codePrefix = "item_";
    a.menuNo = g_menuNo;
    a.employeeNo = g_employeeNo;
    return a;
}

// The dialog is told where test-type codes are used, so that it can keep a category in use.
host::CategorySettingsArguments testTypeArguments() {
    host::CategorySettingsArguments a;
    a.connection = g_dbHandle;
    a.kind = "test";
    a.title = "测试类型设置";
    a.label = "测试类型：";
    a.codePrefix = "test_";
    a.arg9 = "错误编号,测试人员";
    a.arg11 = "cs_gl";
    a.arg12 = "测试类型";
    a.arg13 = "编号";
    a.arg14 = "cs_fj";
    a.arg15 = "编号";
    a.arg16 = 1;
    a.menuNo = g_menuNo;
    a.employeeNo = g_employeeNo;
    return a;
}

void openCategorySettings(const CategoryCommand& command,
                          const host::CategorySettingsArguments& arguments) {
    reportLocation(command.locationCode);
    // Any non-zero answer, whatever its sign, means the kind has rows already.
    const std::int32_t exists = host::recordExists(g_dbHandle, command.existenceTest);
    reportLocation(command.locationCode);
    if (exists == 0) {
        const std::int32_t inserted = host::executeStatement(g_dbHandle, command.rootInsert);
        reportLocation(command.locationCode);
        // A failed insert ends here with its message: the dialog is not opened for a kind that has
        // no top row.
        if (inserted == 0) {
            host::showMessage(g_dbHandle, command.insertFailedMessage);
            reportLocation(command.locationCode);
            return;
        }
    }
    host::categorySettings(arguments);
    reportLocation(command.locationCode);
}

}  // namespace

void OpenProjectTypeSettings() {
    openCategorySettings(kProjectTypes, projectTypeArguments());
}

void OpenTestTypeSettings() {
    openCategorySettings(kTestTypes, testTypeArguments());
}

}  // namespace testmanage
