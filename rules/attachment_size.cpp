/*
 * Turns a byte count into megabyte text, dividing in double so that fractions reach the rounding.
 */
#include "rules/attachment_size.h"

#include "runtime/text.h"

namespace testmanage::rules {

std::string megabyteText(std::uint64_t bytes, int decimals) {
    return rt::text::fromNumber(rt::text::round(static_cast<double>(bytes) / 1048576.0, decimals)) +
           "MB";
}

}  // namespace testmanage::rules
