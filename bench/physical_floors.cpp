/*
 * Writes SQL by hand for list pages, row counts and case-blind searches, runs it, and checks the
 * ids found against those a list shows. readLayout comes first: it turns a stored scheme into a
 * column list prefixed with t., which deferredPage and countedFirstPage put in an outer select
 * joined to a subquery of ids. The hint and case-blind functions return only fragments of a
 * statement for the caller to insert. runStatements fills a FloorAnswer, and compareIds reads its
 * ids. Nothing is kept between calls.
 */
#include "physical_floors.h"

#include <cctype>

#include "connection_options.h"
#include "runtime/db.h"

namespace tmbench::floors {
namespace {

// Each letter doubles the list, so 256 allows eight letters; a ninth would make 512 and gives
// nullopt. Digits and signs add no spellings.
constexpr int kMaxSpellings = 256;

// Every spelling of the ASCII letters of `text` in upper and lower case.
std::optional<std::vector<std::string>> spellings(const std::string& text) {
    // The single empty string gives the first character a head to extend: "a1" goes from "" to
    // "A", "a" and then to "A1", "a1".
    std::vector<std::string> all = {""};
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        std::vector<std::string> next;
        // Bytes from 0x80 up are never treated as letters, whatever the C locale says about them.
        const bool letter = u < 0x80 && std::isalpha(u);
        for (const std::string& head : all) {
            if (letter) {
                next.push_back(head + static_cast<char>(std::toupper(u)));
                next.push_back(head + static_cast<char>(std::tolower(u)));
            } else {
                next.push_back(head + c);
            }
        }
        // Checked after each character, so a long text gives up early instead of doubling to its
        // end.
        if (next.size() > kMaxSpellings) return std::nullopt;
        all = std::move(next);
    }
    return all;
}

// Accepts bytes 0x20 to 0x7E except the quote and the backslash, because quoted() adds quotes
// without escaping anything.
bool plainAscii(const std::string& text) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x7F || u < 0x20 || c == '\'' || c == '\\') return false;
    }
    return true;
}

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

}  // namespace

std::optional<ListLayout> readLayout(std::int32_t connection, const std::string& listKey,
                                     const std::string& employeeNo) {
    // The employee's own scheme wins over the shared '*' one: the comparison in ORDER BY yields 0
    // for the own row and 1 for the shared row. The lowest id settles ties.
    const auto scheme =
        scalar(connection, "SELECT `scheme_no` FROM `host_list_scheme` WHERE `list_key`='" +
                               listKey + "' AND `is_filter`=0 AND `owner` IN ('" + employeeNo +
                               "','*') ORDER BY (`owner`='*'), `id` LIMIT 1");
    if (!scheme) return std::nullopt;
    const auto pageSize =
        scalar(connection,
               "SELECT `page_size` FROM `host_list_scheme` WHERE `scheme_no`='" + *scheme + "'");
    rt::db::RecordSet set(
        rt::db::query(connection, "SELECT `field` FROM `host_list_column` WHERE `scheme_no`='" +
                                      *scheme + "' ORDER BY `position`"));
    // A missing page size or a failed column query gives nullopt, so a caller never gets a
    // half-filled layout.
    if (!pageSize || !set.valid()) return std::nullopt;
    ListLayout layout;
    layout.listKey = listKey;
    layout.pageSize = std::stoi(*pageSize);
    bool hasId = false;
    for (; !rt::db::atEnd(set.handle()); rt::db::next(set.handle())) {
        const std::string field = rt::db::fieldText(set.handle(), "field");
        if (!layout.columns.empty()) layout.columns += ",";
        layout.columns += "t.`" + field + "`";
        hasId = hasId || field == "id";
    }
    // The id column is needed even when the scheme doesn't show it, since runStatements collects
    // rows by that field.
    if (!hasId) layout.columns += ",t.`id`";
    return layout;
}

// Picks the scheme by the same owner and id order as readLayout, but inside a subselect, so one
// round trip is enough. The result has one row per column, with the scheme's own fields repeated
// on each.
std::string schemeStatement(const ListLayout& layout, const std::string& employeeNo) {
    return "select s.`scheme_no`, s.`page_size`, s.`filter_condition`, c.`field`, c.`caption`, "
           "c.`width`, c.`alignment` from `host_list_scheme` s join `host_list_column` c on "
           "c.`scheme_no` = s.`scheme_no` where s.`id` = (select `id` from `host_list_scheme` "
           "where `list_key` = '" +
           layout.listKey + "' and `is_filter` = 0 and `owner` in ('" + employeeNo +
           "', '*') order by (`owner` = '*'), `id` limit 1) order by c.`position`";
}

// Unique indexes come first, then the name decides, so the same schema gives the same hint each
// time. The primary key is left out.
std::string indexHint(std::int32_t connection, const std::string& table,
                      const std::string& column) {
    const auto name = scalar(
        connection,
        "SELECT `INDEX_NAME` FROM information_schema.STATISTICS WHERE `TABLE_SCHEMA`=DATABASE() "
        "AND `TABLE_NAME`='" +
            table + "' AND `SEQ_IN_INDEX`=1 AND `COLUMN_NAME`='" + column +
            "' AND `INDEX_NAME`<>'PRIMARY' ORDER BY `NON_UNIQUE`, `INDEX_NAME` LIMIT 1");
    return name ? " force index(`" + *name + "`)" : "";
}

// Counts, per index, how many of the wanted columns it holds and keeps those that hold them all.
// The columns must be distinct: a name given twice raises the expected count but not the found
// one. Among matches, the index whose last wanted column stands earliest wins, so positions 1 and
// 2 beat 1 and 3.
std::string coveringHint(std::int32_t connection, const std::string& table,
                         const std::vector<std::string>& columns) {
    std::string names;
    for (const std::string& column : columns)
        names += (names.empty() ? "'" : ",'") + column + "'";
    const auto name = scalar(
        connection,
        "SELECT `INDEX_NAME` FROM information_schema.STATISTICS WHERE `TABLE_SCHEMA`=DATABASE() "
        "AND `TABLE_NAME`='" +
            table + "' AND `COLUMN_NAME` IN (" + names +
            ") GROUP BY `INDEX_NAME` HAVING COUNT(*)=" + std::to_string(columns.size()) +
            " ORDER BY MAX(`SEQ_IN_INDEX`), `INDEX_NAME` LIMIT 1");
    return name ? " force index(`" + *name + "`)" : "";
}

// The inner query sorts and limits ids only, and the join then reads the wide columns for just
// those rows. The ids text must not end in its own order or limit, as both are appended. With
// fromEnd, offset 0 and 20 rows, the inner part takes the 20 highest ids and the outer order turns
// them ascending again.
std::string deferredPage(const ListLayout& layout, const std::string& table, const std::string& ids,
                         std::int64_t offset, std::int64_t rows, bool fromEnd) {
    return "select " + layout.columns + " from `" + table + "` t join (" + ids + " order by `id`" +
           (fromEnd ? " desc" : "") + " limit " + std::to_string(offset) + "," +
           std::to_string(rows) + ") k on k.`id` = t.`id` order by t.`id`";
}

// The window count is worked out before the limit applies, so n is the full total on every row of
// the page.
std::string countedFirstPage(const ListLayout& layout, const std::string& table,
                             const std::string& ids) {
    return "select " + layout.columns + ", k.`n` from `" + table +
           "` t join (select `id`, count(*) over () as `n` from (" + ids +
           ") u order by `id` limit " + std::to_string(layout.pageSize) +
           ") k on k.`id` = t.`id` order by t.`id`";
}

std::optional<std::string> caseBlindEqual(std::int32_t connection, const std::string& column,
                                          const std::string& text) {
    // The spellings serve the binary ranges, while the escaped text serves the collated comparison
    // at the end.
    const auto all = spellings(text);
    const auto escaped = rt::db::escape(connection, text);
    if (!all || !escaped || !plainAscii(text)) return std::nullopt;
    std::string ranges;
    for (const std::string& spelling : *all) {
        if (!ranges.empty()) ranges += " or ";
        // Trailing blanks sort before '!': [text, text + "!") holds every padded spelling.
        ranges += "(`" + column + "` >= " + quoted(spelling) + " and `" + column + "` < " +
                  quoted(spelling + "!") + ")";
    }
    // The brackets keep the final comparison applied to all ranges together. It is still needed
    // because a range also admits the text followed by bytes below the blank, such as a tab.
    return "(" + ranges + ") and `" + column + "` collate gbk_chinese_ci = '" + *escaped + "'";
}

std::optional<std::string> caseBlindLike(std::int32_t connection, const std::string& column,
                                         const std::string& pattern) {
    // The literal prefix ends at the first wildcard or backslash: "ab%c" gives "ab". Without one,
    // the position is npos and substr takes the whole pattern.
    const std::size_t wildcard = pattern.find_first_of("%_\\");
    const std::string prefix = pattern.substr(0, wildcard);
    const auto all = spellings(prefix);
    const auto escaped = rt::db::escape(connection, pattern);
    if (prefix.empty() || !all || !escaped || !plainAscii(prefix)) return std::nullopt;
    std::string ranges;
    for (const std::string& spelling : *all) {
        std::string upper = spelling;
        // For the spelling "AB" the range runs from 'AB' up to, but not including, 'AC', which
        // covers everything that begins with AB. The prefix was checked as non-empty above, so
        // back() has a character.
        upper.back() = static_cast<char>(upper.back() + 1);
        if (!ranges.empty()) ranges += " or ";
        ranges += "(`" + column + "` >= " + quoted(spelling) + " and `" + column + "` < " +
                  quoted(upper) + ")";
    }
    return "(" + ranges + ") and `" + column + "` collate gbk_chinese_ci like '" + *escaped + "'";
}

// Stops at the first statement that fails; what earlier results put into the answer stays there.
bool runStatements(std::int32_t connection, const std::vector<std::string>& statements,
                   FloorAnswer& answer) {
    for (const std::string& statement : statements) {
        if (!returnsRows(statement)) {
            if (!rt::db::execute(connection, statement)) return false;
            continue;
        }
        rt::db::RecordSet set(rt::db::query(connection, statement));
        if (!set.valid()) return false;
        const std::int32_t h = set.handle();
        const bool ids = rt::db::hasField(h, "id");
        const bool counted = rt::db::hasField(h, "n");
        // Cleared for each result with ids, so a later page replaces an earlier one instead of
        // being added to it.
        if (ids) answer.ids.clear();
        // An empty page has no row to carry n, so the count starts at 0 unless one is already set.
        if (counted && !answer.count) answer.count = 0;
        bool first = true;
        for (; !rt::db::atEnd(h); rt::db::next(h)) {
            if (ids) answer.ids.push_back(rt::db::fieldInt(h, "id"));
            if (counted && first) answer.count = rt::db::fieldInt(h, "n");
            first = false;
        }
    }
    return true;
}

// Order counts as well as content. The message gives only the size and first id of each side, so
// 1,2,3 against 1,3,2 is reported with equal figures.
std::string compareIds(const std::vector<std::int64_t>& shown, const FloorAnswer& answer) {
    if (shown == answer.ids) return "";
    std::string text = "the list shows " + std::to_string(shown.size()) + " rows";
    if (!shown.empty()) text += " from id " + std::to_string(shown.front());
    text += ", the floor found " + std::to_string(answer.ids.size());
    if (!answer.ids.empty()) text += " from id " + std::to_string(answer.ids.front());
    return text;
}

}  // namespace tmbench::floors
