/*
 * Records the statements one connection sends by switching the server's general log on and off
 * over a second, administrative connection, and reads counters used to measure work. The
 * constructor saves the server's log settings and the destructor puts them back. Between them,
 * start empties and opens the log, and stop closes it and turns the rows of one server thread into
 * UTF-8 texts. The log settings are global, so two captures on one server at the same time would
 * disturb each other.
 */
#include "statement_capture.h"

#include <cctype>
#include <charconv>

#include "connection_options.h"
#include "runtime/codec.h"
#include "runtime/db.h"

namespace tmbench {
namespace {

// Answers -1 for a character that is no hex digit, which unescapeLogged tests for.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The whole text must be a number within range: "", "12ab" and an overflowing value give nullopt.
std::optional<std::int64_t> integer(const std::string& text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

StatementCapture::StatementCapture(std::int32_t admin) : admin_(admin) {
    const auto output = scalar(admin_, "SELECT @@global.log_output");
    const auto generalLog = scalar(admin_, "SELECT @@global.general_log");
    if (!output || !generalLog) return;
    savedOutput_ = *output;
    savedGeneralLog_ = *generalLog;
    // The log is off while its destination changes; start switches it on later.
    ready_ =
        run(admin_, "SET GLOBAL general_log = 0") && run(admin_, "SET GLOBAL log_output = 'TABLE'");
}

// The log goes off first, so the clean-up is not recorded. Its former on or off state comes back
// last, when the former destination is already in force.
StatementCapture::~StatementCapture() {
    if (!ready_) return;
    run(admin_, "SET GLOBAL general_log = 0");
    run(admin_, "TRUNCATE TABLE mysql.general_log");
    run(admin_, "SET GLOBAL log_output = '" + savedOutput_ + "'");
    run(admin_, "SET GLOBAL general_log = " + savedGeneralLog_);
}

// Emptying comes before switching on, so rows of an earlier run cannot mix with this one.
bool StatementCapture::start() {
    return ready_ && run(admin_, "TRUNCATE TABLE mysql.general_log") &&
           run(admin_, "SET GLOBAL general_log = 1");
}

std::optional<std::vector<std::string>> StatementCapture::stop(std::int64_t thread) {
    if (!run(admin_, "SET GLOBAL general_log = 0")) return std::nullopt;
    // The CSV table hands its rows back in the order they were written.
    rt::db::RecordSet set(rt::db::query(
        admin_,
        "SELECT CAST(`argument` AS BINARY) AS `statement` FROM mysql.general_log WHERE "
        "`command_type` = 'Query' AND `thread_id` = " +
            std::to_string(thread)));
    // The cast to BINARY hands over the logged bytes without a character set conversion. They are
    // unescaped first and only then decoded from GBK, because an escape may stand for half a
    // character.
    if (!set.valid()) return std::nullopt;
    std::vector<std::string> statements;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        const rt::Bytes bytes = rt::db::fieldBytes(set.handle(), "statement");
        statements.push_back(
            rt::gbk::toUtf8Lenient(unescapeLogged(std::string(rt::viewOf(bytes)))));
    }
    return statements;
}

// The eight characters "\xC4\xE3" become the two bytes C4 E3, one GBK character. "\x41" stays as
// it is, and so does an escape cut off by the end of the text.
std::string unescapeLogged(const std::string& logged) {
    std::string bytes;
    bytes.reserve(logged.size());
    for (std::size_t i = 0; i < logged.size(); ++i) {
        if (logged[i] == '\\' && i + 3 < logged.size() && logged[i + 1] == 'x') {
            const int high = hexValue(logged[i + 2]);
            const int low = hexValue(logged[i + 3]);
            // Only bytes of 0x80 and above are escaped: they are what UTF-8 refused.
            if (high >= 8 && low >= 0) {
                bytes += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        bytes += logged[i];
    }
    return bytes;
}

std::optional<std::int64_t> threadId(std::int32_t connection) {
    const auto id = scalar(connection, "SELECT CONNECTION_ID()");
    return id ? integer(*id) : std::nullopt;
}

// The counter includes answers to this query as well, so the difference of two readings contains
// the first reading's own answer.
std::optional<std::int64_t> bytesSent(std::int32_t connection) {
    rt::db::RecordSet set(rt::db::query(connection, "SHOW SESSION STATUS LIKE 'Bytes_sent'"));
    if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
    return integer(rt::db::fieldText(set.handle(), "Value"));
}

// Work by other connections raises this counter too, so a difference describes one operation only
// while the server is otherwise idle.
std::optional<std::int64_t> pageReads(std::int32_t connection) {
    rt::db::RecordSet set(
        rt::db::query(connection, "SHOW GLOBAL STATUS LIKE 'Innodb_buffer_pool_read_requests'"));
    if (!set.valid() || rt::db::atEnd(set.handle())) return std::nullopt;
    return integer(rt::db::fieldText(set.handle(), "Value"));
}

// Looks at the first word only, in either case and past opening brackets, so "(SELECT 1) UNION
// ..." counts. A statement that begins with a comment gives an empty word and false.
bool returnsRows(const std::string& statement) {
    std::size_t i = 0;
    while (i < statement.size() &&
           (std::isspace(static_cast<unsigned char>(statement[i])) || statement[i] == '('))
        ++i;
    std::string word;
    while (i < statement.size() && std::isalpha(static_cast<unsigned char>(statement[i])))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(statement[i++])));
    return word == "select" || word == "show" || word == "with" || word == "values" ||
           word == "explain" || word == "describe" || word == "desc";
}

}  // namespace tmbench
