/*
 * Moves a cursor over stored query results and reads the fields of the current row as text,
 * numbers, bytes or dates. Each call finds its ResultSet by handle; next, first and last keep its
 * row, lengths and index in step, and the typed readers fetch their value through rawField. A bad
 * handle, a missing row or column and NULL all end in the reader's empty value, so callers who
 * must tell them apart ask isRecordSet, atEnd, hasField or isNull.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include "db_state.h"
#include "runtime/codec.h"

namespace rt::db {
namespace {

using detail::ResultSet;

bool sameAsciiCaseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char ch) {
            // Folds only A to Z, whatever the locale; other bytes must match exactly.
            return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The column of that name: the exact spelling first, then as MySQL compares names.
int columnOf(const ResultSet& set, std::string_view name) {
    for (std::size_t i = 0; i < set.names.size(); ++i) {
        if (set.names[i] == name) return static_cast<int>(i);
    }
    // A second pass, so an exact match further right beats a caseless one further left. With
    // columns ID and id, "id" finds the second and "Id" the first.
    for (std::size_t i = 0; i < set.names.size(); ++i) {
        if (sameAsciiCaseless(set.names[i], name)) return static_cast<int>(i);
    }
    return -1;
}

// The raw value of a field of the current row; nullopt for NULL, no row or no such column.
std::optional<std::string_view> rawField(std::int32_t recordSet, std::string_view name) {
    const ResultSet* set = detail::findResultSet(recordSet);
    if (!set || !set->row) return std::nullopt;
    const int column = columnOf(*set, name);
    if (column < 0 || !set->row[column]) return std::nullopt;
    // The length comes from the library because a value may hold zero bytes. The view points into
    // the result's memory and must not outlive the record set.
    return std::string_view(set->row[column], set->lengths[column]);
}

std::string_view withoutLeadingSpace(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t' ||
                                   text[start] == '\r' || text[start] == '\n')) {
        ++start;
    }
    text.remove_prefix(start);
    // std::from_chars skips neither white space nor a plus sign, so " +12" has to become "12"
    // first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

// The number at the start of the text; 0 when there is none.
double leadingReal(std::string_view text) {
    text = withoutLeadingSpace(text);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Parsing stops at the first character that does not fit: "12.5kg" gives 12.5. from_chars also
    // accepts "inf" and "nan", which the finite test turns into 0, as happens to an overflowing
    // "1e999".
    return ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

// The integer at the start of the text; a decimal or exponent form is cut toward zero.
std::int64_t leadingInt(std::string_view text) {
    text = withoutLeadingSpace(text);
    std::int64_t value = 0;
    const char* const stop = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), stop, value);
    // "42abc" is done as 42, but "1e3" would stop at 1, so a point or an e sends the text on to
    // the real parser, which gives 1000.
    const bool fractionFollows = end != stop && (*end == '.' || *end == 'e' || *end == 'E');
    if (ec == std::errc() && !fractionFollows) return value;
    if (ec == std::errc::result_out_of_range) {
        // Too many digits clamp to the nearest limit. The text cannot be empty here, since only
        // digits can be out of range.
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    }
    // Also reached when no integer was found: ".5" and "abc" give 0, and "-7.9" gives -7.
    const double real = std::trunc(leadingReal(text));
    constexpr double limit = 9.2233720368547748e18;  // 2^63
    // Casting a double outside the range is undefined, so it is clamped first. 2^63 itself does
    // not fit and is caught by >=, while -2^63 fits exactly and passes the test below.
    if (real >= limit) return std::numeric_limits<std::int64_t>::max();
    if (real < -limit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(real);
}

bool seek(ResultSet& set, std::int64_t index) {
    // A refused index leaves the cursor where it was. An empty set refuses both first, with 0, and
    // last, with -1.
    if (index < 0 || index >= set.rows) return false;
    mysql_data_seek(set.result.get(), static_cast<my_ulonglong>(index));
    // mysql_data_seek only positions the result; the fetch makes the row current, and the lengths
    // must be asked for after it.
    set.row = mysql_fetch_row(set.result.get());
    set.lengths = set.row ? mysql_fetch_lengths(set.result.get()) : nullptr;
    set.index = set.row ? index : set.rows;
    return set.row != nullptr;
}

}  // namespace

bool isRecordSet(std::int32_t recordSet) {
    return detail::findResultSet(recordSet) != nullptr;
}

int rowCount(std::int32_t recordSet) {
    const ResultSet* set = detail::findResultSet(recordSet);
    if (!set) return 0;
    // Clamped, because a plain cast of a larger count would not keep its value.
    return static_cast<int>(std::min<std::int64_t>(set->rows, std::numeric_limits<int>::max()));
}

bool atEnd(std::int32_t recordSet) {
    const ResultSet* set = detail::findResultSet(recordSet);
    // An unknown handle counts as at the end, so a loop that tests atEnd stops at once.
    return !set || !set->row;
}

bool next(std::int32_t recordSet) {
    ResultSet* set = detail::findResultSet(recordSet);
    // Past the end, next keeps returning false; first or last can bring the cursor back.
    if (!set || !set->row) return false;
    set->row = mysql_fetch_row(set->result.get());
    if (!set->row) {
        // The lengths belonged to the row just left, so they go with it; index equal to rows marks
        // the end, as in seek.
        set->lengths = nullptr;
        set->index = set->rows;
        return false;
    }
    set->lengths = mysql_fetch_lengths(set->result.get());
    ++set->index;
    return true;
}

bool first(std::int32_t recordSet) {
    ResultSet* set = detail::findResultSet(recordSet);
    return set && seek(*set, 0);
}

bool last(std::int32_t recordSet) {
    ResultSet* set = detail::findResultSet(recordSet);
    return set && seek(*set, set->rows - 1);
}

int fieldCount(std::int32_t recordSet) {
    const ResultSet* set = detail::findResultSet(recordSet);
    return set ? static_cast<int>(set->names.size()) : 0;
}

std::string fieldName(std::int32_t recordSet, int index) {
    const ResultSet* set = detail::findResultSet(recordSet);
    // The negative test comes before the cast, which would turn -1 into a huge index.
    if (!set || index < 0 || static_cast<std::size_t>(index) >= set->names.size()) return {};
    return set->names[static_cast<std::size_t>(index)];
}

bool hasField(std::int32_t recordSet, std::string_view name) {
    const ResultSet* set = detail::findResultSet(recordSet);
    return set && columnOf(*set, name) >= 0;
}

bool isNull(std::int32_t recordSet, std::string_view name) {
    const ResultSet* set = detail::findResultSet(recordSet);
    if (!set || !set->row) return false;
    const int column = columnOf(*set, name);
    // The library gives NULL as a null pointer and an empty value as a non-null one with length 0.
    // No row or no such column answers false.
    return column >= 0 && !set->row[column];
}

std::string fieldText(std::int32_t recordSet, std::string_view name) {
    const auto raw = rawField(recordSet, name);
    // Text is converted from GBK to UTF-8, whereas fieldBytes hands over the bytes unconverted.
    return raw ? gbk::toUtf8Lenient(*raw) : std::string();
}

std::int64_t fieldInt(std::int32_t recordSet, std::string_view name) {
    const auto raw = rawField(recordSet, name);
    return raw ? leadingInt(*raw) : 0;
}

double fieldReal(std::int32_t recordSet, std::string_view name) {
    const auto raw = rawField(recordSet, name);
    return raw ? leadingReal(*raw) : 0.0;
}

Bytes fieldBytes(std::int32_t recordSet, std::string_view name) {
    const auto raw = rawField(recordSet, name);
    return raw ? bytesOf(*raw) : Bytes();
}

std::optional<DateTime> fieldDateTime(std::int32_t recordSet, std::string_view name) {
    const auto raw = rawField(recordSet, name);
    // nullopt stands for NULL and also for a value parseMysql refuses, such as "0000-00-00".
    return raw ? datetime::parseMysql(*raw) : std::nullopt;
}

void release(std::int32_t recordSet) {
    // Dropping the returned pointer destroys the ResultSet, so views into its rows end here.
    detail::takeResultSet(recordSet);
}

}  // namespace rt::db
