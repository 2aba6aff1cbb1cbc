#pragma once

#include <string>
#include <string_view>

#include "hostsupport/export.h"

namespace hostsupport {

// Names of tables and columns that may be written into a statement: ASCII letters, digits, '_'
// and the common CJK ideographs (U+4E00 to U+9FA5), in UTF-8. Nothing else, so that no name can
// close its back quotes.
HOSTSUPPORT_API bool isPlainIdentifier(std::string_view utf8);
// "`name`"; only for names that passed isPlainIdentifier.
HOSTSUPPORT_API std::string backQuoted(std::string_view name);

}  // namespace hostsupport
