/*
 * Gives a test a database of its own on the shared test server, built from the tables of a
 * template database. Setup uses two connections: an administrative one that creates and finally
 * drops the database, and one into the new database for the test's statements. Failures are
 * reported to GoogleTest and returned as false or an empty string, not thrown. The server's
 * location comes from the directory in TM_TEST_DB_DIR.
 */
#include "testsupport/test_database.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace testsupport {
namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string environment(const char* name, const std::string& fallback = {}) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

// A name between back quotes, whatever it holds.
std::string quotedName(std::string_view name) {
    std::string quoted = "`";
    for (const char ch : name) {
        // A back quote within the name is doubled: a`b becomes `a``b`.
        if (ch == '`') quoted += '`';
        quoted += ch;
    }
    return quoted + "`";
}

std::string uniqueName() {
    // The process id keeps parallel test processes apart, the counter the databases within one
    // process: tm_t4711_1, then tm_t4711_2.
    static std::atomic<int> counter{0};
    return "tm_t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

}  // namespace

// The user is the account the process runs under. The socket path is the first line of
// socket.path, without trailing spaces or carriage returns, which would otherwise become part of
// the path.
rt::db::ConnectParams serverParams(const std::string& database) {
    rt::db::ConnectParams params;
    params.database = database;
    if (const passwd* account = getpwuid(geteuid())) params.user = account->pw_name;
    const std::string dir = environment("TM_TEST_DB_DIR");
    if (!dir.empty()) {
        std::ifstream file(dir + "/socket.path");
        std::getline(file, params.socket);
        while (!params.socket.empty() &&
               (params.socket.back() == '\r' || params.socket.back() == ' ')) {
            params.socket.pop_back();
        }
    }
    return params;
}

// After a failed setup only the test's connection is closed. admin_ stays open, so that the
// destructor can still drop a half-built database.
TestDatabase::TestDatabase() {
    if (!setUp()) {
        rt::db::disconnect(connection_);
        connection_ = 0;
    }
}

// The order matters: name_ is set only once the server and the template have been checked, and the
// destructor drops nothing while it is empty.
bool TestDatabase::setUp() {
    const std::string dir = environment("TM_TEST_DB_DIR");
    if (dir.empty()) {
        ADD_FAILURE() << "TM_TEST_DB_DIR is not set: run the tests through ctest, whose fixture "
                         "starts the test server (scripts/db start)";
        return false;
    }
    params_ = serverParams();
    if (params_.socket.empty()) {
        ADD_FAILURE() << "no socket path in " << dir
                      << "/socket.path: the test server is not running (scripts/db start)";
        return false;
    }
    std::string error;
    admin_ = rt::db::connect(params_, &error);
    if (!admin_) {
        ADD_FAILURE() << "cannot reach the test server: " << error;
        return false;
    }
    const auto adminExec = [this](const std::string& sql) {
        if (rt::db::execute(admin_, sql)) return true;
        ADD_FAILURE() << "preparing the test database failed: " << sql << "\n"
                      << rt::db::lastError(admin_);
        return false;
    };
    // A transaction a test left open elsewhere must not hold up the drop for a day.
    if (!adminExec("SET SESSION lock_wait_timeout = 20")) return false;

    const std::string templateDb = environment("TM_TEST_TEMPLATE_DB", "testmanage");
    const auto quotedTemplate = rt::db::quote(admin_, templateDb);
    if (!quotedTemplate) {
        ADD_FAILURE() << "the template database name cannot be quoted: " << templateDb;
        return false;
    }
    // Checked on its own because a missing template would give an empty table list, and the test
    // would then run in a database without tables and no error here.
    if (rt::db::RecordSet exists(rt::db::query(
            admin_, "SELECT COUNT(*) AS n FROM information_schema.schemata WHERE schema_name = " +
                        *quotedTemplate));
        rt::db::fieldInt(exists.handle(), "n") != 1) {
        ADD_FAILURE() << "the template database " << templateDb
                      << " does not exist on the test server " << rt::db::lastError(admin_);
        return false;
    }
    std::vector<std::string> tables;
    {
        // Views are left out, since CREATE TABLE ... LIKE takes only tables.
        rt::db::RecordSet list(rt::db::query(
            admin_,
            "SELECT table_name AS name FROM information_schema.tables WHERE table_schema = " +
                *quotedTemplate + " AND table_type = 'BASE TABLE' ORDER BY table_name"));
        if (!list.valid()) {
            ADD_FAILURE() << "cannot list the template's tables: " << rt::db::lastError(admin_);
            return false;
        }
        for (; !rt::db::atEnd(list.handle()); rt::db::next(list.handle())) {
            tables.push_back(rt::db::fieldText(list.handle(), "name"));
        }
    }

    name_ = uniqueName();
    const std::string target = quotedName(name_);
    // A database of a crashed earlier process with the same pid.
    if (!adminExec("DROP DATABASE IF EXISTS " + target)) return false;
    if (!adminExec("CREATE DATABASE " + target + " CHARACTER SET gbk")) return false;
    for (const std::string& table : tables) {
        const std::string from = quotedName(templateDb) + "." + quotedName(table);
        const std::string to = target + "." + quotedName(table);
        // LIKE copies columns and indexes but no foreign keys, so the tables can be created in
        // name order.
        if (!adminExec("CREATE TABLE " + to + " LIKE " + from)) return false;
        // Only tables whose names begin with host_ get their rows from the template; all others
        // start empty.
        if (table.starts_with("host_") &&
            !adminExec("INSERT INTO " + to + " SELECT * FROM " + from)) {
            return false;
        }
    }

    params_.database = name_;
    connection_ = rt::db::connect(params_, &error);
    if (!connection_) {
        ADD_FAILURE() << "cannot connect to the test database " << name_ << ": " << error;
        return false;
    }
    return true;
}

// Opens both connections again, for instance after the server was restarted; the database and its
// contents are not rebuilt. If the administrative connection fails, the other is not tried and
// connection_ is 0.
bool TestDatabase::reconnect() {
    rt::db::disconnect(connection_);
    rt::db::disconnect(admin_);
    rt::db::ConnectParams adminParams = params_;
    // params_ names the test database since setup, but the administrative connection works without
    // a default one.
    adminParams.database.clear();
    std::string error;
    admin_ = rt::db::connect(adminParams, &error);
    connection_ = admin_ != 0 ? rt::db::connect(params_, &error) : 0;
    if (connection_ == 0) ADD_FAILURE() << "cannot reach the test server again: " << error;
    return connection_ != 0;
}

TestDatabase::~TestDatabase() {
    // Closed before the drop, because a transaction left open on it would block DROP DATABASE.
    rt::db::disconnect(connection_);
    if (admin_ && !name_.empty() &&
        !rt::db::execute(admin_, "DROP DATABASE IF EXISTS " + quotedName(name_))) {
        ADD_FAILURE() << "cannot drop the test database " << name_ << ": "
                      << rt::db::lastError(admin_);
    }
    rt::db::disconnect(admin_);
}

bool TestDatabase::exec(std::string_view sql) {
    if (!ready()) {
        ADD_FAILURE() << "no test database for: " << sql;
        return false;
    }
    if (rt::db::execute(connection_, sql)) return true;
    ADD_FAILURE() << "statement failed: " << sql << "\n" << rt::db::lastError(connection_);
    return false;
}

// Gives the first column of the first row as text. A failure returns an empty string too, but also
// marks the test as failed.
std::string TestDatabase::scalar(std::string_view sql) {
    if (!ready()) {
        ADD_FAILURE() << "no test database for: " << sql;
        return {};
    }
    const rt::db::RecordSet set(rt::db::query(connection_, sql));
    if (!set.valid()) {
        ADD_FAILURE() << "query failed: " << sql << "\n" << rt::db::lastError(connection_);
        return {};
    }
    return rt::db::fieldText(set.handle(), rt::db::fieldName(set.handle(), 0));
}

std::string TestDatabase::writeSettingsFile(const std::string& dir) const {
    const std::string path = dir + "/settings.ini";
    std::ofstream file(path, std::ios::trunc);
    file << "[database]\n"
         << "socket=" << params_.socket << "\n"
         << "database=" << name_ << "\n"
         << "user=" << params_.user << "\n";
    file.close();
    // Checked after close(), as a write error may show up only when the buffer is flushed; an
    // empty path tells the caller that writing failed.
    return file ? path : std::string();
}

}  // namespace testsupport
