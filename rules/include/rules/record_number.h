#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testmanage::rules {

// The record numbers of one series, prefix + running number, and the next one to give out.
// The running number is the whole remainder after the prefix as a 64-bit number, so module and
// test-type codes may hold "_" themselves. A remainder that is empty, not all digits, or leaves
// no room for one more counts 0.
class RecordNumberSeries {
  public:
    explicit RecordNumberSeries(std::string prefix);

    // A stored number; one that does not begin with the prefix byte for byte is of another
    // series (codes that differ in letter case or blanks name other modules and test types).
    void consider(std::string_view number);
    // The prefix and one more than the largest running number considered.
    std::string next() const;

  private:
    std::string prefix_;
    std::int64_t largest_ = 0;
};

}  // namespace testmanage::rules
