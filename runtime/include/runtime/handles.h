#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace rt {

// Hands out 32-bit handles (> 0; 0 means none) for objects the registry owns. Handles are not
// reused while the process lives, so a stale handle never names a newer object.
template <typename T>
class HandleRegistry {
  public:
    std::int32_t add(std::unique_ptr<T> object) {
        std::lock_guard lock(mutex_);
        const std::int32_t handle = ++last_;
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    T* find(std::int32_t handle) const {
        std::lock_guard lock(mutex_);
        const auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second.get();
    }
    std::unique_ptr<T> take(std::int32_t handle) {
        std::lock_guard lock(mutex_);
        const auto it = objects_.find(handle);
        if (it == objects_.end()) return nullptr;
        auto object = std::move(it->second);
        objects_.erase(it);
        return object;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return objects_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::unique_ptr<T>> objects_;
    std::int32_t last_ = 0;
};

}  // namespace rt
