// The module's five exports: GBK texts at the boundary, UTF-8 inside.
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "frame/module_state.h"
#include "module/entry_points.h"
#include "runtime/codec.h"

// C linkage keeps each export's plain name for lookup by name, and default visibility keeps it
// exported even under a build that hides symbols.
#define TM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A copy of the caller's text in UTF-8 (a null pointer is the empty text); nullopt, with a line
// on stderr, when it is not valid GBK.
std::optional<std::string> argumentText(const char* gbk, const char* routine) {
    if (gbk == nullptr) return std::string();
    std::optional<std::string> utf8 = rt::gbk::toUtf8(gbk);
    if (!utf8) std::cerr << "testmanage: " << routine << " refused: a text is not valid GBK\n";
    return utf8;
}

// No exception leaves the module.
template <typename Body>
void guarded(const char* routine, Body body) {
    // The body runs to its end or is cut off at the throw; either way the export returns normally.
    // The second handler takes whatever is not derived from std::exception.
    try {
        body();
    } catch (const std::exception& e) {
        std::cerr << "testmanage: " << routine << " stopped: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "testmanage: " << routine << " stopped\n";
    }
}

// The text in GBK, kept in `result` until the same export is called again.
const char* keepResult(std::string& result, const std::string& utf8) {
    // A text that GBK cannot hold becomes empty. The pointer leads into `result`, so it must be a
    // string that outlives the call, never a local of the export.
    result = rt::gbk::fromUtf8(utf8).value_or(std::string());
    return result.c_str();
}

}  // namespace

TM_EXPORT void 外部接口_BUG管理(std::int32_t handle, const char* employeeNo, const char* menuNo) {
    constexpr const char* kName = "外部接口_BUG管理";
    guarded(kName, [&] {
        // Both texts are converted before either is tested, so two bad ones leave two lines on
        // stderr.
        const std::optional<std::string> employee = argumentText(employeeNo, kName);
        const std::optional<std::string> menu = argumentText(menuNo, kName);
        if (!employee || !menu) return;
        testmanage::OpenTestManagement(handle, *employee, *menu);
    });
}

// On 64-bit the block address is pointer-sized.
TM_EXPORT void 外部接口_调用dll(std::int32_t handle, const char* employeeNo, const char* menuNo,
                                const char* routineName, std::intptr_t block, std::int32_t count) {
    constexpr const char* kName = "外部接口_调用dll";
    guarded(kName, [&] {
        const std::optional<std::string> employee = argumentText(employeeNo, kName);
        const std::optional<std::string> menu = argumentText(menuNo, kName);
        if (!employee || !menu) return;
        // The name stays in GBK because DispatchByRoutineName compares bytes; a std::string must
        // not be built from a null pointer.
        const std::string name = routineName != nullptr ? routineName : "";
        // The block is read only for the error-report routine, which needs five texts, each ended
        // by a zero byte: with a count of 4 or a null block nothing is filed.
        testmanage::DispatchByRoutineName(handle, *employee, *menu, name,
                                          reinterpret_cast<const char*>(block), count);
    });
}

TM_EXPORT void 外部接口_发送错误(const char* errorNo, const char* testerNo, const char* version,
                                 const char* errorText, const char* remark) {
    constexpr const char* kName = "外部接口_发送错误";
    guarded(kName, [&] {
        const std::optional<std::string> texts[] = {
            argumentText(errorNo, kName), argumentText(testerNo, kName),
            argumentText(version, kName), argumentText(errorText, kName),
            argumentText(remark, kName)};
        // One text that failed to convert stops the whole report, after argumentText has named the
        // export on stderr for each bad one.
        for (const std::optional<std::string>& text : texts) {
            if (!text) return;
        }
        // The bool answer is dropped, as the export returns nothing: a caller learns of a failed
        // filing only from stderr.
        testmanage::SendErrorReport(*texts[0], *texts[1], *texts[2], *texts[3], *texts[4]);
    });
}

TM_EXPORT const char* 系统接口_取版本信息() {
    // Stays a valid empty text if the body throws before the assignment.
    const char* result = "";
    guarded("系统接口_取版本信息", [&] {
        result = keepResult(testmanage::g_versionTextResult, testmanage::GetVersionText());
    });
    return result;
}

TM_EXPORT const char* 系统接口_取接口信息() {
    const char* result = "";
    guarded("系统接口_取接口信息", [&] {
        // This export has its own string, so a pointer handed out by 系统接口_取版本信息 stays valid across
        // this call.
        result = keepResult(testmanage::g_interfaceTextResult, testmanage::GetInterfaceText());
    });
    return result;
}
