// The site's files on disk. A page is written only when its bytes differ from the file there (or
// when forced), through a marked temporary beside it renamed over it, so that a reader (a web
// server, rsync) sees the old page or the new one whole and an unchanged page keeps its time.
//
// The site touches only what it made. It keeps a record of its pages in a hidden file at its top:
// each page it wrote, with what it was made from (a key, a hash of its sources), the size, time
// and inode the page had when written and the hash of its content, and each year folder it made.
// A build never writes over a file the record does not name (a page of the user's, a month file),
// refuses a top directory that holds month files, and writes nothing through a symbolic link: every
// file is reached from the top directory's descriptor, one name at a time, without following
// links. Pruning removes only pages of the record that are still as the site wrote them, and
// folders it made once they are empty. One build at a time holds the top directory's lock, so
// that every marked temporary found in the site is a stopped build's and goes.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nimbo {

class SiteFiles {
public:
    // The site's top directory, made when it does not exist (its parent must).
    explicit SiteFiles(std::string root, bool force = false);
    ~SiteFiles();
    SiteFiles(const SiteFiles&) = delete;
    SiteFiles& operator=(const SiteFiles&) = delete;

    // False with the reason in error (one line) when the top directory cannot be made, is not
    // one, holds month files or is being written by another build.
    bool prepare(std::string& error);
    // Whether every page at rels may be written: each is absent or one the record names, and
    // no folder on the way is a link. False with the first that may not, nothing written.
    bool claim(const std::vector<std::string>& rels, std::string& error);
    // Writes the page at rel ("2026/12.html"; its folder is made as needed), made from key
    // when given. False with the reason when it cannot; a page already so is left alone.
    bool write(const std::string& rel, std::string_view content, std::string& error, const std::string& key = {});
    // Whether the page at rel was made from key and is as it was written; when it is, it counts
    // as left alone. Always false when forced or without a key.
    bool keep_if_made_from(const std::string& rel, const std::string& key);
    // Stores the record of the site's pages (when it changed). False with the reason.
    bool finish(std::string& error);
    // Removes the pages the record names that were neither written nor left alone since the
    // start and are still as the site wrote them, and the folders the site made that are left
    // empty. A page changed since is left, and no longer counted as the site's.
    bool prune(std::string& error);

    int written() const { return written_; }
    int unchanged() const { return unchanged_; }
    int removed() const { return removed_; }
    const std::set<std::string>& pages() const { return pages_; }  // written or left alone
    const std::vector<std::string>& warnings() const { return warnings_; }  // lines, without newlines

    static constexpr const char* kSourcesName = ".nimbolarium-sources";
    static constexpr std::size_t kMostSourcesBytes = 4 << 20;  // a line a page: far more than any station's

private:
    struct Source {
        std::string key;  // "-": written without one
        std::int64_t size = -1, mtime_ns = 0;
        std::uint64_t inode = 0;
        std::string hash;  // of the content written; empty in a record of an earlier version
        bool operator==(const Source&) const = default;
    };
    std::string shown(const std::string& rel) const;  // the path as messages give it
    int folder_of(const std::string& rel, bool make, std::string& error);
    bool same_content(const std::string& rel, std::string_view content);
    void note(const std::string& rel, const std::string& key, const std::string& hash);
    bool read_record();
    bool ours(const std::string& rel) const;
    void remove_leftovers();

    std::string root_;
    bool force_;
    int root_fd_ = -1;
    bool old_record_ = false;  // a record of an earlier version: its top pages are the site's too
    std::set<std::string> pages_, folders_made_, folders_before_;
    std::map<std::string, int> folders_;  // open year folders
    std::map<std::string, Source> before_, now_;
    std::vector<std::string> warnings_;
    int written_ = 0, unchanged_ = 0, removed_ = 0;
};

// Whether rel is the path of one of the site's pages: index.html, records.html, style.css,
// YYYY/index.html or YYYY/MM.html.
bool site_page_path(std::string_view rel);

}  // namespace nimbo
