#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "measurement.h"

// The hand-written statements of the physical floors: what a server can do at best for the rows
// a step shows, written from the tables' indexes, not from the module's statements.
namespace tmbench::floors {

// The default scheme of a list as the host lays it out: its shown columns and page size.
struct ListLayout {
    std::string listKey;
    std::string columns;  // "t.`编号`,t.`测试类型`,…,t.`id`"
    int pageSize = 20;
};

std::optional<ListLayout> readLayout(std::int32_t connection, const std::string& listKey,
                                     const std::string& employeeNo);

// The default scheme of the list with its columns and page size, in one statement.
std::string schemeStatement(const ListLayout& layout, const std::string& employeeNo);

// " force index(`name`)" for the index whose first column is `column`, "" when there is none.
std::string indexHint(std::int32_t connection, const std::string& table, const std::string& column);

// " force index(`name`)" for an index that holds every one of `columns`, "" when none does.
std::string coveringHint(std::int32_t connection, const std::string& table,
                         const std::vector<std::string>& columns);

// The page of `ids` (a "select id from …") from `offset`, through the ids alone, then the shown
// columns of those rows only, in `id` order. `fromEnd`: counted from the last row.
std::string deferredPage(const ListLayout& layout, const std::string& table, const std::string& ids,
                         std::int64_t offset, std::int64_t rows, bool fromEnd = false);

// The first page of `ids` with the number of all of them (column `n`), in one pass over them.
std::string countedFirstPage(const ListLayout& layout, const std::string& table,
                             const std::string& ids);

// `column` equal to `text` as gbk_chinese_ci compares (letter case and trailing blanks ignored),
// as ranges of the column's binary index, one per spelling of the letters; nullopt when there
// are too many spellings or a text the ranges cannot carry.
std::optional<std::string> caseBlindEqual(std::int32_t connection, const std::string& column,
                                          const std::string& text);
// `column` LIKE `pattern` as gbk_chinese_ci matches it: ranges over the pattern's literal
// prefix in each spelling, then the pattern itself; nullopt as above or without a prefix.
std::optional<std::string> caseBlindLike(std::int32_t connection, const std::string& column,
                                         const std::string& pattern);

// Runs the statements on the connection; the ids of the last result with an `id` column and
// the `n` of the first result with one go into `answer`.
bool runStatements(std::int32_t connection, const std::vector<std::string>& statements,
                   FloorAnswer& answer);

// "" when the list shows `answer`'s rows in its order, else what differs.
std::string compareIds(const std::vector<std::int64_t>& shown, const FloorAnswer& answer);

}  // namespace tmbench::floors
