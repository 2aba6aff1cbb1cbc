#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tmbench {

// The statements of an SQL script, split at each ";" that ends a line outside quotes and
// comments; comments are left out and blank statements dropped.
std::vector<std::string> splitStatements(std::string_view script);

// The table a "CREATE TABLE [IF NOT EXISTS] `name`" statement creates; "" for other statements.
std::string createdTable(std::string_view statement);

// Creates the database when it is missing and makes it the connection's current one.
bool useDatabase(std::int32_t connection, const std::string& database);

// Drops and creates every table that the schema script creates, then runs its other
// statements: the module's tables end up empty, with the script's columns and indexes.
bool loadSchema(std::int32_t connection, const std::string& schemaPath);

// The host's tables (host_*) copied from another database of the same server, since the stand-in
// host reads its list schemes, messages and rights from the connection's own database. The
// audit log is copied empty.
bool copyHostTables(std::int32_t connection, const std::string& fromDatabase,
                    const std::string& toDatabase);

}  // namespace tmbench
