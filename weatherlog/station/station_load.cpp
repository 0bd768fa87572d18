// Reading month files into a station, one file at a time.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <utility>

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
    // The error_code overload keeps a failed lookup from throwing. A failed lookup and the root,
    // whose path has no filename part, both leave the name empty and come out as "/".
    std::string name = ec ? std::string() : here.filename().string();
    return name.empty() ? "/" : shown_text(name);
}

namespace {

// The files of a directory as its index holds them, and as this load found them.
struct Index {
    std::optional<IndexPlace> place;
    FileRead file;                    // the index as read
    std::vector<IndexedFile> known;   // as the index held them, in name order (views into file)
    std::size_t next = 0;             // the first of known not passed yet
    std::vector<std::size_t> same;    // the entries of known found as they are, while nothing changed
    // Once something changed: the new index, written a piece at a time as the files come.
    std::optional<Replacement> replacement;
    std::optional<IndexWriter> found;
    std::size_t written = 0;
    std::vector<ReadRecord> scratch;  // a file's records as they are placed
    std::int64_t now_ns = 0;

    // Whether the index holds an entry of that name; names come in order.
    bool named(const std::string& name) {
        while (next < known.size() && known[next].name < name) ++next;
        return next < known.size() && known[next].name == name;
    }
    // The index's entry of the file named last, when the file is as the index knows it.
    const IndexedFile* known_as(const std::string& name, const FileIdentity& id) {
        return named(name) && known[next].id == id ? &known[next] : nullptr;
    }
    // A file as the index knows it.
    void keep(const IndexedFile& file) {
        if (found) found->add(file);
        else same.push_back(static_cast<std::size_t>(&file - known.data()));
    }
    // A file read now: kept once its identity has settled, else read again next time.
    void keep(const std::string& name, const FileIdentity& id, std::span<const ReadRecord> records, bool month) {
        if (!settled(id, now_ns)) {
            if (named(name)) changed();  // its old entry goes
            return;
        }
        changed();
        if (month) found->add(name, id, records);
        else found->add_other(name, id);
    }
    // A second name of a file read under its first: kept with no identity, so that it is looked
    // at (and passed over while the first is there), never taken from the index.
    void another_name(const std::string& name) {
        if (named(name) && known[next].id == FileIdentity{}) return keep(known[next]);
        changed();
        found->add_other(name, FileIdentity{});
    }
    // The new index begins: the files known so far go first. The index holds the station's
    // days, so the cache directories made for it are the user's alone.
    void changed() {
        if (found) return;
        // The cache directory and ours in it are made when missing, nothing above them (not a
        // home directory that is not there).
        const std::filesystem::path dir = std::filesystem::path(place->path).parent_path();
        ::mkdir(dir.parent_path().c_str(), 0700);
        ::mkdir(dir.c_str(), 0700);
        ReplaceHow how;
        how.any_mode = true;
        how.mode = 0600;
        replacement.emplace(place->path, how);
        // An index longer than a load reads is not written.
        found.emplace(place->owner, [this](std::string_view piece) {
            written += piece.size();
            return written <= kIndexLimit && replacement->put(piece);
        });
        for (std::size_t k : same) found->add(known[k]);
    }
    // Puts the new index in place, when it differs from the one read; a failure leaves the old
    // one, or none, and changes nothing else.
    void save() {
        if (!found && same.size() == known.size()) return;
        changed();
        if (found->finish()) replacement->finish(Durability::atomic);
    }
};

std::int64_t clock_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Reads the directory's index, if it has a sound one.
void open_index(Index& index, const IndexUse& use, const std::string& dir) {
    index.now_ns = use.now_ns ? use.now_ns : clock_ns();
    index.place = index_place(use.dir, dir);
    if (!index.place) return;
    index.file = read_file(index.place->path, kIndexLimit);
    if (index.file.status == FileRead::read) {
        std::string_view bytes(reinterpret_cast<const char*>(index.file.bytes.data()), index.file.bytes.size());
        if (auto known = decode_index(bytes, index.place->owner)) index.known = std::move(*known);
    }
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
        // A file under a second name is read once, under the first. A file the index knows by
        // its name is looked at first; any other is read and then known by the file it read.
        const IndexedFile* known = nullptr;
        MonthRead got{MonthRead::loaded, {}};
        struct stat st;
        bool stated = false;
        if (index && index->named(name)) {
            stated = ::stat(path.c_str(), &st) == 0;
            if (stated && !met.insert({st.st_dev, st.st_ino}).second) {
                index->another_name(name);
                continue;
            }
            known = stated ? index->known_as(name, identity_of(st)) : nullptr;
            // Records the index holds that do not read back send the file to be read after all.
            if (known && known->month && !decode_records(known->records, known->count, index->scratch)) known = nullptr;
            if (known && !known->month) got.status = MonthRead::not_month;
        } else if (!index) {
            stated = ::stat(path.c_str(), &st) == 0;
            if (stated && !met.insert({st.st_dev, st.st_ino}).second) continue;
        }
        if (!known) {
            got = read_month(path.c_str(), count, slots, nullptr, named);
            ++s->files_read;
            // The file's identity is the one of the bytes read.
            if (got.st.st_ino != 0) {
                if (!stated && !met.insert({got.st.st_dev, got.st.st_ino}).second) {
                    if (index) index->another_name(name);
                    continue;
                }
                st = got.st;
                stated = true;
            }
        }
        const FileIdentity id = stated ? identity_of(st) : FileIdentity{};
        if (!named && with_backup.count(name) && got.status != MonthRead::cant_open) got.backup = backup_beside(path);
        if (!got.backup.empty()) s->backups.push_back({shown_text(name), shown_text(got.backup)});
        if (known) {
            if (known->month) s->add_read_file(name, index->scratch);
            index->keep(*known);
            continue;
        }
        if (got.status == MonthRead::loaded) {
            std::span<const weather> records(slots, static_cast<std::size_t>(count));
            if (index && stated) {
                read_records(records, year_in_name(name), index->scratch);
                s->add_read_file(name, index->scratch);
                index->keep(name, id, index->scratch, true);
            } else {
                s->add_file(name, records);
            }
            continue;
        }
        if (index && stated && got.status == MonthRead::not_month) index->keep(name, id, {}, false);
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
    // The records themselves are not in the index: a station keeping them reads every file. Nor
    // is a directory of more files than an index holds.
    if (!use || keep == Keep::records || names.size() > kIndexedFiles) return load(names, dir, false, keep, with_backup);
    Index index;
    open_index(index, *use, dir);
    auto s = load(names, dir, false, keep, with_backup, index.place ? &index : nullptr);
    if (index.place) index.save();
    return s;
}

}  // namespace nimbo::station
