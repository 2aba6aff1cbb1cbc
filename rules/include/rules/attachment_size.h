#pragma once

#include <cstdint>
#include <string>

namespace testmanage::rules {

// A byte count in MB (1048576 bytes) rounded half away from zero to `decimals` places, in the
// runtime's number text and followed by "MB": "0MB", "1.18MB". The stored size columns take
// 2 decimals, the attachment list 3.
std::string megabyteText(std::uint64_t bytes, int decimals);

}  // namespace testmanage::rules
