/*
 * Keeps the built site's pages on disk, reaching each one by descriptor from the locked top
 * directory. prepare comes first: it opens that directory, takes the lock and loads the stored
 * record into before_. A page then goes to keep_if_made_from or, when that declines, to write; a
 * page dealt with is in pages_ and its new state in now_. prune compares before_ with pages_ to
 * find what to remove, and finish merges now_ with the rest of before_ into the stored record.
 * finish belongs after prune, which changes the record only in memory. Paths are expected in the
 * forms site_page_path accepts.
 */
#include "site/page_files.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <xxhash.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include "platform/core/whole_file.hpp"
#include "site/page.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/month_read.hpp"

namespace nimbo {

namespace {

constexpr int kLockWaitMs = 5000;                 // longest wait for another build of the site
constexpr std::size_t kMostPageBytes = 64 << 20;  // a page larger than this is not the site's

std::string failure(const std::string& path, const char* what, int err) {
    return path + ": " + what + ": " + std::strerror(err);
}

// Exactly four ASCII digits, so 2026 and 0000 both pass. A name that passes holds neither a slash
// nor a dot, so it is a single step below the top directory.
bool is_year(std::string_view name) {
    if (name.size() != 4) return false;
    for (char c : name)
        if (c < '0' || c > '9') return false;
    return true;
}
// index.html or MM.html (01..12).
bool is_year_page(std::string_view name) {
    if (name == "index.html") return true;
    // The length is settled before the digits are looked at. 12.html passes by the second pair of
    // tests below, while 00.html and 13.html fail both.
    if (name.size() != 7 || name.substr(2) != ".html") return false;
    return (name[0] == '0' && name[1] >= '1' && name[1] <= '9') || (name[0] == '1' && name[1] >= '0' && name[1] <= '2');
}
bool is_top_page(std::string_view name) {
    return name == "index.html" || name == "records.html" || name == kStylesheetName;
}

// The high half comes first and each half is padded with zeros to 16 digits, so the length is
// fixed at 32 and fits out with its terminator. With no spaces in it, the result can stand as one
// field of a record line.
std::string content_hash(std::string_view content) {
    XXH128_hash_t h = XXH3_128bits(content.data(), content.size());
    char out[40];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(h.high64),
                  static_cast<unsigned long long>(h.low64));
    return out;
}

// Opens name (one name, no slash) in the directory dir without following a link, and never to
// anywhere outside dir.
int open_beneath(int dir, const char* name, int flags) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC | O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS;
    long fd = ::syscall(SYS_openat2, dir, name, &how, sizeof how);
    // These three errors are taken to mean that openat2 itself cannot be used: a kernel without
    // it, a filter that forbids it, or a structure the kernel does not know in full. Any other
    // failure, such as ELOOP for a link, is the answer and goes to the caller with errno.
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM && errno != E2BIG)) return static_cast<int>(fd);
#endif
    return ::openat(dir, name, flags | O_CLOEXEC | O_NOFOLLOW);
}

// 2026/12.html gives 2026; index.html gives an empty string, which folder_of reads as the top
// directory.
std::string folder_part(const std::string& rel) {
    auto slash = rel.find('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

}  // namespace

bool site_page_path(std::string_view rel) {
    auto slash = rel.find('/');
    if (slash == std::string_view::npos) return is_top_page(rel);
    return is_year(rel.substr(0, slash)) && is_year_page(rel.substr(slash + 1));
}

// Trailing slashes go, so out// becomes out, but a root of / alone is kept. Nothing on disk is
// touched before prepare.
SiteFiles::SiteFiles(std::string root, bool force) : root_(std::move(root)), force_(force) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

// Closing the top directory's descriptor also releases the lock taken in prepare, so the lock
// lasts as long as this object.
SiteFiles::~SiteFiles() {
    for (const auto& [name, fd] : folders_) ::close(fd);
    if (root_fd_ >= 0) ::close(root_fd_);
}

std::string SiteFiles::shown(const std::string& rel) const {
    if (rel.empty()) return root_;
    return (root_ == "/" ? root_ : root_ + "/") + rel;
}

bool SiteFiles::prepare(std::string& error) {
    // EEXIST also covers a plain file of that name, which the open below refuses with ENOTDIR. The
    // top directory itself may be a symbolic link, since neither call forbids it.
    if (::mkdir(root_.c_str(), 0777) != 0 && errno != EEXIST) {
        error = failure(root_, "cannot make the directory", errno);
        return false;
    }
    root_fd_ = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_fd_ < 0) {
        error = errno == ENOTDIR ? root_ + ": not a directory" : failure(root_, "cannot use the directory", errno);
        return false;
    }
    // One build at a time.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    // The lock is tried without blocking, with a 5 ms sleep between tries, so that the wait can
    // end at the deadline, after at most about 1000 sleeps. An interrupted call is tried again at
    // once.
    while (::flock(root_fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) break;  // a file system without locks
        if (std::chrono::steady_clock::now() >= until) {
            error = root_ + ": another program is writing the site there; nothing was written";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The station's directory, or any of month files, is not a place for the site.
    std::string why;
    for (const std::string& name : list_directory(".", &why, root_fd_)) {
        struct stat st;
        // The size test leaves few files for read_month to decode. Hidden names, links and
        // anything else that is not a regular file are passed over.
        if (name.front() == '.' || ::fstatat(root_fd_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_size != static_cast<off_t>(kMonthFileBytes))
            continue;
        std::int16_t count = 0;
        weather slots[kSlots];
        if (read_month(shown(name).c_str(), count, slots, nullptr, false).status == MonthRead::loaded) {
            error = shown(name) + ": a month file; the site is not written among month files";
            return false;
        }
    }
    if (!why.empty()) {
        error = root_ + ": cannot read the directory: " + why;
        return false;
    }
    // Both steps follow the month file check, so a refused directory loses nothing. A record that
    // cannot be read does not stop the build: before_ stays empty, and claim then refuses the
    // pages already there.
    read_record();
    remove_leftovers();
    return true;
}

bool SiteFiles::read_record() {
    const std::string name = shown(kSourcesName);
    FileRead got = read_file(kSourcesName, kMostSourcesBytes, ReadHow{.dir = root_fd_, .follow = false});
    switch (got.status) {
    case FileRead::read: break;
    case FileRead::missing: return true;
    case FileRead::not_regular: warnings_.push_back(name + ": not a regular file; ignored"); return false;
    case FileRead::too_large:
        warnings_.push_back(name + ": larger than " + std::to_string(kMostSourcesBytes) + " bytes; ignored");
        return false;
    case FileRead::cant_open:
    case FileRead::cant_read: warnings_.push_back(failure(name, "cannot read", got.error) + "; ignored"); return false;
    }
    // A line a page, "page KEY SIZE TIME INODE HASH PATH", and a line a folder the site made,
    // "folder YYYY"; a record of an earlier version has "KEY SIZE TIME INODE PATH" lines only.
    // A path that is not one of the site's is never taken from it.
    std::istringstream in{std::string(got.text())};
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        Source src;
        std::string rel;
        try {
            // A page claimed but not yet written reads as "page - -1 0 0 - 2026/12.html", seven
            // fields. Fields are split at white space, so a key must not contain any.
            if (f.size() == 7 && f[0] == "page") {
                src = Source{f[1], std::stoll(f[2]), std::stoll(f[3]), std::stoull(f[4]), f[5]};
                rel = f[6];
            } else if (f.size() == 2 && f[0] == "folder" && is_year(f[1])) {
                folders_before_.insert(f[1]);
                continue;
            } else if (f.size() == 5) {
                src = Source{f[0], std::stoll(f[1]), std::stoll(f[2]), std::stoull(f[3]), {}};
                rel = f[4];
                old_record_ = true;
                if (!folder_part(rel).empty()) folders_before_.insert(folder_part(rel));
            } else {
                continue;
            }
        } catch (const std::exception&) {
            // A number that does not parse or is out of range costs only its own line; the rest of
            // the record still counts.
            continue;
        }
        // A page named twice takes its last line.
        if (site_page_path(rel)) before_[rel] = src;
    }
    return true;
}

bool SiteFiles::ours(const std::string& rel) const {
    return before_.count(rel) || (old_record_ && is_top_page(rel));
}

// Every marked temporary in the site's folders is a stopped build's: this one holds the lock.
void SiteFiles::remove_leftovers() {
    // A temporary goes only when it belongs to a page name or to the record, so those of other
    // names stay. Year folders are searched whether or not the record names them.
    for (const std::string& name : list_directory(".", nullptr, root_fd_)) {
        const std::string of = temporary_of(name);
        if (is_top_page(of) || of == kSourcesName) remove_leftover(name, true, root_fd_);
        if (!is_year(name)) continue;
        int fd = open_beneath(root_fd_, name.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) continue;
        for (const std::string& inner : list_directory(".", nullptr, fd))
            if (is_year_page(temporary_of(inner))) remove_leftover(inner, true, fd);
        ::close(fd);
    }
}

// The open folder of the page at rel (the top directory's for a top page), made when missing and
// make; -1 with errno ENOENT when missing, -1 with the reason in error when it is not a folder
// the site may write in.
int SiteFiles::folder_of(const std::string& rel, bool make, std::string& error) {
    // Descriptors stay in folders_ until prune drops the folder or the object ends, so callers
    // must not close them. A caller that passes make as false tells a missing folder, where error
    // stays empty, from one that cannot be used.
    const std::string folder = folder_part(rel);
    if (folder.empty()) return root_fd_;
    if (auto at = folders_.find(folder); at != folders_.end()) return at->second;
    int fd = open_beneath(root_fd_, folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 && errno == ENOENT && make) {
        if (::mkdirat(root_fd_, folder.c_str(), 0777) != 0 && errno != EEXIST) {
            error = failure(shown(folder), "cannot make the directory", errno);
            return -1;
        }
        folders_made_.insert(folder);
        fd = open_beneath(root_fd_, folder.c_str(), O_RDONLY | O_DIRECTORY);
    }
    if (fd < 0) {
        int e = errno;
        struct stat st;
        // Opening a link with both O_DIRECTORY and O_NOFOLLOW can fail with ENOTDIR instead of
        // ELOOP, so the name itself is looked at too. e holds the first error, since the calls
        // here may change errno.
        if (e == ELOOP || (::fstatat(root_fd_, folder.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)))
            error = shown(folder) + ": a symbolic link; the site writes nothing through it";
        else if (e != ENOENT)
            error = failure(shown(rel), "cannot write", e);
        errno = e;
        return -1;
    }
    folders_[folder] = fd;
    return fd;
}

// The first pass only checks, so one refused page leaves the record and all the pages as they
// were. write calls this for its own page; claiming the whole set beforehand stores the record
// once instead of once for each new page.
bool SiteFiles::claim(const std::vector<std::string>& rels, std::string& error) {
    bool more = false;
    for (const std::string& rel : rels) {
        std::string why;
        int dir = folder_of(rel, false, why);
        if (dir < 0 && why.empty()) continue;  // no folder: nothing there yet
        if (dir < 0) {
            error = why;
            return false;
        }
        struct stat st;
        // For a top page rfind gives npos, and npos + 1 wraps to 0, so base is the whole name.
        const std::string base = rel.substr(rel.rfind('/') + 1);
        if (::fstatat(dir, base.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A directory is refused even when the record names the path, as a page cannot be renamed
        // over it.
        if (!ours(rel) || S_ISDIR(st.st_mode)) {
            error = shown(rel) + ": not made by the site; nothing is written over it";
            return false;
        }
    }
    // The record names the pages about to be written before any is, so that a build stopped
    // half way leaves pages the next build knows for its own.
    for (const std::string& rel : rels)
        if (!before_.count(rel)) before_[rel] = Source{"-", -1, 0, 0, {}}, more = true;
    // The entries just added have size -1, which no file has. They allow a page to be written
    // over, but do not match a file in keep_if_made_from or, having no hash, in prune. With no new
    // name the stored record is left alone.
    return !more || finish(error);
}

// The state is read back from disk once the page is in place, because size, time and inode belong
// to the file as it ended up. With no page there, nothing is noted.
void SiteFiles::note(const std::string& rel, const std::string& key, const std::string& hash) {
    std::string ignored;
    int dir = folder_of(rel, false, ignored);
    struct stat st;
    if (dir < 0 || ::fstatat(dir, rel.substr(rel.rfind('/') + 1).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    // The time becomes one count of nanoseconds: 12 s and 5 ns give 12000000005. An empty key is
    // stored as - so that a record line keeps its seven fields.
    now_[rel] = Source{key.empty() ? "-" : key, static_cast<std::int64_t>(st.st_size),
                       static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       static_cast<std::uint64_t>(st.st_ino), hash};
}

// The content is not read: the old hash is carried over, so the comparison rests on size, time and
// inode. A file merely touched since fails here and goes on to write, which finds equal bytes and
// notes the new state.
bool SiteFiles::keep_if_made_from(const std::string& rel, const std::string& key) {
    if (force_ || key.empty()) return false;
    auto was = before_.find(rel);
    if (was == before_.end() || was->second.key != key) return false;
    note(rel, key, was->second.hash);
    auto is = now_.find(rel);
    if (is == now_.end() || !(is->second == was->second)) {
        // The new entry is taken back, or finish could record the changed file with the old hash.
        now_.erase(rel);
        return false;
    }
    pages_.insert(rel);
    ++unchanged_;
    return true;
}

bool SiteFiles::finish(std::string& error) {
    // The pages of this build, those of earlier builds still there, and the folders made.
    std::map<std::string, Source> record = now_;
    // Pages not reached yet, and those only claimed, come from before_, so claim can call finish
    // in the middle of a build without losing them.
    for (const auto& [rel, src] : before_)
        if (!pages_.count(rel)) record.emplace(rel, src);
    std::set<std::string> folders = folders_before_;
    folders.insert(folders_made_.begin(), folders_made_.end());
    std::string list;
    for (const std::string& folder : folders) list += "folder " + folder + '\n';
    for (const auto& [rel, src] : record)
        list += "page " + src.key + ' ' + std::to_string(src.size) + ' ' + std::to_string(src.mtime_ns) + ' ' +
                std::to_string(src.inode) + ' ' + (src.hash.empty() ? "-" : src.hash) + ' ' + rel + '\n';
    // The sets and maps are sorted, so the same entries give the same text and an unchanged record
    // is not rewritten.
    FileRead there = read_file(kSourcesName, kMostSourcesBytes, ReadHow{.dir = root_fd_, .follow = false});
    if (there.ok() && there.text() == list) return true;
    if (list.empty()) {
        ::unlinkat(root_fd_, kSourcesName, 0);
        return true;
    }
    Replaced put = replace_file(kSourcesName, list, Durability::flushed, ReplaceHow{.dir = root_fd_, .leftovers_any_age = true});
    if (!put.ok()) error = failure(shown(kSourcesName), "cannot write", put.error);
    return put.ok();
}

bool SiteFiles::same_content(const std::string& rel, std::string_view content) {
    std::string ignored;
    int dir = folder_of(rel, false, ignored);
    if (dir < 0) return false;
    // The read is limited to the length of content, since a longer file differs anyway.
    FileRead have = read_file(rel.substr(rel.rfind('/') + 1), content.size(), ReadHow{.dir = dir, .follow = false});
    return have.ok() && have.text() == content;
}

bool SiteFiles::write(const std::string& rel, std::string_view content, std::string& error, const std::string& key) {
    if (!claim({rel}, error)) return false;
    pages_.insert(rel);
    const std::string hash = content_hash(content);
    // Forcing skips the comparison and rewrites even equal bytes. An unchanged page is still
    // noted, as its key or time may differ from the record.
    if (!force_ && same_content(rel, content)) {
        ++unchanged_;
        note(rel, key, hash);
        return true;
    }
    // The folder is made only here, so a page refused by claim leaves no empty folder behind.
    int dir = folder_of(rel, true, error);
    if (dir < 0) return false;
    // A page can be made again from the month files: a power cut may cost it, never tear it.
    Replaced put = replace_file(rel.substr(rel.rfind('/') + 1), content, Durability::atomic,
                                ReplaceHow{.dir = dir, .leftovers_any_age = true, .leftovers_gone = true});
    if (!put.ok()) {
        error = failure(shown(rel), "cannot write", put.error);
        return false;
    }
    ++written_;
    note(rel, key, hash);
    return true;
}

// Every page of the build must have been through write or keep_if_made_from by now, or it is taken
// for a stale one. An entry not in pages_ leaves before_ whether its page was missing, changed or
// removed, so a later finish no longer names it.
bool SiteFiles::prune(std::string& error) {
    for (auto it = before_.begin(); it != before_.end();) {
        const auto& [rel, src] = *it;
        if (pages_.count(rel)) {
            ++it;
            continue;
        }
        std::string why;
        int dir = folder_of(rel, false, why);
        const std::string base = rel.substr(rel.rfind('/') + 1);
        FileRead page = dir < 0 ? FileRead{} : read_file(base, kMostPageBytes, ReadHow{.dir = dir, .follow = false});
        if (page.status == FileRead::missing || (dir < 0 && why.empty())) {
            it = before_.erase(it);
            continue;
        }
        // With a hash the content alone decides, so a page copied back with a new time and inode
        // still counts as the site's. Without one, size, inode and time must all match.
        const bool as_written = page.ok() && (src.hash.empty() || src.hash == "-"
                                                  ? src.size == page.st.st_size &&
                                                        src.inode == static_cast<std::uint64_t>(page.st.st_ino) &&
                                                        src.mtime_ns == static_cast<std::int64_t>(page.st.st_mtim.tv_sec) *
                                                                                1000000000 + page.st.st_mtim.tv_nsec
                                                  : src.hash == content_hash(page.text()));
        if (!as_written) {
            warnings_.push_back(shown(rel) + ": changed since the site wrote it; left as it is");
        } else if (::unlinkat(dir, base.c_str(), 0) == 0) {
            ++removed_;
        } else {
            error = failure(shown(rel), "cannot remove", errno);
            return false;
        }
        it = before_.erase(it);
    }
    // The folders the site made, once nothing is left in them.
    std::set<std::string> folders = folders_before_;
    folders.insert(folders_made_.begin(), folders_made_.end());
    for (const std::string& folder : folders) {
        bool in_use = false;
        for (const std::string& rel : pages_) in_use = in_use || folder_part(rel) == folder;
        for (const auto& [rel, src] : before_) in_use = in_use || folder_part(rel) == folder;
        if (in_use) continue;
        // The cached descriptor goes with the folder; if kept, it would still point at the removed
        // directory after the folder was made again.
        if (auto at = folders_.find(folder); at != folders_.end()) {
            ::close(at->second);
            folders_.erase(at);
        }
        // unlinkat refuses a folder that still holds anything, such as a user's file. That folder
        // stays in its set, so finish records it and a later prune tries again.
        if (::unlinkat(root_fd_, folder.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) {
            folders_before_.erase(folder);
            folders_made_.erase(folder);
        }
    }
    return true;
}

}  // namespace nimbo
