/*
 * Fills the trees (dates, categories, plain names) and reads the year range and an administrator's
 * rights. Category trees grow level by level: the roots are loaded first, a node with children
 * gets a placeholder child, and LoadCategoryChildren adds the real rows of one parent, again with
 * placeholders. Each category node carries its row's `id` as value, because its index can move
 * when nodes are added before it. A failed category query ends its step without a message.
 */
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/host.h"
#include "frame/module_state.h"
#include "frame/trace.h"
#include "rules/date_nodes.h"
#include "rules/main_window_keys.h"
#include "runtime/bytes.h"
#include "runtime/datetime.h"
#include "runtime/db.h"
#include "runtime/text.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/tree_view.h"
#include "services/data_service.h"

namespace testmanage {

namespace {

constexpr std::string_view kYearRangeCode = "001_041_1002_001";
constexpr std::string_view kDateTreeCode = "001_041_1002_002";
constexpr std::string_view kAdministratorRightsCode = "001_041_1002_003";
constexpr std::string_view kCategoryChildrenCode = "001_041_1002_004";
constexpr std::string_view kExpandPlaceholderCode = "001_041_1002_005";
constexpr std::string_view kCategoryRootsCode = "001_041_1002_006";
constexpr std::string_view kNameTreeCode = "001_041_1002_009";

// The earliest and the latest well-formed submission time. Each half walks the time index from
// one end and stops at its first well-formed row, so a table full of records costs two index
// probes; rows without a time (empty, bogus, year 0000) never take part.
constexpr std::string_view kWellFormedTime =
    "`测试提交时间` regexp '^[0-9]{4}-[0-9]{2}-[0-9]{2}' and `测试提交时间` >= '0001'";

// Answers one row even when no record has a well-formed time; both columns are then null. The
// caller therefore has to test the years themselves, not just whether a row came back.
std::string yearRangeStatement() {
    const std::string condition(kWellFormedTime);
    return "select (select `测试提交时间` from `cs_gl` where " + condition +
           " order by `测试提交时间` limit 1) as first_time, (select `测试提交时间` from `cs_gl` "
           "where " +
           condition + " order by `测试提交时间` desc limit 1) as last_time";
}

// The year of a stored submission time, 0 when it names none.
int yearOf(std::string_view time) {
    // Builds the year digit by digit: "2024-03-05" gives 2, 20, 202, 2024. A shorter text, or a
    // non-digit among the first four characters, gives 0.
    if (time.size() < 4) return 0;
    int year = 0;
    for (char c : time.substr(0, 4)) {
        if (c < '0' || c > '9') return 0;
        year = year * 10 + (c - '0');
    }
    return year;
}

// "select * from personmanage_sort" rows of one kind under one parent code; nullopt when a text
// cannot reach the server.
std::optional<std::string> categoryChildrenStatement(const std::string& code,
                                                     const std::string& kind) {
    const std::optional<std::string> quotedCode = rt::db::quote(g_dbHandle, code);
    const std::optional<std::string> quotedKind = rt::db::quote(g_dbHandle, kind);
    if (!quotedCode || !quotedKind) return std::nullopt;
    // Ordering by `id` keeps siblings in the same order each time a node is loaded.
    return "select * from personmanage_sort where `上级编号`=" + *quotedCode +
           " and `分类项`=" + *quotedKind + " order by `id`";
}

// A root row copied out of its result set, so that LoadCategoryRoots can close the set before it
// fills the tree and runs further queries.
struct CategoryRoot {
    std::string code;
    std::string name;
    std::int32_t id = 0;
};

}  // namespace

// When the server time cannot be read or parsed, both results keep the values the caller gave
// them. Otherwise both are set, and the current year is always within the range.
void DataService::GetTestYearRange(int& firstYear, int& lastYear) {
    reportLocation(kYearRangeCode);
    const std::string now = host::serverTime(g_dbHandle);
    reportLocation(kYearRangeCode);
    if (now == host::kWrong) return;
    const std::optional<rt::DateTime> serverNow = rt::datetime::parseMysql(now);
    if (!serverNow) return;
    const int currentYear = serverNow->year;

    rt::db::RecordSet range(host::queryRecordSet(g_dbHandle, yearRangeStatement()));
    reportLocation(kYearRangeCode);
    int first = 0;
    int last = 0;
    if (range.valid() && !rt::db::atEnd(range.handle())) {
        first = yearOf(rt::db::fieldText(range.handle(), "first_time"));
        last = yearOf(rt::db::fieldText(range.handle(), "last_time"));
    }
    // The range is widened to take in the current year. In 2024, records from 2019 to 2021 give
    // 2019 to 2024, and records from 2025 to 2026 give 2024 to 2026. If either end has no usable
    // year, the range is the current year alone.
    if (first != 0 && last != 0) {
        firstYear = first < currentYear ? first : currentYear;
        lastYear = last > currentYear ? last : currentYear;
    } else {
        firstYear = currentYear;
        lastYear = currentYear;
    }
}

// Appends to what the tree already holds and clears nothing. An empty list of years adds no node
// but still moves the focus to the tree.
void DataService::BuildDateTree(rt::ui::ControlRef tree, const std::vector<int>& years) {
    reportLocation(kDateTreeCode);
    rt::ui::treeSetCurrent(tree, -1);
    // Redrawing is off while the nodes go in. Both ways out below turn it on again; a new early
    // return has to do the same.
    rt::ui::setRedraw(tree, false);

    // Parents come before their children: the year, a month, that month's days, then the next
    // month. A leap year makes 1 + 12 + 366 = 379 nodes, and the tree receives all years in a
    // single call.
    rt::Bytes block;
    for (int year : years) {
        const std::string yearText = rules::yearNodeText(year);
        rt::ui::treeBlockAppendNode(block, yearText, rules::kYearNodeImage, rules::kYearNodeImage,
                                    rules::kYearNodeState, rules::kYearNode, rules::kYearNode);
        for (int month = 1; month <= 12; ++month) {
            const std::string monthText = rules::monthNodeText(yearText, month);
            rt::ui::treeBlockAppendNode(block, monthText, rules::kMonthNodeImage,
                                        rules::kMonthNodeImage, 0, rules::kMonthNode,
                                        rules::kMonthNode);
            // The count follows the calendar: February gets 29 day nodes in 2024 and 28 in 2023.
            const int days = rt::datetime::daysInMonth(year, month);
            for (int day = 1; day <= days; ++day) {
                rt::ui::treeBlockAppendNode(block, rules::dayNodeText(monthText, day),
                                            rules::kDayNodeImage, rules::kDayNodeImage, 0,
                                            rules::kDayNode, rules::kDayNode);
            }
        }
    }
    // A block the tree refuses adds no node, as a year node that cannot be written.
    if (!block.empty() && !rt::ui::treeAppendBlock(tree, block)) {
        host::showMessage(g_dbHandle, "001_009_00002");
        reportLocation(kDateTreeCode);
        rt::ui::setRedraw(tree, true);
        return;
    }
    rt::ui::setRedraw(tree, true);
    rt::ui::setFocus(tree);
}

// The rights are one comma-separated text. With prefix `a`, the text `a.read,b.write` adds `read`
// to rights. Matches are appended to what the vector already holds, and true with nothing added
// means the lookup worked but no entry has the prefix.
bool DataService::GetAdministratorRights(const std::string& prefix,
                                         const std::string& administratorName,
                                         std::vector<std::string>& rights) {
    reportLocation(kAdministratorRightsCode);
    const std::optional<std::string> name = rt::db::quote(g_dbHandle, administratorName);
    if (!name) return false;
    const std::string answer =
        host::querySingle(g_dbHandle, "select `权限` from `gly` where `管理员`=" + *name, "权限");
    reportLocation(kAdministratorRightsCode);
    if (answer == host::kWrong) return false;
    // The dot belongs to the match, so prefix `a` does not pick up an entry such as `ab.read`.
    const std::string lead = prefix + ".";
    for (const std::string& entry : rt::text::split(answer, ",")) {
        if (entry.starts_with(lead)) rights.push_back(entry.substr(lead.size()));
    }
    return true;
}

// Loads one level only; deeper levels are merely hinted at by placeholders. A placeholder already
// under parentIndex is not removed here.
void DataService::LoadCategoryChildren(const std::string& parentCode, int parentIndex,
                                       rt::ui::ControlRef tree, const std::string& kind) {
    reportLocation(kCategoryChildrenCode);
    const std::optional<std::string> statement = categoryChildrenStatement(parentCode, kind);
    if (!statement) return;
    rt::db::RecordSet rows(host::queryRecordSet(g_dbHandle, *statement));
    reportLocation(kCategoryChildrenCode);
    if (!rows.valid()) return;
    for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle())) {
        const std::string code = rt::db::fieldText(rows.handle(), "类别编号");
        const std::string name = rt::db::fieldText(rows.handle(), "类别名称");
        const auto id = static_cast<std::int32_t>(rt::db::fieldInt(rows.handle(), "id"));
        // The new item's index already counts the placeholders under its earlier siblings.
        const int item = rt::ui::treeAdd(tree, parentIndex, name, -1, -1, id);
        // Has to run before the next sibling is added, while item is the index just returned for
        // this row.
        AddExpandPlaceholder(code, item, tree, kind);
        reportLocation(kCategoryChildrenCode);
    }
}

// Gives the node one placeholder child when rows of the same kind name its code as parent, so that
// it can be expanded before its children are loaded.
void DataService::AddExpandPlaceholder(const std::string& code, int itemIndex,
                                       rt::ui::ControlRef tree, const std::string& kind) {
    reportLocation(kExpandPlaceholderCode);
    const std::optional<std::string> statement = categoryChildrenStatement(code, kind);
    if (!statement) return;
    const std::int32_t exists = host::recordExists(g_dbHandle, *statement);
    reportLocation(kExpandPlaceholderCode);
    // Only a positive answer counts here: zero and negative answers both leave the node without a
    // placeholder.
    if (exists > 0) rt::ui::treeAdd(tree, itemIndex, rules::kChildPlaceholderText);
}

// Every query runs on the connection passed in, not on the module's shared one. Roots are the rows
// whose parent code is '0', the value the category settings write for a kind's top row.
void DataService::LoadCategoryRoots(std::int32_t connection, const std::string& table,
                                    rt::ui::ControlRef tree, const std::string& kind) {
    reportLocation(kCategoryRootsCode);
    // Emptied before anything can fail, so a failed load leaves an empty tree and not the rows of
    // an earlier one.
    rt::ui::treeClear(tree);
    const std::optional<std::string> quotedKind = rt::db::quote(connection, kind);
    if (!quotedKind) return;

    std::vector<CategoryRoot> roots;
    {
        rt::db::RecordSet rows(host::queryRecordSet(
            connection, "select * from " + table + " where `分类项` = " + *quotedKind +
                            " and `上级编号`='0' ORDER BY `id`"));
        reportLocation(kCategoryRootsCode);
        if (!rows.valid()) return;
        for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle())) {
            roots.push_back({rt::db::fieldText(rows.handle(), "类别编号"),
                             rt::db::fieldText(rows.handle(), "类别名称"),
                             static_cast<std::int32_t>(rt::db::fieldInt(rows.handle(), "id"))});
        }
    }
    // All roots go in before the first placeholder, so the order of the roots does not depend on
    // the checks that follow.
    for (const CategoryRoot& root : roots)
        rt::ui::treeAdd(tree, -1, root.name, 1, -1, root.id);

    // Either kind's rows count as children: codes of the two kinds never share a prefix.
    for (const CategoryRoot& root : roots) {
        const std::optional<std::string> code = rt::db::quote(connection, root.code);
        // A code that cannot be quoted costs only this root its placeholder; the remaining roots
        // are still checked.
        if (!code) continue;
        const std::int32_t exists = host::recordExists(
            connection, "select * from " + table + " where `上级编号`=" + *code + " ORDER BY `id`");
        reportLocation(kCategoryRootsCode);
        if (exists <= 0) continue;
        // Placeholders under earlier roots have moved this root's index: find it by its id.
        const int item = rt::ui::treeFindValue(tree, root.id);
        if (item >= 0) rt::ui::treeAdd(tree, item, rules::kRootPlaceholderText);
    }
}

// Builds a two-level tree in which field is both the column read and the caption of the single
// root. The names are hung under index 0, so the tree has to be empty on entry for them to land
// under that root.
void DataService::LoadNameTree(std::int32_t connection, rt::ui::ControlRef tree,
                               const std::string& table, const std::string& field) {
    reportLocation(kNameTreeCode);
    rt::db::RecordSet rows(
        host::queryRecordSet(connection, "select `" + field + "`,`id` from `" + table + "`"));
    reportLocation(kNameTreeCode);
    if (!rows.valid()) return;
    // Added only after the query has succeeded: a failed one leaves the tree untouched, while an
    // empty table still shows the root.
    rt::ui::treeAdd(tree, -1, field, 0, 0, 0);
    for (; !rt::db::atEnd(rows.handle()); rt::db::next(rows.handle())) {
        rt::ui::treeAdd(tree, 0, rt::db::fieldText(rows.handle(), field), -1, -1,
                        static_cast<std::int32_t>(rt::db::fieldInt(rows.handle(), "id")));
    }
    // The result set is given up before the tree expands, not at the end of the method; no row may
    // be read after this.
    rows.reset();
    rt::ui::treeExpand(tree, 0);
}

}  // namespace testmanage
