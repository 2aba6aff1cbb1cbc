/*
 * Finds and loads the built shared libraries for the tests, and converts text between UTF-8 and
 * the GBK their routines use. A HostLibrary keeps its handle open for its lifetime, so symbols
 * taken from it must not be used afterwards.
 */
#include "testsupport/host_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/codec.h"

namespace testsupport {

std::string buildDir() {
    const char* dir = std::getenv("TM_BUILD_DIR");
    if (dir != nullptr && *dir != '\0') return dir;
    // Without the variable, the program is taken to lie one directory below the build directory.
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string();
}

std::string libraryPath(const std::string& name) {
    return buildDir() + "/lib/lib" + name + ".so";
}

HostLibrary::HostLibrary(const std::string& name) {
    const std::string path = libraryPath(name);
    // RTLD_NOW makes an unresolved function fail here and not at its first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW);
    if (handle_ != nullptr) return;
    const char* why = dlerror();
    error_ = why != nullptr ? why : "cannot open " + path;
}

HostLibrary::~HostLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
}

void* HostLibrary::symbol(const std::string& name) const {
    return handle_ == nullptr ? nullptr : dlsym(handle_, name.c_str());
}

std::string gbk(std::string_view utf8) {
    // Throws if the text has no GBK form.
    return rt::gbk::fromUtf8(utf8).value();
}

std::string utf8(const char* gbkText) {
    return rt::gbk::toUtf8(gbkText == nullptr ? "" : gbkText).value_or("<not GBK>");
}

}  // namespace testsupport
