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

    // A stored number that the series' LIKE prefix matched. Its first prefix-length bytes are
    // not compared again: the collation matched them, maybe in another letter case, and the
    // unique key takes such numbers as equal too.
    void consider(std::string_view number);
    // The prefix and one more than the largest running number considered.
    std::string next() const;

  private:
    std::string prefix_;
    std::int64_t largest_ = 0;
};

}  // namespace testmanage::rules
