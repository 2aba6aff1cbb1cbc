// The compressed size of content given in pieces is that of compress() of the joined bytes,
// however the content is cut.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "runtime/compression.h"

namespace {

using Pieces = std::vector<std::span<const std::uint8_t>>;

rt::Bytes randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    rt::Bytes bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

// Text that compresses, with long and short repeats.
rt::Bytes documentBytes(std::size_t count) {
    rt::Bytes bytes;
    bytes.reserve(count);
    for (unsigned line = 0; bytes.size() < count; ++line) {
        const std::string text = "<p>第 " + std::to_string(line) + " 行: 入库单 RK" +
                                 std::to_string(line * 7919 % 100000) + " 保存</p>\n";
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    bytes.resize(count);
    return bytes;
}

// Letters of base64 in no order: an image as a document holds it.
rt::Bytes base64Text(std::size_t count, unsigned seed) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 generator(seed);
    rt::Bytes bytes(count);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(kDigits[generator() % 64]);
    return bytes;
}

rt::Bytes joined(const std::vector<rt::Bytes>& parts) {
    rt::Bytes all;
    for (const rt::Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// `content` cut at the given offsets.
Pieces cut(const rt::Bytes& content, const std::vector<std::size_t>& at) {
    Pieces pieces;
    std::size_t start = 0;
    for (std::size_t end : at) {
        pieces.emplace_back(content.data() + start, end - start);
        start = end;
    }
    pieces.emplace_back(content.data() + start, content.size() - start);
    return pieces;
}

// `content` in pieces of `size`.
Pieces every(const rt::Bytes& content, std::size_t size) {
    std::vector<std::size_t> at;
    for (std::size_t end = size; end < content.size(); end += size)
        at.push_back(end);
    return cut(content, at);
}

TEST(CompressionSize, IsTheSizeOfTheJoinedContentCompressed) {
    const rt::Bytes random = randomBytes(1234567, 2);
    const rt::Bytes document = documentBytes(5 * 1048576 + 3);
    const rt::Bytes zeros(3 * 1048576, 0);
    const rt::Bytes small = {'a', 'b', 'c', 0, 0x5C};
    const struct {
        const char* name;
        const rt::Bytes* content;
        Pieces pieces;
    } cases[] = {
        {"no piece", &small, {}},
        {"one empty piece", &small, cut(small, {0})},
        {"five bytes one by one", &small, every(small, 1)},
        {"random whole", &random, cut(random, {})},
        {"random in 7-byte pieces", &random, every(random, 7)},
        {"random at odd places", &random, cut(random, {1, 32768, 32769, 1000000})},
        {"document in 64 KiB pieces", &document, every(document, 65536)},
        {"document at odd places", &document, cut(document, {3, 3, 258, 70000, 4194305})},
        {"zeros in 1 MiB pieces", &zeros, every(zeros, 1048576)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Bytes joined;
        for (const auto& piece : c.pieces)
            joined.insert(joined.end(), piece.begin(), piece.end());
        EXPECT_EQ(rt::compression::compressedSize(c.pieces),
                  rt::compression::compress(joined).size());
    }
}

// Chunks that are stored, coded by frequency only or deflated, one after the other, and a cut
// that falls inside a chunk: the content comes back whole and the size is the same however cut.
TEST(CompressionSize, ChunksOfEveryCodingRoundTripAndMeasureAlike) {
    const std::size_t mebibyte = 1048576;
    const rt::Bytes content =
        joined({randomBytes(mebibyte + mebibyte / 2, 3), base64Text(mebibyte + mebibyte / 4, 4),
                documentBytes(1500000), randomBytes(300000, 5), rt::Bytes(mebibyte, 0),
                randomBytes(2 * mebibyte, 6), base64Text(mebibyte, 7)});
    const rt::Bytes packed = rt::compression::compress(content);
    ASSERT_FALSE(packed.empty());
    EXPECT_LT(packed.size(), content.size());
    EXPECT_EQ(rt::compression::decompress(packed), content);
    const std::vector<Pieces> cuts = {cut(content, {}), every(content, 65537),
                                      cut(content, {1, 1048575, 1048577, 3000000, 7000001})};
    for (const Pieces& pieces : cuts)
        EXPECT_EQ(rt::compression::compressedSize(pieces), packed.size());
}

template <class Run>
double fastestMs(Run run) {
    double fastest = 1e9;
    for (int i = 0; i < 2; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(run());
        fastest = std::min(fastest, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    }
    return fastest;
}

// Evenly spread bytes (packed video, archives) and base64 text hold no repeats worth the search
// that takes deflate its time: they are measured in a fraction of a full deflate's time, and no
// larger.
TEST(CompressionSize, SkipsTheSearchForRepeatsThatAreNotThere) {
    const rt::Bytes random = randomBytes(8 * 1048576, 8);
    const rt::Bytes base64 = base64Text(8 * 1048576, 9);
    const struct {
        const char* name;
        const rt::Bytes* content;
        double share;
    } cases[] = {{"random bytes", &random, 0.25}, {"base64 text", &base64, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t size = 0;
        const double measured = fastestMs([&] {
            size = rt::compression::compressedSize({std::span<const std::uint8_t>(*c.content)});
            return size > 0;
        });
        uLongf deflated = 0;
        const double full = fastestMs([&] {
            deflated = compressBound(static_cast<uLong>(c.content->size()));
            rt::Bytes out(deflated);
            return compress2(out.data(), &deflated, c.content->data(),
                             static_cast<uLong>(c.content->size()), Z_DEFAULT_COMPRESSION) == Z_OK;
        });
        EXPECT_LT(measured, full * c.share) << measured << " ms against " << full << " ms";
        EXPECT_LE(size, deflated + 8);
    }
}

// compress() refuses more than 1 GiB; so does the size, without reading a byte of it.
TEST(CompressionSize, IsZeroBeyondWhatCompressTakes) {
    const rt::Bytes mebibyte(1048576, 1);
    Pieces pieces(1024, std::span<const std::uint8_t>(mebibyte));
    EXPECT_GT(rt::compression::compressedSize(Pieces(pieces.begin(), pieces.begin() + 2)), 0u);
    pieces.emplace_back(mebibyte.data(), 1);
    EXPECT_EQ(rt::compression::compressedSize(pieces), 0u);
}

}  // namespace
