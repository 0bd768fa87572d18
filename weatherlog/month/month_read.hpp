// Reading a month file by name, with the reason when the name is not one.
#pragma once
#include <cstdint>
#include <string>
#include <sys/stat.h>

#include "weatherlog/month/file_stamp.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

struct MonthRead {
    enum Status { loaded, cant_open, not_month, cant_read } status;  // cant_read: opened, but a read failed
    std::string reason;  // why it could not be opened or read, or is not a month file; empty when loaded
    // "cannot open: REASON", "cannot read: REASON" or "not a month file: REASON", as the commands report it.
    std::string problem() const {
        return (status == cant_open ? "cannot open: " : status == cant_read ? "cannot read: " : "not a month file: ") + reason;
    }
    std::string backup = {};  // the complete copy an unfinished save left beside the file, if any
    struct stat st = {};      // the status of the file as opened (zero when it could not be)
};

// Reads the month file called name into count and slots, which change only when it is loaded.
// Only a regular file of exactly one month file's size whose count lies in 0..32 is loaded;
// naming a FIFO or a device neither hangs nor takes over a terminal. When it is loaded, *stamp
// (when given) is the stamp of the file read, its bytes included.
// With look_for_backup false, backup is left empty: a caller that has the directory's listing
// finds the copies there (backup_of) rather than look beside every file.
MonthRead read_month(const char* name, std::int16_t& count, weather (&slots)[kSlots], FileStamp* stamp = nullptr,
                     bool look_for_backup = true);

}  // namespace nimbo
