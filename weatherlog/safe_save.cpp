#include "weatherlog/safe_save.hpp"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace nimbo {
namespace {

int make_temp_cloexec(char* name_template) { return ::mkostemp(name_template, O_CLOEXEC); }

std::string directory_of(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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

mode_t new_file_mode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = file_ops.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a failure here no longer puts the new content at risk.
void sync_directory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileOps system_file_ops() { return FileOps{make_temp_cloexec, ::write, ::fsync, ::close, ::rename}; }
FileOps file_ops = system_file_ops();

SaveResult save_file(const char* name, std::span<const std::uint8_t> bytes) {
    std::string target = resolve_links(name);
    if (target.empty()) return SaveResult::CantOpen;
    mode_t mode;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return SaveResult::CantOpen;
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        struct stat dir;
        if (::stat(directory_of(target).c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode)) return SaveResult::CantOpen;
        mode = new_file_mode();
    } else {
        return SaveResult::CantOpen;
    }

    std::string temp = target + ".XXXXXX";
    int fd = file_ops.make_temp(temp.data());
    if (fd < 0) return SaveResult::CantWrite;
    bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && file_ops.fsync(fd) == 0;
    // The descriptor is given up whatever close reports; a failed close fails the save.
    if (file_ops.close(fd) != 0) ok = false;
    if (ok && file_ops.rename(temp.c_str(), target.c_str()) == 0) {
        sync_directory(directory_of(target));
        return SaveResult::Stored;
    }
    ::unlink(temp.c_str());
    return SaveResult::CantWrite;
}

}  // namespace nimbo
