/*
 * Prepares a benchmark database from an SQL script and from the host_ tables of another database
 * on the same server. A small scanner that knows quotes and comments cuts the script into
 * statements, and each one is examined for the table it creates, so that an older copy can be
 * dropped first. Statements go to the server one at a time, and the first failure ends the work
 * with false while earlier changes stay in place. loadSchema uses unqualified table names, so
 * useDatabase must have made the target current before it; copyHostTables qualifies both sides and
 * does not depend on that.
 */
#include "schema_setup.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include "connection_options.h"
#include "runtime/db.h"

namespace tmbench {
namespace {

// True for empty text too, so splitStatements adds nothing for what follows the last ";". The cast
// is needed because isspace is undefined for negative char values, which non-ASCII bytes can be.
bool isBlank(std::string_view text) {
    for (const char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// MariaDB takes "--" as a comment only when a blank or the line end follows.
bool startsDashComment(std::string_view script, std::size_t i) {
    if (script.compare(i, 2, "--") != 0) return false;
    return i + 2 >= script.size() || std::isspace(static_cast<unsigned char>(script[i + 2]));
}

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::vector<std::string> splitStatements(std::string_view script) {
    std::vector<std::string> statements;
    std::string current;
    // The quote character that is open, or 0 outside quotes.
    char quote = 0;
    std::size_t i = 0;
    const auto finish = [&] {
        if (!isBlank(current)) statements.push_back(current);
        current.clear();
    };
    while (i < script.size()) {
        const char c = script[i];
        if (quote != 0) {
            current += c;
            // A backslash takes the next character with it, so \' does not close the text; between
            // backticks it is an ordinary character. A doubled quote, as in 'it''s', closes and
            // reopens at once and is copied unchanged.
            if (c == '\\' && quote != '`' && i + 1 < script.size()) {
                current += script[++i];
            } else if (c == quote) {
                quote = 0;
            }
            ++i;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            quote = c;
            current += c;
            ++i;
            continue;
        }
        // Stops in front of the line end, which is then copied as ordinary text and keeps the
        // words on both sides apart.
        if (c == '#' || startsDashComment(script, i)) {
            while (i < script.size() && script[i] != '\n')
                ++i;
            continue;
        }
        // An unclosed block comment swallows the rest of the script.
        if (script.compare(i, 2, "/*") == 0) {
            const std::size_t end = script.find("*/", i + 2);
            i = end == std::string_view::npos ? script.size() : end + 2;
            continue;
        }
        // "SELECT 1; SELECT 2;" on one line stays a single statement, since the first ";" is
        // followed by a blank. The ";" that does split is not kept.
        if (c == ';' && (i + 1 >= script.size() || script[i + 1] == '\n' ||
                         script.compare(i + 1, 2, "\r\n") == 0)) {
            finish();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may lack its ";".
    finish();
    return statements;
}

std::string createdTable(std::string_view statement) {
    std::istringstream words{std::string(statement)};
    std::string word;
    std::vector<std::string> first;
    // Six words are enough to reach the name in the longest form, CREATE TABLE IF NOT EXISTS name.
    while (first.size() < 6 && words >> word)
        first.push_back(word);
    if (first.size() < 3 || lowered(first[0]) != "create" || lowered(first[1]) != "table") {
        return {};
    }
    std::size_t nameAt = 2;
    if (first.size() >= 6 && lowered(first[2]) == "if" && lowered(first[3]) == "not" &&
        lowered(first[4]) == "exists") {
        nameAt = 5;
    }
    if (nameAt >= first.size()) return {};
    std::string name = first[nameAt];
    // Handles a name with no blank before its column list: "`cs_gl`(`id`" is cut to "`cs_gl`" and
    // then loses its backticks.
    const std::size_t paren = name.find('(');
    if (paren != std::string::npos) name.resize(paren);
    if (name.size() >= 2 && name.front() == '`' && name.back() == '`') {
        name = name.substr(1, name.size() - 2);
    }
    return name;
}

// The character set applies only when the database is created here; an existing one keeps its own.
bool useDatabase(std::int32_t connection, const std::string& database) {
    return run(connection, "CREATE DATABASE IF NOT EXISTS `" + database +
                               "` CHARACTER SET gbk COLLATE gbk_chinese_ci") &&
           run(connection, "USE `" + database + "`");
}

bool loadSchema(std::int32_t connection, const std::string& schemaPath) {
    std::ifstream file(schemaPath, std::ios::binary);
    if (!file) {
        std::cerr << "cannot read " << schemaPath << '\n';
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<std::string> statements = splitStatements(text.str());
    // An empty script counts as a failure, so a wrong file does not pass for a loaded schema.
    if (statements.empty()) {
        std::cerr << schemaPath << " holds no statement\n";
        return false;
    }
    for (const std::string& statement : statements) {
        const std::string table = createdTable(statement);
        if (!table.empty() && !run(connection, "DROP TABLE IF EXISTS `" + table + "`")) {
            return false;
        }
        if (!run(connection, statement)) return false;
    }
    return true;
}

bool copyHostTables(std::int32_t connection, const std::string& fromDatabase,
                    const std::string& toDatabase) {
    std::vector<std::string> tables;
    {
        // The server receives host\_%, where the escaped underscore matches only itself. The names
        // are gathered first, and the inner block ends the record set's life before the same
        // connection drops and creates tables.
        rt::db::RecordSet set(
            rt::db::query(connection,
                          "SELECT `table_name` AS `t` FROM information_schema.tables "
                          "WHERE `table_schema` = '" +
                              fromDatabase + "' AND `table_name` LIKE 'host\\_%'"));
        if (!set.valid()) {
            std::cerr << "cannot list the tables of " << fromDatabase << ": "
                      << rt::db::lastError(connection) << '\n';
            return false;
        }
        for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle()))
            tables.push_back(rt::db::fieldText(set.handle(), "t"));
    }
    if (tables.empty()) {
        std::cerr << fromDatabase << " holds no host_ tables to copy\n";
        return false;
    }
    for (const std::string& table : tables) {
        // The two databases must differ: otherwise the DROP would remove the source before CREATE
        // TABLE ... LIKE reads it.
        const std::string target = "`" + toDatabase + "`.`" + table + "`";
        const std::string source = "`" + fromDatabase + "`.`" + table + "`";
        if (!run(connection, "DROP TABLE IF EXISTS " + target) ||
            !run(connection, "CREATE TABLE " + target + " LIKE " + source)) {
            return false;
        }
        // LIKE copied columns and indexes but no rows, so skipping the INSERT is enough to leave
        // this table empty.
        if (table != "host_audit_log" &&
            !run(connection, "INSERT INTO " + target + " SELECT * FROM " + source)) {
            return false;
        }
    }
    return true;
}

}  // namespace tmbench
