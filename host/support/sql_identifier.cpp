/*
 * Checks a name against a fixed set of characters, decoding UTF-8 by hand, and wraps names in back
 * quotes without any escaping, so the check has to come before the quoting.
 */
#include "hostsupport/sql_identifier.h"

namespace hostsupport {

bool isPlainIdentifier(std::string_view utf8) {
    // Without this an empty name would pass, as the loop would find nothing to refuse.
    if (utf8.empty()) return false;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            const bool plain = (lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z') ||
                               (lead >= '0' && lead <= '9') || lead == '_';
            if (!plain) return false;
            ++i;
            continue;
        }
        // Every ideograph of the range is a three-byte sequence 1110xxxx 10xxxxxx 10xxxxxx.
        if ((lead & 0xF0) != 0xE0 || i + 2 >= utf8.size()) return false;
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        const auto third = static_cast<unsigned char>(utf8[i + 2]);
        if ((second & 0xC0) != 0x80 || (third & 0xC0) != 0x80) return false;
        // For example, the bytes E4 B8 80 give 0x4000 | 0x0E00 | 0 = 0x4E00, the lowest value
        // accepted.
        const unsigned codePoint =
            ((lead & 0x0Fu) << 12) | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        if (codePoint < 0x4E00 || codePoint > 0x9FA5) return false;
        i += 3;
    }
    return true;
}

std::string backQuoted(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size() + 2);
    quoted += '`';
    quoted += name;
    quoted += '`';
    return quoted;
}

}  // namespace hostsupport
