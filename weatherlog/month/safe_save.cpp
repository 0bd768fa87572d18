#include "weatherlog/month/safe_save.hpp"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/core/read_all.hpp"
#include "platform/core/write_all.hpp"

namespace nimbo {
namespace {

constexpr int kLockWaitMs = 5000;          // longest wait for another save of the file to finish
constexpr off_t kMostComparedBytes = 1 << 20;  // a file larger than this is compared by its status only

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

// The name of one of the files a save makes beside the resolved path `path`.
std::string beside(const std::string& path, const std::string& kind) {
    const std::string dir = directory_of(path);
    return (dir == "/" ? dir : dir + "/") + "." + base_of(path) + kFileMark + kind;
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

void remove_own(const std::string& name, bool any_age) { remove_leftover(name, any_age); }

struct Target {
    std::string path, dir, base, full;
    bool exists = false;
    bool locked = false;  // this save holds the file's lock: no other save of it is under way
    struct stat st {};
    int fd = -1;  // open for writing when it exists
};

// The bytes of the file open on fd, read through its name; empty when they cannot be read.
std::vector<std::uint8_t> content_of(const Target& t) {
    FileRead got = read_file(t.path, kMostComparedBytes);
    if (!got.ok() || got.st.st_dev != t.st.st_dev || got.st.st_ino != t.st.st_ino) return {};
    return std::move(got.bytes);
}

FileStamp existing_stamp(const Target& t) {
    if (!t.exists) return {};
    FileStamp s = stamp_of(t.full, t.st);
    s.bytes = content_of(t);
    return s;
}

// Waits its turn behind any other save of the file. False when the turn did not come in time;
// a file system without locks is written unlocked.
bool lock(Target& t) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    for (;;) {
        if (::flock(t.fd, LOCK_EX | LOCK_NB) == 0) return t.locked = true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

SaveResult failed(SaveReport& r, int error) {
    r.error = error;
    return SaveResult::CantWrite;
}

// Writes over the old file itself, keeping its inode, links and owner. The old content is first
// copied under the partial name, flushed and only then given the backup's name; the backup puts
// it back if anything fails, and stays only when even that fails, as the one complete old version.
// A backup a killed save left is kept as it is until a save succeeds: the file beside it may be
// torn, so this save's copy of it stays under the partial name and goes when the save ends.
SaveResult save_in_place(const Target& t, std::span<const std::uint8_t> bytes, SaveReport& r) {
    const std::string partial = beside(t.path, "partial"), backup = beside(t.path, "backup");
    struct stat kept;
    const bool had_backup = ::lstat(backup.c_str(), &kept) == 0 && S_ISREG(kept.st_mode);
    int old = ::open(t.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (old < 0) return failed(r, errno);
    int copy = file_ops.create(AT_FDCWD, partial.c_str());
    if (copy < 0) {
        int e = errno;
        ::close(old);
        return failed(r, e);
    }
    bool copied = copy_file(old, copy, file_ops.write) && file_ops.fsync(copy) == 0;
    int e = errno;
    ::close(old);
    if (copied && !had_backup && file_ops.rename(AT_FDCWD, partial.c_str(), backup.c_str()) != 0) copied = false, e = errno;
    if (!copied) {
        ::close(copy);
        ::unlink(partial.c_str());
        return failed(r, e);
    }
    sync_directory(t.dir);
    bool ok = ::lseek(t.fd, 0, SEEK_SET) == 0 && write_all(t.fd, bytes) &&
              ::ftruncate(t.fd, static_cast<off_t>(bytes.size())) == 0;
    // A write by another user clears set-user-ID itself; the owner's must drop it here.
    if (ok && (t.st.st_mode & (S_ISUID | S_ISGID))) ::fchmod(t.fd, t.st.st_mode & 01777);
    ok = ok && file_ops.fsync(t.fd) == 0;
    e = errno;
    bool keep_copy = false;
    if (!ok) {
        bool back = copy_file(copy, t.fd, file_ops.write) && ::ftruncate(t.fd, t.st.st_size) == 0 && ::fsync(t.fd) == 0;
        keep_copy = !back;
    }
    ::close(copy);
    if (keep_copy) r.kept_backup = backup;
    if (had_backup) ::unlink(partial.c_str());
    if (ok || (!had_backup && !keep_copy)) ::unlink(backup.c_str());
    sync_directory(t.dir);
    return ok ? SaveResult::Stored : failed(r, e);
}

// Writes a temporary beside the target and renames it over. Nothing when the temporary cannot
// take the old file's owner and group: then the file must be written in place.
std::optional<SaveResult> save_by_rename(const Target& t, std::span<const std::uint8_t> bytes, bool may_replace,
                                         Durability durability, SaveReport& r) {
    ReplaceHow how;
    how.may_replace = may_replace;
    if (t.exists) {
        how.any_mode = true;
        how.mode = t.st.st_mode & 01777;
        how.keep_owner = true;
        how.uid = t.st.st_uid;
        how.gid = t.st.st_gid;
    }
    Replaced put = replace_file(t.path, bytes, durability, how);
    switch (put.status) {
    case Replaced::replaced: return SaveResult::Stored;
    case Replaced::exists: return SaveResult::Exists;
    case Replaced::owner_not_kept: return std::nullopt;
    case Replaced::refused:
        if (!t.exists) return SaveResult::CantOpen;
        break;
    case Replaced::failed: break;
    }
    return failed(r, put.error);
}

// Finds the file the name stands for and opens it for writing when it exists. Nothing when it is
// not one this user may write.
std::optional<Target> find_target(const char* name) {
    Target t;
    t.path = resolve_links(name);
    if (t.path.empty()) return std::nullopt;
    t.dir = directory_of(t.path);
    t.base = base_of(t.path);
    if (::stat(t.path.c_str(), &t.st) == 0) {
        if (!S_ISREG(t.st.st_mode)) return std::nullopt;
        // Refused when this user could not open the file for writing.
        t.fd = ::open(t.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (t.fd < 0 || ::fstat(t.fd, &t.st) != 0 || !S_ISREG(t.st.st_mode)) {
            if (t.fd >= 0) ::close(t.fd);
            return std::nullopt;
        }
        t.exists = true;
    } else {
        struct stat dir;
        if (errno != ENOENT || ::stat(t.dir.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return std::nullopt;
    }
    t.full = full_path(t.path);
    return t;
}

SaveResult save_target(Target& t, std::span<const std::uint8_t> bytes, bool may_replace, Durability durability,
                       SaveReport& r) {
    // Files of the month's own naming that killed saves left; the partial backup only where no
    // other save of the file can be making it now.
    remove_own(beside(t.path, "partial"), t.locked || !t.exists);
    std::optional<SaveResult> result;
    if (!t.exists || t.st.st_nlink <= 1) result = save_by_rename(t, bytes, may_replace, durability, r);
    if (!result) result = save_in_place(t, bytes, r);
    if (*result == SaveResult::Stored) {
        remove_own(beside(t.path, "backup"), true);  // a killed save's complete copy
        struct stat now;
        if (::stat(t.path.c_str(), &now) == 0) {
            r.saved = stamp_of(t.full, now);
            r.saved.bytes.assign(bytes.begin(), bytes.end());
        }
    }
    return *result;
}

}  // namespace

FileStamp stamp_of(const std::string& path, const struct stat& st) {
    return FileStamp{path, st.st_dev, st.st_ino, st.st_size,
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, {}};
}

FileStamp stamp_named_file(const char* name, const struct stat& st) {
    std::string target = resolve_links(name);
    if (target.empty() || !S_ISREG(st.st_mode)) return {};
    return stamp_of(full_path(target), st);
}

std::string backup_beside(const std::string& path) { return beside(path, "backup"); }

std::string backup_of(std::string_view listed) {
    const std::string tail = std::string(kFileMark) + "backup";
    if (listed.size() <= 1 + tail.size() || listed.front() != '.' || !listed.ends_with(tail)) return {};
    return std::string(listed.substr(1, listed.size() - 1 - tail.size()));
}

std::string kept_backup_of(const char* name) {
    std::string target = resolve_links(name);
    if (target.empty()) return {};
    auto regular = [](const std::string& path) {
        struct stat st;
        return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    std::string backup = beside(target, "backup");
    if (regular(backup)) return backup;
    // A save in place by another hard link of the file kept the copy beside that name.
    struct stat file;
    if (::stat(target.c_str(), &file) != 0 || file.st_nlink < 2) return {};
    const std::string dir = directory_of(target);
    for (const std::string& entry : list_directory(dir)) {
        const std::string other = backup_of(entry), path = (dir == "/" ? dir : dir + "/") + other;
        struct stat st;
        if (!other.empty() && ::stat(path.c_str(), &st) == 0 && st.st_dev == file.st_dev && st.st_ino == file.st_ino &&
            regular(beside(path, "backup")))
            return beside(path, "backup");
    }
    return {};
}

SaveResult save_file(const char* name, std::span<const std::uint8_t> bytes, const SaveConfirm& confirm,
                     SaveReport* report, bool may_replace, Durability durability) {
    SaveReport ignored;
    SaveReport& r = report ? *report : ignored;
    r = {};
    // Another save may replace or rewrite the file while this one waits for its turn: then the
    // file is looked at, and the confirmation asked, again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        std::optional<Target> t = find_target(name);
        if (!t) return SaveResult::CantOpen;
        r.had_file = t->exists;
        auto done = [&](SaveResult res) {
            if (t->fd >= 0) ::close(t->fd);
            return res;
        };
        if (t->exists && !may_replace) return done(SaveResult::Exists);
        FileStamp before = existing_stamp(*t);
        if (confirm && !confirm(before)) return done(SaveResult::NotConfirmed);
        if (!t->exists) return done(save_target(*t, bytes, may_replace, durability, r));
        if (!lock(*t)) return done(SaveResult::Busy);
        struct stat named;
        bool same = ::fstat(t->fd, &t->st) == 0 && ::stat(t->path.c_str(), &named) == 0 &&
                    named.st_dev == t->st.st_dev && named.st_ino == t->st.st_ino;
        if (same && existing_stamp(*t).same_version(before)) return done(save_target(*t, bytes, may_replace, durability, r));
        done(SaveResult::CantWrite);
    }
    return SaveResult::Busy;  // saved by another program at every turn
}

}  // namespace nimbo
