#include "weatherlog/safe_save.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/read_all.hpp"
#include "platform/write_all.hpp"

namespace nimbo {
namespace {

constexpr std::time_t kStaleSeconds = 3600;
constexpr std::size_t kRandomPart = 6;  // the XXXXXX of a temporary's name

int make_temp_cloexec(char* name_template) { return ::mkostemp(name_template, O_CLOEXEC); }

std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a chain of symbolic links to the path of the file it ends at (which need not exist).
// Empty when the chain is too long or a link cannot be read.
std::string resolve_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return {};
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : directory_of(path) + "/" + target;
    }
    return {};
}

// The full path of a resolved target, so that two names of one file compare equal.
std::string full_path(const std::string& target) {
    char dir[PATH_MAX];
    if (::realpath(directory_of(target).c_str(), dir) == nullptr) return target;
    std::string d = dir;
    return (d == "/" ? d : d + "/") + base_of(target);
}

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) { return nimbo::write_all(file_ops.write, fd, bytes.data(), bytes.size()); }

// Copies everything from the start of `from` over the start of `to`, with the given write.
bool copy_file(int from, int to, ssize_t (*write)(int, const void*, std::size_t)) {
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return false;
    std::uint8_t buf[65536];
    for (;;) {
        ssize_t n = read_all(file_ops.read, from, buf, sizeof buf);
        if (n < 0) return false;
        if (!nimbo::write_all(write, to, buf, static_cast<std::size_t>(n))) return false;
        if (static_cast<std::size_t>(n) < sizeof buf) return true;
    }
}

// Makes a rename or unlink durable; a failure here no longer puts the new content at risk.
void sync_directory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool is_temporary_of(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kRandomPart || entry.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
        char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// Temporaries of this month that a killed save left behind: this user's, older than an hour.
void remove_stale_temporaries(const std::string& dir, const std::string& base) {
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    const std::string prefix = "." + base + ".";
    const std::time_t now = std::time(nullptr);
    while (const dirent* e = ::readdir(d)) {
        if (!is_temporary_of(e->d_name, prefix)) continue;
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && now - st.st_mtime > kStaleSeconds)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

struct Target {
    std::string path, dir, base;
    bool exists = false;
    struct stat st {};
    int fd = -1;  // open for writing when it exists
};

// Writes over the old file itself, keeping its inode, links and owner. The old content is first
// copied to `.NAME~XXXXXX` beside it, which puts it back if anything fails; the copy stays only
// when even that fails, as the one complete old version.
SaveResult save_in_place(const Target& t, std::span<const std::uint8_t> bytes) {
    int old = ::open(t.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (old < 0) return SaveResult::CantWrite;
    std::string backup = t.dir + "/." + t.base + "~XXXXXX";
    int copy = file_ops.make_temp(backup.data());
    if (copy < 0) {
        ::close(old);
        return SaveResult::CantWrite;
    }
    bool copied = copy_file(old, copy, file_ops.write) && file_ops.fsync(copy) == 0;
    ::close(old);
    if (!copied) {
        ::close(copy);
        ::unlink(backup.c_str());
        return SaveResult::CantWrite;
    }
    bool ok = ::lseek(t.fd, 0, SEEK_SET) == 0 && write_all(t.fd, bytes) &&
              ::ftruncate(t.fd, static_cast<off_t>(bytes.size())) == 0;
    // A write by another user clears set-user-ID itself; the owner's must drop it here.
    if (ok && (t.st.st_mode & (S_ISUID | S_ISGID))) ::fchmod(t.fd, t.st.st_mode & 01777);
    ok = ok && file_ops.fsync(t.fd) == 0;
    bool keep_copy = false;
    if (!ok) {
        bool back = copy_file(copy, t.fd, ::write) && ::ftruncate(t.fd, t.st.st_size) == 0 && ::fsync(t.fd) == 0;
        keep_copy = !back;
    }
    ::close(copy);
    if (!keep_copy) ::unlink(backup.c_str());
    sync_directory(t.dir);
    return ok ? SaveResult::Stored : SaveResult::CantWrite;
}

// Writes a temporary beside the target and renames it over. Nothing when the temporary cannot
// take the old file's owner and group: then the file must be written in place.
std::optional<SaveResult> save_by_rename(const Target& t, std::span<const std::uint8_t> bytes) {
    std::string temp = t.dir + "/." + t.base + ".XXXXXX";
    int fd = file_ops.make_temp(temp.data());
    if (fd < 0) {
        // Creating a file where the user may not is what an open for writing would refuse.
        bool refused = errno == EACCES || errno == EPERM || errno == EROFS;
        return !t.exists && refused ? SaveResult::CantOpen : SaveResult::CantWrite;
    }
    mode_t mode = new_file_mode();
    if (t.exists) {
        mode = t.st.st_mode & 01777;
        struct stat mine;
        bool owner_kept = ::fstat(fd, &mine) == 0 &&
                          ((mine.st_uid == t.st.st_uid && mine.st_gid == t.st.st_gid) ||
                           ::fchown(fd, t.st.st_uid, t.st.st_gid) == 0);
        if (!owner_kept) {
            file_ops.close(fd);
            ::unlink(temp.c_str());
            return std::nullopt;
        }
    }
    bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && file_ops.fsync(fd) == 0;
    // The descriptor is given up whatever close reports; a failed close fails the save.
    if (file_ops.close(fd) != 0) ok = false;
    if (ok && file_ops.rename(temp.c_str(), t.path.c_str()) == 0) {
        sync_directory(t.dir);
        return SaveResult::Stored;
    }
    ::unlink(temp.c_str());
    return SaveResult::CantWrite;
}

}  // namespace

FileOps system_file_ops() { return FileOps{make_temp_cloexec, ::write, ::fsync, ::close, ::rename, ::read}; }
FileOps file_ops = system_file_ops();

FileStamp stamp_of(const std::string& path, const struct stat& st) {
    return FileStamp{path, st.st_dev, st.st_ino, st.st_size,
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

FileStamp stamp_open_file(int fd, const char* name) {
    struct stat st;
    std::string target = resolve_links(name);
    if (target.empty() || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return stamp_of(full_path(target), st);
}

SaveResult save_file(const char* name, std::span<const std::uint8_t> bytes, const SaveConfirm& confirm, FileStamp* saved) {
    Target t;
    t.path = resolve_links(name);
    if (t.path.empty()) return SaveResult::CantOpen;
    t.dir = directory_of(t.path);
    t.base = base_of(t.path);
    if (::stat(t.path.c_str(), &t.st) == 0) {
        if (!S_ISREG(t.st.st_mode)) return SaveResult::CantOpen;
        // Refused when this user could not open the file for writing.
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (t.fd < 0 || ::fstat(t.fd, &t.st) != 0 || !S_ISREG(t.st.st_mode)) {
            if (t.fd >= 0) ::close(t.fd);
            return SaveResult::CantOpen;
        }
        t.exists = true;
    } else {
        struct stat dir;
        if (errno != ENOENT || ::stat(t.dir.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return SaveResult::CantOpen;
    }
    const std::string full = full_path(t.path);
    if (confirm && !confirm(t.exists ? stamp_of(full, t.st) : FileStamp{})) {
        if (t.fd >= 0) ::close(t.fd);
        return SaveResult::NotConfirmed;
    }
    remove_stale_temporaries(t.dir, t.base);

    std::optional<SaveResult> result;
    if (!t.exists || t.st.st_nlink <= 1) result = save_by_rename(t, bytes);
    if (!result) result = save_in_place(t, bytes);
    if (t.fd >= 0) ::close(t.fd);
    struct stat now;
    if (*result == SaveResult::Stored && saved != nullptr && ::stat(t.path.c_str(), &now) == 0) *saved = stamp_of(full, now);
    return *result;
}

}  // namespace nimbo
