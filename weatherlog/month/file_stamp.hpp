// What identifies one version of a file on disk: where it is, which file it is, when it was last
// written and what it holds. Two stamps of the same path differ once another program has saved
// the file, even within the file system's timestamp resolution and at the same size.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace nimbo {

struct FileStamp {
    std::string path;  // the file's full path, links resolved; empty: no file
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;
    std::vector<std::uint8_t> bytes;  // its content as read or written; empty when it could not be read

    bool same_version(const FileStamp& o) const {
        return path == o.path && dev == o.dev && ino == o.ino && size == o.size && mtime_ns == o.mtime_ns &&
               bytes == o.bytes;
    }
};

// The stamp of the file `path` names (a path whose links are already resolved) from its status.
FileStamp stamp_of(const std::string& path, const struct stat& st);

// The month file the month in memory was last loaded from or saved to.
extern FileStamp month_file_stamp;

}  // namespace nimbo
