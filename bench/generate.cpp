// tm-bench-generate: fills a database with generated test records for the benchmark.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "bench_catalogue.h"
#include "big_record.h"
#include "bulk_loader.h"
#include "command_line.h"
#include "connection_options.h"
#include "record_plan.h"
#include "runtime/datetime.h"
#include "runtime/db.h"
#include "sample_text.h"
#include "schema_setup.h"

namespace {

using namespace tmbench;

// The defaults named here are typed out by hand; change them together with those in Options and
// parseOptions.
const char* const kUsage =
    "usage: tm-bench-generate --database NAME --records N [options]\n"
    "Creates the database when it is missing, drops and re-creates the module's tables from\n"
    "the schema script, copies the host's tables from the template database, and fills it.\n"
    "  --records N        test records over 200 modules: 10000, 100k, 1m ...\n"
    "  --big-module K     one more module (M201 in P20) with K records, kept aside for the\n"
    "                     delete benchmark to restore (default 5000, 0: none)\n"
    "  --template NAME    database to copy the host_ tables from (default testmanage; none)\n"
    "  --schema FILE      the module's schema script (default sql/schema.sql of the source)\n"
    "  --big-record       one more record with a 5 MB document and two 50 MB attachments;\n"
    "                     without --records it is only (re)written into a generated database\n"
    "  --years Y          calendar years of submissions, up to yesterday (default 5)\n"
    "  --seed S --threads T --batch ROWS\n";

// What the command line asks for, with defaults for options that are left out. After parsing,
// records is -1 when no count was given, an empty templateDatabase means that no host tables are
// copied, and threads is at least 1.
struct Options {
    rt::db::ConnectParams params;
    std::string database;
    std::int64_t records = 0;
    std::int64_t bigModule = 5000;
    std::string templateDatabase = "testmanage";
    // Joined at compile time, so TM_SOURCE_DIR has to expand to a string literal.
    std::string schemaPath = TM_SOURCE_DIR "/sql/schema.sql";
    int years = 5;
    std::uint64_t seed = 20240101;
    int threads = 0;
    std::size_t batchRows = 500;
    bool bigRecord = false;
    bool bigRecordOnly = false;  // into a database generated before
};

// Gathers complaints in `ok` so that one run reports as many as it can; missing connection
// parameters end it at once. Main turns false into exit code 2.
bool parseOptions(int argc, char** argv, Options& options) {
    const CommandLine line(argc, argv, {"help", "big-record"});
    std::set<std::string> known = connectionOptionNames();
    // Every option read below must be listed here too, or line.problems reports it as unknown.
    known.insert({"database", "records", "big-module", "template", "schema", "years", "seed",
                  "threads", "batch", "help", "big-record"});
    // Handled before any check, so --help works without a server or a database name.
    if (line.has("help")) {
        std::cout << kUsage << connectionUsage();
        std::exit(0);
    }
    bool ok = true;
    for (const std::string& problem : line.problems(known)) {
        std::cerr << problem << '\n';
        ok = false;
    }
    std::string error;
    const auto params = connectionParams(line, &error);
    if (!params) {
        std::cerr << error << '\n';
        return false;
    }
    options.params = *params;
    // The command line wins over the database named in the settings file.
    options.database = line.valueOr("database", params->database);
    bool bad = false;
    options.bigRecord = line.has("big-record");
    // --big-record without --records means adding to an existing database. The test is for the
    // option's presence, so "--records 0 --big-record" still rebuilds everything.
    options.bigRecordOnly = options.bigRecord && !line.has("records");
    // `bad` is shared by the count calls that follow and looked at once after them; until then a
    // malformed count looks like an absent one and gets the fallback.
    options.records = line.count("records", &bad).value_or(-1);
    options.bigModule = line.count("big-module", &bad).value_or(options.bigModule);
    options.years = static_cast<int>(line.count("years", &bad).value_or(options.years));
    options.seed = static_cast<std::uint64_t>(
        line.count("seed", &bad).value_or(static_cast<std::int64_t>(options.seed)));
    options.threads = static_cast<int>(line.count("threads", &bad).value_or(0));
    options.batchRows = static_cast<std::size_t>(line.count("batch", &bad).value_or(500));
    options.templateDatabase = line.valueOr("template", options.templateDatabase);
    // From here on an empty name stands for "no template", which is what main tests.
    if (options.templateDatabase == "none") options.templateDatabase.clear();
    options.schemaPath = line.valueOr("schema", options.schemaPath);
    if (bad) {
        std::cerr << "a count option has no number\n";
        ok = false;
    }
    // The name is put into statements inside back quotes, so it has to be plain.
    if (!isPlainName(options.database)) {
        std::cerr << "--database needs a plain name (letters, digits, _)\n";
        ok = false;
    }
    if (!options.templateDatabase.empty() &&
        (!isPlainName(options.templateDatabase) || options.templateDatabase == options.database)) {
        std::cerr << "--template needs another database of the same server\n";
        ok = false;
    }
    // A count of 0 passes; the -1 of an absent one is refused unless just the big record is
    // wanted.
    if ((options.records < 0 && !options.bigRecordOnly) || options.years < 1 ||
        options.batchRows < 1) {
        std::cerr << "--records is needed; --years and --batch must be positive\n";
        ok = false;
    }
    if (options.threads <= 0) {
        // Leaves one core free: 8 cores give 7 threads. hardware_concurrency may return 0 when it
        // can't tell, and that, like one or two cores, gives 2.
        const unsigned cores = std::thread::hardware_concurrency();
        options.threads = cores > 2 ? static_cast<int>(cores) - 1 : 2;
    }
    if (!ok) std::cerr << kUsage << connectionUsage();
    return ok;
}

// The aside copies that the benchmark restores the big module from after each delete.
bool keepBigModuleAside(std::int32_t connection) {
    const std::string module = catalogue::moduleCode(catalogue::kBigModule);
    const std::string project =
        catalogue::projectCode(catalogue::projectOfModule(catalogue::kBigModule));
    // The tables name their module and project columns differently, so each brings its own
    // condition; cs_fj uses the short names.
    const struct {
        const char* table;
        std::string condition;
    } copies[] = {
        {"cs_gl", "`模块编号`='" + module + "' AND `所属项目`='" + project + "'"},
        {"cs_fj", "`模块`='" + module + "' AND `项目`='" + project + "'"},
        {"cs_mklb", "`模块编号`='" + module + "' AND `所属项目`='" + project + "'"},
    };
    for (const auto& copy : copies) {
        const std::string aside = std::string("`bench_aside_") + copy.table + "`";
        // LIKE copies the columns and indexes, so SELECT * lines up column for column. Dropping
        // the old copy first lets the generator run again on the same database. The chain stops at
        // the first failure.
        if (!run(connection, "DROP TABLE IF EXISTS " + aside) ||
            !run(connection, "CREATE TABLE " + aside + " LIKE `" + copy.table + "`") ||
            !run(connection, "INSERT INTO " + aside + " SELECT * FROM `" + copy.table + "` WHERE " +
                                 copy.condition)) {
            return false;
        }
    }
    return true;
}

bool noteBigRecord(std::int32_t connection, const std::string& number) {
    // `name` is the primary key, so REPLACE overwrites the entry of an earlier run where INSERT
    // would fail.
    return run(connection, "REPLACE INTO `bench_info` VALUES ('big_record','" + number + "')");
}

// Only the big record, into a database that tm-bench-generate filled before.
int addBigRecordOnly(std::int32_t c, const Options& options, std::int32_t yesterday) {
    // Main connects without choosing a database, so it is selected here.
    if (!run(c, "USE `" + options.database + "`")) return 1;
    // COUNT(*) returns a row even for an empty table; no value therefore means that the query
    // itself failed, as it does when the table is missing.
    if (!scalar(c, "SELECT COUNT(*) FROM `bench_info`")) {
        std::cerr << options.database << " holds no bench_info: generate it first\n";
        return 1;
    }
    const auto number = writeBigRecord(c, yesterday, options.seed);
    return number && noteBigRecord(c, *number) ? 0 : 1;
}

// Records what was generated as name and value pairs. The table is dropped and built anew, so
// noteBigRecord has to run after this or its entry is lost.
bool writeBenchInfo(std::int32_t connection, const Options& options, double seconds,
                    const LoadResult& records, const LoadResult& big) {
    if (!run(connection, "DROP TABLE IF EXISTS `bench_info`") ||
        !run(connection,
             "CREATE TABLE `bench_info` (`name` VARCHAR(32) PRIMARY KEY, `value` VARCHAR(64) "
             "NOT NULL) ENGINE=InnoDB DEFAULT CHARSET=gbk")) {
        return false;
    }
    // Without a big module its code and project are stored as empty strings, so the rows exist
    // either way.
    const std::string bigModule =
        options.bigModule > 0 ? catalogue::moduleCode(catalogue::kBigModule) : std::string();
    const std::string bigProject =
        options.bigModule > 0
            ? catalogue::projectCode(catalogue::projectOfModule(catalogue::kBigModule))
            : std::string();
    char generation[32];
    std::snprintf(generation, sizeof generation, "%.1f", seconds);
    // 'records' leaves the big module out, since that has its own count, while 'attachments' adds
    // up both loads.
    return run(connection,
               "INSERT INTO `bench_info` VALUES ('records','" + std::to_string(records.rows) +
                   "'),('attachments','" +
                   std::to_string(records.attachmentRows + big.attachmentRows) +
                   "'),('big_module','" + bigModule + "'),('big_project','" + bigProject +
                   "'),('big_module_records','" + std::to_string(big.rows) + "'),('seed','" +
                   std::to_string(options.seed) + "'),('generation_seconds','" + generation + "')");
}

// Asks the server, whose clock and time zone may differ from this machine's. Subtracting from a
// day number crosses months by itself: 1 March 2024 gives 29 February. `year` is set only when the
// date could be read.
std::optional<std::int32_t> serverYesterday(std::int32_t connection, int& year) {
    const auto today = scalar(connection, "SELECT CURDATE()");
    const auto parsed = today ? rt::datetime::parseMysql(*today) : std::nullopt;
    if (!parsed) return std::nullopt;
    year = parsed->year;
    return daysFromCivil(parsed->year, parsed->month, parsed->day) - 1;
}

}  // namespace

// Returns 0 on success, 1 when a step fails and 2 for bad options. A failed step ends the run and
// leaves the database as far as it got; bench_info is written near the end, after the loads.
int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;
    // Checked before connecting, so a bad phrase stops the run before any table is dropped.
    if (!sample::phrasesAreLiteralSafe()) {
        std::cerr << "a phrase of the sample text holds a quote or backslash\n";
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    rt::db::ConnectParams server = options.params;
    // The database may not exist yet, and naming it in the connection would make the login fail;
    // useDatabase selects it later.
    server.database.clear();
    std::string error;
    Connection connection(rt::db::connect(server, &error));
    if (!connection.valid()) {
        std::cerr << "cannot connect: " << error << '\n';
        return 1;
    }
    // A plain copy of the handle: `connection` still owns it and closes it on each return below.
    const std::int32_t c = connection.handle();
    if (options.bigRecordOnly) {
        int year = 0;
        const auto yesterday = serverYesterday(c, year);
        if (!yesterday) {
            std::cerr << "cannot read the server's date\n";
            return 1;
        }
        return addBigRecordOnly(c, options, *yesterday);
    }
    std::cout << "database " << options.database << ": schema from " << options.schemaPath
              << (options.templateDatabase.empty()
                      ? ""
                      : ", host tables from " + options.templateDatabase)
              << std::endl;
    // The schema comes before the host tables, the catalogue and the records, which all need the
    // database selected here.
    if (!useDatabase(c, options.database) || !loadSchema(c, options.schemaPath)) return 1;
    if (!options.templateDatabase.empty() &&
        !copyHostTables(c, options.templateDatabase, options.database)) {
        return 1;
    }
    // Speeds up the bulk load. With unique checks off InnoDB may skip looking for duplicates in
    // secondary indexes, so the generated keys must be unique by themselves. Both settings are per
    // session and leave other connections alone.
    if (!run(c, "SET SESSION unique_checks=0") || !run(c, "SET SESSION foreign_key_checks=0") ||
        !catalogue::writeCatalogue(c, options.bigModule > 0)) {
        return 1;
    }

    PlanSettings plan;
    plan.records = options.records;
    plan.seed = options.seed;
    int year = 0;
    const auto yesterday = serverYesterday(c, year);
    if (!yesterday) {
        std::cerr << "cannot read the server's date\n";
        return 1;
    }
    plan.lastDay = *yesterday;
    // The current year counts as one of the years: with 5 years in 2024 the range opens on 1
    // January 2020.
    plan.firstDay = daysFromCivil(year - options.years + 1, 1, 1);
    std::cout << "records from " << dateText(plan.firstDay) << " to " << dateText(plan.lastDay)
              << ", " << options.threads << " threads building batches of " << options.batchRows
              << std::endl;

    LoadSettings load;
    load.batchRows = options.batchRows;
    load.threads = options.threads;
    load.seed = options.seed;
    const LoadResult records = loadRecords(c, planRecords(plan), load);
    if (!records.ok) return 1;
    // Keeps its initial counts when no big module is wanted; they still enter the sums and
    // bench_info below.
    LoadResult big;
    big.ok = true;
    if (options.bigModule > 0) {
        // Starts the serials after those of the first load: with 10000 records the base is 10000.
        // Batch size, threads and seed carry over from the first load.
        load.serialBase = static_cast<std::uint64_t>(options.records);
        load.label = "big module";
        big = loadRecords(c, planBigModule(plan, options.bigModule), load);
        // Copied aside only once the load has succeeded, so the benchmark restores from a complete
        // module.
        if (!big.ok || !keepBigModuleAside(c)) return 1;
    }
    std::optional<std::string> bigRecord;
    if (options.bigRecord) {
        bigRecord = writeBigRecord(c, plan.lastDay, options.seed);
        if (!bigRecord) return 1;
    }
    if (!run(c, "SET SESSION unique_checks=1") || !run(c, "SET SESSION foreign_key_checks=1")) {
        return 1;
    }
    // Fresh statistics, so that the optimizer plans on the loaded tables.
    { rt::db::RecordSet analysed(rt::db::query(c, "ANALYZE TABLE `cs_gl`, `cs_fj`, `cs_mklb`")); }
    // Covers everything from the schema to ANALYZE; writing bench_info is left out because the
    // figure is stored there.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!writeBenchInfo(c, options, seconds, records, big)) return 1;
    if (bigRecord && !noteBigRecord(c, *bigRecord)) return 1;

    // The single big record is counted neither here nor in the blob totals. With no rows at all
    // the average prints as 0.0 instead of dividing by zero.
    const std::size_t rows = records.rows + big.rows;
    std::printf(
        "%zu test records (%zu in the big module), %zu attachments, %.0f MB of blobs "
        "(%.1f KB per record) in %.1f s\n",
        rows, big.rows, records.attachmentRows + big.attachmentRows,
        static_cast<double>(records.blobBytes + big.blobBytes) / 1048576.0,
        rows ? static_cast<double>(records.blobBytes + big.blobBytes) / 1024.0 /
                   static_cast<double>(rows)
             : 0.0,
        seconds);
    return 0;
}
