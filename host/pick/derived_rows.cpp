/*
 * Builds the row source of a query from a caller's select statement, in two forms. tableRows eats
 * the statement from the front, keyword by keyword, and gives nullopt at the first thing that does
 * not fit its narrow pattern; derivedRows takes any statement as it stands and wraps it. The
 * helpers pass views into the caller's text, and only the finished strings own a copy.
 */
#include "derived_rows.h"

#include <cstddef>

#include "hostsupport/sql_identifier.h"

namespace hostpick {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A trailing ';' would end the statement inside the parentheses.
std::string_view withoutEnd(std::string_view statement) {
    // Walks back over any mix of semicolons and blanks, so "select 1 ; ;" becomes "select 1"; a
    // text of nothing else becomes empty.
    std::size_t end = statement.size();
    while (end > 0 && (statement[end - 1] == ';' || isBlank(statement[end - 1])))
        --end;
    return statement.substr(0, end);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char lower(char c) {
    // Only A to Z change, whatever the locale; the bytes of UTF-8 text above 127 pass through.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Takes `word` (a keyword, any case) and the blanks after it; false leaves `text` as it was.
bool take(std::string_view& text, std::string_view word, bool blankAfter) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // Only the text is lowered, so `word` itself must be given in lower case.
        if (lower(text[i]) != word[i]) return false;
    }
    std::string_view rest = text.substr(word.size());
    // Keeps "selection" from being read as "select". The star is taken without this test, so
    // "select *from t" still fits.
    if (blankAfter && (rest.empty() || !isBlank(rest.front()))) return false;
    while (!rest.empty() && isBlank(rest.front()))
        rest.remove_prefix(1);
    text = rest;
    return true;
}

std::optional<std::string> takeTable(std::string_view& text) {
    std::string_view name;
    if (!text.empty() && text.front() == '`') {
        const std::size_t close = text.find('`', 1);
        if (close == std::string_view::npos) return std::nullopt;
        name = text.substr(1, close - 1);
        text.remove_prefix(close + 1);
    } else {
        std::size_t end = 0;
        // A bare name runs to the next blank, so "a,b" reaches isPlainIdentifier as one piece.
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        name = text.substr(0, end);
        text.remove_prefix(end);
    }
    if (!hostsupport::isPlainIdentifier(name)) return std::nullopt;
    return hostsupport::backQuoted(name);
}

// A condition that stays one expression inside parentheses: quotes closed, parentheses
// balanced, no comment (it could swallow what follows) and no second statement. A clause
// after it (order by, limit, union ...) is a syntax error inside the parentheses, and such a
// statement goes the derived way.
bool isSelfContained(std::string_view condition) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < condition.size(); ++i) {
        const char c = condition[i];
        const char after = i + 1 < condition.size() ? condition[i + 1] : '\0';
        if (quote != 0) {
            // Inside ' and " a backslash hides the next character, so \' does not close the text;
            // between back quotes it is an ordinary character. A doubled quote closes and reopens
            // at once, which leaves the state right.
            if (c == '\\' && quote != '`') {
                ++i;
            } else if (c == quote) {
                quote = 0;
            }
            continue;
        }
        switch (c) {
            case '\'':
            case '"':
            case '`':
                quote = c;
                break;
            case '(':
                ++depth;
                break;
            case ')':
                // Tested at each closing parenthesis, not just at the end: "a) or (b" balances in
                // total, yet its first ) would close the parentheses put around it.
                if (--depth < 0) return false;
                break;
            case ';':
            case '#':
                return false;
            case '-':
                // Refused even without a blank behind it, so "5--3" also goes the derived way.
                if (after == '-') return false;
                break;
            case '/':
                if (after == '*') return false;
                break;
            default:
                break;
        }
    }
    return quote == 0 && depth == 0;
}

}  // namespace

std::string derivedRows(std::string_view statement, std::string_view condition) {
    std::string from = " from (" + std::string(withoutEnd(statement)) + ") as `t`";
    if (!condition.empty()) from += " where (" + std::string(condition) + ")";
    return from;
}

std::optional<TableRows> tableRows(std::string_view statement, std::string_view condition) {
    std::string_view text = trimmed(withoutEnd(statement));
    if (!take(text, "select", true) || !take(text, "*", false) || !take(text, "from", true)) {
        return std::nullopt;
    }
    std::optional<std::string> table = takeTable(text);
    if (!table) return std::nullopt;
    text = trimmed(text);
    std::string_view own;
    if (!text.empty()) {
        // An alias, a join or an order by after the table name ends the attempt here.
        if (!take(text, "where", true)) return std::nullopt;
        own = trimmed(text);
        if (own.empty()) return std::nullopt;
    }
    TableRows rows{std::move(*table), {}};
    // Each part gets its own parentheses so that an "or" inside one cannot reach across the "and":
    // "a=1 or b=2" with "c=3" gives "(a=1 or b=2) and (c=3)".
    for (std::string_view part : {own, trimmed(condition)}) {
        if (part.empty()) continue;
        if (!isSelfContained(part)) return std::nullopt;
        if (!rows.condition.empty()) rows.condition += " and ";
        rows.condition.append("(").append(part).append(")");
    }
    return rows;
}

}  // namespace hostpick
