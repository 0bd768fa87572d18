#include "weatherlog/month/month_read.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/read_all.hpp"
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

// Reads at most one byte more than a month file, so that a longer one shows as too long.
MonthRead read_bytes(int fd, std::vector<std::uint8_t>& bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return {MonthRead::not_month, std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return {MonthRead::not_month, file_kind(st.st_mode)};
    bytes.resize(kMonthFileBytes + 1);
    ssize_t n = read_all(file_ops.read, fd, bytes.data(), bytes.size());
    if (n < 0) return {MonthRead::not_month, std::strerror(errno)};
    auto got = static_cast<std::size_t>(n);
    bytes.resize(got);
    if (got != kMonthFileBytes) {
        auto size = static_cast<long long>(got > kMonthFileBytes ? st.st_size : static_cast<off_t>(got));
        return {MonthRead::not_month, std::to_string(size) + " bytes, a month file has " + std::to_string(kMonthFileBytes)};
    }
    return {MonthRead::loaded, {}};
}

MonthRead read_month_file(const char* name, std::int16_t& count, weather (&slots)[kSlots], FileStamp* stamp) {
    // Only a regular file is opened at all; the open is non-blocking and takes no terminal, in
    // case the name has become a FIFO or a device since.
    struct stat st;
    if (::stat(name, &st) != 0) return {MonthRead::cant_open, std::strerror(errno)};
    if (!S_ISREG(st.st_mode)) return {MonthRead::not_month, file_kind(st.st_mode)};
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {MonthRead::cant_open, std::strerror(errno)};
    std::vector<std::uint8_t> bytes;
    MonthRead got = read_bytes(fd, bytes);
    FileStamp read_from = got.status == MonthRead::loaded && stamp ? stamp_open_file(fd, name) : FileStamp{};
    ::close(fd);
    if (got.status != MonthRead::loaded) return got;
    if (!decode_month(bytes, count, slots)) {
        auto n = month_count(std::span<const std::uint8_t, kCountBytes>(bytes.data(), kCountBytes));
        return {MonthRead::not_month, "record count " + std::to_string(n) + " outside 0..32"};
    }
    if (stamp) {
        *stamp = read_from;
        stamp->bytes = std::move(bytes);
    }
    return got;
}

}  // namespace

MonthRead read_month(const char* name, std::int16_t& count, weather (&slots)[kSlots], FileStamp* stamp) {
    MonthRead got = read_month_file(name, count, slots, stamp);
    // A complete copy beside the month means a save in place did not finish: the month may be
    // torn between its old and new content, so whoever loads it is told, loaded or not.
    if (got.status != MonthRead::cant_open) got.backup = kept_backup_of(name);
    return got;
}

}  // namespace nimbo
