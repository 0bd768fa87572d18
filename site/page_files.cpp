#include "site/page_files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/core/whole_file.hpp"
#include "site/page.hpp"

namespace nimbo {

namespace {

std::string failure(const std::string& path, const char* what, int err) {
    return path + ": " + what + ": " + std::strerror(err);
}

bool is_year(std::string_view name) {
    if (name.size() != 4) return false;
    for (char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}
// index.html or MM.html (01..12).
bool is_year_page(std::string_view name) {
    if (name == "index.html") return true;
    if (name.size() != 7 || name.substr(2) != ".html") return false;
    return (name[0] == '0' && name[1] >= '1' && name[1] <= '9') || (name[0] == '1' && name[1] >= '0' && name[1] <= '2');
}

std::vector<std::string> entries(const std::string& path) { return list_directory(path); }

}  // namespace

bool SiteFiles::prepare(std::string& error) {
    if (::mkdir(root_.c_str(), 0777) != 0 && errno != EEXIST) {
        error = failure(root_, "cannot make the directory", errno);
        return false;
    }
    struct stat st;
    if (::stat(root_.c_str(), &st) != 0) {
        error = failure(root_, "cannot use the directory", errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = root_ + ": not a directory";
        return false;
    }
    // One line a page: key, size, time, inode, path. A list that cannot be read counts as empty.
    FileRead record = read_file(root_ + '/' + kSourcesName, kMostSourcesBytes, ReadHow{.follow = false});
    std::istringstream in{std::string(record.text())};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Source src;
        std::string rel;
        if (fields >> src.key >> src.size >> src.mtime_ns >> src.inode >> rel) before_[rel] = src;
    }
    return true;
}

void SiteFiles::note(const std::string& rel, const std::string& key) {
    if (key.empty()) return;
    struct stat st;
    if (::stat((root_ + '/' + rel).c_str(), &st) != 0) return;
    now_[rel] = Source{key, static_cast<std::int64_t>(st.st_size),
                       static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       static_cast<std::uint64_t>(st.st_ino)};
}

bool SiteFiles::keep_if_made_from(const std::string& rel, const std::string& key) {
    if (force_ || key.empty()) return false;
    auto was = before_.find(rel);
    if (was == before_.end() || was->second.key != key) return false;
    note(rel, key);
    auto is = now_.find(rel);
    if (is == now_.end() || !(is->second == was->second)) {
        now_.erase(rel);
        return false;
    }
    pages_.insert(rel);
    ++unchanged_;
    return true;
}

bool SiteFiles::finish(std::string& error) {
    if (now_ == before_) return true;
    std::string list;
    for (const auto& [rel, src] : now_)
        list += src.key + ' ' + std::to_string(src.size) + ' ' + std::to_string(src.mtime_ns) + ' ' +
                std::to_string(src.inode) + ' ' + rel + '\n';
    const std::string path = root_ + '/' + kSourcesName;
    if (list.empty()) {
        ::unlink(path.c_str());
        return true;
    }
    return replace(path, list, error);
}

bool SiteFiles::make_folder(const std::string& rel, std::string& error) {
    auto slash = rel.rfind('/');
    if (slash == std::string::npos) return true;
    std::string folder = rel.substr(0, slash);
    if (folders_.count(folder)) return true;
    std::string path = root_ + '/' + folder;
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        error = failure(path, "cannot make the directory", errno);
        return false;
    }
    folders_.insert(folder);
    return true;
}

bool SiteFiles::same_content(const std::string& path, std::string_view content) const {
    FileRead have = read_file(path, content.size(), ReadHow{.follow = false});
    return have.ok() && have.text() == content;
}

bool SiteFiles::write(const std::string& rel, std::string_view content, std::string& error, const std::string& key) {
    pages_.insert(rel);
    const std::string path = root_ + '/' + rel;
    if (!force_ && same_content(path, content)) {
        ++unchanged_;
        note(rel, key);
        return true;
    }
    if (!make_folder(rel, error) || !replace(path, content, error)) return false;
    ++written_;
    note(rel, key);
    return true;
}

bool SiteFiles::replace(const std::string& path, std::string_view content, std::string& error) {
    // A page can be made again from the month files: a power cut may cost it, never tear it.
    Replaced put = replace_file(path, content, Durability::atomic);
    if (!put.ok()) error = failure(path, "cannot write", put.error);
    return put.ok();
}

namespace {
// A temporary of a page left by a build that was stopped, an hour or more ago (a build running
// now may be writing a newer one).
bool stale_temporary(const std::string& folder, const std::string& name, bool top) {
    const std::string page = temporary_of(name);
    if (!(top ? page == "index.html" || page == "records.html" || page == kStylesheetName ||
                    page == SiteFiles::kSourcesName
              : is_year_page(page)))
        return false;
    struct stat st;
    return ::lstat((folder + '/' + name).c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_mtime + 3600 <= std::time(nullptr);
}

}  // namespace

bool SiteFiles::prune(std::string& error) {
    auto remove = [&](const std::string& path) {
        if (::unlink(path.c_str()) == 0) return ++removed_, true;
        error = failure(path, "cannot remove", errno);
        return false;
    };
    const std::vector<std::string> top = entries(root_);
    for (const std::string& name : top)
        if (stale_temporary(root_, name, true) && !remove(root_ + '/' + name)) return false;
    for (const std::string& year : top) {
        if (!is_year(year)) continue;
        const std::string folder = root_ + '/' + year;
        struct stat st;
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        for (const std::string& name : entries(folder)) {
            bool old_page = is_year_page(name) && !pages_.count(year + '/' + name);
            if ((old_page || stale_temporary(folder, name, false)) && !remove(folder + '/' + name)) return false;
        }
        ::rmdir(folder.c_str());  // only when nothing else is left in it
    }
    return true;
}

}  // namespace nimbo
