#include "runtime/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::string_literals;

constexpr const char* kReplacement = "\xEF\xBF\xBD";

struct Pair {
    std::string utf8;
    std::string gbk;
};

// Byte forms as the server's gbk charset stores them; 乗, 俓 and 抃 end in 0x5C, the byte of '\'.
const std::vector<Pair> kPairs = {
    {"", ""},
    {"select 'a' from t;", "select 'a' from t;"},
    {"测试", "\xB2\xE2\xCA\xD4"},
    {"表", "\xB1\xED"},
    {"乗", "\x81\x5C"},
    {"俓", "\x82\x5C"},
    {"抃", "\x92\x5C"},
    {"乗\\表", "\x81\x5C\x5C\xB1\xED"},
    {"'乗'", "'\x81\x5C'"},
    {"打印设置/标题", "\xB4\xF2\xD3\xA1\xC9\xE8\xD6\xC3/\xB1\xEA\xCC\xE2"},
    {"a\0b"s, "a\0b"s},
};

TEST(Codec, ConvertsBothWaysByteExactly) {
    for (const auto& [utf8, gbk] : kPairs) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(rt::gbk::fromUtf8(utf8), gbk);
        EXPECT_EQ(rt::gbk::toUtf8(gbk), utf8);
        EXPECT_EQ(rt::gbk::toUtf8Lenient(gbk), utf8);
    }
}

// Every two-byte code of the charset, in one text far longer than the converter's buffer.
TEST(Codec, RoundTripsTheWholeRepertoire) {
    std::string gbk;
    std::string utf8;
    int count = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const auto decoded = rt::gbk::toUtf8(code);
            if (!decoded) continue;
            ++count;
            gbk += code;
            utf8 += *decoded;
        }
    }
    // The repertoire of the server's gbk charset.
    EXPECT_EQ(count, 21791);
    EXPECT_EQ(rt::gbk::fromUtf8(utf8), gbk);
    EXPECT_EQ(rt::gbk::toUtf8(gbk), utf8);
}

TEST(Codec, RefusesWhatGbkCannotHold) {
    const std::vector<std::string> texts = {
        "\xF0\x9F\x98\x80",      // U+1F600
        "测试\xF0\xA0\x80\x80",  // U+20000 after valid text
        "价格 \xE2\x82\xAC",     // the euro sign, which the server's gbk lacks
        "\xEA\xB0\x80",          // a Hangul syllable
        "\xFF",                  // not UTF-8
        "ab\xC3",                // truncated sequence
        "\xC0\xAF",              // overlong '/'
        "\xED\xA0\x80",          // encoded surrogate
        "\xE6\xB5",              // truncated 测
        "\xB2\xE2",              // GBK bytes, not UTF-8
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(rt::gbk::fromUtf8(text), std::nullopt);
    }
}

TEST(Codec, InvalidGbkIsRefusedOrMarked) {
    struct Case {
        std::string gbk;
        std::string lenient;
    };
    const std::vector<Case> cases = {
        {"\xFF", kReplacement},
        {"\x80", kReplacement},  // the euro byte of other code pages
        {"\x80x", kReplacement + "x"s},
        {"\x81", kReplacement},
        {"\xB2\xE2\xCA", "测"s + kReplacement},
        {"\xB2\xE2\xFF\xCA\xD4", "测"s + kReplacement + "试"},
        {"a\x81<b>", "a"s + kReplacement + "<b>"},
        {"\x81\x7F", kReplacement + "\x7F"s},
        {"\xA1\x40", kReplacement + "@"s},
        // AAA1 is unassigned; its trail must not pair with the next lead into a wrong character.
        {"\xAA\xA1\xB2\xE2", kReplacement + "测"s},
    };
    for (const auto& [gbk, lenient] : cases) {
        SCOPED_TRACE(testing::PrintToString(gbk));
        EXPECT_EQ(rt::gbk::toUtf8(gbk), std::nullopt);
        EXPECT_EQ(rt::gbk::toUtf8Lenient(gbk), lenient);
    }
}

TEST(Codec, ConvertsOnManyThreadsAtOnce) {
    const std::string utf8 = "测试记录 乗\\表 " + std::string(5000, 'x') + "结束";
    const auto gbk = rt::gbk::fromUtf8(utf8);
    ASSERT_TRUE(gbk);
    std::vector<int> failures(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                if (rt::gbk::fromUtf8(utf8) != gbk || rt::gbk::toUtf8(*gbk) != utf8 ||
                    rt::gbk::fromUtf8("\xF0\x9F\x98\x80") != std::nullopt) {
                    ++failures[t];
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const int f : failures)
        EXPECT_EQ(f, 0);
}

}  // namespace
