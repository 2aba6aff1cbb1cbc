/*
 * Turns choices in the main window's grouping box, tree and lists into queries that fill the
 * lists. RebuildTree fills the tree for the chosen grouping, ExpandTreeNode renews a node's
 * children as it opens, and a chosen node then leads on: a project type gives projects, a project
 * its modules, a module its test records, while a date or test type leads straight to test
 * records. Statements loaded into the two global pagers stay there, and the first-page buttons
 * reload from them. BindNavigationEvents connects all this to the window's events.
 */
#include "records/main_window_navigation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/main_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "records/main_window_controller.h"
#include "records/main_window_layout.h"
#include "rules/date_nodes.h"
#include "rules/main_window_keys.h"
#include "runtime/bytes.h"
#include "runtime/datetime.h"
#include "runtime/db.h"
#include "runtime/files.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/document_editor.h"
#include "runtime/ui/events.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/list_pager.h"

namespace testmanage {

namespace {

namespace units = forms::main_window;

constexpr std::string_view kRebuildTreeCode = "001_041_1001_002";
constexpr std::string_view kExpandTreeNodeCode = "001_041_1001_003";
constexpr std::string_view kSelectTreeNodeCode = "001_041_1001_004";
constexpr std::string_view kSelectModuleCode = "001_041_1001_007";
constexpr std::string_view kSelectProjectCode = "001_041_1001_008";
constexpr std::string_view kModuleFirstPageCode = "001_041_2003_035";
constexpr std::string_view kTestFirstPageCode = "001_041_2003_040";

// The index is compared directly with the rules::kGroupBy constants, so the order of the box's
// entries has to match them. An index that matches none falls to the default branches, which do
// nothing.
int groupingMode() {
    return rt::ui::comboIndex(units::组合框_BUG);
}

// Gives nullopt when no item is current or when the node's text and value yield no prefix;
// SelectTreeNode then leaves the lists empty.
std::optional<std::string> currentDatePrefix(rt::ui::ControlRef tree) {
    const int current = rt::ui::treeCurrent(tree);
    if (current < 0) return std::nullopt;
    return rules::dateNodePrefix(rt::ui::treeText(tree, current), rt::ui::treeValue(tree, current));
}

// With no row chosen the value is 0, and the statements built from it simply ask for id 0.
std::int32_t chosenRowValue(rt::ui::ControlRef list) {
    const int row = rt::ui::listCurrentRow(list);
    return row < 0 ? 0 : rt::ui::listRowValue(list, row);
}

// An empty result means there is no scheme to show the list with; the callers stop there and load
// nothing.
std::string scheme(std::string_view listKey) {
    return host::defaultScheme(g_dbHandle, listKey, g_employeeNo);
}

std::string categoryCodeStatement(std::int32_t id) {
    return "select `类别编号` from `personmanage_sort` where `id`=" + std::to_string(id);
}

std::string projectNumberStatement(std::int32_t id) {
    return "select `编号` from cs_item where `id`=" + std::to_string(id);
}

// The quoted text is appended without further quotes, so it must already be a complete SQL
// literal. When quoting fails there is no statement at all, rather than one with raw text in it.
// The other statement builders that take text keep the same rule.
std::optional<std::string> projectsOfTypeStatement(const std::string& code) {
    const std::optional<std::string> quoted = rt::db::quote(g_dbHandle, code);
    if (!quoted) return std::nullopt;
    return "select * from cs_item where `类型` =" + *quoted;
}

std::optional<std::string> recordsOfTestTypeStatement(const std::string& code) {
    const std::optional<std::string> quoted = rt::db::quote(g_dbHandle, code);
    if (!quoted) return std::nullopt;
    return "select * from `cs_gl` where `测试类型` = " + *quoted;
}

std::optional<std::string> modulesOfProjectStatement(const std::string& projectNumber) {
    const std::optional<std::string> quoted = rt::db::quote(g_dbHandle, projectNumber);
    if (!quoted) return std::nullopt;
    return "select * from cs_mklb where `所属项目` =" + *quoted;
}

// Test records are looked up by both texts, so the same module number under two projects stays
// apart.
struct ModuleKey {
    std::string moduleNumber;
    std::string projectNumber;
};

// The module and project of a module row. A row deleted since the list was filled answers an
// empty record set; its empty texts would name the records without a module, so it gives none.
std::optional<ModuleKey> moduleOfRow(std::int32_t id, std::string_view code) {
    rt::db::RecordSet row(host::queryRecordSet(
        g_dbHandle, "select `模块编号`,`所属项目` from cs_mklb where `id`=" + std::to_string(id)));
    reportLocation(code);
    if (!row.valid() || rt::db::atEnd(row.handle())) return std::nullopt;
    return ModuleKey{rt::db::fieldText(row.handle(), "模块编号"),
                     rt::db::fieldText(row.handle(), "所属项目")};
}

// Both parts must quote successfully. A statement with the module alone would also bring in
// records of other projects that use the same module number.
std::optional<std::string> recordsOfModuleStatement(const ModuleKey& key) {
    const std::optional<std::string> module = rt::db::quote(g_dbHandle, key.moduleNumber);
    const std::optional<std::string> project = rt::db::quote(g_dbHandle, key.projectNumber);
    if (!module || !project) return std::nullopt;
    return "select * from cs_gl where `模块编号` =" + *module + " and `所属项目`=" + *project;
}

// Callers run this before they query, so when a later step stops early the window shows nothing
// rather than the results of the previous choice.
void emptyDisplay(const MainWindowController& c) {
    for (rt::ui::ControlRef list :
         {c.testList, c.testAttachmentList, c.moduleList, c.feedbackAttachmentList, c.projectList})
        rt::ui::listClear(list);
    // The two paged lists hold no query now: their bars must neither show nor turn to one.
    for (ListPager* pager : {g_testListPager.get(), g_moduleListPager.get()})
        if (pager) pager->ForgetQuery();
    for (rt::ui::ControlRef view : {c.testDocument, c.feedbackDocument}) {
        rt::ui::editorLoad(view, {});
        rt::ui::editorSetViewSetting(view, 1);
    }
}

// Relies on the first child sitting directly after its parent. With item 4 and childless children
// at 5, 6 and 7, position 5 is deleted three times, because the next child moves up each time. The
// parent's own index does not change, so callers can go on using it.
void deleteChildren(rt::ui::ControlRef tree, int item) {
    while (rt::ui::treeHasChild(tree, item))
        rt::ui::treeDelete(tree, item + 1);
}

// The box is cleared first because each rebuild comes through here; otherwise the three entries
// would be added again every time. Without targets it stays empty and hidden.
void resetSearchScope(bool withTargets) {
    const rt::ui::ControlRef scope = units::组合框_查找范围;
    rt::ui::comboClear(scope);
    rt::ui::setVisible(scope, withTargets);
    if (!withTargets) return;
    rt::ui::comboAdd(scope, "项目");
    rt::ui::comboAdd(scope, "模块");
    rt::ui::comboAdd(scope, "测试记录");
    rt::ui::comboSetIndex(scope, 0);
}

// A month node's days again, one per day of that month.
void refillMonth(rt::ui::ControlRef tree, int item) {
    // The tree also holds nodes that are not months, and the expanding event comes for those too.
    // Value and depth must both match, or the node keeps its children.
    if (rt::ui::treeValue(tree, item) != rules::kMonthNode ||
        rt::ui::treeDepth(tree, item) != rules::kMonthNode)
        return;
    // The old days go first, so opening the same month twice does not list its days twice.
    deleteChildren(tree, item);
    const std::string text = rt::ui::treeText(tree, item);
    const std::optional<rules::YearMonth> month = rules::monthOfNodeText(text);
    if (!month) return;
    // The count follows the calendar: February 2024 has 29 days, so the loop adds days 1 to 29,
    // while February 2023 ends at 28.
    const int days = rt::datetime::daysInMonth(month->year, month->month);
    for (int day = 1; day <= days; ++day)
        rt::ui::treeAdd(tree, item, rules::dayNodeText(text, day), rules::kDayNodeImage,
                        rules::kDayNodeImage, rules::kDayNode);
}

// The node's children are removed first and then loaded anew from the database, so categories
// added or removed since the last opening show correctly. The node stores only the row id; the
// code that LoadCategoryChildren needs is looked up from it, limited to the given kind.
void refillCategory(rt::ui::ControlRef tree, int item, std::string_view kind) {
    deleteChildren(tree, item);
    const std::int32_t id = rt::ui::treeValue(tree, item);
    if (id < 1) return;
    const std::string code = host::querySingle(
        g_dbHandle,
        "select `类别编号`,`id` from personmanage_sort where `id`='" + std::to_string(id) +
            "'and `分类项`='" + std::string(kind) + "' order by `id`",
        "类别编号");
    reportLocation(kExpandTreeNodeCode);
    // Without a code there is no parent to load children for, so the node stays empty.
    if (code == host::kWrong) return;
    if (g_dataService) g_dataService->LoadCategoryChildren(code, item, tree, std::string(kind));
    reportLocation(kExpandTreeNodeCode);
}

// The category code of the tree's current item; nullopt for a placeholder or a category gone.
std::optional<std::string> currentCategoryCode(rt::ui::ControlRef tree, std::string_view code) {
    const int current = rt::ui::treeCurrent(tree);
    // With no current item the id becomes 0 and takes the same path as any other lookup, so a
    // missing row is handled in one place, by the kWrong test below.
    const std::int32_t id = current < 0 ? 0 : rt::ui::treeValue(tree, current);
    const std::string category =
        host::querySingle(g_dbHandle, categoryCodeStatement(id), "类别编号");
    reportLocation(code);
    if (category == host::kWrong) return std::nullopt;
    return category;
}

}  // namespace

// The tree and the display are emptied before the grouping is looked at, so an index without a
// branch of its own leaves both empty. Only the project type grouping offers the search targets.
void MainWindowController::RebuildTree() {
    reportLocation(kRebuildTreeCode);
    const std::optional<rt::Bytes> pictures = rt::files::readAll(host::treePictureGroupPath());
    // The pictures are optional: if the file cannot be read, the tree is still rebuilt with
    // whatever pictures it has.
    if (pictures) rt::ui::treeSetPictureGroup(tree, *pictures);
    reportLocation(kRebuildTreeCode);

    rt::ui::treeClear(tree);
    // The results shown so far belonged to a node that has just been removed from the tree.
    emptyDisplay(*this);

    switch (groupingMode()) {
        case rules::kGroupByDate: {
            resetSearchScope(false);
            int firstYear = 0;
            int lastYear = 0;
            if (g_dataService) g_dataService->GetTestYearRange(firstYear, lastYear);
            reportLocation(kRebuildTreeCode);
            std::vector<int> years;
            // Both ends are included: 2021 to 2023 gives 2021, 2022 and 2023. A last year before
            // the first gives no years.
            for (int year = firstYear; year <= lastYear; ++year)
                years.push_back(year);
            if (g_dataService) g_dataService->BuildDateTree(tree, years);
            reportLocation(kRebuildTreeCode);
            break;
        }
        case rules::kGroupByProjectType:
            resetSearchScope(true);
            if (g_dataService)
                g_dataService->LoadCategoryRoots(g_dbHandle, "personmanage_sort", tree,
                                                 std::string(rules::kProjectTypeKind));
            reportLocation(kRebuildTreeCode);
            rt::ui::treeExpand(tree, 0);
            break;
        case rules::kGroupByTestType:
            resetSearchScope(false);
            if (g_dataService)
                g_dataService->LoadCategoryRoots(g_dbHandle, "personmanage_sort", tree,
                                                 std::string(rules::kTestTypeKind));
            reportLocation(kRebuildTreeCode);
            rt::ui::treeExpand(tree, 0);
            break;
        default:
            break;
    }
}

// Children are renewed on opening, not only when the tree is built, so item must be the index of
// the node being opened.
void MainWindowController::ExpandTreeNode(int item) {
    reportLocation(kExpandTreeNodeCode);
    switch (groupingMode()) {
        case rules::kGroupByDate:
            refillMonth(tree, item);
            break;
        case rules::kGroupByProjectType:
            refillCategory(tree, item, rules::kProjectTypeKind);
            break;
        case rules::kGroupByTestType:
            refillCategory(tree, item, rules::kTestTypeKind);
            break;
        default:
            break;
    }
}

// The argument is not used: the helpers read the tree's current item themselves.
void MainWindowController::SelectTreeNode(int /*argument*/) {
    reportLocation(kSelectTreeNodeCode);
    // This comes before every early return below, so a node that leads to no query leaves the
    // lists empty.
    emptyDisplay(*this);
    switch (groupingMode()) {
        case rules::kGroupByDate: {
            const std::optional<std::string> prefix = currentDatePrefix(tree);
            if (!prefix) return;
            if (g_dataService) g_dataService->ListTestRecordsByDate(testList, *prefix);
            reportLocation(kSelectTreeNodeCode);
            break;
        }
        case rules::kGroupByProjectType: {
            const std::optional<std::string> code = currentCategoryCode(tree, kSelectTreeNodeCode);
            if (!code) return;
            const std::string listScheme = scheme(rules::kProjectListKey);
            reportLocation(kSelectTreeNodeCode);
            // The scheme is checked before the statement is built, as the list cannot be refreshed
            // without it.
            if (listScheme.empty()) return;
            const std::optional<std::string> statement = projectsOfTypeStatement(*code);
            if (!statement) return;
            // The project list has no pager: its page count is of no use.
            host::refreshList(g_dbHandle, rt::ui::handleOf(projectList), listScheme, *statement, 1,
                              1, g_employeeNo);
            reportLocation(kSelectTreeNodeCode);
            break;
        }
        case rules::kGroupByTestType: {
            const std::optional<std::string> code = currentCategoryCode(tree, kSelectTreeNodeCode);
            if (!code) return;
            const std::string listScheme = scheme(rules::kTestListKey);
            reportLocation(kSelectTreeNodeCode);
            if (listScheme.empty()) return;
            const std::optional<std::string> statement = recordsOfTestTypeStatement(*code);
            if (!statement) return;
            // The query goes through the pager, which keeps the statement and scheme that
            // ReloadTestListFirstPage uses later.
            if (g_testListPager)
                g_testListPager->LoadQuery(g_dbHandle, rt::ui::handleOf(testList), listScheme,
                                           *statement, 1);
            reportLocation(kSelectTreeNodeCode);
            break;
        }
        default:
            break;
    }
}

// Modules refer to their project by 编号, while the list row holds the id, so the number is looked
// up first. Each step needs the one before it, and the pager gets its query only when all have
// succeeded.
void MainWindowController::SelectProject() {
    reportLocation(kSelectProjectCode);
    const std::string number =
        host::querySingle(g_dbHandle, projectNumberStatement(chosenRowValue(projectList)), "编号");
    reportLocation(kSelectProjectCode);
    if (number == host::kWrong) return;
    const std::string listScheme = scheme(rules::kModuleListKey);
    reportLocation(kSelectProjectCode);
    if (listScheme.empty()) return;
    const std::optional<std::string> statement = modulesOfProjectStatement(number);
    if (!statement) return;
    if (g_moduleListPager)
        g_moduleListPager->LoadQuery(g_dbHandle, rt::ui::handleOf(moduleList), listScheme,
                                     *statement, 1);
    reportLocation(kSelectProjectCode);
}

// The module's number and project are read from the database by the row's id. A row that no longer
// exists ends in the first branch, which also makes the pager forget its query.
void MainWindowController::SelectModule() {
    reportLocation(kSelectModuleCode);
    const std::optional<ModuleKey> key = moduleOfRow(chosenRowValue(moduleList), kSelectModuleCode);
    if (!key) {
        // The chosen module is gone: none of its records can be shown, and the list holds no
        // query that its first-page button could show again.
        rt::ui::listClear(testList);
        if (g_testListPager) g_testListPager->ForgetQuery();
        reportLocation(kSelectModuleCode);
        return;
    }
    const std::string listScheme = scheme(rules::kTestListKey);
    reportLocation(kSelectModuleCode);
    if (listScheme.empty()) return;
    // For module 03 of project P1 the condition asks for 模块编号 03 and 所属项目 P1 together.
    const std::optional<std::string> statement = recordsOfModuleStatement(*key);
    if (!statement) return;
    if (g_testListPager)
        g_testListPager->LoadQuery(g_dbHandle, rt::ui::handleOf(testList), listScheme, *statement,
                                   1);
    reportLocation(kSelectModuleCode);
}

// Both first-page buttons show page 1 of the query the list holds now — the one the last
// selection, search or filter loaded into the pager — not a query rebuilt from the tree.
static void ReloadPagerFirstPage(ListPager* pager, std::string_view code) {
    reportLocation(code);
    // An empty statement means that the pager holds no query, as after its list was emptied, so
    // the button does nothing.
    if (pager == nullptr || pager->statement.empty()) return;
    // These are copies, so the arguments do not refer to the pager's own fields while
    // ShowFirstPage works on that same pager.
    const std::string listScheme = pager->scheme;
    const std::string statement = pager->statement;
    pager->ShowFirstPage(pager->dbHandle, pager->listHandle, listScheme, statement);
    reportLocation(code);
}

void ReloadModuleListFirstPage() {
    ReloadPagerFirstPage(g_moduleListPager.get(), kModuleFirstPageCode);
}

void ReloadTestListFirstPage() {
    ReloadPagerFirstPage(g_testListPager.get(), kTestFirstPageCode);
}

namespace {

// Runs the operation only while a controller exists, so an event that arrives without one does no
// harm. The operation reports codes of its own, so the event's code is reported again afterwards.
template <typename Operation>
void onController(std::string_view code, Operation operation) {
    reportLocation(code);
    if (g_mainWindowController) operation(*g_mainWindowController);
    reportLocation(code);
}

void bindMain(int unitId, rt::ui::Event event, rt::ui::Handler handler) {
    rt::ui::bind(forms::MainWindow, unitId, event, std::move(handler));
}

}  // namespace

void BindNavigationEvents() {
    using rt::ui::Event;
    using rt::ui::EventArgs;
    // The tree is rebuilt before the layout is renewed. Both layout calls run even without a
    // controller, since they do not depend on it here.
    bindMain(units::组合框_BUG, Event::SelectionChanged, [](EventArgs&) {
        constexpr std::string_view kCode = "001_041_2003_012";
        reportLocation(kCode);
        reportLocation(kCode);
        if (g_mainWindowController) g_mainWindowController->RebuildTree();
        // The project-list block shows in one grouping mode only.
        RelayoutMainWindow();
        // The tabs are laid out after the window as a whole has been arranged.
        LayoutContentTabs();
        reportLocation(kCode);
    });
    // Capturing args by reference is fine here because onController calls the operation before it
    // returns and does not keep it.
    bindMain(units::树型框_BUG, Event::Expanding, [](EventArgs& args) {
        onController("001_041_2003_013",
                     [&args](MainWindowController& c) { c.ExpandTreeNode(args.index); });
    });
    bindMain(units::树型框_BUG, Event::ItemChosen, [](EventArgs& args) {
        onController("001_041_2003_014",
                     [&args](MainWindowController& c) { c.SelectTreeNode(args.index); });
    });
    bindMain(units::超级列表框_模块, Event::ItemChosen, [](EventArgs&) {
        onController("001_041_2003_020", [](MainWindowController& c) { c.SelectModule(); });
    });
    bindMain(units::超级列表框_项目, Event::ItemChosen, [](EventArgs&) {
        onController("001_041_2003_021", [](MainWindowController& c) { c.SelectProject(); });
    });
    // The first-page buttons go straight to the pagers, so they need no controller, and the reload
    // reports its own location codes.
    bindMain(units::超级按钮_首页, Event::Clicked, [](EventArgs&) { ReloadModuleListFirstPage(); });
    bindMain(units::超级按钮_首页1, Event::Clicked, [](EventArgs&) { ReloadTestListFirstPage(); });
}

}  // namespace testmanage
