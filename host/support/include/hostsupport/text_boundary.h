#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "hostsupport/export.h"

// The GBK boundary of the host routines: arguments arrive as zero-terminated GBK texts, results
// leave as GBK texts that the library owns until the same routine is called again on the same
// thread.
namespace hostsupport {

// The failure text of the text-answering routines.
inline constexpr std::string_view kWrong = "{wrong}";

// The argument in UTF-8; a null pointer is the empty text; nullopt when it is not valid GBK.
HOSTSUPPORT_API std::optional<std::string> utf8Argument(const char* gbk);
// The argument as the journal shows it: invalid bytes become U+FFFD.
HOSTSUPPORT_API std::string journalText(const char* gbk);
HOSTSUPPORT_API std::string journalInt(std::int32_t value);

// Stores `utf8` in GBK in `slot` (the calling routine's thread_local) and answers its text.
// A character that GBK lacks cannot be handed over, so `fallback` (ASCII) is answered then.
HOSTSUPPORT_API const char* gbkResult(std::string& slot, std::string_view utf8,
                                      std::string_view fallback = {});

}  // namespace hostsupport
