/*
 * Runs a save path once whole and then again with the server cut at each statement, and judges
 * each result by comparing one checksum per table. The constructor builds a single digest query
 * over the watched tables and keeps a copy of their rows, which every later run starts from. run()
 * drives runOnce() for each cut and compares digests() with the starting state and with the state
 * the whole run left. expectAllOrNothing() prints the resulting rows and fails the test for those
 * that match neither.
 */
#include "testsupport/kill_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "runtime/codec.h"

namespace testsupport {
namespace {

// The copies live in the test database beside the originals. The list of watched tables is read
// before the copies are made, so they are never digested themselves.
constexpr const char* kSceneCopy = "kp_scene_";
// The host writes its audit log on a connection of its own, so that no rollback erases an entry:
// an entry of a save cut short stays by design.
constexpr const char* kOutsideTheSave = "host_audit_log";

std::string quotedName(const std::string& name) {
    return "`" + name + "`";
}

// The column as the digest takes it: times, typed or kept as the text of "select now()", only
// as set or unset.
std::string digestTerm(const std::string& column, const std::string& type) {
    // concat_ws leaves out NULL arguments, so isnull() goes in beside the value: NULL gives "1"
    // and an empty text gives "0|", which would otherwise look alike. A varchar holding
    // '2024-01-02 10:00:00' gives "0|time", the same as any other time in that form.
    const std::string name = quotedName(column);
    if (type == "datetime" || type == "timestamp" || type == "date" || type == "time")
        return "isnull(" + name + ")";
    if (type == "varchar" || type == "char") {
        return "isnull(" + name + "),if(" + name +
               " regexp '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}$', 'time', " +
               name + ")";
    }
    return "isnull(" + name + ")," + name;
}

// Names the tables that moved away from `before`, for example "in between: a as saved, b changed
// otherwise"; unchanged ones are left out. The at() calls need the three maps to have the same
// keys, which holds because all come from the one digest query.
std::string differing(const std::map<std::string, std::string>& got,
                      const std::map<std::string, std::string>& before,
                      const std::map<std::string, std::string>& after) {
    std::string tables;
    for (const auto& [table, digest] : got) {
        if (digest == before.at(table)) continue;
        tables += (tables.empty() ? "" : ", ") + table +
                  (digest == after.at(table) ? " as saved" : " changed otherwise");
    }
    return "in between: " + tables;
}

}  // namespace

KillPointTable::KillPointTable(TestDatabase& db) : db_(db), cut_(db.params()) {
    if (!db_.ready() || !cut_.ready()) {
        why_ = db_.ready() ? "the cut in front of the server did not start" : "no database";
        return;
    }
    rt::db::RecordSet columns(rt::db::query(
        db_.connection(),
        "select c.table_name as t, c.column_name as c, c.data_type as d, c.extra as e "
        "from information_schema.columns c join information_schema.tables t "
        "on t.table_schema = c.table_schema and t.table_name = c.table_name "
        "where c.table_schema = database() and t.table_type = 'BASE TABLE' "
        "order by c.table_name, c.ordinal_position"));
    if (!columns.valid()) {
        why_ = "the columns cannot be read: " + rt::db::lastError(db_.connection());
        return;
    }
    std::map<std::string, std::string> terms;
    for (; !rt::db::atEnd(columns.handle()); rt::db::next(columns.handle())) {
        const std::string table = rt::db::fieldText(columns.handle(), "t");
        if (table == kOutsideTheSave) continue;
        if (rt::db::fieldText(columns.handle(), "e").find("auto_increment") != std::string::npos)
            continue;
        std::string& term = terms[table];
        // Terms are joined in the order of the table's columns, as one argument list for
        // concat_ws.
        term += (term.empty() ? "" : ",") + digestTerm(rt::db::fieldText(columns.handle(), "c"),
                                                       rt::db::fieldText(columns.handle(), "d"));
    }
    for (const auto& [table, term] : terms) {
        tables_.push_back(table);
        if (!digestQuery_.empty()) digestQuery_ += " union all ";
        // A digest is the row count and the sum of the row checksums, so the order in which rows
        // are read does not matter. An empty table gives "0:0": sum() over no rows is NULL, and
        // without coalesce the whole concat would be NULL.
        digestQuery_ += "select '" + table + "' as t, concat(count(*), ':', coalesce(sum(crc32(" +
                        "concat_ws('|'," + term + "))), 0)) as d from " + quotedName(table);
        const std::string copy = quotedName(kSceneCopy + table);
        if (!db_.exec("create table " + copy + " like " + quotedName(table)) ||
            !db_.exec("insert into " + copy + " select * from " + quotedName(table))) {
            why_ = "the scene of " + table +
                   " cannot be copied: " + rt::db::lastError(db_.connection());
            return;
        }
    }
    scene_ = digests();
    ready_ = !scene_.empty();
    if (!ready_) why_ = "the tables cannot be digested: " + rt::db::lastError(db_.connection());
}

KillPointTable::~KillPointTable() {
    rt::db::disconnect(module_);
    // tables_ may name a table whose copy was never made, since a name is added before its copy is
    // created; hence "if exists".
    for (const std::string& table : tables_)
        rt::db::execute(db_.connection(), "drop table if exists " + quotedName(kSceneCopy + table));
}

std::map<std::string, std::string> KillPointTable::digests() {
    std::map<std::string, std::string> result;
    rt::db::RecordSet set(rt::db::query(db_.connection(), digestQuery_));
    // An empty map is how callers learn of the failure: once the scene is taken, a successful read
    // has a row for each watched table, even an empty one.
    if (!set.valid()) {
        ADD_FAILURE() << "the tables cannot be read: " << rt::db::lastError(db_.connection());
        return {};
    }
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
        result[rt::db::fieldText(set.handle(), "t")] = rt::db::fieldText(set.handle(), "d");
    return result;
}

bool KillPointTable::restore() {
    const std::map<std::string, std::string> now = digests();
    if (now.empty()) return false;
    for (const std::string& table : tables_) {
        // Only tables whose digest moved are refilled. One that differs just in what the digest
        // ignores, such as the value of a time, counts as unchanged and is left alone.
        if (now.at(table) == scene_.at(table)) continue;
        if (!db_.exec("delete from " + quotedName(table)) ||
            !db_.exec("insert into " + quotedName(table) + " select * from " +
                      quotedName(kSceneCopy + table))) {
            return false;
        }
    }
    return true;
}

bool KillPointTable::runOnce(const Prepare& prepare, const Path& path, int cutAt,
                             ServerCut::Moment moment) {
    // The tables are put back over the test's own connection, which does not pass through the cut,
    // so this works whatever became of the module's connection in the last run.
    if (!restore()) return false;
    rt::db::disconnect(module_);
    std::string error;
    module_ = rt::db::connect(cut_.params(), &error);
    if (module_ == 0) {
        ADD_FAILURE() << "no connection through the cut: " << error;
        return false;
    }
    if (!prepare(module_)) {
        ADD_FAILURE() << "the scene of the run cannot be set";
        return false;
    }
    // Armed only after prepare(), so the statements that set the scene are not counted and
    // statement 1 is the first one the path sends.
    cut_.arm(cutAt, moment);
    path();
    const bool cutAsArmed = cutAt == 0 || cut_.hasCut();
    // A killed server must be up again before restart() can wait for its sessions to end, and db_
    // needs new connections because the old ones died with the server.
    if (server_ != nullptr && cut_.hasCut() && !(server_->start() && db_.reconnect())) {
        ADD_FAILURE() << "the server killed at statement " << cutAt << " does not start again";
        return false;
    }
    if (!cut_.restart()) {
        ADD_FAILURE() << "the server did not end the cut sessions";
        return false;
    }
    // Judged only after restart(), so that even a run that was too short leaves the cut accepting
    // connections.
    if (!cutAsArmed) {
        ADD_FAILURE() << "the run sent fewer than " << cutAt << " statements";
        return false;
    }
    return true;
}

void KillPointTable::dieWith(PrivateServer& server) {
    server_ = &server;
    // The action keeps a reference to the server, which must therefore outlive every run of this
    // table.
    cut_.setAtCut([&server] {
        if (!server.kill()) ADD_FAILURE() << "the server did not die at the cut";
    });
}

std::vector<KillPoint> KillPointTable::run(const Prepare& prepare, const Path& path,
                                           const Rows& rows) {
    if (!ready_) {
        ADD_FAILURE() << "the kill-point table has no scene";
        return {};
    }
    // With 0 nothing is cut and the moment has no effect; this run only yields the command list
    // and the saved state. Both are taken right away, as the next runOnce() puts the tables back
    // and starts the count again.
    if (!runOnce(prepare, path, 0, ServerCut::Moment::Before)) return {};
    const std::vector<std::string> commands = cut_.commandTexts();
    const std::map<std::string, std::string> saved = digests();
    // If both states were equal, no outcome could tell a kept save from a lost one.
    if (saved.empty() || saved == scene_) {
        ADD_FAILURE() << "the whole run changed no table";
        return {};
    }
    std::vector<KillPoint> table;
    // Three commands make six rows, one before and one after each command. A row that the filter
    // turns down costs no run.
    for (int statement = 1; statement <= static_cast<int>(commands.size()); ++statement) {
        for (const ServerCut::Moment moment :
             {ServerCut::Moment::Before, ServerCut::Moment::After}) {
            KillPoint row;
            row.statement = statement;
            row.moment = moment;
            row.command = rt::gbk::toUtf8Lenient(commands[statement - 1]);
            if (rows && !rows(statement, moment, row.command)) continue;
            if (!runOnce(prepare, path, statement, moment)) return {};
            const std::map<std::string, std::string> got = digests();
            if (got.empty()) return {};
            row.outcome = got == scene_  ? "as before"
                          : got == saved ? "as saved"
                                         : differing(got, scene_, saved);
            table.push_back(std::move(row));
        }
    }
    // Leaves the database as the runs found it. The result is not needed, since digests() and
    // exec() fail the test themselves.
    restore();
    return table;
}

void expectAllOrNothing(const std::string& path, const std::vector<KillPoint>& table) {
    EXPECT_FALSE(table.empty()) << path << ": no kill-point table";
    std::printf("kill points of %s:\n", path.c_str());
    for (const KillPoint& row : table) {
        std::string command = row.command;
        for (char& ch : command)
            if (ch == '\n' || ch == '\r') ch = ' ';
        // The text is cut at 70 bytes, then moved back while the first dropped byte continues a
        // UTF-8 character. A three-byte character at bytes 69 to 71 moves the end from 70 to 69,
        // so it is dropped whole.
        std::size_t end = std::min<std::size_t>(command.size(), 70);
        while (end > 0 && end < command.size() && (command[end] & 0xC0) == 0x80)
            --end;
        command.resize(end);
        // Skipping three characters drops "as ", so the column reads "before" or "saved"; the
        // tables of a HALF row are named in the failure message below.
        std::printf("  %3d %-6s %-10s %s\n", row.statement,
                    row.moment == ServerCut::Moment::Before ? "before" : "after",
                    row.outcome.starts_with("in between") ? "HALF" : row.outcome.c_str() + 3,
                    command.c_str());
        // An EXPECT and not an ASSERT, so the remaining rows are still printed and checked after a
        // failing one.
        EXPECT_TRUE(row.outcome == "as before" || row.outcome == "as saved")
            << path << ": cut " << (row.moment == ServerCut::Moment::Before ? "before" : "after")
            << " statement " << row.statement << " (" << row.command << ") left " << row.outcome;
    }
    std::fflush(stdout);
}

}  // namespace testsupport
