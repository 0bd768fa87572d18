// Reading month files into a station, one file at a time.
#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Whether the file at path was met before under another name; remembers it.
bool met_before(const std::string& path, std::set<std::pair<dev_t, ino_t>>& met) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !met.insert({st.st_dev, st.st_ino}).second;
}

// Reads each file into the station; named files that are not month files are errors, a
// directory's other entries are passed over (but for those it cannot open or read). A directory's kept
// copies are found in its listing (with_backup), named files' beside each.
std::unique_ptr<Station> load(const std::vector<std::string>& names, const std::string& dir, bool named, Keep keep,
                              const std::set<std::string>& with_backup = {}) {
    auto s = std::make_unique<Station>();
    s->dir = dir;
    s->keep(keep);
    weather slots[kSlots];
    std::set<std::pair<dev_t, ino_t>> met;
    for (const std::string& name : names) {
        std::int16_t count = 0;
        const std::string path = file_path(dir, name);
        if (met_before(path, met)) continue;
        MonthRead got = read_month(path.c_str(), count, slots, nullptr, named);
        if (!named && with_backup.count(name) && got.status != MonthRead::cant_open) got.backup = backup_beside(path);
        if (!got.backup.empty()) s->backups.push_back({shown_text(name), shown_text(got.backup)});
        if (got.status != MonthRead::loaded) {
            if (named)
                s->errors.push_back({shown_text(name), got.problem()});
            else if (got.status == MonthRead::cant_open || got.status == MonthRead::cant_read)
                s->unread.push_back({shown_text(name), got.problem()});
            continue;
        }
        s->add_file(name, std::span<const weather>(slots, static_cast<std::size_t>(count)));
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

std::unique_ptr<Station> load_directory(const std::string& dir, std::string* error, Keep keep) {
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
    return load(names, dir, false, keep, with_backup);
}

}  // namespace nimbo::station
