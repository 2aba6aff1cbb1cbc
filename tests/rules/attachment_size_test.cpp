// Attachment sizes as the size columns (2 decimals) and the attachment list (3) show them.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "case_name.h"
#include "rules/attachment_size.h"

namespace {

struct SizeCase {
    // The row's name in place of its bytes in the ctest entry.
    friend void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }
    const char* name;
    std::uint64_t bytes;
    int decimals;
    const char* text;
};

constexpr std::uint64_t kMiB = 1048576;

const SizeCase kSizeCases[] = {
    {"ZeroBytes", 0, 2, "0MB"},
    {"OneByte", 1, 2, "0MB"},
    {"OneByteThreeDecimals", 1, 3, "0MB"},
    {"ExactlyOneMiB", kMiB, 2, "1MB"},
    {"ExactlyOneMiBThreeDecimals", kMiB, 3, "1MB"},
    {"JustBelowHalfOfTheLastPlace", 5242, 2, "0MB"},
    {"JustAboveHalfOfTheLastPlace", 5243, 2, "0.01MB"},
    {"JustAboveHalfOfTheLastPlaceThreeDecimals", 525, 3, "0.001MB"},
    // 0.125 and 0.0625 are exact: halves round away from zero, not to even.
    {"ExactHalfRoundsUp", kMiB / 8, 2, "0.13MB"},
    {"ExactHalfRoundsUpThreeDecimals", kMiB / 16, 3, "0.063MB"},
    {"RoundsUp", 1234567, 2, "1.18MB"},
    {"RoundsDownThreeDecimals", 1234567, 3, "1.177MB"},
    {"NoTrailingZeros", 5 * kMiB / 2, 3, "2.5MB"},
    {"RoundsUpToTheNextWhole", 1024 * kMiB - 1, 2, "1024MB"},
    {"OneTiB", 1024 * 1024 * kMiB, 2, "1048576MB"},
    {"LargeWithDecimals", 1000000000000000, 2, "953674316.41MB"},
    {"LargeWithDecimalsThreeDecimals", 1000000000000000, 3, "953674316.406MB"},
    {"LargestCount", UINT64_MAX, 2, "17592186044416MB"},
};

class AttachmentSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(AttachmentSizeText, IsTheRoundedMegabytes) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(testmanage::rules::megabyteText(c.bytes, c.decimals), c.text);
}

INSTANTIATE_TEST_SUITE_P(Rules, AttachmentSizeText, ::testing::ValuesIn(kSizeCases),
                         caseName<SizeCase>);

}  // namespace
