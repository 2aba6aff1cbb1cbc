#pragma once

#include <cstdint>

// The skin's two interface colours, 0x00BBGGRR as the module takes them.
namespace hostskin {

// A light blue-grey for windows, labels and bars.
inline constexpr std::int32_t kBackground = 0x00F5EFE8;
// A mid blue-grey for the frames of group boxes and tabs.
inline constexpr std::int32_t kBorder = 0x00C4AE94;

}  // namespace hostskin
