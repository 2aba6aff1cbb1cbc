/*
 * Checks that documents survive packing and unpacking, and that damaged or oversized packed bytes
 * unpack to nothing. The stored form is the text TMZ1, four bytes of plain length with the lowest
 * first, then a zlib stream. Most tests feed compress() straight into decompress(); others alter
 * its result, use rows made by the server, or build the form directly with zlib for sizes that
 * compress() refuses. An empty result means both an empty document and a refusal, so the tests of
 * compress() look at the packed bytes too.
 */
#include "runtime/compression.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using rt::Bytes;
using rt::compression::compress;
using rt::compression::decompress;

// Takes two digits at a time. An odd last digit is dropped, and a pair that does not start with a
// hex digit makes std::stoi throw.
Bytes fromHex(std::string_view hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// The first argument is a copy, so one packed value can be extended in several ways without
// changing.
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Needs at least eight bytes, which callers assert first. A length of 1000 is held as E8 03 00 00:
// 232 + 3 * 256. The top byte is widened to unsigned before its shift, because 0x80 or more
// shifted by 24 does not fit a signed int.
std::uint32_t statedLength(const Bytes& packed) {
    return packed[4] | packed[5] << 8 | packed[6] << 16 |
           static_cast<std::uint32_t>(packed[7]) << 24;
}

// A fixed seed gives the same bytes on every run, so a failure can be repeated.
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
    // One run of 4096 NULs starts every 65536 bytes, 80 in all. The bound keeps the fill inside
    // the buffer.
    for (std::size_t at = 0; at + 4096 < bytes.size(); at += 65536) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), 4096, std::uint8_t{0});
    }
    return bytes;
}

TEST(Compression, EmptyInputGivesAHeaderAndAnEmptyStream) {
    const Bytes packed = compress({});
    // An empty document still has a stream after its eight header bytes. decompress() alone could
    // not show this, as its empty answer would look the same for a refusal.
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
    // Writes any length in front of any stream, so a row can state a size that its content does
    // not have.
    const auto header = [](std::uint32_t length) {
        Bytes h = rt::bytesOf("TMZ1");
        for (int i = 0; i < 4; ++i)
            h.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        return h;
    };
    // The middle lies well past the header, so the damage is in the stream and the stated length
    // stays right.
    Bytes flipped = packed;
    flipped[flipped.size() / 2] ^= 0x01;
    Bytes otherMagic = packed;
    otherMagic[3] = '2';

    // The stream holds 100000 bytes. Stating 100001 or 99999 is refused alike, so the length must
    // match exactly and no partial content is handed out. Losing only the last byte of the check
    // sum is refused too, although all the content is there.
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

// The length and the end of the stream decide where the content stops, so extra bytes do no harm.
// Rows from the server rely on this when they carry an added '.'.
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

namespace {

// The stored form of `size` bytes of a repeated text, made without holding the plain bytes.
Bytes packedRepeat(std::string_view piece, std::size_t size);

}  // namespace

TEST(Compression, DocumentsUpToTheCapRoundTripAndLargerOnesAreRefused) {
    constexpr std::size_t kCap = std::size_t{64} << 20;
    // Ties the sizes below to the library's limit: a changed cap stops the build here.
    static_assert(kCap == rt::compression::kMaxDocumentSize);
    const Bytes atCap(kCap, 'a');
    EXPECT_EQ(decompress(compress(atCap)), atCap);
    EXPECT_EQ(compress(Bytes(kCap + 1, 'a')), Bytes{});

    // 300 MB of html in about a megabyte: refused from its header, nothing unpacked.
    const Bytes bomb = packedRepeat("<table><tr><td>", std::size_t{300} << 20);
    // The packed form is small, so its own size gives no ground for refusal; only the stated plain
    // size does.
    ASSERT_LT(bomb.size(), std::size_t{2} << 20);
    EXPECT_EQ(rt::compression::statedSize(bomb), std::size_t{300} << 20);
    EXPECT_EQ(decompress(bomb), Bytes{});
    EXPECT_EQ(decompress(packedRepeat("a", kCap + 1)), Bytes{});
    // The same helper at exactly the cap unpacks, which shows that the refusal one byte above
    // comes from the size and not from how the helper packs.
    EXPECT_EQ(decompress(packedRepeat("a", kCap)).size(), kCap);
}

TEST(Compression, AttachmentBundlesAreMeasuredBeyondTheDocumentCap) {
    // Attachments are stored as they are; only their bundle's size is measured, up to 1 GiB.
    const Bytes file((std::size_t{64} << 20) + 1, 'x');
    // The span only views the bytes, so the file has to outlive the measuring.
    const std::vector<std::span<const std::uint8_t>> pieces = {file};
    EXPECT_GT(rt::compression::compressedSize(pieces), 8u);
}

namespace {

// The size must fit the header's four bytes, and the piece must not be empty, or the chunk would
// never grow.
Bytes packedRepeat(std::string_view piece, std::size_t size) {
    Bytes packed = rt::bytesOf("TMZ1");
    for (int i = 0; i < 4; ++i)
        packed.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    // Zeroed fields make zlib use its own allocation functions.
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_DEFAULT_COMPRESSION), Z_OK);
    std::string chunk;
    // The chunk ends on a whole piece, so the repeat runs on unbroken from one chunk to the next.
    // A 15-byte piece gives 69906 copies, 1048590 bytes.
    while (chunk.size() < (std::size_t{1} << 20))
        chunk += piece;
    Bytes out(std::size_t{1} << 16);
    for (std::size_t fed = 0; fed < size || stream.avail_in > 0;) {
        // New input is handed over only once the old is used up, since next_in points into the
        // chunk. The last share is cut to what remains of the size.
        if (stream.avail_in == 0) {
            const std::size_t take = std::min(chunk.size(), size - fed);
            stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
            stream.avail_in = static_cast<uInt>(take);
            fed += take;
        }
        // fed already counts the share just handed over, so the last one is compressed with
        // Z_FINISH in the same pass.
        const int flush = fed == size ? Z_FINISH : Z_NO_FLUSH;
        int result = Z_OK;
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            result = deflate(&stream, flush);
            packed.insert(packed.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        if (result == Z_STREAM_END) break;
    }
    deflateEnd(&stream);
    return packed;
}

}  // namespace
