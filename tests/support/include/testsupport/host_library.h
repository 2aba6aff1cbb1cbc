#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// The build directory: $TM_BUILD_DIR, else the one this test program was built into (bin/..).
std::string buildDir();
// <build>/lib/lib<name>.so, where the build puts the stand-in libraries and the module.
std::string libraryPath(const std::string& name);

// A library of the build opened by path, as the module opens the stand-ins; closed again by the
// destructor.
class HostLibrary {
  public:
    explicit HostLibrary(const std::string& name);
    ~HostLibrary();
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why it did not open, as the loader said at the time; empty once it is open.
    const std::string& error() const { return error_; }

    // The routine exported under `name`, called through `Signature`; nullptr without one.
    template <typename Signature>
    Signature* routine(const std::string& name) const {
        return reinterpret_cast<Signature*>(symbol(name));
    }

  private:
    void* symbol(const std::string& name) const;

    void* handle_ = nullptr;
    std::string error_;
};

// The host routines take and give GBK texts. gbk() is for texts the test knows to be GBK;
// utf8() answers "<not GBK>" for a result that is not, and "" for a null result.
std::string gbk(std::string_view utf8);
std::string utf8(const char* gbkText);

}  // namespace testsupport
