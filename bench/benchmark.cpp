// tm-bench: times the module's navigation steps and its module delete on generated databases,
// each beside the same SQL sent straight through the client library.
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "bench_window.h"
#include "command_line.h"
#include "connection_options.h"
#include "forms/window_ids.h"
#include "frame/host.h"
#include "frame/module_state.h"
#include "measurement.h"
#include "module/module_lifecycle.h"
#include "module/register_windows.h"
#include "module_steps.h"
#include "report.h"
#include "runtime/db.h"
#include "runtime/ui/events.h"
#include "runtime/ui/windows.h"
#include "save_steps.h"
#include "window_steps.h"

namespace {

using namespace tmbench;

const char* const kUsage =
    "usage: tm-bench --database NAME [--database NAME ...] [options]\n"
    "Each database comes from tm-bench-generate on the same server; one table is printed per\n"
    "database, then how the figures grew from the smallest to the largest.\n"
    "  --runs R           timed runs of each step and of its floor (default 5; medians)\n"
    "  --show-sql         print the statements each step sent\n"
    "  --cold-restart CMD a shell command that restarts the server; each step and its physical\n"
    "                     floor then also run once right after it (the cold figures)\n"
    "  --host-lib DIR     where the host libraries are (default: the build's lib)\n"
    "  --step TEXT        only the steps whose name contains TEXT (may repeat)\n";

// A failed query and an empty table both give an empty map, which benchmarkDatabase takes to mean
// that the generator did not make this database.
std::map<std::string, std::string> benchInfo(std::int32_t connection) {
    std::map<std::string, std::string> info;
    rt::db::RecordSet set(rt::db::query(connection, "SELECT `name`, `value` FROM `bench_info`"));
    if (!set.valid()) return info;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
        info[rt::db::fieldText(set.handle(), "name")] = rt::db::fieldText(set.handle(), "value");
    return info;
}

// Text that parseCount refuses counts as 0, so an unreadable big_module_records has the same
// effect as a database without the big module.
std::int64_t number(const std::string& text) {
    const auto parsed = parseCount(text);
    return parsed.value_or(0);
}

// MainWindow open for the steps that use it, as OpenTestManagement leaves it.
class MainWindowOpen {
  public:
    MainWindowOpen() {
        testmanage::g_menuNo = "0410";
        loaded_ = rt::ui::loadNonModal(testmanage::forms::MainWindow);
        rt::ui::processEvents();
    }
    // The check covers a load that failed as well as a window that was closed in the meantime.
    ~MainWindowOpen() {
        if (rt::ui::isLoaded(testmanage::forms::MainWindow))
            rt::ui::unload(testmanage::forms::MainWindow);
        rt::ui::processEvents();
    }
    MainWindowOpen(const MainWindowOpen&) = delete;
    MainWindowOpen& operator=(const MainWindowOpen&) = delete;
    bool loaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};

struct RunOptions {
    int runs = 5;
    std::string coldRestart;
    std::vector<std::string> steps;  // empty: every step
};

// A plain, case-sensitive substring test; one matching part is enough.
bool chosen(const RunOptions& options, const std::string& name) {
    if (options.steps.empty()) return true;
    for (const std::string& part : options.steps)
        if (name.find(part) != std::string::npos) return true;
    return false;
}

// Connects, checks that the database is usable, gathers the steps, measures them warm and then, if
// asked, cold. False means that the database could not be measured or that the big module could
// not be put back; main then leaves it out of the tables.
bool benchmarkDatabase(const rt::db::ConnectParams& server, const std::string& database,
                       const RunOptions& options, BenchWindow& window, DatabaseRun& result) {
    const int runs = options.runs;
    rt::db::ConnectParams params = server;
    params.database = database;
    std::string error;
    Connection module(rt::db::connect(params, &error));
    // The second connection is tried only when the first one succeeded, so that `error` still
    // holds the first failure's message.
    Connection admin(module.valid() ? rt::db::connect(params, &error) : 0);
    if (!module.valid() || !admin.valid()) {
        std::cerr << "cannot connect to " << database << ": " << error << '\n';
        return false;
    }
    const auto info = benchInfo(admin.handle());
    if (info.empty()) {
        std::cerr << database << " holds no bench_info: make it with tm-bench-generate\n";
        return false;
    }
    result.database = database;
    result.runs = runs;
    result.records = number(info.count("records") ? info.at("records") : "0");
    result.bigModuleRows =
        number(info.count("big_module_records") ? info.at("big_module_records") : "0");
    result.tableRows = number(scalar(admin.handle(), "SELECT COUNT(*) FROM `cs_gl`").value_or("0"));

    StepSetting setting;
    setting.connection = module.handle();
    setting.admin = admin.handle();
    // Without big module rows both names keep their defaults, and an empty bigModule later means
    // there is nothing to restore.
    if (result.bigModuleRows > 0) {
        setting.bigModule = info.at("big_module");
        setting.bigProject = info.at("big_project");
    }
    if (!readFloorSetting(setting)) {
        std::cerr << database << ": the default list schemes are missing\n";
        return false;
    }
    // Both globals are set before MainWindow loads, so that the load already runs with this
    // database's connection.
    testmanage::g_dbHandle = module.handle();
    testmanage::g_employeeNo = setting.employeeNo;
    // Declared after the two connections, so on every return the window is unloaded while they
    // still exist.
    const MainWindowOpen mainWindow;
    if (!mainWindow.loaded()) {
        std::cerr << "MainWindow did not load\n";
        return false;
    }

    ModuleSteps steps(setting, window);
    WindowSteps windowSteps(setting);
    if (!windowSteps.ready()) std::cerr << database << ": the MainWindow steps are left out\n";
    // The order is part of the benchmark: the steps of afterDelete() have to follow those of
    // deletion(), and the save step comes last.
    std::vector<Operation> operations = steps.navigation();
    for (Operation& operation : windowSteps.navigation())
        operations.push_back(std::move(operation));
    for (Operation& operation : steps.deletion())
        operations.push_back(std::move(operation));
    for (Operation& operation : windowSteps.afterDelete())
        operations.push_back(std::move(operation));
    for (Operation& operation : windowSteps.bigRecord())
        operations.push_back(std::move(operation));
    SaveSteps saveSteps(setting, params);
    if (!saveSteps.ready()) std::cerr << database << ": the save step is left out\n";
    for (Operation& operation : saveSteps.operations())
        operations.push_back(std::move(operation));
    // A detail goes with the step above it.
    std::vector<Operation> kept;
    bool stepChosen = false;
    for (Operation& operation : operations) {
        // A detail inherits the choice made for the last step that was not a detail. It is also
        // kept when its own name matches, but it does not bring the step above it along.
        if (!operation.detail) stepChosen = chosen(options, operation.name);
        if (stepChosen || chosen(options, operation.name)) kept.push_back(std::move(operation));
    }
    operations = std::move(kept);
    {
        // The inner block ends the Measurer's life before the cold runs below close the
        // connections it was given.
        Measurer measurer(module.handle(), admin.handle(), runs);
        if (!measurer.ready()) {
            std::cerr << "cannot read the server's general log or status counters (needs SUPER)\n";
            return false;
        }
        for (const Operation& operation : operations) {
            std::cerr << "  " << database << ": " << operation.name << std::endl;
            // One measurement is pushed for each operation, in the same order; the cold loop
            // relies on equal indexes.
            result.measurements.push_back(measurer.measure(operation));
        }
    }
    if (!options.coldRestart.empty()) {
        // Every connection goes before the server does, and new ones replace them after.
        const Restart restart = [&] {
            // The global is cleared first, so the module is not left holding the handle of a
            // closed connection.
            testmanage::g_dbHandle = 0;
            module.reset();
            admin.reset();
            if (std::system(options.coldRestart.c_str()) != 0) return false;
            module = Connection(rt::db::connect(params, &error));
            admin = Connection(rt::db::connect(params, &error));
            if (!module.valid() || !admin.valid()) return false;
            testmanage::g_dbHandle = module.handle();
            // Each object that was given the old handles gets the new ones. A further step class
            // that works on these connections has to be added here too.
            steps.useConnections(module.handle(), admin.handle());
            windowSteps.useConnections(module.handle(), admin.handle());
            saveSteps.useConnections(module.handle(), admin.handle());
            return true;
        };
        for (std::size_t i = 0; i < operations.size(); ++i) {
            Measurement& m = result.measurements[i];
            // A step that already failed warm gets no cold run, and so costs no server restart.
            if (!m.ok) continue;
            std::cerr << "  " << database << ", cold: " << operations[i].name << std::endl;
            if (!measureCold(operations[i], restart, m)) {
                m.ok = false;
                m.problem = "a cold run failed";
            }
        }
    }
    // The deletion steps work on the big module, so it is put back at the end for the next run to
    // find the same data.
    const bool restored = setting.bigModule.empty() || steps.restoreBigModule();
    return restored;
}

// The module state as the library's load hook makes it: host routines, windows, objects.
class ModuleSession {
  public:
    // Routines are bound first, and the windows and state are made only if that worked. The
    // destructor goes the other way, state before routines, and does nothing when binding failed.
    explicit ModuleSession(const std::string& hostLibraries) {
        std::string missing;
        bound_ = hostLibraries.empty()
                     ? testmanage::host::bindHostRoutines(&missing)
                     : testmanage::host::bindHostRoutinesFrom(hostLibraries, &missing);
        if (!bound_) {
            std::cerr << "host routines not bound: " << missing << '\n';
            return;
        }
        testmanage::registerWindows();
        testmanage::CreateModuleState();
    }
    ~ModuleSession() {
        if (!bound_) return;
        testmanage::ReleaseModuleState();
        testmanage::host::releaseHostRoutines();
    }
    ModuleSession(const ModuleSession&) = delete;
    ModuleSession& operator=(const ModuleSession&) = delete;

    bool ready() const { return bound_; }

  private:
    bool bound_ = false;
};

}  // namespace

// Exit code 0 means that all went well or that help was asked for, 2 is a mistake on the command
// line, and 1 is a failure in setup or measuring.
int main(int argc, char** argv) {
    const CommandLine line(argc, argv, {"show-sql", "help"});
    std::set<std::string> known = connectionOptionNames();
    known.insert({"database", "runs", "show-sql", "host-lib", "help", "cold-restart", "step"});
    // Comes before the checks, so help is printed even beside a wrong option.
    if (line.has("help")) {
        std::cout << kUsage << connectionUsage();
        return 0;
    }
    const auto problems = line.problems(known);
    std::string error;
    const auto params = connectionParams(line, &error);
    std::vector<std::string> databases = line.values("database");
    // Without --database, the database in the connection parameters is used, if they name one.
    if (databases.empty() && params && !params->database.empty()) {
        databases.push_back(params->database);
    }
    bool bad = false;
    // A missing --runs gives 5. An unreadable one also gives 5 here but sets `bad`, which ends the
    // program below.
    const int runs = static_cast<int>(line.count("runs", &bad).value_or(5));
    if (!problems.empty() || !params || databases.empty() || bad || runs < 1) {
        for (const std::string& problem : problems)
            std::cerr << problem << '\n';
        if (!params) std::cerr << error << '\n';
        std::cerr << kUsage << connectionUsage();
        return 2;
    }
    // The host shows no dialog and the windows open on no screen.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("TM_UI_NONINTERACTIVE", "1", 1);
    // The variables have to be set by now, because Qt reads QT_QPA_PLATFORM when the application
    // is created. The 0 above keeps a platform the user has already set, while the 1 overrides any
    // earlier value.
    if (!rt::ui::ensureApplication()) {
        std::cerr << "no GUI platform could be opened\n";
        return 1;
    }
    const ModuleSession session(line.valueOr("host-lib", ""));
    if (!session.ready()) return 1;
    // Declared after the session, so it is unloaded before the module state and the host routines
    // are released. One window serves all databases.
    BenchWindow window;
    if (!window.loaded()) {
        std::cerr << "the benchmark window did not load\n";
        return 1;
    }

    std::vector<DatabaseRun> results;
    bool allOk = true;
    for (const std::string& database : databases) {
        // A name that is refused ends the whole run, whereas a database that fails in
        // benchmarkDatabase is skipped.
        if (!isPlainName(database)) {
            std::cerr << "not a plain database name: " << database << '\n';
            return 2;
        }
        DatabaseRun result;
        RunOptions options;
        options.runs = runs;
        options.coldRestart = line.valueOr("cold-restart", "");
        options.steps = line.values("step");
        if (!benchmarkDatabase(*params, database, options, window, result)) {
            allOk = false;
            continue;
        }
        printRun(result, line.has("show-sql"));
        // A failed step turns the exit code to 1, but its database stays in the growth and summary
        // tables.
        for (const Measurement& m : result.measurements)
            allOk = allOk && m.ok;
        results.push_back(std::move(result));
    }
    printGrowth(results);
    printSummary(results);
    return allOk ? 0 : 1;
}
