/*
 * Turns what is known of a directory's files into index bytes and back, and works out where those
 * bytes belong. IndexWriter gathers entries in out_, hashes them and hands them to its sink in
 * pieces, then closes with the file count and checksum. decode_index walks the same layout,
 * checking the checksum and owner before it reads any entry. Writer and Reader share one encoding,
 * so the put functions and their get counterparts must change together. Records stay undecoded
 * inside an entry until decode_records is called.
 */
#include "weatherlog/station/station_index.hpp"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <xxhash.h>

#include "platform/core/program_identity.hpp"

namespace nimbo::station {
namespace {

constexpr std::string_view kMagic = "nimbolarium station index 1\n";

// Numbers are kept little-endian, whatever the machine.
template <class T>
void store(char* p, T v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        auto u = static_cast<std::uint64_t>(v);
        // Widening a negative number repeats its sign bit above, so the low bytes stay right: -2
        // as an int16_t gives FE, then FF.
        for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}

template <class T>
T at(const char* p) {
    if constexpr (std::endian::native == std::endian::little) {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        std::make_unsigned_t<T> u = 0;
        // Each byte goes through unsigned char, since a plain char above 7F may be negative and
        // would set the higher bits.
        for (std::size_t i = 0; i < sizeof(T); ++i)
            u = static_cast<decltype(u)>(u | (std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i)));
        return static_cast<T>(u);
    }
}

// Little-endian fixed-width fields and counted texts.
class Writer {
public:
    template <class T>
    void put(T v) {
        char bytes[sizeof(T)];
        store(bytes, v);
        out.append(bytes, sizeof bytes);
    }
    // The count takes four bytes and no terminator follows, so "abc" takes 7 bytes.
    void text(std::string_view t) {
        put(static_cast<std::uint32_t>(t.size()));
        out.append(t);
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    template <class T>
    bool get(T& v) {
        if (rest_.size() < sizeof(T)) return false;
        v = at<T>(rest_.data());
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    bool text(std::string& t) {
        std::uint32_t n = 0;
        // After a false return the count may already be consumed, so callers give up on the whole
        // input.
        if (!get(n) || n > rest_.size()) return false;
        t.assign(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return true;
    }
    bool done() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }
    void skip(std::size_t n) { rest_.remove_prefix(n); }

private:
    std::string_view rest_;
};

void put_identity(Writer& w, const FileIdentity& id) {
    w.put(id.dev);
    w.put(id.ino);
    w.put(id.mode);
    w.put(id.size);
    w.put(id.mtime_ns);
    w.put(id.ctime_ns);
}

bool get_identity(Reader& r, FileIdentity& id) {
    return r.get(id.dev) && r.get(id.ino) && r.get(id.mode) && r.get(id.size) && r.get(id.mtime_ns) && r.get(id.ctime_ns);
}

// A record: its fixed fields at fixed places, then its value problems' texts.
//   0 slot, 1 date problem, 2 year (2), 4 month, 5 day, 6 high, low, speed, cover, humidity (2 each),
//   16 rain, snow, barometer (4 each), 28 wind (10), 38 date field (10), 48 left out, 49 problems
constexpr std::size_t kRecordBytes = 50;


void put_record(Writer& w, const ReadRecord& rec) {
    const Observation& o = rec.day;
    const std::size_t at = w.out.size();
    w.out.resize(at + kRecordBytes);
    // b points into w.out, so the fixed fields are all stored before w.text appends, which may
    // move the buffer.
    char* b = w.out.data() + at;
    store(b, rec.slot);
    store(b + 1, static_cast<std::uint8_t>(rec.problem));
    store(b + 2, static_cast<std::int16_t>(rec.date.year));
    store(b + 4, static_cast<std::uint8_t>(rec.date.month));
    store(b + 5, static_cast<std::uint8_t>(rec.date.day));
    store(b + 6, o.high);
    store(b + 8, o.low);
    store(b + 10, o.speed);
    store(b + 12, o.cover);
    store(b + 14, o.humidity);
    store(b + 16, o.rain_h);
    store(b + 20, o.snow_h);
    store(b + 24, o.bar_h);
    std::memcpy(b + 28, o.wind, sizeof o.wind);
    std::memcpy(b + 38, rec.date_field, sizeof rec.date_field);
    store(b + 48, static_cast<std::uint8_t>(rec.left_out));
    store(b + 49, static_cast<std::uint8_t>(rec.value_problems.size()));
    for (const std::string& p : rec.value_problems) w.text(p);
}

// A record as put_record wrote it, whose slot comes after `after` (-1 for the first); false for
// one that is not sound.
bool get_record(Reader& r, ReadRecord& rec, int after) {
    std::string_view fixed = r.rest().substr(0, kRecordBytes);
    if (fixed.size() < kRecordBytes) return false;
    r.skip(kRecordBytes);
    const char* p = fixed.data();
    const auto slot = at<std::uint8_t>(p), problem = at<std::uint8_t>(p + 1), left_out = at<std::uint8_t>(p + 48),
               problems = at<std::uint8_t>(p + 49);
    // Slots must rise strictly, which rules out duplicates: after 4, slot 5 passes and 4 or 3
    // fails. The problem number is checked before it is cast to a DateProblem.
    if (slot >= kSlots || static_cast<int>(slot) <= after || problem > static_cast<std::uint8_t>(DateProblem::no_such_day) ||
        left_out > 1)
        return false;
    rec.slot = slot;
    rec.problem = static_cast<DateProblem>(problem);
    rec.left_out = left_out == 1;
    std::memcpy(rec.date_field, p + 38, sizeof rec.date_field);
    rec.value_problems.resize(problems);
    for (std::string& text : rec.value_problems)
        if (!r.text(text)) return false;
    Observation& o = rec.day;
    // rec may still hold an earlier file's record, so day and date are cleared before a record
    // with a date problem returns without them.
    o = {};
    rec.date = {};
    if (rec.problem != DateProblem::none) return true;
    const int year = at<std::int16_t>(p + 2), month = at<std::uint8_t>(p + 4), day = at<std::uint8_t>(p + 5);
    // The month is checked before days_in_month is asked; 30 February fails here.
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return false;
    rec.date = {year, month, day};
    o.kept = true;
    o.high = at<std::int16_t>(p + 6);
    o.low = at<std::int16_t>(p + 8);
    o.speed = at<std::int16_t>(p + 10);
    o.cover = at<std::int16_t>(p + 12);
    o.humidity = at<std::int16_t>(p + 14);
    o.rain_h = at<std::int32_t>(p + 16);
    o.snow_h = at<std::int32_t>(p + 20);
    o.bar_h = at<std::int32_t>(p + 24);
    std::memcpy(o.wind, p + 28, sizeof o.wind);
    return true;
}

std::uint64_t checksum(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

}  // namespace

FileIdentity identity_of(const struct stat& st) {
    // Seconds are widened before the multiplication; 2 s and 5 ns give 2,000,000,005.
    auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_mode),
            static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

// Both times must lie at least kSettleNs back: with now at 10 s, a file changed at 7 s is settled
// and one changed a nanosecond later is not.
bool settled(const FileIdentity& id, std::int64_t now_ns) {
    // A time beyond the index's own (a clock set back, a touch into the future) never settles.
    return id.mtime_ns <= now_ns - kSettleNs && id.ctime_ns <= now_ns - kSettleNs;
}

// Each record's slot becomes the lower bound for the next, and bytes left over after the last are
// refused. On false, out may hold records partly read.
bool decode_records(std::string_view bytes, std::uint8_t count, std::vector<ReadRecord>& out) {
    if (count > kSlots) return false;
    Reader r(bytes);
    out.resize(count);
    int after = -1;
    for (ReadRecord& rec : out) {
        if (!get_record(r, rec, after)) return false;
        after = rec.slot;
    }
    return r.done();
}

// The index ends with the number of files and a checksum of everything before it.
constexpr std::size_t kTrailerBytes = 4 + 8;
// The threshold at which flush hands out_ on. It is tested after a whole entry, so a piece can be
// longer.
constexpr std::size_t kPiece = 64u << 10;

struct IndexWriter::Hash {
    Hash() : state(XXH3_createState()) {}
    ~Hash() { XXH3_freeState(state); }
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    XXH3_state_t* state;
};

IndexWriter::IndexWriter(std::string_view owner, Sink sink) : hash_(std::make_unique<Hash>()), sink_(std::move(sink)) {
    XXH3_64bits_reset(hash_->state);
    out_.reserve(kPiece + kPiece / 4);
    // The buffer is moved into a Writer and back, here and in the methods below, to reuse its
    // storage without copying; out_ must not be used in between.
    Writer w{std::move(out_)};
    w.out.append(kMagic);
    w.text(owner);
    out_ = std::move(w.out);
}

// Defined here, where Hash is complete, because unique_ptr needs that to delete it.
IndexWriter::~IndexWriter() = default;

void IndexWriter::flush(bool all) {
    if (!all && out_.size() < kPiece) return;
    XXH3_64bits_update(hash_->state, out_.data(), out_.size());
    // The first false from the sink sticks: later pieces are dropped, and finish reports it.
    if (ok_) ok_ = sink_(out_);
    out_.clear();
}

// Writes an entry up to its records; the caller must follow with their byte length and the bytes,
// or decode_index loses its place.
void IndexWriter::head(std::string_view name, const FileIdentity& id, bool month, std::size_t count) {
    Writer w{std::move(out_)};
    w.text(name);
    put_identity(w, id);
    w.put(static_cast<std::uint8_t>(month));
    w.put(static_cast<std::uint8_t>(count));
    out_ = std::move(w.out);
    ++files_;
}

void IndexWriter::add(const IndexedFile& file) {
    head(file.name, file.id, file.month, file.count);
    Writer w{std::move(out_)};
    w.text(file.records);
    out_ = std::move(w.out);
    flush(false);
}

void IndexWriter::add(std::string_view name, const FileIdentity& id, std::span<const ReadRecord> records) {
    head(name, id, true, records.size());
    // The length goes before the records, so it is summed first and must match what put_record
    // writes: two records, one with a 10-byte problem text, make 50 + 50 + 4 + 10 = 114.
    std::size_t size = 0;
    for (const ReadRecord& rec : records) {
        size += kRecordBytes;
        for (const std::string& p : rec.value_problems) size += 4 + p.size();
    }
    Writer w{std::move(out_)};
    w.put(static_cast<std::uint32_t>(size));
    for (const ReadRecord& rec : records) put_record(w, rec);
    out_ = std::move(w.out);
    flush(false);
}

void IndexWriter::add_other(std::string_view name, const FileIdentity& id) { add(IndexedFile{std::string(name), id, false, 0, {}}); }

bool IndexWriter::finish() {
    Writer w{std::move(out_)};
    w.put(files_);
    out_ = std::move(w.out);
    // The file count is hashed before the digest is taken; the sum itself is not, matching the
    // last 8 bytes decode_index leaves out.
    XXH3_64bits_update(hash_->state, out_.data(), out_.size());
    const std::uint64_t sum = XXH3_64bits_digest(hash_->state);
    w = Writer{std::move(out_)};
    w.put(sum);
    out_ = std::move(w.out);
    if (ok_) ok_ = sink_(out_);
    out_.clear();
    return ok_;
}

std::string encode_records(std::span<const ReadRecord> records) {
    Writer w;
    for (const ReadRecord& rec : records) put_record(w, rec);
    return std::move(w.out);
}

std::string encode_index(std::span<const IndexedFile> files, std::string_view owner) {
    std::string out;
    IndexWriter w(owner, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    for (const IndexedFile& f : files) w.add(f);
    w.finish();
    return out;
}

std::optional<std::vector<IndexedFile>> decode_index(std::string_view bytes, std::string_view owner) {
    // The length check also keeps the subtraction below from wrapping.
    if (bytes.size() < kMagic.size() + kTrailerBytes || !bytes.starts_with(kMagic)) return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - kTrailerBytes);
    std::uint64_t sum = 0;
    std::uint32_t count = 0;
    Reader tail(bytes.substr(body.size()));
    if (!tail.get(count) || !tail.get(sum) || sum != checksum(bytes.substr(0, bytes.size() - 8))) return std::nullopt;
    Reader r(body.substr(kMagic.size()));
    std::string their_owner;
    if (!r.text(their_owner) || their_owner != owner) return std::nullopt;
    std::vector<IndexedFile> files;
    files.reserve(std::min<std::size_t>(count, body.size() / 64));  // an entry takes more than 64 bytes
    for (std::uint32_t i = 0; i < count; ++i) {
        IndexedFile f;
        std::uint8_t month = 0;
        std::uint32_t size = 0;
        // Names must rise strictly, so there are no duplicates and the entries can be walked
        // alongside a sorted listing in one pass.
        if (!r.text(f.name) || f.name.empty() || (!files.empty() && !(files.back().name < f.name)) || !get_identity(r, f.id) ||
            !r.get(month) || month > 1 || !r.get(f.count) || (month == 0 && f.count > 0) || !r.get(size) || size > r.rest().size())
            return std::nullopt;
        f.month = month == 1;
        f.records = r.rest().substr(0, size);  // read when placed: unsound records send the file to be read
        r.skip(size);
        files.push_back(std::move(f));
    }
    if (!r.done()) return std::nullopt;
    return files;
}

// A variable that is unset, empty or relative is passed over; an empty result makes index_place
// give nothing.
std::string default_index_dir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/nimbolarium";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.cache/nimbolarium";
    return {};
}

std::optional<IndexPlace> index_place(const std::string& index_dir, const std::string& station_dir) {
    if (index_dir.empty()) return std::nullopt;
    // Resolving links and dots gives a directory one index however its path is spelled. realpath
    // allocates the result, hence the free.
    char* real = ::realpath(station_dir.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string path(real);
    std::free(real);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const FileIdentity dir = identity_of(st);
    char name[40];
    // The name takes 9 + 16 + 6 characters and a terminator, 32 of the 40 bytes.
    std::snprintf(name, sizeof name, "/station-%016llx.index", static_cast<unsigned long long>(checksum(path)));
    // Paths with the same checksum would share a file name; the full path in owner makes
    // decode_index refuse the other's index. The device and inode do the same when another
    // directory now stands at that path.
    return IndexPlace{index_dir + name, program_identity() + "\n" + path + "\n" + std::to_string(dir.dev) + ":" +
                                            std::to_string(dir.ino)};
}

}  // namespace nimbo::station
