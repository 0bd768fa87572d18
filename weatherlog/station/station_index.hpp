// The station index: for each file of a station directory, what identifies its content (device,
// inode, size, modification and change time to the nanosecond) and what its records say, as
// read_records read them. A command loading the directory takes a file's records from the index
// while the file's identity is the one the index holds, and reads the file otherwise; the index
// lives in the user's cache directory, never beside the month files, and the station it gives
// is the one reading every file gives.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

#include "weatherlog/station/read_records.hpp"

namespace nimbo::station {

struct FileIdentity {
    std::uint64_t dev = 0, ino = 0, mode = 0;
    std::int64_t size = 0, mtime_ns = 0, ctime_ns = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
FileIdentity identity_of(const struct stat& st);

// How long after a file last changed its identity is trusted to tell its content: a change
// within the same tick of the file system's clock leaves the times as they were, so a file that
// changed this recently is read every time until it has settled.
constexpr std::int64_t kSettleNs = 3'000'000'000;
bool settled(const FileIdentity& id, std::int64_t now_ns);

// One entry of a directory: a month file with its records, or a file that is not one. The
// records are kept as encode_records wrote them (in the index's bytes, or the load's own) and
// read with decode_records when they are placed.
struct IndexedFile {
    std::string name;
    FileIdentity id;
    bool month = true;
    std::uint8_t count = 0;    // the records
    std::string_view records;  // their bytes
    friend bool operator==(const IndexedFile&, const IndexedFile&) = default;
};

std::string encode_records(std::span<const ReadRecord> records);
// Reads count records into out (whose storage is used again); false for bytes that are not
// count records whole.
bool decode_records(std::string_view bytes, std::uint8_t count, std::vector<ReadRecord>& out);

// The index's bytes, made for owner (which names the program and the directory): files in
// name order. decode_index gives nothing for bytes that are not such an index for owner whole
// (another owner, another program, a torn or altered file); its files' records are views into
// bytes.
std::string encode_index(std::span<const IndexedFile> files, std::string_view owner);

// Makes an index's bytes a file at a time (in name order), as encode_index does, handing them to
// sink a piece at a time (a sink returning false stops the writing).
class IndexWriter {
public:
    using Sink = std::function<bool(std::string_view)>;
    IndexWriter(std::string_view owner, Sink sink);
    ~IndexWriter();
    void add(const IndexedFile& file);
    // A month file with its records as read_records read them.
    void add(std::string_view name, const FileIdentity& id, std::span<const ReadRecord> records);
    // A file that is not a month file.
    void add_other(std::string_view name, const FileIdentity& id);
    // Ends the index; false when the sink did not take it all.
    bool finish();

private:
    void head(std::string_view name, const FileIdentity& id, bool month, std::size_t count);
    void flush(bool all);
    struct Hash;
    std::unique_ptr<Hash> hash_;
    Sink sink_;
    std::string out_;  // what is not handed over yet
    std::uint32_t files_ = 0;
    bool ok_ = true;
};
std::optional<std::vector<IndexedFile>> decode_index(std::string_view bytes, std::string_view owner);

// The most an index is read at, and the most files of a directory it is kept for (each file's
// entry takes less than 2 KiB but for records with long problems).
constexpr std::size_t kIndexLimit = 64u << 20;
constexpr std::size_t kIndexedFiles = kIndexLimit / 2048;

// Where the indexes are kept: $XDG_CACHE_HOME/nimbolarium, else ~/.cache/nimbolarium; empty
// when neither names an absolute directory.
std::string default_index_dir();

// Where the index of a directory is kept and whom it belongs to: nothing when the directory
// cannot be resolved.
struct IndexPlace {
    std::string path;   // the index file
    std::string owner;  // the program's identity and the directory's path and identity
};
std::optional<IndexPlace> index_place(const std::string& index_dir, const std::string& station_dir);

}  // namespace nimbo::station
