#pragma once

#include <cstdint>

namespace rt::ui {

// Names one control of a window definition, or the window itself (unit 0). Controllers hold
// these long before the window exists; every operation on a control of a window that is not
// loaded does nothing and answers a neutral value.
struct ControlRef {
    int window = 0;
    int unit = 0;

    bool operator==(const ControlRef&) const = default;
};

// Colours as 32-bit ints in the 0x00BBGGRR layout that the host's skin answers.
using Color = std::int32_t;

}  // namespace rt::ui
