/*
 * Turns a named file into a loaded month, or into a status and a reason why it is not one.
 * read_month hands the name to read_month_file, which reads the bytes, has month_of judge and
 * decode them, and then adds the file's status. The look for a backup copy comes last and does not
 * change whether the month counts as loaded.
 */
#include "weatherlog/month/month_read.hpp"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "platform/core/whole_file.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/safe_save.hpp"

namespace nimbo {
namespace {

std::string file_kind(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// The month in a file as read_file read it.
MonthRead month_of(const char* name, FileRead& file, std::int16_t& count, weather (&slots)[kSlots], FileStamp* stamp) {
    switch (file.status) {
    case FileRead::read: break;
    case FileRead::missing:
    case FileRead::cant_open: return {MonthRead::cant_open, std::strerror(file.error)};
    case FileRead::not_regular: return {MonthRead::not_month, file_kind(file.st.st_mode)};
    case FileRead::cant_read: return {MonthRead::cant_read, std::strerror(file.error)};
    // Leaves the switch so that the size check below reports it in the same words as any other
    // wrong size.
    case FileRead::too_large: break;
    }
    if (file.status == FileRead::too_large || file.bytes.size() != kMonthFileBytes) {
        // A file that is too large is measured by its status, any other by the bytes read.
        auto size = static_cast<long long>(file.status == FileRead::too_large ? file.st.st_size : static_cast<off_t>(file.bytes.size()));
        return {MonthRead::not_month, std::to_string(size) + " bytes, a month file has " + std::to_string(kMonthFileBytes)};
    }
    if (!decode_month(file.bytes, count, slots)) {
        // The size check above guarantees that the count's bytes are there to read.
        auto n = month_count(std::span<const std::uint8_t, kCountBytes>(file.bytes.data(), kCountBytes));
        return {MonthRead::not_month, "record count " + std::to_string(n) + " outside 0..32"};
    }
    if (stamp) {
        *stamp = stamp_named_file(name, file.st);
        // Moving leaves file.bytes unusable, so this comes after decoding; the caller still needs
        // only file.status and file.st.
        stamp->bytes = std::move(file.bytes);
    }
    return {MonthRead::loaded, {}};
}

MonthRead read_month_file(const char* name, std::int16_t& count, weather (&slots)[kSlots], FileStamp* stamp) {
    FileRead file = read_file(name, kMonthFileBytes);
    MonthRead got = month_of(name, file, count, slots, stamp);
    if (file.status != FileRead::missing && file.status != FileRead::cant_open) got.st = file.st;
    return got;
}

}  // namespace

MonthRead read_month(const char* name, std::int16_t& count, weather (&slots)[kSlots], FileStamp* stamp,
                     bool look_for_backup) {
    MonthRead got = read_month_file(name, count, slots, stamp);
    // backup stays empty here, which does not mean that no copy exists.
    if (!look_for_backup) return got;
    // A complete copy beside the month means a save in place did not finish: the month may be
    // torn between its old and new content, so whoever loads it is told, loaded or not.
    if (got.status != MonthRead::cant_open) got.backup = kept_backup_of(name);
    return got;
}

}  // namespace nimbo
