// 外部接口_调用dll: one of the two public routines by name, with its texts in a memory block.
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "module/entry_points.h"
#include "runtime/codec.h"

namespace testmanage {
namespace {

// The names as the host sends them: compared as GBK bytes.
const std::string& openRoutineName() {
    static const std::string name = rt::gbk::fromUtf8("外部接口_BUG管理").value_or("");
    return name;
}
const std::string& sendErrorRoutineName() {
    static const std::string name = rt::gbk::fromUtf8("外部接口_发送错误").value_or("");
    return name;
}

constexpr std::int32_t kSendErrorTexts = 5;

}  // namespace

void UnpackArgumentBlock(std::int32_t count, const char* block, std::vector<std::string>& texts) {
    texts.clear();
    if (block == nullptr) return;
    const char* at = block;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t length = std::strlen(at);
        texts.emplace_back(at, length);
        at += length + 1;
    }
}

void DispatchByRoutineName(std::int32_t handle, std::string_view employeeNo,
                           std::string_view menuNo, std::string_view routineNameGbk,
                           const char* block, std::int32_t count) {
    if (routineNameGbk == openRoutineName()) {
        OpenTestManagement(handle, employeeNo, menuNo);
        return;
    }
    if (routineNameGbk != sendErrorRoutineName()) return;
    // Only the five texts the report takes are read: the block may hold no more than the count.
    if (block == nullptr || count < kSendErrorTexts) return;
    std::vector<std::string> texts;
    UnpackArgumentBlock(kSendErrorTexts, block, texts);
    std::vector<std::string> utf8;
    for (const std::string& text : texts) {
        std::optional<std::string> converted = rt::gbk::toUtf8(text);
        if (!converted) {
            std::cerr << "testmanage: 外部接口_发送错误 not filed: a text is not valid GBK\n";
            return;
        }
        utf8.push_back(std::move(*converted));
    }
    SendErrorReport(utf8[0], utf8[1], utf8[2], utf8[3], utf8[4]);
}

}  // namespace testmanage
