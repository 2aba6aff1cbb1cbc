/*
 * Drives the module's own list refresh, data service and settings controller as benchmark steps,
 * and pairs most of them with hand-written SQL for the same work. The steps lean on one another
 * through members: the first page leaves the page count and row total for the last page, the year
 * range leaves the years for the tree, and the tree must be filled before a day can be chosen from
 * it. The physical floors run on the module's connection, while set-up and result checks use the
 * admin connection. The operations hold a pointer to their `ModuleSteps`, which therefore has to
 * outlive them and stay in place.
 */
#include "module_steps.h"

#include <iostream>

#include "catalogue/module_settings_controller.h"
#include "connection_options.h"
#include "forms/module_settings_window_units.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "runtime/db.h"
#include "runtime/ui/controls.h"
#include "runtime/ui/report_list.h"
#include "runtime/ui/tree_view.h"
#include "runtime/ui/windows.h"
#include "services/data_service.h"

namespace tmbench {
namespace {

// A literal the bench writes itself (codes of its own data); appended piece by piece, as GCC 12
// at -O3 misreads a chain of + on short literals.
std::string quoted(const std::string& text) {
    // Nothing is escaped, so `text` must hold neither a quote nor a backslash.
    std::string literal = "'";
    literal.append(text).append("'");
    return literal;
}

constexpr const char* kAllRecords = "select * from cs_gl";

// No row and an empty text both give no id. Text that does not begin with a number makes
// `std::stol` throw.
std::optional<std::int32_t> idOf(std::int32_t connection, const std::string& sql) {
    const auto text = scalar(connection, sql);
    if (!text || text->empty()) return std::nullopt;
    return static_cast<std::int32_t>(std::stol(*text));
}

}  // namespace

// All three layouts are read before anything is stored, so a false return leaves the layouts and
// hints in `setting` as they were.
bool readFloorSetting(StepSetting& setting) {
    const std::int32_t c = setting.admin;
    const auto test = floors::readLayout(c, "041_001", setting.employeeNo);
    const auto project = floors::readLayout(c, "041_002", setting.employeeNo);
    const auto module = floors::readLayout(c, "041_003", setting.employeeNo);
    if (!test || !project || !module) return false;
    setting.testLayout = *test;
    setting.projectLayout = *project;
    setting.moduleLayout = *module;
    // The hints are pasted straight after the table name in the floors' SQL, so an empty one
    // simply leaves the choice of index to the server.
    setting.dateHint = floors::indexHint(c, "cs_gl", "测试提交时间");
    setting.numberHint = floors::indexHint(c, "cs_gl", "编号");
    setting.moduleHint = floors::indexHint(c, "cs_gl", "模块编号");
    setting.typeHint = floors::indexHint(c, "cs_gl", "测试类型");
    setting.searchedHint = floors::coveringHint(c, "cs_gl", {"编号", "模块编号", "测试类型"});
    return true;
}

std::vector<std::int64_t> shownIds(rt::ui::ControlRef list) {
    std::vector<std::int64_t> ids;
    for (int row = 0; row < rt::ui::listRowCount(list); ++row)
        ids.push_back(rt::ui::listRowValue(list, row));
    return ids;
}

ModuleSteps::ModuleSteps(const StepSetting& setting, BenchWindow& window)
    : setting_(setting), window_(window) {}

// The operations read `setting_` through `this` at each call, so those built before a server
// restart use the new connections without being built again.
void ModuleSteps::useConnections(std::int32_t connection, std::int32_t admin) {
    setting_.connection = connection;
    setting_.admin = admin;
}

// `scheme` is captured by value because the lambdas run long after this method has returned.
// Anything that is known only once steps have run, such as `dayPrefix_` or `moduleId_`, has to be
// read inside the lambdas instead.
std::vector<Operation> ModuleSteps::navigation() {
    const StepSetting& s = setting_;
    const std::string scheme = floors::schemeStatement(s.testLayout, s.employeeNo);
    const auto listCheck = [this](const FloorAnswer& answer) {
        return floors::compareIds(shownIds(window_.list()), answer);
    };
    std::vector<Operation> steps;
    Operation first =
        makeStep("first page of all records", nullptr, [this] { return firstPage(); });
    first.physical = [this, scheme](FloorAnswer& answer) {
        const bool done = floors::runStatements(
            setting_.connection,
            {scheme, "select count(*) as `n` from `cs_gl`",
             "select " + setting_.testLayout.columns + " from `cs_gl` t order by t.`id` limit " +
                 std::to_string(setting_.testLayout.pageSize)},
            answer);
        // The last page's floor works out its row count from this total, so this floor has to run
        // before that one.
        allRows_ = answer.count.value_or(0);
        return done;
    };
    first.sameRows = listCheck;
    steps.push_back(first);

    Operation last = makeStep("last page of all records", nullptr, [this] { return lastPage(); });
    last.physical = [this, scheme](FloorAnswer& answer) {
        const std::int64_t size = setting_.testLayout.pageSize;
        // Rows on the last page: 105 rows at 20 a page give 105 - 104 / 20 * 20 = 5. Subtracting 1
        // first makes 100 rows give a full page of 20 rather than 0.
        const std::int64_t onLast = allRows_ - (allRows_ - 1) / size * size;
        return floors::runStatements(
            setting_.connection,
            {scheme, "select count(*) as `n` from `cs_gl`",
             floors::deferredPage(setting_.testLayout, "cs_gl", "select `id` from `cs_gl`", 0,
                                  onLast, true)},
            answer);
    };
    last.sameRows = listCheck;
    steps.push_back(last);

    // Starting from an empty tree means the node count checked in `dateTreeOnly` can only come
    // from the current run.
    const auto clearTree = [this] {
        rt::ui::treeClear(window_.tree());
        return true;
    };
    // Takes the earliest and latest time as the first row of an ascending and of a descending
    // sort, which an index on the time column can answer from its two ends. It serves both the
    // combined step and the year range alone. It finds no row ids to compare, so neither step sets
    // `sameRows`.
    const auto yearFloor = [this](FloorAnswer& answer) {
        return floors::runStatements(
            setting_.connection,
            {"select now() as `server_time`, (select `测试提交时间` from `cs_gl` order by "
             "`测试提交时间` limit 1) as `first`, (select `测试提交时间` from `cs_gl` order by "
             "`测试提交时间` desc limit 1) as `last`"},
            answer);
    };
    Operation tree = makeStep("GetTestYearRange + BuildDateTree", clearTree,
                              [this] { return yearRangeAndTree(); });
    tree.physical = yearFloor;
    steps.push_back(tree);
    Operation range = makeStep(
        "GetTestYearRange", nullptr, [this] { return yearRange(); }, true);
    range.physical = yearFloor;
    steps.push_back(range);
    // Uses the years that the steps before it left in `years_`, and fails when there are none.
    steps.push_back(makeStep(
        "BuildDateTree", clearTree, [this] { return dateTreeOnly(); }, true));

    Operation day = makeStep(
        "one day chosen in the tree", [this] { return chooseDay(); }, [this] { return listDay(); });
    day.physical = [this, scheme](FloorAnswer& answer) {
        // Built at call time because `chooseDay` fills `dayPrefix_` only as the step is prepared.
        // A prefix such as 2024-06-28 followed by % matches every time of that day.
        const std::string where = " where `测试提交时间` like '" + dayPrefix_ + "%'";
        return floors::runStatements(
            setting_.connection,
            {scheme, "select count(*) as `n` from `cs_gl`" + setting_.dateHint + where,
             floors::deferredPage(setting_.testLayout, "cs_gl",
                                  "select `id` from `cs_gl`" + setting_.dateHint + where, 0,
                                  setting_.testLayout.pageSize)},
            answer);
    };
    day.sameRows = listCheck;
    steps.push_back(day);

    Operation numbering =
        makeStep("NextTestRecordNumber", nullptr, [this] { return nextNumber(); });
    numbering.physical = [this](FloorAnswer& answer) {
        // The step has to run before this floor, because `nextNumber` looks up the two ids used
        // below. The position passed to `substring` is the prefix length plus 1, since SQL counts
        // from 1: "M001_test_2_" has 12 characters, so the number starts at 13. The length is in
        // bytes and `substring` counts characters, so the codes must be ASCII.
        const std::string prefix = setting_.numberingModule + "_" + setting_.numberingType + "_";
        std::string like;
        for (const char c : prefix) {
            // An underscore matches any single character in LIKE, so each one is escaped:
            // "M001_test_2_" becomes "M001\_test\_2\_".
            if (c == '_') like += "\\";
            like += c;
        }
        return floors::runStatements(
            setting_.connection,
            {"select (select `模块编号` from `cs_mklb` where `id`=" + std::to_string(moduleId_) +
             ") as `module`, (select `类别编号` from `personmanage_sort` where `id`=" +
             std::to_string(testTypeId_) + ") as `type`, (select max(cast(substring(`编号`, " +
             std::to_string(prefix.size() + 1) + ") as unsigned)) from `cs_gl`" +
             setting_.numberHint + " where `编号` like '" + like + "%') as `largest`"},
            answer);
    };
    steps.push_back(numbering);
    return steps;
}

// Without a big module there is nothing to renumber or delete, and the list is empty.
std::vector<Operation> ModuleSteps::deletion() {
    if (setting_.bigModule.empty()) return {};
    Operation renumber = makeStep(
        "ModifyModule renumbering (big module)", [this] { return prepareRenumbering(); },
        [this] { return renumberBigModule(); });
    // The module and project columns have other names in `cs_fj` than in `cs_gl` and `cs_mklb`.
    // Each statement tests both, so a module with the same number in another project is left
    // alone. One transaction spares the server a commit for each table.
    renumber.physical = [this](FloorAnswer& answer) {
        const std::string module = quoted(setting_.bigModule);
        const std::string project = quoted(setting_.bigProject);
        const std::string renamed = quoted(renumberedModule());
        return floors::runStatements(
            setting_.connection,
            {"START TRANSACTION",
             "update `cs_mklb` set `模块编号`=" + renamed + " where `模块编号`=" + module +
                 " and `所属项目`=" + project,
             "update `cs_gl` set `模块编号`=" + renamed + " where `模块编号`=" + module +
                 " and `所属项目`=" + project,
             "update `cs_fj` set `模块`=" + renamed + " where `模块`=" + module +
                 " and `项目`=" + project,
             "COMMIT"},
            answer);
    };
    Operation remove = makeStep(
        "DeleteModules (big module)", [this] { return restoreBigModule(); },
        [this] { return deleteBigModule(); });
    remove.physical = [this](FloorAnswer& answer) {
        const std::string module = quoted(setting_.bigModule);
        const std::string project = quoted(setting_.bigProject);
        return floors::runStatements(
            setting_.connection,
            {"START TRANSACTION",
             "delete from `cs_fj` where `模块`=" + module + " and `项目`=" + project,
             "delete from `cs_gl` where `模块编号`=" + module + " and `所属项目`=" + project,
             "delete from `cs_mklb` where `模块编号`=" + module + " and `所属项目`=" + project,
             "COMMIT"},
            answer);
    };
    // Renumbered first, so that the delete finds the module as restored.
    return {renumber, remove};
}

// The returned page count is kept because `lastPage` passes it as the page to show.
bool ModuleSteps::firstPage() {
    pageCount_ =
        testmanage::host::refreshList(setting_.connection, rt::ui::handleOf(window_.list()),
                                      setting_.scheme, kAllRecords, 1, 1, setting_.employeeNo);
    return pageCount_ > 0 && rt::ui::listRowCount(window_.list()) > 0;
}

// Fails when `firstPage` has not stored a page count. A different count in the answer also fails
// the step, as the page shown might then not be the last.
bool ModuleSteps::lastPage() {
    if (pageCount_ < 1) return false;
    const std::int32_t pages = testmanage::host::refreshList(
        setting_.connection, rt::ui::handleOf(window_.list()), setting_.scheme, kAllRecords, 1,
        pageCount_, setting_.employeeNo);
    return pages == pageCount_ && rt::ui::listRowCount(window_.list()) > 0;
}

bool ModuleSteps::yearRange() {
    // Both start at 0, so a call that leaves them untouched is caught by the check below. `years_`
    // is replaced only after that check; 2022 to 2024 gives three entries.
    int first = 0;
    int last = 0;
    testmanage::g_dataService->GetTestYearRange(first, last);
    if (first <= 0 || last < first) return false;
    years_.clear();
    for (int year = first; year <= last; ++year)
        years_.push_back(year);
    return true;
}

bool ModuleSteps::dateTreeOnly() {
    if (years_.empty()) return false;
    testmanage::g_dataService->BuildDateTree(window_.tree(), years_);
    // A lower bound of one node for each day: two years need at least 730. Leap days and nodes
    // above the day level only raise the count.
    return rt::ui::treeCount(window_.tree()) >= 365 * static_cast<int>(years_.size());
}

bool ModuleSteps::yearRangeAndTree() {
    return yearRange() && dateTreeOnly();
}

// The day of the median record, found in the tree by its node text, and turned back into a
// date prefix the way the main window does.
bool ModuleSteps::chooseDay() {
    // The day is looked up once and then kept, so every run and every floor lists the same one.
    // The first call needs a tree already filled by an earlier step.
    if (!dayPrefix_.empty()) return true;
    const auto rows = scalar(setting_.admin, "SELECT COUNT(*) FROM `cs_gl`");
    if (!rows) return false;
    // With 1001 rows the offset is 500, the middle record in time order. An empty table has no
    // such row, and the step then fails in its preparation.
    const auto time =
        scalar(setting_.admin, "SELECT `测试提交时间` FROM `cs_gl` ORDER BY `测试提交时间` LIMIT " +
                                   std::to_string(std::stoll(*rows) / 2) + ",1");
    if (!time || time->size() < 10) return false;
    // "2024-06-28 10:15:00" becomes "2024年06月28日". The characters at positions 4 and 7 are
    // skipped, whatever separator they hold.
    const std::string nodeText =
        time->substr(0, 4) + "年" + time->substr(5, 2) + "月" + time->substr(8, 2) + "日";
    const rt::ui::ControlRef tree = window_.tree();
    for (int i = 0; i < rt::ui::treeCount(tree); ++i) {
        const std::string text = rt::ui::treeText(tree, i);
        if (rt::ui::treeValue(tree, i) == 3 && text == nodeText) {
            // "2024年06月28日": the digits sit at bytes 0-3, 7-8 and 12-13 of the UTF-8 text.
            dayPrefix_ = text.substr(0, 4) + "-" + text.substr(7, 2) + "-" + text.substr(12, 2);
            return true;
        }
    }
    std::cerr << "the date tree holds no node " << nodeText << '\n';
    return false;
}

bool ModuleSteps::listDay() {
    testmanage::g_dataService->ListTestRecordsByDate(window_.list(), dayPrefix_);
    // The day was taken from an existing record, so an empty list means the step did not do its
    // job.
    return rt::ui::listRowCount(window_.list()) > 0;
}

bool ModuleSteps::nextNumber() {
    // The lookups happen on the first call only. The ids are stored once all three answers are
    // there, so a failed lookup is tried again on the next call.
    if (moduleId_ == 0) {
        const auto module = idOf(setting_.admin, "SELECT `id` FROM `cs_mklb` WHERE `模块编号`='" +
                                                     setting_.numberingModule + "' LIMIT 1");
        const auto type =
            idOf(setting_.admin, "SELECT `id` FROM `personmanage_sort` WHERE `类别编号`='" +
                                     setting_.numberingType + "' LIMIT 1");
        const std::string prefix = setting_.numberingModule + "_" + setting_.numberingType + "_";
        // The pattern is put together from pieces to escape its underscores, which requires the
        // type to have its own at index 4: "test_2" splits into "test" and "2". Casting to a
        // number makes 10 larger than 9, which a comparison as text would not. With no record yet
        // the result is 0, and the first expected number ends in 1.
        const auto largest = scalar(
            setting_.admin,
            "SELECT COALESCE(MAX(CAST(SUBSTRING(`编号`, " + std::to_string(prefix.size() + 1) +
                ") AS UNSIGNED)), 0) FROM `cs_gl` WHERE `编号` LIKE '" + setting_.numberingModule +
                "\\_" + setting_.numberingType.substr(0, 4) + "\\_" +
                setting_.numberingType.substr(5) + "\\_%'");
        if (!module || !type || !largest) return false;
        moduleId_ = *module;
        testTypeId_ = *type;
        // A largest number of 41 gives "M001_test_2_42". The expectation is kept for all later
        // calls, so no test record with this prefix may be added between runs.
        expectedNumber_ = prefix + std::to_string(std::stoll(*largest) + 1);
    }
    const std::string number =
        testmanage::g_dataService->NextTestRecordNumber(moduleId_, testTypeId_);
    if (number != expectedNumber_) {
        std::cerr << "NextTestRecordNumber answered " << number << ", expected " << expectedNumber_
                  << '\n';
        return false;
    }
    return true;
}

// Rows under either number go before the copies come back, so calling this repeatedly does not
// double them. The chain stops at the first statement that fails. The `bench_aside_` tables are
// copied whole, so they must hold the big module's rows only, with their columns in the same order
// as the live tables.
bool ModuleSteps::restoreBigModule() {
    const std::string module = quoted(setting_.bigModule);
    const std::string project = quoted(setting_.bigProject);
    const std::string renamed = quoted(renumberedModule());
    const std::int32_t c = setting_.admin;
    // Also the rows a renumbering left under the new number.
    return run(c, "DELETE FROM `cs_fj` WHERE `模块`=" + renamed + " AND `项目`=" + project) &&
           run(c,
               "DELETE FROM `cs_gl` WHERE `模块编号`=" + renamed + " AND `所属项目`=" + project) &&
           run(c, "DELETE FROM `cs_mklb` WHERE `模块编号`=" + renamed +
                      " AND `所属项目`=" + project) &&
           run(c, "DELETE FROM `cs_fj` WHERE `模块`=" + module + " AND `项目`=" + project) &&
           run(c,
               "DELETE FROM `cs_gl` WHERE `模块编号`=" + module + " AND `所属项目`=" + project) &&
           run(c,
               "DELETE FROM `cs_mklb` WHERE `模块编号`=" + module + " AND `所属项目`=" + project) &&
           run(c, "INSERT INTO `cs_gl` SELECT * FROM `bench_aside_cs_gl`") &&
           run(c, "INSERT INTO `cs_fj` SELECT * FROM `bench_aside_cs_fj`") &&
           run(c, "INSERT INTO `cs_mklb` SELECT * FROM `bench_aside_cs_mklb`");
}

// Every run needs the full restore, because the run before it moved the rows to the new number.
// The window is loaded once and used again afterwards.
bool ModuleSteps::prepareRenumbering() {
    const std::string project = quoted(setting_.bigProject);
    const std::int32_t c = setting_.admin;
    if (!restoreBigModule()) return false;
    namespace units = testmanage::forms::module_settings_window;
    if (!rt::ui::isLoaded(testmanage::forms::ModuleSettingsWindow) &&
        !rt::ui::loadNonModal(testmanage::forms::ModuleSettingsWindow, false)) {
        return false;
    }
    const auto id = idOf(c, "SELECT `id` FROM `cs_mklb` WHERE `模块编号`='" + setting_.bigModule +
                                "' AND `所属项目`=" + project);
    if (!id) return false;
    // The module's row chosen in the window's list, as a user's click leaves it.
    const rt::ui::ControlRef list = units::超级列表框_模块列表;
    rt::ui::listClear(list);
    // The row carries the module's database id as its value, and is made the current row before
    // `LoadSelectedModule` is called.
    rt::ui::listSetCurrentRow(list, rt::ui::listAddRow(list, setting_.bigModule, -1, *id));
    testmanage::g_moduleWindowMode = 2;
    if (!testmanage::LoadSelectedModule()) return false;
    // Set after `LoadSelectedModule`, so that whatever loading puts into the field cannot replace
    // the new number.
    rt::ui::setText(units::编辑框_模块编号, renumberedModule());
    return true;
}

// `ModifyModule` is judged by its effects: records must exist under the new number, and the window
// mode must have gone from the 2 set in the preparation to 0. The count goes through the admin
// connection, so its bytes do not enter the step's received total.
bool ModuleSteps::renumberBigModule() {
    testmanage::g_moduleSettingsController->ModifyModule();
    const auto moved = scalar(setting_.admin, "SELECT COUNT(*) FROM `cs_gl` WHERE `模块编号`='" +
                                                  renumberedModule() + "' AND `所属项目`='" +
                                                  setting_.bigProject + "'");
    return moved && *moved != "0" && testmanage::g_moduleWindowMode == 0;
}

// Module and project are passed as two lists with one entry each. The count afterwards would also
// be 0 if the module had been missing from the start, which is why `restoreBigModule` has to run
// before each delete.
bool ModuleSteps::deleteBigModule() {
    if (!testmanage::g_dataService->DeleteModules({setting_.bigModule}, {setting_.bigProject})) {
        return false;
    }
    const auto left = scalar(setting_.admin, "SELECT COUNT(*) FROM `cs_gl` WHERE `模块编号`='" +
                                                 setting_.bigModule + "' AND `所属项目`='" +
                                                 setting_.bigProject + "'");
    return left && *left == "0";
}

}  // namespace tmbench
