#include "weatherlog/station/station_index.hpp"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <xxhash.h>

#include "platform/core/program_identity.hpp"

namespace nimbo::station {
namespace {

constexpr std::string_view kMagic = "nimbolarium station index 1\n";

// Little-endian fixed-width fields and counted texts.
class Writer {
public:
    template <class T>
    void put(T v) {
        auto u = static_cast<std::uint64_t>(v);
        for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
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
        std::uint64_t u = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) u |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
        rest_.remove_prefix(sizeof(T));
        v = static_cast<T>(u);  // two's complement: the bits written come back
        return true;
    }
    bool text(std::string& t) {
        std::uint32_t n = 0;
        if (!get(n) || n > rest_.size()) return false;
        t.assign(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return true;
    }
    bool done() const { return rest_.empty(); }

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

void put_record(Writer& w, const ReadRecord& rec) {
    const Observation& o = rec.day;
    w.put(rec.slot);
    w.put(static_cast<std::uint8_t>(rec.problem));
    w.text(rec.date_text);
    if (rec.problem != DateProblem::none) return;
    w.put(static_cast<std::int16_t>(rec.date.year));
    w.put(static_cast<std::uint8_t>(rec.date.month));
    w.put(static_cast<std::uint8_t>(rec.date.day));
    for (std::int16_t v : {o.high, o.low, o.speed, o.cover, o.humidity}) w.put(v);
    for (std::int32_t v : {o.rain_h, o.snow_h, o.bar_h}) w.put(v);
    for (char c : o.wind) w.put(static_cast<std::uint8_t>(c));
    w.put(static_cast<std::uint8_t>(rec.left_out));
    w.put(static_cast<std::uint8_t>(rec.value_problems.size()));
    for (const std::string& p : rec.value_problems) w.text(p);
}

// A record as put_record wrote it, whose slot comes after `after` (-1 for the first).
bool get_record(Reader& r, ReadRecord& rec, int after) {
    std::uint8_t problem = 0;
    if (!r.get(rec.slot) || rec.slot >= kSlots || static_cast<int>(rec.slot) <= after || !r.get(problem) ||
        problem > static_cast<std::uint8_t>(DateProblem::no_such_day) || !r.text(rec.date_text))
        return false;
    rec.problem = static_cast<DateProblem>(problem);
    if (rec.problem != DateProblem::none) return true;
    std::int16_t year = 0;
    std::uint8_t month = 0, day = 0, left_out = 0, problems = 0;
    if (!r.get(year) || !r.get(month) || !r.get(day)) return false;
    if (year < kFirstYear || year > kLastYear || month < 1 || month > 12 || day < 1 || day > days_in_month(year, month))
        return false;
    rec.date = {year, month, day};
    Observation& o = rec.day;
    for (std::int16_t* v : {&o.high, &o.low, &o.speed, &o.cover, &o.humidity})
        if (!r.get(*v)) return false;
    for (std::int32_t* v : {&o.rain_h, &o.snow_h, &o.bar_h})
        if (!r.get(*v)) return false;
    for (char& c : o.wind) {
        std::uint8_t b = 0;
        if (!r.get(b)) return false;
        c = static_cast<char>(b);
    }
    if (!r.get(left_out) || left_out > 1 || !r.get(problems)) return false;
    rec.left_out = left_out == 1;
    rec.value_problems.resize(problems);
    for (std::string& p : rec.value_problems)
        if (!r.text(p)) return false;
    o.kept = true;
    o.slot = rec.slot;
    return true;
}

std::uint64_t checksum(std::string_view bytes) { return XXH3_64bits(bytes.data(), bytes.size()); }

}  // namespace

FileIdentity identity_of(const struct stat& st) {
    auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_mode),
            static_cast<std::int64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

bool settled(const FileIdentity& id, std::int64_t now_ns) {
    // A time beyond the index's own (a clock set back, a touch into the future) never settles.
    return id.mtime_ns <= now_ns - kSettleNs && id.ctime_ns <= now_ns - kSettleNs;
}

std::string encode_index(std::span<const IndexedFile> files, std::string_view owner) {
    Writer w;
    w.out.append(kMagic);
    w.text(owner);
    w.put(static_cast<std::uint32_t>(files.size()));
    for (const IndexedFile& f : files) {
        w.text(f.name);
        put_identity(w, f.id);
        w.put(static_cast<std::uint8_t>(f.month));
        w.put(static_cast<std::uint8_t>(f.records.size()));
        for (const ReadRecord& rec : f.records) put_record(w, rec);
    }
    w.put(checksum(w.out));
    return std::move(w.out);
}

std::optional<std::vector<IndexedFile>> decode_index(std::string_view bytes, std::string_view owner) {
    if (bytes.size() < kMagic.size() + sizeof(std::uint64_t) || !bytes.starts_with(kMagic)) return std::nullopt;
    std::string_view body = bytes.substr(0, bytes.size() - sizeof(std::uint64_t));
    std::uint64_t sum = 0;
    if (Reader tail(bytes.substr(body.size())); !tail.get(sum) || sum != checksum(body)) return std::nullopt;
    Reader r(body.substr(kMagic.size()));
    std::string their_owner;
    std::uint32_t count = 0;
    if (!r.text(their_owner) || their_owner != owner || !r.get(count)) return std::nullopt;
    std::vector<IndexedFile> files;
    for (std::uint32_t i = 0; i < count; ++i) {
        IndexedFile f;
        std::uint8_t month = 0, records = 0;
        if (!r.text(f.name) || f.name.empty() || (!files.empty() && !(files.back().name < f.name)) || !get_identity(r, f.id) ||
            !r.get(month) || month > 1 || !r.get(records) || records > kSlots || (month == 0 && records > 0))
            return std::nullopt;
        f.month = month == 1;
        f.records.resize(records);
        int after = -1;
        for (ReadRecord& rec : f.records) {
            if (!get_record(r, rec, after)) return std::nullopt;
            after = rec.slot;
        }
        files.push_back(std::move(f));
    }
    if (!r.done()) return std::nullopt;
    return files;
}

std::string default_index_dir() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/nimbolarium";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.cache/nimbolarium";
    return {};
}

std::optional<IndexPlace> index_place(const std::string& index_dir, const std::string& station_dir) {
    if (index_dir.empty()) return std::nullopt;
    char* real = ::realpath(station_dir.c_str(), nullptr);
    if (!real) return std::nullopt;
    std::string path(real);
    std::free(real);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    const FileIdentity dir = identity_of(st);
    char name[40];
    std::snprintf(name, sizeof name, "/station-%016llx.index", static_cast<unsigned long long>(checksum(path)));
    return IndexPlace{index_dir + name, program_identity() + "\n" + path + "\n" + std::to_string(dir.dev) + ":" +
                                            std::to_string(dir.ino)};
}

}  // namespace nimbo::station
