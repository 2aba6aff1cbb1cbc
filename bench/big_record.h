#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tmbench {

// One test record far above the usual size: a document that stores to about 5 MB and two
// attached files of 50 MB, in module M002 with the next free number of its series, submitted on
// `day` (days from 1970-01-01). A record left by an earlier run is replaced. Answers the record's
// 编号, or nullopt when a statement failed.
std::optional<std::string> writeBigRecord(std::int32_t connection, std::int32_t day,
                                          std::uint64_t seed);

inline constexpr std::size_t kBigDocumentBytes = 5u << 20;
inline constexpr std::size_t kBigAttachmentBytes = 50u << 20;

}  // namespace tmbench
