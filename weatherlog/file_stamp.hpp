// What identifies one version of a file on disk: where it is, which file it is and when it was
// last written. Two stamps of the same path differ once another program has saved the file.
#pragma once
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace nimbo {

struct FileStamp {
    std::string path;  // the file's full path, links resolved; empty: no file
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;

    bool same_version(const FileStamp& o) const {
        return path == o.path && dev == o.dev && ino == o.ino && size == o.size && mtime_ns == o.mtime_ns;
    }
};

// The stamp of the file `path` names (a path whose links are already resolved) from its status.
FileStamp stamp_of(const std::string& path, const struct stat& st);

// The month file the month in memory was last loaded from or saved to.
extern FileStamp month_file_stamp;

}  // namespace nimbo
