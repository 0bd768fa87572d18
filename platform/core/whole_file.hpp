// Reading a whole file and replacing one whole: the one way the program does either, and the one
// listing of a directory.
//
// A file is replaced through a temporary beside it that carries a mark no month name can have,
//     .NAME.nimbolarium-tmp-N      (N is 0..7, one slot for each writer of NAME at a time)
// written, flushed where asked, and renamed over NAME, so that a reader sees the old file or the
// new one whole. A temporary left by a killed writer is removed by a later replace of the same
// name after an hour, or at once where the caller knows no other writer can be at work.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace nimbo {

// The file operations that reads and replaces go through. Tests swap single entries to make them
// fail; names are taken relative to the directory descriptor given (AT_FDCWD: the working one).
struct FileOps {
    int (*create)(int dir, const char* name);  // creates and opens a file that must not exist yet, mode 0600
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(int dir, const char* from, const char* to);
    // A rename that fails with EEXIST rather than replace a file; EINVAL where the file system
    // cannot do it (then a link and an unlink stand in for it).
    int (*rename_noreplace)(int dir, const char* from, const char* to);
    ssize_t (*read)(int fd, void* data, std::size_t size) = ::read;
};
FileOps system_file_ops();
extern FileOps file_ops;  // system_file_ops() unless a test changed it

// How a file is read.
struct ReadHow {
    int dir = AT_FDCWD;    // the directory a relative path is taken in
    bool follow = true;    // false: a path that is a symbolic link is not read (not_regular)
    bool streams = false;  // also read a FIFO, a device or a socket to its end (a table piped in)
};

struct FileRead {
    enum Status { read, missing, cant_open, not_regular, too_large, cant_read };
    Status status = missing;
    int error = 0;                    // errno, for missing, cant_open and cant_read
    struct stat st {};                // the file's status, from the open file once it is open
    std::vector<std::uint8_t> bytes;  // read: the whole content
    bool ok() const { return status == read; }
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
};

// Reads the whole file at path, at most limit bytes of it: a longer one is too_large, however
// long it is, without taking more memory than the limit. Only a regular file is opened at all
// (unless how.streams), without blocking and without taking a terminal; interrupted and short
// reads are read on, a failed read is cant_read rather than a shorter file.
FileRead read_file(const std::string& path, std::size_t limit, const ReadHow& how = {});

enum class Durability {
    atomic,   // a reader sees the old file or the new one whole; a power cut may lose the new one
    flushed,  // and the new one is on the disk, directory entry included, once replace_file returns
};

// How a file is replaced, beyond its bytes.
struct ReplaceHow {
    int dir = AT_FDCWD;         // the directory a relative path is taken in
    bool may_replace = true;    // false: an existing file is never replaced, not even one that
                                // appears while the temporary is written (exists)
    bool any_mode = false;      // give the new file `mode` rather than 0666 less the umask
    mode_t mode = 0;
    bool keep_owner = false;    // give the new file this owner and group (owner_not_kept when it
    uid_t uid = 0;              // cannot be: nothing is then written)
    gid_t gid = 0;
    bool leftovers_any_age = false;  // no other writer of the name is at work: every temporary of
                                     // the name is a leftover and goes, whatever its age
    bool leftovers_gone = false;     // the caller has removed the name's leftovers already
};

struct Replaced {
    enum Status { replaced, exists, refused, owner_not_kept, failed };
    Status status = failed;
    int error = 0;  // errno of the step that failed; refused: creating a file there is not allowed
    bool ok() const { return status == replaced; }
};

Replaced replace_file(const std::string& path, std::span<const std::uint8_t> bytes, Durability durability,
                      const ReplaceHow& how = {});

// A replace written a piece at a time: the temporary is made when it is constructed, each put
// writes to it, and finish puts it in place as replace_file does. A replacement not finished
// (or one whose put failed) removes its temporary and changes nothing.
class Replacement {
public:
    explicit Replacement(const std::string& path, const ReplaceHow& how = {});
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    bool put(std::span<const std::uint8_t> bytes);  // false once anything failed
    bool put(std::string_view text);
    Replaced finish(Durability durability);

private:
    void give_up(Replaced::Status status, int error);
    std::string path_, temp_;
    ReplaceHow how_;
    int fd_ = -1;
    Replaced::Status status_ = Replaced::failed;
    int error_ = 0;
};
Replaced replace_file(const std::string& path, std::string_view text, Durability durability, const ReplaceHow& how = {});

// Writes bytes to the file at path when it is a stream rather than a file to replace: a
// character device, a FIFO or a socket (a link to one too), or one of the program's own
// descriptors as /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N name them, which is
// written as it is open (a shell's `>> log` appends). stream is false for anything else.
struct StreamWritten {
    bool stream = false;
    bool ok = false;
    int error = 0;
};
StreamWritten write_to_stream(const std::string& path, std::string_view bytes);

// The name of temporary slot k of the file called base (".base.nimbolarium-tmp-k"), and, for a
// name that is one, the name of the file it is a temporary of (empty otherwise).
std::string temporary_name(std::string_view base, int k);
std::string temporary_of(std::string_view name);
constexpr int kTemporarySlots = 8;
constexpr const char* kFileMark = ".nimbolarium-";

// Removes the file called name (in dir) when it is a regular file of this user and, unless
// any_age, was last written an hour or more ago; anything else of that name is left alone.
// True when it was removed.
bool remove_leftover(const std::string& name, bool any_age, int dir = AT_FDCWD);

// The names in the directory at path (in dir), sorted, without "." and ".."; empty with *error
// (when given) set to the reason when it cannot be read.
std::vector<std::string> list_directory(const std::string& path, std::string* error = nullptr, int dir = AT_FDCWD);

// The directory part of a path ("." for a bare name) and its last part.
std::string directory_of(const std::string& path);
std::string base_of(const std::string& path);

// The mode a new file gets: 0666 less the umask.
mode_t new_file_mode();

}  // namespace nimbo
