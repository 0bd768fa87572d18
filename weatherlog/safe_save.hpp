// Replacing a file so that it is either fully the new content or untouched: the bytes go to a
// temporary file beside it, which is flushed and then renamed over the old one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <sys/types.h>

namespace nimbo {

// The file operations a save goes through. Tests swap single entries to make them fail.
struct FileOps {
    int (*make_temp)(char* name_template);  // creates and opens a unique file, mode 0600
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
FileOps system_file_ops();
extern FileOps file_ops;  // what saves use; system_file_ops() unless a test changed it

enum class SaveResult {
    Stored,     // the file now holds the bytes
    CantOpen,   // the name is not a file that can be written (a directory, a device...)
    CantWrite,  // writing failed; the old file is as it was and no temporary is left
};

// Writes bytes to the file called name. A name that is a symbolic link replaces the file it
// points to. An existing file keeps its permission bits; a new one gets 0666 less the umask.
SaveResult save_file(const char* name, std::span<const std::uint8_t> bytes);

}  // namespace nimbo
