#include "runtime/codec.h"

#include <iconv.h>

#include <cerrno>

namespace rt::gbk {
namespace {

// glibc's GBK also maps the euro sign to the single byte 0x80, which the server's gbk charset
// rejects; we keep to what the server stores.
constexpr std::string_view kEuroUtf8 = "\xE2\x82\xAC";
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

enum class Outcome { Done, Invalid, Incomplete, Unavailable };

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (available()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts from the front of `in`, appending to `out`; on a stop `in` starts at the
    // offending bytes.
    Outcome convert(std::string_view& in, std::string& out) {
        if (!available()) return Outcome::Unavailable;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[4096];
        while (!in.empty()) {
            char* inPtr = const_cast<char*>(in.data());
            std::size_t inLeft = in.size();
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            in.remove_prefix(in.size() - inLeft);
            if (result != static_cast<std::size_t>(-1)) {
                // A nonzero count means an approximation was made: not a faithful conversion.
                if (result != 0) return Outcome::Invalid;
                continue;
            }
            if (error == E2BIG) continue;
            return error == EINVAL ? Outcome::Incomplete : Outcome::Invalid;
        }
        return Outcome::Done;
    }

  private:
    bool available() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t cd_;
};

// One converter per thread and direction: iconv_t is stateful and not shareable.
Converter& encoder() {
    thread_local Converter converter("GBK", "UTF-8");
    return converter;
}

Converter& decoder() {
    thread_local Converter converter("UTF-8", "GBK");
    return converter;
}

void replaceEuro(std::string& utf8) {
    for (auto at = utf8.find(kEuroUtf8); at != std::string::npos;
         at = utf8.find(kEuroUtf8, at + kReplacementUtf8.size())) {
        utf8.replace(at, kEuroUtf8.size(), kReplacementUtf8);
    }
}

std::string replaceNonAscii(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out.push_back(c);
        } else {
            out.append(kReplacementUtf8);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> fromUtf8(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    if (utf8.find(kEuroUtf8) != std::string_view::npos) return std::nullopt;
    std::string out;
    out.reserve(utf8.size());
    if (encoder().convert(utf8, out) != Outcome::Done) return std::nullopt;
    return out;
}

std::optional<std::string> toUtf8(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    if (decoder().convert(gbk, out) != Outcome::Done) return std::nullopt;
    // No two-byte code decodes to the euro sign, so one in the output came from a lone 0x80.
    if (out.find(kEuroUtf8) != std::string::npos) return std::nullopt;
    return out;
}

std::string toUtf8Lenient(std::string_view gbk) {
    if (isAscii(gbk)) return std::string(gbk);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    while (!gbk.empty()) {
        const Outcome outcome = decoder().convert(gbk, out);
        if (outcome == Outcome::Done) break;
        if (outcome == Outcome::Unavailable) return replaceNonAscii(gbk);
        out.append(kReplacementUtf8);
        if (outcome == Outcome::Incomplete) break;
        // A lead byte swallows a non-ASCII trail it cannot pair with; an ASCII byte after it
        // stays itself, so a broken character never eats the markup that follows.
        const auto lead = static_cast<unsigned char>(gbk.front());
        const bool pairs = gbk.size() > 1 && static_cast<unsigned char>(gbk[1]) >= 0x80;
        gbk.remove_prefix(lead >= 0x81 && lead <= 0xFE && pairs ? 2 : 1);
    }
    replaceEuro(out);
    return out;
}

}  // namespace rt::gbk
