/*
 * Finds the next free number of a series: consider() keeps the largest running number seen, in any
 * order, and next() adds one without storing it, so repeated calls give the same number.
 */
#include "rules/record_number.h"

#include <limits>
#include <utility>

namespace testmanage::rules {
namespace {

std::int64_t runningNumber(std::string_view number, std::size_t prefixLength) {
    if (number.size() <= prefixLength) return 0;
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() - 1;
    std::int64_t value = 0;
    for (char c : number.substr(prefixLength)) {
        if (c < '0' || c > '9') return 0;
        const int digit = c - '0';
        // Tested before multiplying, so the value never passes kLargest, which is one below the
        // type's maximum and leaves next() room to add 1.
        if (value > (kLargest - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

RecordNumberSeries::RecordNumberSeries(std::string prefix) : prefix_(std::move(prefix)) {}

void RecordNumberSeries::consider(std::string_view number) {
    if (!number.starts_with(prefix_)) return;
    const std::int64_t n = runningNumber(number, prefix_.size());
    if (n > largest_) largest_ = n;
}

std::string RecordNumberSeries::next() const {
    return prefix_ + std::to_string(largest_ + 1);
}

}  // namespace testmanage::rules
