// Replacing a file so that it is either fully the new content or untouched, and stays the user's
// file: the bytes go to a hidden temporary beside it that takes the old file's owner, group and
// permissions, is flushed, and is renamed over it. A file that a rename would change in another
// way (a second hard link would be split off, the owner cannot be given to the temporary) is
// written in place instead, after a complete copy of its old content has been made beside it;
// the copy puts the old content back on any failure and is removed once the new content is
// safely on disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <sys/types.h>
#include <unistd.h>

#include "weatherlog/file_stamp.hpp"

namespace nimbo {

// The file operations a save goes through, and reads of month files and tables. Tests swap single
// entries to make them fail.
struct FileOps {
    int (*make_temp)(char* name_template);  // creates and opens a unique file, mode 0600
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    ssize_t (*read)(int fd, void* data, std::size_t size) = ::read;  // also what month and table reads use
};
FileOps system_file_ops();
extern FileOps file_ops;  // what saves use; system_file_ops() unless a test changed it

enum class SaveResult {
    Stored,        // the file now holds the bytes
    CantOpen,      // the name is not a file this user can write (a directory, a device, no permission...)
    CantWrite,     // writing failed; the old file is as it was and no temporary is left
    NotConfirmed,  // the confirmation said no: nothing was touched
};

// Asked once the target is known to be writable, before anything is written, with the stamp of
// the file there now (an empty path when there is none yet). False stops the save.
using SaveConfirm = std::function<bool(const FileStamp& existing)>;

// Writes bytes to the file called name. A name that is a symbolic link replaces the file it
// points to. An existing file keeps its owner, group and permission bits, except set-user-ID and
// set-group-ID, which are dropped; a new one gets 0666 less the umask. Temporaries are named
// `.NAME.XXXXXX`; those of this user older than an hour, left by a save that was killed, are
// removed. On success *saved (when given) is the stamp of the file written.
SaveResult save_file(const char* name, std::span<const std::uint8_t> bytes, const SaveConfirm& confirm = {},
                     FileStamp* saved = nullptr);

// The stamp of the regular file open on fd, which was opened by the name given.
FileStamp stamp_open_file(int fd, const char* name);

}  // namespace nimbo
