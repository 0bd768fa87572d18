#include "platform/core/whole_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <climits>
#include <dirent.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "platform/core/read_all.hpp"
#include "platform/core/write_all.hpp"

namespace nimbo {
namespace {

constexpr std::time_t kStaleSeconds = 3600;

int create_new(int dir, const char* name) {
    return ::openat(dir, name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}
int rename_in(int dir, const char* from, const char* to) { return ::renameat(dir, from, dir, to); }
int rename_noreplace_in(int dir, const char* from, const char* to) {
    return ::renameat2(dir, from, dir, to, RENAME_NOREPLACE);
}

bool regular(mode_t mode) { return S_ISREG(mode); }

// Makes a rename durable; a failure here no longer puts the new content at risk.
void sync_directory(int dir, const std::string& path) {
    int fd = ::openat(dir, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The final step where nothing may be replaced: an atomic rename that refuses, or a link (which
// refuses as well) and an unlink where the file system has no such rename.
int put_in_place_new(int dir, const char* from, const char* to) {
    if (file_ops.rename_noreplace(dir, from, to) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    if (::linkat(dir, from, dir, to, 0) != 0) return -1;
    ::unlinkat(dir, from, 0);
    return 0;
}

std::string beside(const std::string& path, int k) {
    const std::string dir = directory_of(path);
    return (dir == "/" ? dir : dir + "/") + temporary_name(base_of(path), k);
}

// Creates a temporary in the first free slot of the name, removing leftovers first.
int open_temporary(const std::string& path, const ReplaceHow& how, std::string& temp) {
    if (!how.leftovers_gone)
        for (int k = 0; k < kTemporarySlots; ++k) remove_leftover(beside(path, k), how.leftovers_any_age, how.dir);
    for (int k = 0; k < kTemporarySlots; ++k) {
        temp = beside(path, k);
        int fd = file_ops.create(how.dir, temp.c_str());
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The descriptor a path names when it is one of the program's own: /dev/stdout and the like,
// /dev/fd/N, /proc/self/fd/N or a link to one of these. -1 otherwise.
int own_descriptor(std::string path) {
    const std::string mine = "/proc/" + std::to_string(::getpid()) + "/fd/";
    const std::string_view dirs[] = {"/dev/fd/", "/proc/self/fd/", mine};
    for (int hops = 0; hops < 40; ++hops) {
        if (path == "/dev/stdin") return 0;
        if (path == "/dev/stdout") return 1;
        if (path == "/dev/stderr") return 2;
        for (std::string_view dir : dirs) {
            if (!path.starts_with(dir) || path.size() == dir.size() || path.size() - dir.size() > 9) continue;
            std::string_view n = std::string_view(path).substr(dir.size());
            if (n.find_first_not_of("0123456789") == std::string_view::npos) return std::stoi(std::string(n));
        }
        char target[PATH_MAX];
        ssize_t got = ::readlink(path.c_str(), target, sizeof target - 1);
        if (got < 0) return -1;
        std::string next(target, static_cast<std::size_t>(got));
        path = next.starts_with('/') ? next : directory_of(path) + "/" + next;
    }
    return -1;
}

// Opens a stream by its path for writing: a socket by connecting to it.
int open_stream(const std::string& path, const struct stat& st) {
    if (!S_ISSOCK(st.st_mode)) return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    path.copy(address.sun_path, path.size());
    for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
        int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return fd;
        int e = errno;
        ::close(fd);
        errno = e;
        if (e != EPROTOTYPE) return -1;
    }
    return -1;
}

}  // namespace

StreamWritten write_to_stream(const std::string& path, std::string_view bytes) {
    StreamWritten w;
    int fd = own_descriptor(path);
    bool own = fd >= 0;
    if (own) {
        w.stream = true;
        int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            w.error = flags < 0 ? errno : EBADF;
            return w;
        }
    } else {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
            return w;
        w.stream = true;
        fd = open_stream(path, st);
        if (fd < 0) {
            w.error = errno;
            return w;
        }
    }
    w.ok = write_all(::write, fd, bytes.data(), bytes.size());
    if (!w.ok) w.error = errno;
    if (!own && ::close(fd) != 0 && w.ok) w.ok = false, w.error = errno;
    return w;
}

FileOps system_file_ops() {
    return FileOps{create_new, ::write, ::fsync, ::close, rename_in, rename_noreplace_in, ::read};
}
FileOps file_ops = system_file_ops();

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

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string temporary_name(std::string_view base, int k) {
    return "." + std::string(base) + kFileMark + "tmp-" + std::to_string(k);
}

std::string temporary_of(std::string_view name) {
    const std::string tail = std::string(kFileMark) + "tmp-";
    if (name.size() < 1 + tail.size() + 1 || name.front() != '.') return {};
    const char slot = name.back();
    if (slot < '0' || slot >= '0' + kTemporarySlots) return {};
    std::string_view rest = name.substr(1, name.size() - 2);
    if (!rest.ends_with(tail) || rest.size() == tail.size()) return {};
    return std::string(rest.substr(0, rest.size() - tail.size()));
}

bool remove_leftover(const std::string& name, bool any_age, int dir) {
    struct stat st;
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !regular(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if (!any_age && std::time(nullptr) - st.st_mtime <= kStaleSeconds) return false;
    return ::unlinkat(dir, name.c_str(), 0) == 0;
}

FileRead read_file(const std::string& path, std::size_t limit, const ReadHow& how) {
    FileRead r;
    // The lambdas hand r over rather than copy it (r is not a local of theirs): a copy would
    // copy every byte read.
    auto fail = [&](FileRead::Status s, int e) {
        r.status = s;
        r.error = e;
        r.bytes.clear();
        return std::move(r);
    };
    // Only a regular file is opened at all, in case opening a device would do something.
    if (::fstatat(how.dir, path.c_str(), &r.st, how.follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return fail(errno == ENOENT ? FileRead::missing : FileRead::cant_open, errno);
    if (!how.streams && !regular(r.st.st_mode)) return fail(FileRead::not_regular, 0);
    if (S_ISDIR(r.st.st_mode) || S_ISLNK(r.st.st_mode)) return fail(FileRead::not_regular, 0);
    // Non-blocking in case the name has become a FIFO or a device since; a stream waits for its
    // writer as a shell's redirection would.
    int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | (how.streams ? 0 : O_NONBLOCK) | (how.follow ? 0 : O_NOFOLLOW);
    int fd = ::openat(how.dir, path.c_str(), flags);
    if (fd < 0) return fail(errno == ENOENT ? FileRead::missing : errno == ELOOP ? FileRead::not_regular : FileRead::cant_open, errno);
    auto done = [&](FileRead::Status s, int e) {
        ::close(fd);
        if (s != FileRead::read) return fail(s, e);
        r.status = s;
        return std::move(r);
    };
    if (::fstat(fd, &r.st) != 0) return done(FileRead::cant_open, errno);
    if (!how.streams && !regular(r.st.st_mode)) return done(FileRead::not_regular, 0);
    // The buffer grows with what is read, never past one byte more than the limit, so that a
    // file longer than the limit shows as too long without being read whole.
    std::size_t size = regular(r.st.st_mode) && r.st.st_size > 0 ? static_cast<std::size_t>(r.st.st_size) : 4096;
    size = std::min(size, limit) + 1;
    std::size_t got = 0;
    for (;;) {
        r.bytes.resize(size);
        std::ptrdiff_t n = read_all(file_ops.read, fd, r.bytes.data() + got, size - got);
        if (n < 0) return done(FileRead::cant_read, errno);
        got += static_cast<std::size_t>(n);
        if (got > limit) return done(FileRead::too_large, 0);
        if (got < size) break;
        size = std::min(size * 2, limit + 1);
    }
    r.bytes.resize(got);
    return done(FileRead::read, 0);
}

Replacement::Replacement(const std::string& path, const ReplaceHow& how) : path_(path), how_(how) {
    fd_ = open_temporary(path, how, temp_);
    if (fd_ < 0) {
        // Creating a file where the user may not is what an open for writing would refuse.
        error_ = errno;
        status_ = error_ == EACCES || error_ == EPERM || error_ == EROFS ? Replaced::refused : Replaced::failed;
        return;
    }
    if (how.keep_owner) {
        struct stat mine;
        bool kept = ::fstat(fd_, &mine) == 0 &&
                    ((mine.st_uid == how.uid && mine.st_gid == how.gid) || ::fchown(fd_, how.uid, how.gid) == 0);
        if (!kept) {
            give_up(Replaced::owner_not_kept, errno);
            return;
        }
    }
    if (::fchmod(fd_, how.any_mode ? how.mode : new_file_mode()) != 0) give_up(Replaced::failed, errno);
}

Replacement::~Replacement() {
    if (fd_ >= 0) give_up(Replaced::failed, 0);
}

void Replacement::give_up(Replaced::Status status, int error) {
    if (fd_ >= 0) file_ops.close(fd_);
    fd_ = -1;
    ::unlinkat(how_.dir, temp_.c_str(), 0);
    status_ = status;
    error_ = error;
}

bool Replacement::put(std::span<const std::uint8_t> bytes) {
    if (fd_ < 0) return false;
    if (!write_all(file_ops.write, fd_, bytes.data(), bytes.size())) give_up(Replaced::failed, errno);
    return fd_ >= 0;
}

bool Replacement::put(std::string_view text) {
    return put(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Replaced Replacement::finish(Durability durability) {
    if (fd_ < 0) return {status_, error_};
    bool ok = durability != Durability::flushed || file_ops.fsync(fd_) == 0;
    int e = errno;
    // The descriptor is given up whatever close reports; a failed close fails the replace.
    const int fd = fd_;
    fd_ = -1;
    if (file_ops.close(fd) != 0 && ok) ok = false, e = errno;
    if (!ok) {
        give_up(Replaced::failed, e);
        return {status_, error_};
    }
    int put = how_.may_replace ? file_ops.rename(how_.dir, temp_.c_str(), path_.c_str())
                               : put_in_place_new(how_.dir, temp_.c_str(), path_.c_str());
    if (put != 0) {
        e = errno;
        give_up(!how_.may_replace && e == EEXIST ? Replaced::exists : Replaced::failed, e);
        return {status_, error_};
    }
    if (durability == Durability::flushed) sync_directory(how_.dir, directory_of(path_));
    status_ = Replaced::replaced;
    return {status_, 0};
}

Replaced replace_file(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability,
                      const ReplaceHow& how) {
    Replacement r(path, how);
    r.put(bytes);
    return r.finish(durability);
}

Replaced replace_file(const std::string& path, std::string_view text, Durability durability, const ReplaceHow& how) {
    return replace_file(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        durability, how);
}

std::vector<std::string> list_directory(const std::string& path, std::string* error, int dir) {
    std::vector<std::string> names;
    int fd = ::openat(dir, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (error) *error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace nimbo
