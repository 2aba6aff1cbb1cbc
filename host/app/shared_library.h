#pragma once

#include <string>

// A shared library opened by path for the life of the object.
namespace testhost {

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // false with the loader's reason in *error.
    bool open(const std::string& path, std::string* error);
    bool isOpen() const { return handle_ != nullptr; }
    const std::string& path() const { return path_; }

    // A routine by its exact (UTF-8) name; nullptr when the library lacks it.
    template <typename Signature>
    Signature* routine(const char* name) const {
        return reinterpret_cast<Signature*>(symbol(name));
    }

  private:
    void* symbol(const char* name) const;
    void close();

    void* handle_ = nullptr;
    std::string path_;
};

}  // namespace testhost
