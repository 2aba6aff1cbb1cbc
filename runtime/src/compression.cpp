#include "runtime/compression.h"

#include <zlib.h>

#include <algorithm>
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
    Deflater() { ready_ = deflateInit(&stream_, Z_DEFAULT_COMPRESSION) == Z_OK; }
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

}  // namespace

std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces) {
    return compressedSize(pieces, {});
}

std::size_t compressedSize(const std::vector<std::span<const std::uint8_t>>& pieces,
                           const std::function<void(std::size_t consumed)>& consumed) {
    std::size_t plainSize = 0;
    for (const auto& piece : pieces)
        plainSize += piece.size();
    if (plainSize > kMaxBundleSize) return 0;
    Deflater deflater;
    if (!deflater.ready()) return 0;
    z_stream& stream = deflater.stream();
    // The same parameters as compress2, fed in pieces: zlib then writes the same stream.
    std::uint8_t scratch[1 << 16];
    const auto run = [&](int flush) {
        int result = Z_OK;
        do {
            stream.next_out = scratch;
            stream.avail_out = sizeof scratch;
            result = deflate(&stream, flush);
            if (result == Z_STREAM_ERROR) return false;
        } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return true;
    };
    // Fed a few megabytes at a time, so that whoever waits hears how far it came.
    constexpr std::size_t kFeed = std::size_t{4} << 20;
    std::size_t taken = 0;
    for (const auto& piece : pieces) {
        for (std::size_t at = 0; at < piece.size(); at += kFeed) {
            const std::size_t size = std::min(kFeed, piece.size() - at);
            stream.next_in = const_cast<Bytef*>(piece.data() + at);
            stream.avail_in = static_cast<uInt>(size);
            if (!run(Z_NO_FLUSH)) return 0;
            taken += size;
            if (consumed) consumed(taken);
        }
    }
    stream.next_in = nullptr;
    stream.avail_in = 0;
    if (!run(Z_FINISH)) return 0;
    return kHeaderSize + stream.total_out;
}

Bytes compress(const Bytes& plain) {
    // What could not be read back is not written.
    if (plain.size() > kMaxDocumentSize) return {};
    const uLong bound = compressBound(static_cast<uLong>(plain.size()));
    Bytes packed(kHeaderSize + bound);
    std::memcpy(packed.data(), kMagic, sizeof kMagic);
    const auto length = static_cast<std::uint32_t>(plain.size());
    for (std::size_t i = 0; i < 4; ++i) {
        packed[sizeof kMagic + i] = static_cast<std::uint8_t>(length >> (8 * i));
    }
    uLongf packedSize = bound;
    if (compress2(packed.data() + kHeaderSize, &packedSize, plain.data(),
                  static_cast<uLong>(plain.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    packed.resize(kHeaderSize + packedSize);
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
