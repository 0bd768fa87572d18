// Reading month files into a station, one file at a time.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <ctime>

#include "platform/core/cp437.hpp"
#include "platform/core/whole_file.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/station_index.hpp"

namespace nimbo::station {

std::vector<std::string> directory_entries(const std::string& dir, bool hidden, std::string* error) {
    std::vector<std::string> names = list_directory(dir, error);
    if (!hidden) std::erase_if(names, [](const std::string& name) { return name.front() == '.'; });
    return names;
}

std::string file_path(const std::string& dir, const std::string& name) {
    return dir.empty() || dir == "." ? name : dir + "/" + name;
}

std::string station_name() {
    std::error_code ec;
    std::filesystem::path here = std::filesystem::current_path(ec);
    std::string name = ec ? std::string() : here.filename().string();
    return name.empty() ? "/" : shown_text(name);
}

namespace {

// The files of a directory as its index holds them, and as this load found them.
struct Index {
    std::optional<IndexPlace> place;
    std::vector<IndexedFile> known;  // as the index held them, in name order
    std::vector<IndexedFile> found;  // the entries to keep: read now or known, and settled
    std::int64_t now_ns = 0;
    bool changed = false;

    const IndexedFile* known_as(const std::string& name, const FileIdentity& id) const {
        auto at = std::lower_bound(known.begin(), known.end(), name,
                                   [](const IndexedFile& f, const std::string& n) { return f.name < n; });
        return at != known.end() && at->name == name && at->id == id ? &*at : nullptr;
    }
    void keep(IndexedFile f) {
        if (settled(f.id, now_ns)) found.push_back(std::move(f));
        else changed = true;  // read again next time
    }
};

std::int64_t clock_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

Index open_index(const IndexUse& use, const std::string& dir) {
    Index index;
    index.now_ns = use.now_ns ? use.now_ns : clock_ns();
    index.place = index_place(use.dir, dir);
    if (!index.place) return index;
    FileRead file = read_file(index.place->path, kIndexLimit);
    if (file.status == FileRead::read) {
        std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
        if (auto known = decode_index(bytes, index.place->owner)) index.known = std::move(*known);
    }
    return index;
}

// Writes the index when it says something new; a failure leaves the index as it was, or none.
void save_index(const Index& index) {
    if (!index.place || (!index.changed && index.found.size() == index.known.size())) return;
    std::string bytes = encode_index(index.found, index.place->owner);
    if (bytes.size() > kIndexLimit) return;
    const std::string& path = index.place->path;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    replace_file(path, bytes, Durability::atomic);
}

// Reads each file into the station; named files that are not month files are errors, a
// directory's other entries are passed over (but for those it cannot open or read). A directory's kept
// copies are found in its listing (with_backup), named files' beside each. With an index, a
// directory's files whose identity it holds are not read.
std::unique_ptr<Station> load(const std::vector<std::string>& names, const std::string& dir, bool named, Keep keep,
                              const std::set<std::string>& with_backup = {}, Index* index = nullptr) {
    auto s = std::make_unique<Station>();
    s->dir = dir;
    s->keep(keep);
    weather slots[kSlots];
    std::set<std::pair<dev_t, ino_t>> met;
    for (const std::string& name : names) {
        std::int16_t count = 0;
        const std::string path = file_path(dir, name);
        // A file under a second name is read once, under the first.
        struct stat st;
        const bool stated = ::stat(path.c_str(), &st) == 0;
        if (stated && !met.insert({st.st_dev, st.st_ino}).second) continue;
        const FileIdentity id = stated ? identity_of(st) : FileIdentity{};
        const IndexedFile* known = index && stated ? index->known_as(name, id) : nullptr;
        MonthRead got{MonthRead::loaded, {}};
        if (known) {
            if (!known->month) got.status = MonthRead::not_month;
        } else {
            got = read_month(path.c_str(), count, slots, nullptr, named);
            ++s->files_read;
        }
        if (!named && with_backup.count(name) && got.status != MonthRead::cant_open) got.backup = backup_beside(path);
        if (!got.backup.empty()) s->backups.push_back({shown_text(name), shown_text(got.backup)});
        if (known) {
            if (known->month) s->add_read_file(name, known->records);
            index->found.push_back(*known);
            continue;
        }
        if (got.status == MonthRead::loaded) {
            std::span<const weather> records(slots, static_cast<std::size_t>(count));
            if (index && stated) {
                IndexedFile f{name, id, true, read_records(records, year_in_name(name))};
                s->add_read_file(name, f.records);
                index->keep(std::move(f));
                index->changed = true;
            } else {
                s->add_file(name, records);
            }
            continue;
        }
        if (index && stated && got.status == MonthRead::not_month) {
            index->keep(IndexedFile{name, id, false, {}});
            index->changed = true;
        }
        if (named)
            s->errors.push_back({shown_text(name), got.problem()});
        else if (got.status == MonthRead::cant_open || got.status == MonthRead::cant_read)
            s->unread.push_back({shown_text(name), got.problem()});
    }
    return s;
}

}  // namespace

std::unique_ptr<Station> load_station(std::vector<std::string> files, Keep keep) {
    // A name given twice is read once (and a file under two names, by load).
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return load(files, "", true, keep);
}

std::unique_ptr<Station> load_directory(const std::string& dir, std::string* error, Keep keep, const IndexUse* use) {
    std::string why;
    std::vector<std::string> names = directory_entries(dir, true, &why);
    if (!why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    std::set<std::string> with_backup;
    for (const std::string& name : names)
        if (std::string of = backup_of(name); !of.empty()) with_backup.insert(of);
    std::erase_if(names, [](const std::string& name) { return name.front() == '.'; });
    // The records themselves are not in the index: a station keeping them reads every file.
    if (!use || keep == Keep::records) return load(names, dir, false, keep, with_backup);
    Index index = open_index(*use, dir);
    auto s = load(names, dir, false, keep, with_backup, index.place ? &index : nullptr);
    save_index(index);
    return s;
}

}  // namespace nimbo::station
