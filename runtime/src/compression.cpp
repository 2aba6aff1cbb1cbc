#include "runtime/compression.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace rt::compression {
namespace {

constexpr char kMagic[4] = {'T', 'M', 'Z', '1'};
constexpr std::size_t kHeaderSize = sizeof kMagic + 4;
// What compressedSize measures is an attachment bundle, whole files, never decompressed.
constexpr std::size_t kMaxBundleSize = std::size_t{1} << 30;
// Output grows in steps so that a lying header costs no large allocation.
constexpr std::size_t kFirstOutputStep = std::size_t{1} << 16;

class Inflater {
  public:
    Inflater() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

class Deflater {
  public:
    Deflater(int level, int strategy) {
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, MAX_WBITS, 8, strategy) == Z_OK;
    }
    ~Deflater() {
        if (ready_) deflateEnd(&stream_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
    bool ready_ = false;
};

// Content is deflated in chunks, each coded in the way that suits its bytes. Searching for
// repeats is what costs deflate its time, and in bytes spread evenly over all 256 values
// (packed video, archives, random data) or in text made of a few symbols without repeats (an
// image as base64) it finds nothing worth the search: such chunks are stored, or coded by
// frequency alone. A chunk's coding depends on its bytes only, and every chunk is fed and drained
// the same way, so that the stream and its size do not depend on how the content is cut.
constexpr std::size_t kChunk = std::size_t{1} << 20;
// Smaller chunks (small documents) are deflated as compress2 does.
constexpr std::size_t kSmallestChosen = kChunk / 4;
constexpr std::size_t kSample = std::size_t{32} << 10;
constexpr std::size_t kScratch = std::size_t{1} << 16;

enum class Coding { Deflate, FrequencyOnly, Stored };

std::size_t deflatedSize(std::span<const std::uint8_t> bytes, int strategy) {
    Deflater deflater(Z_DEFAULT_COMPRESSION, strategy);
    if (!deflater.ready()) return 0;
    z_stream& stream = deflater.stream();
    std::uint8_t scratch[kScratch];
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    int result = Z_OK;
    do {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        result = deflate(&stream, Z_FINISH);
    } while (result == Z_OK);
    return result == Z_STREAM_END ? stream.total_out : 0;
}

Coding codingOf(std::span<const std::uint8_t> chunk) {
    if (chunk.size() < kSmallestChosen) return Coding::Deflate;
    // Four tables, so that a run of one byte value does not wait on its own count.
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    std::size_t at = 0;
    for (; at + 4 <= chunk.size(); at += 4) {
        ++counts[0][chunk[at]];
        ++counts[1][chunk[at + 1]];
        ++counts[2][chunk[at + 2]];
        ++counts[3][chunk[at + 3]];
    }
    for (; at < chunk.size(); ++at)
        ++counts[0][chunk[at]];
    std::uint64_t squares = 0;
    std::uint64_t values = 0;
    for (std::size_t value = 0; value < 256; ++value) {
        const std::uint64_t count = std::uint64_t{counts[0][value]} + counts[1][value] +
                                    counts[2][value] + counts[3][value];
        squares += count * count;
        values += count != 0 ? 1 : 0;
    }
    // Within 1/256 of the sum of squares of evenly spread bytes: over 7.99 bits a byte.
    const std::uint64_t n = chunk.size();
    if (squares * 256 * 256 <= n * n * 257) return Coding::Stored;
    // Bytes spread unevenly over their values (text, markup) are deflated without asking; only
    // where they spread evenly over a few values (base64, hex) may repeats be missing.
    if (squares * values * 16 > n * n * 17) return Coding::Deflate;
    const std::span<const std::uint8_t> sample = chunk.first(kSample);
    const std::size_t searched = deflatedSize(sample, Z_DEFAULT_STRATEGY);
    const std::size_t counted = deflatedSize(sample, Z_HUFFMAN_ONLY);
    // Repeats must save 3 % of the sample to be looked for.
    return searched * 100 < counted * 97 ? Coding::Deflate : Coding::FrequencyOnly;
}

// Drives one zlib stream over the content; `out` takes each piece of output as it comes.
class ChunkedDeflate {
  public:
    explicit ChunkedDeflate(std::function<void(const std::uint8_t*, std::size_t)> out)
        : out_(std::move(out)) {}

    bool ready() { return deflater_.ready(); }

    bool chunk(std::span<const std::uint8_t> bytes) {
        const Coding coding = codingOf(bytes);
        if (coding != coding_) {
            // The block so far is finished before the coding changes.
            if (fed_ && !run(Z_BLOCK)) return false;
            const int level = coding == Coding::Stored ? 0 : Z_DEFAULT_COMPRESSION;
            const int strategy =
                coding == Coding::FrequencyOnly ? Z_HUFFMAN_ONLY : Z_DEFAULT_STRATEGY;
            z_stream& stream = deflater_.stream();
            stream.next_out = scratch_;
            stream.avail_out = sizeof scratch_;
            const int changed = deflateParams(&stream, level, strategy);
            out_(scratch_, sizeof scratch_ - stream.avail_out);
            if (changed != Z_OK) return false;
            coding_ = coding;
        }
        deflater_.stream().next_in = const_cast<Bytef*>(bytes.data());
        deflater_.stream().avail_in = static_cast<uInt>(bytes.size());
        fed_ = fed_ || !bytes.empty();
        return run(Z_NO_FLUSH);
    }

    bool finish() {
        deflater_.stream().next_in = nullptr;
        deflater_.stream().avail_in = 0;
        return run(Z_FINISH);
    }

    std::size_t total() { return deflater_.stream().total_out; }

  private:
    bool run(int flush) {
        z_stream& stream = deflater_.stream();
        int result = Z_OK;
        do {
            stream.next_out = scratch_;
            stream.avail_out = sizeof scratch_;
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) return false;
            out_(scratch_, sizeof scratch_ - stream.avail_out);
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return true;
    }

    Deflater deflater_{Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY};
    std::function<void(const std::uint8_t*, std::size_t)> out_;
    Coding coding_ = Coding::Deflate;
    bool fed_ = false;
    std::uint8_t scratch_[kScratch];
};

// Feeds the pieces, joined, to `deflate` in whole chunks; `consumed` hears every few megabytes.
bool deflatePieces(const std::vector<std::span<const std::uint8_t>>& pieces,
                   ChunkedDeflate& encoder,
                   const std::function<void(std::size_t consumed)>& consumed) {
    constexpr std::size_t kReportEvery = std::size_t{4} << 20;
    Bytes gathered;
    std::size_t taken = 0;
    std::size_t reported = 0;
    std::size_t piece = 0;
    std::size_t at = 0;
    for (;;) {
        // A chunk that lies within one piece is fed from where it lies.
        while (piece < pieces.size() && at == pieces[piece].size()) {
            ++piece;
            at = 0;
        }
        if (piece == pieces.size() && gathered.empty()) break;
        std::span<const std::uint8_t> chunk;
        if (gathered.empty() && piece < pieces.size() && pieces[piece].size() - at >= kChunk) {
            chunk = pieces[piece].subspan(at, kChunk);
            at += kChunk;
        } else {
            while (piece < pieces.size() && gathered.size() < kChunk) {
                const std::size_t size =
                    std::min(kChunk - gathered.size(), pieces[piece].size() - at);
                const auto from = pieces[piece].subspan(at, size);
                gathered.insert(gathered.end(), from.begin(), from.end());
                at += size;
                if (at == pieces[piece].size()) {
                    ++piece;
                    at = 0;
                }
            }
            chunk = gathered;
        }
        if (!encoder.chunk(chunk)) return false;
        taken += chunk.size();
        gathered.clear();
        if (consumed && taken - reported >= kReportEvery) {
            consumed(taken);
            reported = taken;
        }
    }
    if (consumed && taken != reported) consumed(taken);
    return encoder.finish();
}

std::size_t plainSizeOf(const std::vector<std::span<const std::uint8_t>>& pieces) {
    std::size_t size = 0;
    for (const auto& piece : pieces)
        size += piece.size();
    return size;
}

}  // namespace

std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces) {
    return compressedSize(pieces, {});
}

std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces,
                           const std::function<void(std::size_t consumed)>& consumed) {
    if (plainSizeOf(pieces) > kMaxBundleSize) return 0;
    ChunkedDeflate encoder([](const std::uint8_t*, std::size_t) {});
    if (!encoder.ready() || !deflatePieces(pieces, encoder, consumed)) return 0;
    return kHeaderSize + encoder.total();
}

Bytes compress(const Bytes& plain) {
    // What could not be read back is not written.
    if (plain.size() > kMaxDocumentSize) return {};
    Bytes packed;
    packed.reserve(kHeaderSize + compressBound(static_cast<uLong>(plain.size())));
    packed.insert(packed.end(), kMagic, kMagic + sizeof kMagic);
    const auto length = static_cast<std::uint32_t>(plain.size());
    for (std::size_t i = 0; i < 4; ++i)
        packed.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    ChunkedDeflate encoder([&packed](const std::uint8_t* data, std::size_t size) {
        packed.insert(packed.end(), data, data + size);
    });
    if (!encoder.ready() || !deflatePieces({std::span<const std::uint8_t>(plain)}, encoder, {}))
        return {};
    return packed;
}

std::size_t statedSize(const Bytes& packed) {
    if (packed.size() < kHeaderSize || std::memcmp(packed.data(), kMagic, sizeof kMagic) != 0) {
        return 0;
    }
    std::size_t length = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        length |= std::size_t{packed[sizeof kMagic + i]} << (8 * i);
    }
    return length;
}

Bytes decompress(const Bytes& packed) {
    // The output never grows past the stated length, so this bounds time and memory alike.
    const std::size_t length = statedSize(packed);
    if (length == 0 || length > kMaxDocumentSize) return {};

    Inflater inflater;
    if (!inflater.ready()) return {};
    z_stream& stream = inflater.stream();
    // A valid stream for at most kMaxDocumentSize of output is far shorter than UINT_MAX; the
    // rest would be trailing bytes, which we ignore anyway.
    stream.next_in = const_cast<Bytef*>(packed.data() + kHeaderSize);
    stream.avail_in =
        static_cast<uInt>(std::min<std::size_t>(packed.size() - kHeaderSize, UINT_MAX));

    Bytes plain(std::min(length, kFirstOutputStep));
    for (;;) {
        stream.next_out = plain.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(plain.size() - stream.total_out);
        const int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) break;
        if (result != Z_OK && result != Z_BUF_ERROR) return {};
        if (stream.avail_out == 0) {
            // The stream goes on past the stated length.
            if (plain.size() == length) return {};
            plain.resize(std::min(length, plain.size() * 2));
            continue;
        }
        // Out of input before the end of the stream: truncated.
        if (stream.avail_in == 0) return {};
    }
    if (stream.total_out != length) return {};
    return plain;
}

}  // namespace rt::compression
