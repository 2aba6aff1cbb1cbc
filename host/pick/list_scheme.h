#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/report_list.h"

// List schemes as the host stores them (host_list_scheme, host_list_column).
namespace hostpick {

struct SchemeColumn {
    std::string field;
    std::string caption;
    int width = 100;
    rt::ui::Alignment alignment = rt::ui::Alignment::Left;
};

struct ListScheme {
    std::string schemeNo;
    std::string listKey;
    int pageSize = 20;
    std::string condition;  // empty: every row of the statement
    std::vector<SchemeColumn> columns;
};

struct SchemeLookup {
    bool failed = false;  // the tables could not be read, or a column names no plain field
    std::optional<ListScheme> scheme;
};

SchemeLookup loadScheme(std::int32_t conn, std::string_view schemeNo);

// The employee's own scheme of the list, else the one for everyone: its number ("" when there
// is none or the tables cannot be read) and the scheme.
struct DefaultScheme {
    std::string schemeNo;
    SchemeLookup lookup;
};
DefaultScheme defaultScheme(std::int32_t conn, std::string_view listKey,
                            std::string_view employeeNo);

// The number of defaultScheme, as 外部接口_取默认方案编号 answers it; the next loadScheme of that
// number on the same connection, at once, takes the scheme read with it.
std::string defaultSchemeNo(std::int32_t conn, std::string_view listKey,
                            std::string_view employeeNo);

}  // namespace hostpick
