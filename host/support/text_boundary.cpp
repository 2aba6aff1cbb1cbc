/*
 * Converts between the GBK texts of the host routines and UTF-8, turning a null argument into
 * empty text before the codec sees it.
 */
#include "hostsupport/text_boundary.h"

#include "runtime/codec.h"

namespace hostsupport {

std::optional<std::string> utf8Argument(const char* gbk) {
    if (gbk == nullptr) return std::string();
    return rt::gbk::toUtf8(gbk);
}

std::string journalText(const char* gbk) {
    if (gbk == nullptr) return {};
    return rt::gbk::toUtf8Lenient(gbk);
}

std::string journalInt(std::int32_t value) {
    return std::to_string(value);
}

const char* gbkResult(std::string& slot, std::string_view utf8, std::string_view fallback) {
    std::optional<std::string> gbk = rt::gbk::fromUtf8(utf8);
    slot = gbk ? std::move(*gbk) : std::string(fallback);
    // Points into slot, so it is valid only until slot is changed or destroyed.
    return slot.c_str();
}

}  // namespace hostsupport
