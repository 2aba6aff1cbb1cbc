/*
 * Reads and replaces whole files and works out the directories the program uses, with POSIX calls.
 * A write goes to a temporary file beside the target, which is synced, closed and then renamed
 * over it, so a reader of the path finds either the old content or the complete new one. Two small
 * owner classes close the descriptor and remove the temporary name on every early return. Failures
 * come back as false, an empty optional or an empty string.
 */
#include "runtime/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

namespace rt::files {
namespace {

// Owns one descriptor. Copying is ruled out because two owners would close the same number twice.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, for the error that a delayed write may report only at close.
    bool close() {
        const int fd = fd_;
        // Cleared before closing, so the destructor does not close the number again after another
        // open may have been given it.
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Removes the temporary file unless it was renamed into place.
class TemporaryName {
  public:
    explicit TemporaryName(std::string path) : path_(std::move(path)) {}
    ~TemporaryName() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;

    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

  private:
    std::string path_;
    bool kept_ = false;
};

bool writeFully(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same piece is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the next round continues after those it took.
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string uniqueSuffix() {
    // The process id separates running processes and the atomic counter separates calls within
    // one, including calls from different threads.
    static std::atomic<unsigned> counter{0};
    return ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// A fresh name beside `path`. A long last component is shortened so that the suffix keeps it
// within the file-name limit, never inside a UTF-8 character.
std::string temporaryName(const std::string& path) {
    const std::string suffix = uniqueSuffix();
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t keep = path.size() - start;
    if (keep + suffix.size() > NAME_MAX) {
        // With NAME_MAX 255, a 250-byte last component and the 10-byte suffix ".tmp-123-0" keep
        // 245 bytes of the name.
        keep = NAME_MAX - suffix.size();
        // The byte looked at is the first one dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), the cut is inside a character and moves back to that character's start.
        while (keep > 0 && (static_cast<unsigned char>(path[start + keep]) & 0xC0) == 0x80)
            --keep;
    }
    return path.substr(0, start + keep) + suffix;
}

}  // namespace

std::optional<Bytes> readAll(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::nullopt;
    struct stat info {};
    // Checked on the open descriptor, so the type and size belong to the very file that is read.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    Bytes content;
    // The size is only a hint for the allocation; the loop reads until end of file, so a file that
    // grows or reports size 0 is still read to its end.
    content.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        content.insert(content.end(), buffer, buffer + got);
    }
    return content;
}

bool writeAll(const std::string& path, const Bytes& content) {
    return writeInPieces(path, [&content](const PieceWriter& write) {
        return write(content.data(), content.size());
    });
}

bool writeInPieces(const std::string& path,
                   const std::function<bool(const PieceWriter&)>& produce) {
    if (path.empty() || path.back() == '/') return false;
    struct stat existing {};
    // lstat looks at the link itself, where stat would report the file behind it.
    const bool replacing = ::lstat(path.c_str(), &existing) == 0;
    // Never through a link: the file it points to is not ours to replace.
    if (replacing && !S_ISREG(existing.st_mode)) return false;
    // Only a missing target may be created. Another error, such as a denied search of the
    // directory, leaves unknown what is there.
    if (!replacing && errno != ENOENT) return false;

    // O_EXCL also refuses a link planted at the temporary name.
    std::optional<TemporaryName> temporary;
    // Declared after the temporary name, so on an early return the descriptor is closed first and
    // the name removed second.
    std::optional<FileDescriptor> file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        std::string name = temporaryName(path);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            // The name is taken, perhaps left over from an earlier process with the same id; the
            // next attempt gets a new counter value.
            if (errno == EEXIST) continue;
            return false;
        }
        temporary.emplace(std::move(name));
        file.emplace(fd);
    }
    if (!file) return false;
    // The new file was created under the umask, so it is given the permission bits of the file it
    // replaces.
    if (replacing && ::fchmod(file->get(), existing.st_mode & 07777) != 0) return false;
    const int fd = file->get();
    const PieceWriter write = [fd](const std::uint8_t* data, std::size_t size) {
        return writeFully(fd, data, size);
    };
    // The order matters: the content must have reached the disk, and close must have reported no
    // late error, before the rename makes it visible under the real name.
    if (!produce(write) || ::fsync(fd) != 0 || !file->close()) return false;
    if (::rename(temporary->path().c_str(), path.c_str()) != 0) return false;
    // After the rename the temporary name no longer exists, so the destructor must not try to
    // unlink it.
    temporary->keep();
    return true;
}

// Follows links and accepts every file type: a directory counts, a link to a missing target does
// not.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string runDirectory() {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) return {};
        // readlink cuts a long target without saying so and adds no terminator. Only a length
        // below the buffer size proves that the text is complete; a full buffer of 256 is doubled
        // to 512 and read again.
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    const auto slash = target.rfind('/');
    if (slash == std::string::npos) return {};
    // For a program directly under the root the slash is at 0, and cutting there would leave an
    // empty string.
    return slash == 0 ? "/" : target.substr(0, slash);
}

std::string userTempDirectory() {
    const uid_t user = ::geteuid();
    std::string base = "/tmp";
    // /tmp is shared between users, so the name carries the user id.
    std::string name = "testmanage-" + std::to_string(user);
    // The runtime directory is already the user's own; use it when the session provides one.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        struct stat info {};
        if (::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
            base = runtime;
            name = "testmanage";
        }
    }
    const std::string path = joinPath(base, name);
    const bool created = ::mkdir(path.c_str(), 0700) == 0;
    // An existing entry is acceptable at this point; the checks below decide whether it can be
    // used.
    if (!created && errno != EEXIST) return {};
    // Checked through the opened directory, so nothing can be swapped in between.
    FileDescriptor directory(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!directory.valid()) return {};
    struct stat info {};
    if (::fstat(directory.get(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user) {
        return {};
    }
    if (created) {
        // The umask may have taken bits the owner needs.
        if (::fchmod(directory.get(), 0700) != 0) return {};
    } else if ((info.st_mode & 07777) != 0700) {
        // A directory that was already there with other permission bits is refused, not changed.
        return {};
    }
    return path;
}

std::string joinPath(std::string_view dir, std::string_view name) {
    // Without a directory the name is returned as it is, leading slashes included.
    if (dir.empty()) return std::string(name);
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    // Stops at one character so that the root survives: "/" and "b" give "/b", while "/a//" and
    // "/b" give "/a/b".
    while (dir.size() > 1 && dir.back() == '/')
        dir.remove_suffix(1);
    std::string path(dir);
    if (path.back() != '/') path.push_back('/');
    path.append(name);
    return path;
}

}  // namespace rt::files
