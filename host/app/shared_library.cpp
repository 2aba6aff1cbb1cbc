/*
 * Wraps one dlopen handle with a single owner: open replaces what was loaded before, a move hands
 * the handle over, and the destructor closes it. Pointers obtained through symbol must not be used
 * after that.
 */
#include "shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace testhost {

SharedLibrary::~SharedLibrary() {
    close();
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        close();
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool SharedLibrary::open(const std::string& path, std::string* error) {
    close();
    // Discards any older loader error, so the text read after a failure belongs to this dlopen.
    dlerror();
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        if (error != nullptr) *error = reason != nullptr ? reason : "unknown reason";
        return false;
    }
    path_ = path;
    return true;
}

void* SharedLibrary::symbol(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

void SharedLibrary::close() {
    if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
}

}  // namespace testhost
