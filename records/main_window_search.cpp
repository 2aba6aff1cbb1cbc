// MainWindow's search and filter group: statements over the test records, projects or modules
// that fill one of the window's lists.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "forms/main_window_units.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/main_window_controller.h"
#include "rules/main_window_keys.h"
#include "runtime/bytes.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/windows.h"
#include "services/list_pager.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

constexpr std::string_view kSearchCode = "001_041_1001_013";
constexpr std::string_view kDropDownCode = "001_041_1001_005";
constexpr std::string_view kFilterCode = "001_041_1001_006";

// How q meets each column: equal, a LIKE pattern as typed, or contained (模糊查询).
enum class Comparison { Equal, Like, Contains };

// Which list a statement fills: the project list has no pager.
enum class ListFill { TestPager, ModulePager, ProjectRefresh };

struct SearchTarget {
    std::string_view table;
    std::array<std::string_view, 3> columns;
    // Case-blind copies of the columns with an index each, or none: an equal text or a LIKE
    // prefix is then found through the index instead of by reading every row.
    std::array<std::string_view, 3> indexedColumns;
    std::string_view listKey;
    ListFill fill;
};

constexpr SearchTarget kTestRecords{"cs_gl",
                                    {"编号", "模块编号", "测试类型"},
                                    {"查找_编号", "查找_模块编号", "查找_测试类型"},
                                    rules::kTestListKey,
                                    ListFill::TestPager};
constexpr SearchTarget kProjects{
    "cs_item", {"编号", "名称", "负责人"}, {}, rules::kProjectListKey, ListFill::ProjectRefresh};
constexpr SearchTarget kModules{"cs_mklb",
                                {"模块编号", "模块名称", "负责人员"},
                                {},
                                rules::kModuleListKey,
                                ListFill::ModulePager};

// The search box ignores letter case and, in equal matches, trailing blanks, also in the key
// columns that the schema compares exactly.
constexpr std::string_view kSearchCollation = " collate gbk_chinese_ci";

// The LIKE pattern of a search text: '%' is the wildcard a person types for any text; '_' and
// '\' stand for themselves, as the '_' in every record number does, so that the text before
// the first '%' is a prefix an index can find.
std::string likePattern(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '_') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// The statement of a target for the search text; nullopt when the connection cannot carry the
// text (a character GBK lacks), so nothing is searched.
std::optional<std::string> searchStatement(const SearchTarget& target, std::string_view q,
                                           Comparison comparison) {
    const std::optional<std::string> escaped = comparison == Comparison::Equal
                                                   ? rt::db::escape(g_dbHandle, q)
                                                   : rt::db::escape(g_dbHandle, likePattern(q));
    if (!escaped) return std::nullopt;
    std::string condition;
    switch (comparison) {
        case Comparison::Equal:
            condition = "='" + *escaped + "'";
            break;
        case Comparison::Like:
            condition = " like '" + *escaped + "'";
            break;
        case Comparison::Contains:
            condition = " like '%" + *escaped + "%'";
            break;
    }
    // "Contains" has no prefix for an index to find; it compares the columns themselves.
    const bool indexed = !target.indexedColumns[0].empty() && comparison != Comparison::Contains;
    std::string sql = "select * from " + std::string(target.table) + " where ";
    bool first = true;
    for (std::string_view column : indexed ? target.indexedColumns : target.columns) {
        if (!first) sql += " or ";
        first = false;
        sql.append("`").append(column).append("`");
        if (!indexed) sql.append(kSearchCollation);
        sql.append(condition);
    }
    return sql;
}

rt::ui::ControlRef listOf(ListFill fill) {
    switch (fill) {
        case ListFill::TestPager:
            return units::超级列表框_BUG显示;
        case ListFill::ModulePager:
            return units::超级列表框_模块;
        case ListFill::ProjectRefresh:
            return units::超级列表框_项目;
    }
    return {};
}

// Fills the list of a target with the statement under the scheme, as its list is always filled.
void fillList(std::string_view code, ListFill fill, const std::string& scheme,
              std::string_view sql) {
    const std::int32_t listHandle = rt::ui::handleOf(listOf(fill));
    switch (fill) {
        case ListFill::TestPager:
            if (g_testListPager) g_testListPager->LoadQuery(g_dbHandle, listHandle, scheme, sql, 1);
            break;
        case ListFill::ModulePager:
            if (g_moduleListPager)
                g_moduleListPager->LoadQuery(g_dbHandle, listHandle, scheme, sql, 1);
            break;
        case ListFill::ProjectRefresh:
            host::refreshList(g_dbHandle, listHandle, scheme, sql, 1, 1, g_employeeNo);
            break;
    }
    reportLocation(code);
}

void searchTarget(const SearchTarget& target, std::string_view q, Comparison comparison) {
    const std::string scheme = host::defaultScheme(g_dbHandle, target.listKey, g_employeeNo);
    reportLocation(kSearchCode);
    if (scheme.empty()) return;
    const std::optional<std::string> sql = searchStatement(target, q, comparison);
    if (!sql) return;
    fillList(kSearchCode, target.fill, scheme, *sql);
}

void filterTarget(const SearchTarget& target, std::string_view baseSql) {
    const std::string scheme = host::filter(g_dbHandle, target.listKey, g_employeeNo, baseSql);
    reportLocation(kFilterCode);
    if (scheme.empty()) return;
    fillList(kFilterCode, target.fill, scheme, baseSql);
}

void showEmptyDocument(rt::ui::ControlRef view) {
    rt::ui::editorLoad(view, rt::Bytes{});
    rt::ui::editorSetViewSetting(view, 1);
}

}  // namespace

void MainWindowController::SearchRecords() {
    reportLocation(kSearchCode);
    rt::ui::listClear(testList);
    // Whatever the target, the test records lose their query; only a search of them loads one.
    if (g_testListPager) g_testListPager->ForgetQuery();
    const std::string q = rt::ui::text(queryBox);
    const bool fuzzy = rt::ui::isChecked(fuzzyCheck);
    const int mode = rt::ui::comboIndex(groupingCombo);
    if (mode == 0 || mode == 2) {
        searchTarget(kTestRecords, q, fuzzy ? Comparison::Contains : Comparison::Equal);
    } else {
        const Comparison comparison = fuzzy ? Comparison::Contains : Comparison::Like;
        switch (rt::ui::comboIndex(units::组合框_查找范围)) {
            case 0:
                searchTarget(kProjects, q, comparison);
                break;
            case 1:
                searchTarget(kModules, q, comparison);
                break;
            case 2:
                searchTarget(kTestRecords, q, comparison);
                break;
            default:
                break;
        }
    }
    rt::ui::listClear(feedbackAttachmentList);
    rt::ui::listClear(testAttachmentList);
    showEmptyDocument(testDocument);
    showEmptyDocument(feedbackDocument);
}

void MainWindowController::DropDownFilterList() {
    reportLocation(kDropDownCode);
    rt::ui::comboDropDown(filterCombo);
}

void MainWindowController::ApplyFilter() {
    reportLocation(kFilterCode);
    switch (rt::ui::comboIndex(filterCombo)) {
        case 0:
            filterTarget(kTestRecords, "select * from cs_gl");
            break;
        case 1:
            filterTarget(kProjects, "select * from cs_item");
            break;
        case 2:
            filterTarget(kModules, "select * from cs_mklb");
            break;
        default:
            break;
    }
}

}  // namespace testmanage
