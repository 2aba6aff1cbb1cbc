// Judges the module's requirement list: sibling modules at a minimum version (from
// host_module_version), then the runtime libraries the module needs loaded.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostsupport/call_journal.h"
#include "hostsupport/export.h"
#include "hostsupport/text_boundary.h"
#include "hostsupport/version_script.h"
#include "runtime/db.h"
#include "runtime/text.h"
#include "runtime/ui/message_box.h"

namespace {

using Version = std::vector<std::uint64_t>;

// Dotted decimal parts, each compared as an integer ("2.0.00.06.1230"); nullopt when malformed.
std::optional<Version> parseVersion(std::string_view text) {
    if (text.empty()) return std::nullopt;
    Version parts;
    for (const std::string& part : rt::text::split(text, ".")) {
        // Up to 18 digits cannot overflow the part.
        if (part.empty() || part.size() > 18) return std::nullopt;
        std::uint64_t value = 0;
        for (const char digit : part) {
            if (digit < '0' || digit > '9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        }
        parts.push_back(value);
    }
    return parts;
}

// Missing trailing parts count as 0, so "2.0" equals "2.0.0".
bool atLeast(const Version& installed, const Version& minimum) {
    const std::size_t count = std::max(installed.size(), minimum.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t a = i < installed.size() ? installed[i] : 0;
        const std::uint64_t b = i < minimum.size() ? minimum[i] : 0;
        if (a != b) return a > b;
    }
    return true;
}

// Empty when the sibling line is met, else why not.
std::string checkSibling(std::int32_t conn, const std::string& line) {
    const std::vector<std::string> fields = rt::text::split(line, ",");
    if (fields.size() != 3 || fields[0].empty() || fields[2] != "至少") {
        return "无法识别的需求：" + line;
    }
    const std::string& file = fields[0];
    const std::optional<Version> minimum = parseVersion(fields[1]);
    if (!minimum) return "无法识别的需求：" + line;

    const std::optional<std::string> quoted = rt::db::quote(conn, file);
    if (!quoted) return "无法识别的需求：" + line;
    rt::db::RecordSet set(rt::db::query(
        conn, "select version from host_module_version where file_name = " + *quoted));
    if (!set.valid()) return "无法读取模块 " + file + " 的版本：" + rt::db::lastError(conn);
    if (rt::db::atEnd(set.handle())) {
        return "缺少模块 " + file + "（至少需要版本 " + fields[1] + "）";
    }
    const std::string installedText = rt::db::fieldText(set.handle(), "version");
    const std::optional<Version> installed = parseVersion(installedText);
    if (!installed || !atLeast(*installed, *minimum)) {
        return "模块 " + file + " 的版本 " + installedText + " 过低（至少需要版本 " + fields[1] +
               "）";
    }
    return {};
}

bool libraryFound(const std::string& name) {
    void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) handle = dlopen(name.c_str(), RTLD_LAZY);
    if (handle == nullptr) return false;
    dlclose(handle);
    return true;
}

// Every unmet line, in the order of the list.
std::vector<std::string> unmetRequirements(std::int32_t conn, const std::string& list) {
    std::vector<std::string> problems;
    bool inLibraries = false;
    for (const std::string& line : rt::text::split(list, "\r\n")) {
        if (line.empty()) {
            // The first empty line separates the two sections; a list may end with CR LF.
            inLibraries = true;
            continue;
        }
        if (!inLibraries) {
            std::string problem = checkSibling(conn, line);
            if (!problem.empty()) problems.push_back(std::move(problem));
        } else if (line.find_first_of(",\r\n") != std::string::npos) {
            problems.push_back("无法识别的需求：" + line);
        } else if (!libraryFound(line)) {
            problems.push_back("找不到运行库 " + line);
        }
    }
    return problems;
}

}  // namespace

HOST_ROUTINE std::int32_t 外部接口_版本需求检查(std::int32_t conn, const char* requirements) {
    hostsupport::journal::record("外部接口_版本需求检查", {hostsupport::journalInt(conn),
                                                           hostsupport::journalText(requirements)});
    // A test that scripted the answer stands where the person's installation would.
    if (const std::optional<std::int32_t> scripted = hostsupport::versions::takeAnswer()) {
        return *scripted;
    }
    const std::optional<std::string> list = hostsupport::utf8Argument(requirements);
    const std::vector<std::string> problems =
        list ? unmetRequirements(conn, *list)
             : std::vector<std::string>{"需求清单不是有效的 GBK 文本"};
    if (problems.empty()) return 1;
    // The caller stops without a message of its own, so the person learns here why.
    rt::ui::messageBox("提示", "模块的运行条件不满足：\n" + rt::text::join(problems, "\n"),
                       rt::ui::MessageButtons::Ok, rt::ui::MessageIcon::Warning);
    return 0;
}
