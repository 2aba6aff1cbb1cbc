// Binds the host's routines by name from the seven sibling libraries.
#include "host_routines.h"

#include <dlfcn.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/host.h"
#include "runtime/files.h"
#include "runtime/text.h"

namespace testmanage::host::detail {
namespace {

// Lets a unique_ptr own a dlopen handle. The loader counts opens, so each successful dlopen needs
// one dlclose of its own.
struct LibraryCloser {
    void operator()(void* handle) const {
        if (handle != nullptr) dlclose(handle);
    }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

// The pointers in `routines` lead into the code of `libraries`, so they are usable only while
// those handles stay open.
struct BindingState {
    HostRoutines routines;
    std::vector<LibraryHandle> libraries;
    // Gives missingHostRoutine() an answer before the first attempt to bind.
    std::string missing = "testmanage: the host routines are not bound";
    bool bound = false;
};

// Built on first use, so it is ready even when called while other static objects are still being
// constructed.
BindingState& bindingState() {
    static BindingState state;
    return state;
}

// The directory of the library (or program) that holds the address.
std::string directoryHolding(const void* address) {
    // dladdr returns 0 when no loaded file holds the address. "/opt/app/libx.so" gives "/opt/app";
    // a name without a slash gives an empty text, which searchDirectories() drops.
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string path = info.dli_fname;
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash);
}

// Beside the module first; then beside the runtime, where the build and an installation put the
// host libraries too. A sanitizer's interposed dlopen loses the caller's own library path, so
// the loader's search alone would not find them from a test program.
std::vector<std::string> searchDirectories() {
    // Serves only for its address, which lies in the module this code is linked into.
    static const char anchor = 0;
    std::vector<std::string> directories;
    for (const std::string& dir :
         {directoryHolding(&anchor),
          directoryHolding(reinterpret_cast<const void*>(&rt::files::runDirectory))}) {
        // Module and runtime often share a directory; the second is then dropped, so the list
        // holds at most two entries and error texts name no place twice.
        if (!dir.empty() && (directories.empty() || directories.front() != dir)) {
            directories.push_back(dir);
        }
    }
    return directories;
}

// Does the work of one bindFrom() call: open() finds a library, bind() fills one slot from it. A
// failure is noted and does not stop the run, so whatever can be bound still is.
class Binder {
  public:
    Binder(std::vector<std::string> directories, bool useDefaultSearch, BindingState& state)
        : directories_(std::move(directories)),
          useDefaultSearch_(useDefaultSearch),
          state_(state) {}

    // The library's handle, or null after noting why it is missing.
    void* open(const char* file) {
        void* handle = nullptr;
        // Stays the reason only when no directory holds the file and the loader's search is off;
        // otherwise a failed dlopen supplies its own text.
        std::string error = "not found in " + rt::text::join(directories_, ", ");
        bool found = false;
        for (const std::string& dir : directories_) {
            const std::string path = rt::files::joinPath(dir, file);
            if (!rt::files::exists(path)) continue;
            // Set before the load is tried. A file that exists but cannot be loaded therefore ends
            // the search, and its error is reported instead of another copy being taken from
            // elsewhere.
            found = true;
            // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the
            // binding and not some later call. RTLD_LOCAL keeps its symbols from serving libraries
            // loaded afterwards.
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) error = lastDlError();
            break;
        }
        if (!found && useDefaultSearch_) {
            // A name without a slash makes dlopen search the loader's usual places.
            handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr) error = lastDlError();
        }
        if (handle == nullptr) {
            noteMissing(std::string("testmanage: host library ") + file + " is missing: " + error);
            return nullptr;
        }
        // The state owns the handle from here on. The raw value returned is only for dlsym and
        // must not be closed by the caller.
        state_.libraries.emplace_back(handle);
        return handle;
    }

    template <typename Fn>
    void bind(void* library, const char* file, const char* name, Fn& slot) {
        // open() has already noted why the library is missing; a second line would add nothing.
        if (library == nullptr) return;
        dlerror();
        void* symbol = dlsym(library, name);
        // The slot keeps its null, which the wrappers test before they call.
        if (symbol == nullptr) {
            noteMissing(std::string("testmanage: routine ") + name + " is missing from " + file);
            return;
        }
        // dlsym knows no types. Fn comes from the slot, so the declaration in HostRoutines must
        // match the exported function exactly; the compiler cannot check it.
        slot = reinterpret_cast<Fn>(symbol);
    }

    bool complete() const { return firstMissing_.empty(); }
    std::string firstMissing() const { return firstMissing_; }

  private:
    // dlerror returns null when no error is pending, and a std::string must not be built from
    // null.
    static std::string lastDlError() {
        const char* error = dlerror();
        return error != nullptr ? error : "unknown reason";
    }
    void noteMissing(std::string line) {
        // Later failures are dropped, so the message names the first one in binding order.
        if (firstMissing_.empty()) firstMissing_ = std::move(line);
    }

    std::vector<std::string> directories_;
    bool useDefaultSearch_;
    BindingState& state_;
    std::string firstMissing_;
};

}  // namespace

// bindFrom() and paneButtonPicturePath() use the same index pair for this table and for the slots,
// so both must be reordered together.
const char* const kPaneButtonRoutines[3][4] = {
    {"外部接口_界面色_取最小化正常图片", "外部接口_界面色_取最小化点燃图片",
     "外部接口_界面色_取最小化禁止图片", "外部接口_界面色_取最小化按下图片"},
    {"外部接口_界面色_取最大化正常图片", "外部接口_界面色_取最大化点燃图片",
     "外部接口_界面色_取最大化禁止图片", "外部接口_界面色_取最大化按下图片"},
    {"外部接口_界面色_取恢复正常图片", "外部接口_界面色_取恢复点燃图片",
     "外部接口_界面色_取恢复禁止图片", "外部接口_界面色_取恢复按下图片"}};

// The reference stays valid, but its contents change with each bind or unbind. Do not keep a
// pointer copied out of it across either.
const HostRoutines& routines() {
    return bindingState().routines;
}

void unbind() {
    BindingState& state = bindingState();
    // Cleared before the libraries close, so no slot is left pointing into unloaded code.
    state.routines = HostRoutines{};
    state.bound = false;
    state.missing = "testmanage: the host routines are not bound";
    // Closed in reverse order of opening.
    while (!state.libraries.empty())
        state.libraries.pop_back();
}

bool bindFrom(const std::vector<std::string>& directories, bool useDefaultSearch) {
    // Whatever was bound is gone from here on, even if the new binding fails; there is no way back
    // to the old one.
    unbind();
    BindingState& state = bindingState();
    HostRoutines& r = state.routines;
    Binder b(directories, useDefaultSearch, state);

    constexpr const char* kCommon = "libhostcommon.so";
    // Each library has its own block: when one cannot be opened its slots stay null and the next
    // library is still tried.
    if (void* lib = b.open(kCommon); lib != nullptr) {
        b.bind(lib, kCommon, "外部接口_单项查询", r.querySingle);
        b.bind(lib, kCommon, "外部接口_多项查询", r.queryRecordSet);
        b.bind(lib, kCommon, "外部接口_执行语句", r.executeStatement);
        b.bind(lib, kCommon, "外部接口_记录是否存在", r.recordExists);
        b.bind(lib, kCommon, "外部接口_取服务器时间", r.serverTime);
        b.bind(lib, kCommon, "外部接口_版本需求检查", r.checkVersions);
        b.bind(lib, kCommon, "外部接口_取权限", r.fetchPermissions);
        b.bind(lib, kCommon, "外部接口_信息框", r.showMessage);
        b.bind(lib, kCommon, "外部接口_取主标题", r.mainTitle);
        b.bind(lib, kCommon, "外部接口_取副标题", r.subTitle);
    }
    constexpr const char* kBase = "libhostbase.so";
    if (void* lib = b.open(kBase); lib != nullptr) {
        b.bind(lib, kBase, "外部接口_错误报告", r.reportError);
        b.bind(lib, kBase, "外部接口_日志报告", r.writeLog);
        b.bind(lib, kBase, "外部接口_开始事务", r.beginTransaction);
        b.bind(lib, kBase, "外部接口_回滚事务", r.rollbackTransaction);
        b.bind(lib, kBase, "外部接口_保存事务", r.commitTransaction);
        b.bind(lib, kBase, "外部接口_关于", r.about);
    }
    constexpr const char* kLogin = "libhostlogin.so";
    if (void* lib = b.open(kLogin); lib != nullptr) {
        b.bind(lib, kLogin, "外部接口_连接数据库", r.connectDatabase);
    }
    constexpr const char* kPick = "libhostpick.so";
    if (void* lib = b.open(kPick); lib != nullptr) {
        b.bind(lib, kPick, "外部接口_取默认方案编号", r.defaultScheme);
        b.bind(lib, kPick, "外部接口_刷新超表", r.refreshList);
        b.bind(lib, kPick, "外部接口_筛选", r.filter);
    }
    constexpr const char* kLayout = "libhostlayout.so";
    if (void* lib = b.open(kLayout); lib != nullptr) {
        b.bind(lib, kLayout, "外部接口_调整窗口_初始化", r.layoutInit);
        b.bind(lib, kLayout, "外部接口_调整窗口_执行", r.layoutPane);
        b.bind(lib, kLayout, "外部接口_调整窗口_执行分割条", r.layoutSplitter);
    }
    constexpr const char* kSkin = "libhostskin.so";
    if (void* lib = b.open(kSkin); lib != nullptr) {
        b.bind(lib, kSkin, "外部接口_界面色_取背景颜色", r.backgroundColor);
        b.bind(lib, kSkin, "外部接口_界面色_取边框颜色", r.borderColor);
        b.bind(lib, kSkin, "外部接口_界面色_取工具条图片组", r.toolbarPictureGroup);
        b.bind(lib, kSkin, "外部接口_界面色_取超级按钮图片组", r.superButtonPictureGroup);
        b.bind(lib, kSkin, "外部接口_界面色_取树型框小图片图片组", r.treePictureGroup);
        b.bind(lib, kSkin, "外部接口_界面色_取子窗口图片", r.bannerPicture);
        for (int button = 0; button < 3; ++button) {
            for (int picture = 0; picture < 4; ++picture) {
                b.bind(lib, kSkin, kPaneButtonRoutines[button][picture],
                       r.paneButtonPicture[button][picture]);
            }
        }
    }
    constexpr const char* kConfig = "libhostconfig.so";
    if (void* lib = b.open(kConfig); lib != nullptr) {
        b.bind(lib, kConfig, "外部接口_取配置", r.config);
        b.bind(lib, kConfig, "外部接口_类别设置", r.categorySettings);
    }

    // A false result does not undo anything: the libraries that opened stay open and their
    // routines can be called. Call unbind() to drop them.
    state.bound = b.complete();
    state.missing = b.firstMissing();
    return state.bound;
}

}  // namespace testmanage::host::detail

namespace testmanage::host {

bool bindHostRoutines(std::string* missing) {
    const bool bound = detail::bindFrom(detail::searchDirectories(), true);
    // The out text is optional; on success it is emptied, so an old message does not linger in it.
    if (missing != nullptr) *missing = bound ? std::string() : missingHostRoutine();
    return bound;
}

bool bindHostRoutinesFrom(const std::string& directory, std::string* missing) {
    // Only the given directory counts. With the loader's search off, a library absent there is
    // reported missing even if it is installed elsewhere.
    const bool bound = detail::bindFrom({directory}, false);
    if (missing != nullptr) *missing = bound ? std::string() : missingHostRoutine();
    return bound;
}

void releaseHostRoutines() {
    detail::unbind();
}

bool hostRoutinesBound() {
    return detail::bindingState().bound;
}

// Refers to the shared state, so the text changes with the next bind or unbind; copy it to keep
// it.
const std::string& missingHostRoutine() {
    return detail::bindingState().missing;
}

}  // namespace testmanage::host
