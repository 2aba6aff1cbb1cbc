#include "runtime/compression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using rt::Bytes;
using rt::compression::compress;
using rt::compression::decompress;

Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::uint32_t statedLength(const Bytes& packed) {
    return packed[4] | packed[5] << 8 | packed[6] << 16 |
           static_cast<std::uint32_t>(packed[7]) << 24;
}

Bytes randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

// 5 MB of random bytes with runs of NULs, as in an attachment.
Bytes sampleDocument() {
    Bytes bytes = randomBytes(5 * 1024 * 1024, 7);
    for (std::size_t at = 0; at + 4096 < bytes.size(); at += 65536) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4096, std::uint8_t{0});
    }
    return bytes;
}

TEST(Compression, EmptyInputGivesAHeaderAndAnEmptyStream) {
    const Bytes packed = compress({});
    ASSERT_GT(packed.size(), 8u);
    EXPECT_EQ(std::string(rt::viewOf(packed).substr(0, 4)), "TMZ1");
    EXPECT_EQ(statedLength(packed), 0u);
    EXPECT_EQ(decompress(packed), Bytes{});
}

TEST(Compression, RoundTripsLargeDocuments) {
    const std::vector<Bytes> documents = {
        sampleDocument(),
        Bytes(5 * 1024 * 1024, 0),
        rt::bytesOf("<p>测试记录</p>"),
        Bytes{0},
    };
    for (const auto& plain : documents) {
        SCOPED_TRACE(plain.size());
        const Bytes packed = compress(plain);
        ASSERT_GE(packed.size(), 9u);
        EXPECT_EQ(std::string(rt::viewOf(packed).substr(0, 4)), "TMZ1");
        EXPECT_EQ(statedLength(packed), plain.size());
        EXPECT_EQ(packed[8], 0x78) << "a zlib stream follows the header";
        EXPECT_EQ(decompress(packed), plain);
    }
}

TEST(Compression, GarbageDecompressesToNothing) {
    const Bytes plain = randomBytes(100000, 3);
    const Bytes packed = compress(plain);
    const Bytes stream(packed.begin() + 8, packed.end());
    const auto header = [](std::uint32_t length) {
        Bytes h = rt::bytesOf("TMZ1");
        for (int i = 0; i < 4; ++i)
            h.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        return h;
    };
    Bytes flipped = packed;
    flipped[flipped.size() / 2] ^= 0x01;
    Bytes otherMagic = packed;
    otherMagic[3] = '2';

    const std::vector<std::pair<std::string, Bytes>> cases = {
        {"nothing", {}},
        {"random bytes", randomBytes(4096, 11)},
        {"magic alone", rt::bytesOf("TMZ1")},
        {"short header", rt::bytesOf("TMZ1\x10")},
        {"magic and junk", concat(header(1000), randomBytes(2000, 12))},
        {"other magic", otherMagic},
        {"stream without header", stream},
        {"cut after the header", Bytes(packed.begin(), packed.begin() + 8)},
        {"cut in the middle", Bytes(packed.begin(), packed.begin() + packed.size() / 2)},
        {"cut before the check sum", Bytes(packed.begin(), packed.end() - 1)},
        {"flipped bit", flipped},
        {"claims 4 GB", concat(header(0xFFFFFFFFu), stream)},
        {"claims just over 1 GiB", concat(header((1u << 30) + 1), stream)},
        {"claims 1 GiB on junk", concat(header(1u << 30), randomBytes(64, 13))},
        {"claims more than it holds", concat(header(100001), stream)},
        {"claims less than it holds", concat(header(99999), stream)},
        {"claims nothing", concat(header(0), stream)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(decompress(bytes), Bytes{});
    }
}

TEST(Compression, IgnoresBytesAfterTheStream) {
    const Bytes plain = rt::bytesOf("<p>附件说明</p>");
    EXPECT_EQ(decompress(concat(compress(plain), rt::bytesOf("."))), plain);
    EXPECT_EQ(decompress(concat(compress(plain), randomBytes(100, 5))), plain);
}

// Demo rows are CONCAT('TMZ1', COMPRESS(x)); these are what the server returned for them.
// COMPRESS() adds a '.' when the stream ends in a blank, and gives '' for ''.
TEST(Compression, ReadsRowsMadeByTheServer) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"544D5A3118000000789CB329B02BCA2F57C84F534849CDCD5748492C49B4D12FB0530000676207F0",
         "<p>row of demo data</p> "},
        {"544D5A3118000000789C4B4C4A4EC4860072E00931", "abcabcabcabcabcabcabcabc"},
        {"544D5A3114000000789CB329B07BB6B5FBC5FAA92FD66D78BA77AA8D7E819D2F007B800B202E",
         "<p>测试记录</p>M"},
        {"544D5A31", ""},
    };
    for (const auto& [hex, plain] : rows) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(decompress(fromHex(hex)), rt::bytesOf(plain));
    }
}

}  // namespace
