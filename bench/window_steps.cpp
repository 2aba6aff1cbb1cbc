/*
 * Builds benchmark operations that drive the main window's controller, and pairs each with a
 * floor: plain SQL, or a plain file write, that fetches the same data. The constructor picks
 * sample values from the database once and sets ready_ last; without it the public lists of
 * operations stay empty. An operation sets up the controls in prepare where needed, calls the
 * window's own method in run, and compares what the window shows or saved with the floor's answer
 * in sameRows. Many lambdas hold `this`, so the WindowSteps object must outlive its operations,
 * which also share the window's controls and pagers.
 */
#include "window_steps.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "connection_options.h"
#include "forms/main_window_units.h"
#include "frame/module_state.h"
#include "records/main_window_controller.h"
#include "rules/main_window_keys.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/lists.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"
#include "services/list_pager.h"

namespace tmbench {
namespace {

namespace units = testmanage::forms::main_window;

// Dereferences the global without a test; the constructor leaves ready_ false when it is null, so
// no operation is built in that case.
testmanage::MainWindowController& window() {
    return *testmanage::g_mainWindowController;
}

// Rounds up: 41 rows at 20 a page give (41 + 19) / 20 = 3 pages, and 0 rows give 0. pageSize must
// be above zero.
std::int64_t pagesOf(std::int64_t rows, int pageSize) {
    return (rows + pageSize - 1) / pageSize;
}

// A missing or unreadable file counts as 0 bytes, so a test for "> 0" covers both a file that is
// absent and one that is empty.
std::uintmax_t fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// The columns of cs_gl that a record search compares; searchFloor makes one condition for each.
const char* const kSearchColumns[] = {"编号", "模块编号", "测试类型"};

}  // namespace

// Each early return leaves ready_ false and folder_ empty, so the destructor then has nothing to
// remove.
WindowSteps::WindowSteps(const StepSetting& setting) : setting_(setting) {
    if (!testmanage::g_mainWindowController || !testmanage::g_testListPager) return;
    const std::int32_t c = setting_.admin;
    const auto latest = scalar(c, "SELECT MAX(`测试提交时间`) FROM `cs_gl`");
    // Takes a record from the middle of the id range: with ids 1 to 9 it starts at (1 + 9) DIV 2 =
    // 5. If that id is gone, the next higher one is taken.
    const auto number =
        scalar(c,
               "SELECT `编号` FROM `cs_gl` WHERE `id` >= (SELECT (MIN(`id`) + MAX(`id`)) DIV 2 "
               "FROM `cs_gl`) ORDER BY `id` LIMIT 1");
    // navigation cuts year, month and day out of the first ten characters of the date, as in
    // "2024-03-17". Ten characters in the number leave at least four for the fragment below.
    if (!latest || latest->size() < 10 || !number || number->size() < 10) return;
    latest_ = *latest;
    number_ = *number;
    // "M101_test_3_1234" gives "test_3_123": that series of every module, its '_' wildcards.
    fragment_ = number_.substr(5, number_.size() - 6);
    // The big record is optional: without it the object can still become ready, and only bigRecord
    // answers an empty list.
    const auto big = scalar(c, "SELECT `value` FROM `bench_info` WHERE `name`='big_record'");
    if (big && !big->empty()) {
        const auto id = scalar(c, "SELECT `id` FROM `cs_gl` WHERE `编号`='" + *big + "'");
        rt::db::RecordSet files(
            rt::db::query(c, "SELECT `id` FROM `cs_fj` WHERE `编号`='" + *big + "' ORDER BY `id`"));
        if (id && files.valid()) {
            bigRecord_ = *big;
            bigRecordId_ = std::stoll(*id);
            for (; !rt::db::atEnd(files.handle()); rt::db::next(files.handle()))
                bigAttachmentIds_.push_back(rt::db::fieldInt(files.handle(), "id"));
        }
    }
    // The process id keeps the folders of two benchmark processes running at once apart.
    folder_ = (std::filesystem::temp_directory_path() / ("tm-bench-" + std::to_string(::getpid())))
                  .string();
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // Only a folder that could be created makes the object ready, since the attachment steps write
    // into it.
    ready_ = !error;
}

// Removes the folder with the files the attachment steps left in it. The error code form keeps a
// failed removal from throwing out of the destructor.
WindowSteps::~WindowSteps() {
    if (folder_.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
}

// Operations built earlier follow the change, because their lambdas read setting_ through `this`
// when they run. The SQL texts that search has already built stay as they were.
void WindowSteps::useConnections(std::int32_t connection, std::int32_t admin) {
    setting_.connection = connection;
    setting_.admin = admin;
}

// The tree is rebuilt only when the grouping changes, as the combo's handler does.
bool WindowSteps::useGrouping(int grouping) {
    testmanage::MainWindowController& w = window();
    // An empty tree forces a rebuild too, even when the combo already stands on the wanted
    // grouping.
    if (rt::ui::comboIndex(w.groupingCombo) != grouping || rt::ui::treeCount(w.tree) == 0) {
        rt::ui::comboSetIndex(w.groupingCombo, grouping);
        w.RebuildTree();
    }
    return rt::ui::comboIndex(w.groupingCombo) == grouping && rt::ui::treeCount(w.tree) > 0;
}

// An empty answer means that window and floor agree; otherwise it is the text of the first
// difference. Ids are compared first, and page counts only if the floor counted rows. A floor
// count of 41 at 20 rows a page must meet a pager that shows 3.
std::string WindowSteps::listFloorCheck(const FloorAnswer& answer) const {
    const std::string rows = floors::compareIds(shownIds(window().testList), answer);
    if (!rows.empty() || !answer.count) return rows;
    const std::int64_t pages = pagesOf(*answer.count, setting_.testLayout.pageSize);
    if (testmanage::g_testListPager->pageCount == pages) return "";
    return "the pager counts " + std::to_string(testmanage::g_testListPager->pageCount) +
           " pages, the floor " + std::to_string(pages);
}

// `nodeValue` and `text` identify the tree node, while `prefix` is the start of the timestamps it
// stands for: "2024" for a year, "2024-03" for a month, "2024-03-17" for a day. The lambdas copy
// these values because they run after this call has returned.
Operation WindowSteps::datePick(const std::string& name, std::int32_t nodeValue,
                                const std::string& text, const std::string& prefix) {
    Operation step;
    step.name = name;
    step.prepare = [this, nodeValue, text] {
        if (!useGrouping(testmanage::rules::kGroupByDate)) return false;
        const rt::ui::ControlRef tree = window().tree;
        for (int i = rt::ui::treeCount(tree) - 1; i >= 0; --i) {
            // Kind and label must both match. Only the choice of the node is made here;
            // SelectTreeNode, which fills the list, is left to run.
            if (rt::ui::treeValue(tree, i) == nodeValue && rt::ui::treeText(tree, i) == text) {
                rt::ui::treeSetCurrent(tree, i);
                return true;
            }
        }
        std::cerr << "the date tree holds no node " << text << '\n';
        return false;
    };
    step.run = [] {
        window().SelectTreeNode(0);
        // The newest date comes from an existing record, so an empty list means that the step
        // failed.
        return rt::ui::listRowCount(window().testList) > 0;
    };
    step.physical = [this, prefix](FloorAnswer& answer) {
        const std::string where = " where `测试提交时间` like '" + prefix + "%'";
        // The three statements stand for the parts of filling the list: its scheme, the number of
        // matching rows and the first page. Count and page share one condition, so both describe
        // the same set of records.
        return floors::runStatements(
            setting_.connection,
            {floors::schemeStatement(setting_.testLayout, setting_.employeeNo),
             "select count(*) as `n` from `cs_gl`" + setting_.dateHint + where,
             floors::deferredPage(setting_.testLayout, "cs_gl",
                                  "select `id` from `cs_gl`" + setting_.dateHint + where, 0,
                                  setting_.testLayout.pageSize)},
            answer);
    };
    step.sameRows = [this](const FloorAnswer& answer) { return listFloorCheck(answer); };
    return step;
}

std::vector<Operation> WindowSteps::navigation() {
    if (!ready_) return {};
    // Month and day keep their leading zero, so the labels searched for read like "2024年03月17日".
    const std::string year = latest_.substr(0, 4);
    const std::string month = latest_.substr(5, 2);
    const std::string day = latest_.substr(8, 2);
    std::vector<Operation> steps;
    steps.push_back(datePick("newest year chosen in the tree", testmanage::rules::kYearNode,
                             year + "年", year));
    steps.push_back(datePick("newest month chosen in the tree", testmanage::rules::kMonthNode,
                             year + "年" + month + "月", year + "-" + month));
    steps.push_back(datePick("newest day chosen in the tree", testmanage::rules::kDayNode,
                             year + "年" + month + "月" + day + "日",
                             year + "-" + month + "-" + day));

    using testmanage::rules::kGroupByDate;
    using testmanage::rules::kGroupByProjectType;
    // Each entry gives name, grouping, scope, fuzzy flag and text. A scope of -1 leaves the scope
    // combo alone; 0, 1 and 2 search projects, modules and records, and count only under
    // kGroupByProjectType. The last entry uses the record number as a LIKE pattern, where each "_"
    // matches any one character.
    const Search searches[] = {
        {"search records: equal number", kGroupByDate, -1, false, number_},
        {"search records: 模糊 contains", kGroupByDate, -1, true, fragment_},
        {"search projects: like", kGroupByProjectType, 0, false, "P07"},
        {"search projects: 模糊 contains", kGroupByProjectType, 0, true, "P0"},
        {"search modules: like", kGroupByProjectType, 1, false, "M017"},
        {"search modules: 模糊 contains", kGroupByProjectType, 1, true, "M01"},
        {"search records: like number with _", kGroupByProjectType, 2, false, number_},
    };
    for (const Search& s : searches)
        steps.push_back(search(s));

    Operation combo;
    combo.name = "LoadQuery of all records (page combo)";
    combo.run = [this] {
        testmanage::ListPager& pager = *testmanage::g_testListPager;
        pager.LoadQuery(setting_.connection, rt::ui::handleOf(window().testList), setting_.scheme,
                        "select * from cs_gl", 1);
        return pager.pageCount > 0 && rt::ui::listRowCount(window().testList) > 0;
    };
    // With no condition to meet, the floor reads one page directly in id order instead of
    // collecting ids first.
    combo.physical = [this](FloorAnswer& answer) {
        return floors::runStatements(
            setting_.connection,
            {floors::schemeStatement(setting_.testLayout, setting_.employeeNo),
             "select count(*) as `n` from `cs_gl`",
             "select " + setting_.testLayout.columns + " from `cs_gl` t order by t.`id` limit " +
                 std::to_string(setting_.testLayout.pageSize)},
            answer);
    };
    combo.sameRows = [this](const FloorAnswer& answer) { return listFloorCheck(answer); };
    steps.push_back(combo);
    return steps;
}

// The ids of the rows of cs_gl whose `column` meets the text, through that column's index.
std::string WindowSteps::idCondition(const std::string& table, const std::string& column,
                                     const std::string& text, const std::string& comparison) const {
    // Index hints exist only for cs_gl, one for each searched column; a column that is neither of
    // the two named here gets the type hint.
    std::string hint;
    if (table == "cs_gl") {
        hint = column == "编号"       ? setting_.numberHint
               : column == "模块编号" ? setting_.moduleHint
                                      : setting_.typeHint;
    }
    const auto escaped = rt::db::escape(setting_.connection, text);
    std::optional<std::string> condition;
    // When the helper offers no condition, the comparison falls back to an explicit gbk_chinese_ci
    // collation. That collation ignores case, so "m017" still meets "M017".
    if (comparison == "equal") {
        condition = floors::caseBlindEqual(setting_.connection, column, text);
        if (!condition) condition = "`" + column + "` collate gbk_chinese_ci = '" + *escaped + "'";
    } else if (comparison == "like") {
        condition = floors::caseBlindLike(setting_.connection, column, text);
        if (!condition)
            condition = "`" + column + "` collate gbk_chinese_ci like '" + *escaped + "'";
    } else {
        // The leading "%" lets the text stand anywhere in the value, which rules out looking it up
        // by its beginning in an index.
        condition = "`" + column + "` collate gbk_chinese_ci like '%" + *escaped + "%'";
    }
    // Only ids are selected, so that searchFloor can join the answers for several columns with
    // union.
    return "select `id` from `" + table + "`" + hint + " where " + *condition;
}

// Chooses one of three floors: a single pass over the index for a fuzzy record search, a union of
// lookups for other record searches, or a pass over the small project or module table. In each
// case the scheme statement comes first and the counted first page second.
std::vector<std::string> WindowSteps::searchFloor(const Search& s) const {
    // The scope matters only when grouping by project type; under other groupings the search
    // always concerns records.
    const bool records = s.grouping != testmanage::rules::kGroupByProjectType || s.scope == 2;
    // The same text is compared in different ways: fuzzy means contained anywhere, grouping by
    // project type means a LIKE pattern, and other groupings mean equality. The floor must follow
    // this, or its rows would differ from the window's.
    const std::string comparison =
        s.fuzzy ? "contains"
                : (s.grouping == testmanage::rules::kGroupByProjectType ? "like" : "equal");
    // Without a searchedHint a fuzzy search takes the union below, with "contains" conditions.
    if (records && s.fuzzy && !setting_.searchedHint.empty()) {
        // Every row is compared: one pass over an index that holds the three columns.
        const auto escaped = rt::db::escape(setting_.connection, s.text);
        std::string where;
        for (const char* column : kSearchColumns) {
            if (!where.empty()) where += " or ";
            where += std::string("`") + column + "` collate gbk_chinese_ci like '%" +
                     escaped.value_or("") + "%'";
        }
        return {floors::schemeStatement(setting_.testLayout, setting_.employeeNo),
                floors::countedFirstPage(
                    setting_.testLayout, "cs_gl",
                    "select `id` from `cs_gl`" + setting_.searchedHint + " where " + where)};
    }
    if (records) {
        std::string ids;
        for (const char* column : kSearchColumns) {
            // Plain union drops duplicates, so a record that matches in two columns is counted and
            // listed once. With "union all" the count and the page could exceed what the search
            // finds.
            if (!ids.empty()) ids += " union ";
            ids += idCondition("cs_gl", column, s.text, comparison);
        }
        return {floors::schemeStatement(setting_.testLayout, setting_.employeeNo),
                floors::countedFirstPage(setting_.testLayout, "cs_gl", ids)};
    }
    // Twenty projects and two hundred modules: one pass over the table is the floor.
    const bool projects = s.scope == 0;
    const std::string table = projects ? "cs_item" : "cs_mklb";
    const std::vector<std::string> columns =
        projects ? std::vector<std::string>{"编号", "名称", "负责人"}
                 : std::vector<std::string>{"模块编号", "模块名称", "负责人员"};
    const auto escaped = rt::db::escape(setting_.connection, s.text);
    // Without fuzzy the pattern "P07" has to match the whole value; with fuzzy "P0" becomes "%P0%"
    // and also meets "P07". One matching column is enough.
    std::string where;
    for (const std::string& column : columns) {
        if (!where.empty()) where += " or ";
        where += "`" + column + "` collate gbk_chinese_ci like '" + (s.fuzzy ? "%" : "") +
                 escaped.value_or("") + (s.fuzzy ? "%" : "") + "'";
    }
    // The layout has to belong to the table chosen above, since the page is read with it.
    const floors::ListLayout& layout = projects ? setting_.projectLayout : setting_.moduleLayout;
    return {
        floors::schemeStatement(layout, setting_.employeeNo),
        floors::countedFirstPage(layout, table, "select `id` from `" + table + "` where " + where)};
}

// Turns one search entry into an operation: prepare fills in the controls, run calls SearchRecords
// and looks at the list that should receive the result.
Operation WindowSteps::search(const Search& s) {
    Operation step;
    step.name = s.name;
    step.prepare = [this, s] {
        // The grouping is set before scope, text and flag, and the step gives up if the tree
        // cannot be brought to it.
        if (!useGrouping(s.grouping)) return false;
        testmanage::MainWindowController& w = window();
        if (s.scope >= 0) rt::ui::comboSetIndex(units::组合框_查找范围, s.scope);
        rt::ui::setText(w.queryBox, s.text);
        rt::ui::setChecked(w.fuzzyCheck, s.fuzzy);
        return true;
    };
    // Both flags false means a record search, whose result appears in the test list.
    const bool projects = s.grouping == testmanage::rules::kGroupByProjectType && s.scope == 0;
    const bool modules = s.grouping == testmanage::rules::kGroupByProjectType && s.scope == 1;
    step.run = [projects, modules] {
        testmanage::MainWindowController& w = window();
        w.SearchRecords();
        const rt::ui::ControlRef list =
            projects ? w.projectList : (modules ? w.moduleList : w.testList);
        return rt::ui::listRowCount(list) > 0;
    };
    // The SQL is built once, here, and copied into the lambda, so running the floor does not
    // include the cost of building and escaping it.
    const std::vector<std::string> statements = searchFloor(s);
    step.physical = [this, statements](FloorAnswer& answer) {
        return floors::runStatements(setting_.connection, statements, answer);
    };
    // Projects are compared by ids alone. Records go through listFloorCheck, and modules get the
    // same two checks against their own list, pager and page size.
    step.sameRows = [this, projects, modules](const FloorAnswer& answer) {
        if (projects) return floors::compareIds(shownIds(window().projectList), answer);
        if (!modules) return listFloorCheck(answer);
        const std::string rows = floors::compareIds(shownIds(window().moduleList), answer);
        if (!rows.empty() || !answer.count) return rows;
        const std::int64_t pages = pagesOf(*answer.count, setting_.moduleLayout.pageSize);
        return testmanage::g_moduleListPager->pageCount == pages
                   ? std::string()
                   : std::string("page counts differ");
    };
    return step;
}

// Answers an empty list when the setting names no bigModule.
std::vector<Operation> WindowSteps::afterDelete() {
    if (!ready_ || setting_.bigModule.empty()) return {};
    Operation refresh;
    refresh.name = "RefreshMainLists after the delete";
    refresh.run = [] {
        testmanage::g_dataService->RefreshMainLists();
        return rt::ui::listRowCount(window().testList) > 0;
    };
    // The floor covers all three lists, projects, modules and tests, each with its scheme, count
    // and first page.
    refresh.physical = [this](FloorAnswer& answer) {
        const StepSetting& s = setting_;
        return floors::runStatements(
            s.connection,
            {floors::schemeStatement(s.projectLayout, s.employeeNo),
             floors::countedFirstPage(s.projectLayout, "cs_item",
                                      "select `id` from `cs_item` where `id`>0"),
             floors::schemeStatement(s.moduleLayout, s.employeeNo),
             floors::countedFirstPage(s.moduleLayout, "cs_mklb",
                                      "select `id` from `cs_mklb` where `id`>0"),
             floors::schemeStatement(s.testLayout, s.employeeNo),
             "select count(*) as `n` from `cs_gl`",
             "select " + s.testLayout.columns + " from `cs_gl` t order by t.`id` limit " +
                 std::to_string(s.testLayout.pageSize)},
            answer);
    };
    // Only the test list is compared; its page is the last statement of the floor.
    refresh.sameRows = [](const FloorAnswer& answer) {
        return floors::compareIds(shownIds(window().testList), answer);
    };
    return {refresh};
}

// The big record in the test list, chosen, as a click on its row leaves it.
bool WindowSteps::showBigRecordPrepared() {
    testmanage::MainWindowController& w = window();
    // The list is loaded again only if it does not already hold exactly this record, so repeated
    // runs do not pay for the query. A row's value is the record's id.
    if (rt::ui::listRowCount(w.testList) != 1 ||
        rt::ui::listRowValue(w.testList, 0) != bigRecordId_) {
        testmanage::g_testListPager->LoadQuery(
            setting_.connection, rt::ui::handleOf(w.testList), setting_.scheme,
            "select * from cs_gl where `编号`='" + bigRecord_ + "'", 1);
    }
    // The load may have found nothing, so the single row is checked before it is chosen.
    if (rt::ui::listRowCount(w.testList) != 1) return false;
    rt::ui::listSetCurrentRow(w.testList, 0);
    return true;
}

// The record shown and its first attachment chosen; shown once, then kept.
bool WindowSteps::attachmentChosen() {
    testmanage::MainWindowController& w = window();
    const rt::ui::ControlRef list = w.testAttachmentList;
    // A list with as many rows as the big record has attachments is taken as already showing it;
    // the loop below still looks for the attachment's id. bigAttachmentIds_ must not be empty,
    // which bigRecord ensures by asking for exactly two.
    if (rt::ui::listRowCount(list) != static_cast<int>(bigAttachmentIds_.size())) {
        if (!showBigRecordPrepared()) return false;
        w.ShowTestRecord();
    }
    for (int row = 0; row < rt::ui::listRowCount(list); ++row) {
        if (rt::ui::listRowValue(list, row) == bigAttachmentIds_.front()) {
            rt::ui::listSetCurrentRow(list, row);
            return true;
        }
    }
    return false;
}

// Reads the first attachment in one query and writes it to `path`, replacing an older file. False
// means that the row was not found or the write failed.
bool WindowSteps::attachmentFloor(const std::string& path, FloorAnswer& answer) const {
    rt::db::RecordSet set(rt::db::query(
        setting_.connection,
        "select `附件` from `cs_fj` where `id`=" + std::to_string(bigAttachmentIds_.front())));
    if (!set.valid() || rt::db::atEnd(set.handle())) return false;
    const rt::Bytes content = rt::db::fieldBytes(set.handle(), "附件");
    // Here count carries the number of bytes, not rows; the save and open steps compare their file
    // sizes with it.
    answer.count = static_cast<std::int64_t>(content.size());
    // The bytes into the file and no more: no temporary name, no flush to the disk.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(file);
}

std::vector<Operation> WindowSteps::bigRecord() {
    // The steps are named after two attachments, so any other number yields no steps.
    if (!ready_ || bigRecord_.empty() || bigAttachmentIds_.size() != 2) return {};
    std::vector<Operation> steps;

    Operation show;
    show.name = "ShowTestRecord (5 MB document, 2 x 50 MB)";
    // Loading and choosing the row belong to prepare, which leaves run with ShowTestRecord alone.
    show.prepare = [this] { return showBigRecordPrepared(); };
    show.run = [this] {
        window().ShowTestRecord();
        return rt::ui::listRowCount(window().testAttachmentList) ==
               static_cast<int>(bigAttachmentIds_.size());
    };
    // The attachment query leaves out the `附件` column that holds the contents; only the save and
    // open steps read it.
    show.physical = [this](FloorAnswer& answer) {
        return floors::runStatements(
            setting_.connection,
            {"select `编号`,`格式`,`模块编号`,`测试备注`,`是否有测试附件`,`反馈备注`,"
             "`是否有反馈附件` from `cs_gl` where `id`=" +
                 std::to_string(bigRecordId_),
             "select `id`,`文件名`,`附件类别` from `cs_fj` where `编号`='" + bigRecord_ + "'"},
            answer);
    };
    show.sameRows = [](const FloorAnswer& answer) {
        return floors::compareIds(shownIds(window().testAttachmentList), answer);
    };
    steps.push_back(show);

    // Window and floor write to different files, so neither can replace the result of the other.
    const std::string saved = folder_ + "/saved.mp4";
    const std::string floorFile = folder_ + "/floor.bin";
    Operation save;
    save.name = "SaveAttachmentAs (50 MB)";
    // The old file has to go, or the size test in run could pass on what an earlier run saved. The
    // queues are cleared before the answer is queued, since the other order would discard it; the
    // answer must be waiting when run asks for a file name.
    save.prepare = [this, saved] {
        std::error_code error;
        std::filesystem::remove(saved, error);
        rt::ui::clearDialogQueues();
        rt::ui::queueSaveFileAnswer(saved);
        return attachmentChosen();
    };
    save.run = [this, saved] {
        window().SaveAttachmentAs(window().testAttachmentList);
        return fileSize(saved) > 0;
    };
    save.physical = [this, floorFile](FloorAnswer& answer) {
        return attachmentFloor(floorFile, answer);
    };
    save.sameRows = [saved](const FloorAnswer& answer) {
        const auto size = static_cast<std::int64_t>(fileSize(saved));
        // A missing count becomes -1, which no file size equals, so it is reported as a difference
        // instead of matching a missing file's 0.
        return size == answer.count.value_or(-1)
                   ? std::string()
                   : "saved " + std::to_string(size) + " bytes, the attachment has " +
                         std::to_string(answer.count.value_or(-1));
    };
    steps.push_back(save);

    Operation open;
    open.name = "OpenAttachment (50 MB)";
    open.prepare = [this] {
        rt::ui::clearDialogQueues();
        return attachmentChosen();
    };
    open.run = [] {
        window().OpenAttachment(window().testAttachmentList);
        // Exactly one file must have been handed to the shell; none, or more than one, fails the
        // run.
        return rt::ui::shellOpened().size() == 1;
    };
    open.physical = [this, floorFile](FloorAnswer& answer) {
        return attachmentFloor(floorFile, answer);
    };
    open.sameRows = [](const FloorAnswer& answer) {
        const auto opened = rt::ui::shellOpened();
        // No opened file gives -1 and no count gives -2. The two differ on purpose: with the same
        // value, two failures would look like agreement.
        const auto size = opened.empty() ? -1 : static_cast<std::int64_t>(fileSize(opened.front()));
        return size == answer.count.value_or(-2) ? std::string()
                                                 : "opened " + std::to_string(size) + " bytes";
    };
    steps.push_back(open);
    return steps;
}

}  // namespace tmbench
