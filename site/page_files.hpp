// The site's files on disk. A page is written only when its bytes differ from the file there (or
// when forced), through a temporary beside it renamed over it, so that a reader (a web server,
// rsync) sees the old page or the new one whole and an unchanged page keeps its time. Pruning
// removes the pages of years and months the site no longer has, and nothing else.
//
// A page may be written with what it was made from (a key: a hash of its sources). The site
// keeps, in a hidden file at its top, each such page's key and the size and time the page had
// when written; a later build that finds the same key and the page as it left it need not make
// the page again.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace nimbo {

class SiteFiles {
public:
    // The site's top directory, made when it does not exist (its parent must).
    explicit SiteFiles(std::string root, bool force = false) : root_(std::move(root)), force_(force) {}

    // False with the reason in error when the top directory cannot be made or is not one.
    bool prepare(std::string& error);
    // Writes the page at rel ("2026/12.html"; its folder is made as needed), made from key
    // when given. False with the reason when it cannot; a page already so is left alone.
    bool write(const std::string& rel, std::string_view content, std::string& error, const std::string& key = {});
    // Whether the page at rel was made from key and is as it was written; when it is, it counts
    // as left alone. Always false when forced or without a key.
    bool keep_if_made_from(const std::string& rel, const std::string& key);
    // Stores the keys of the pages of this build (when they changed). False with the reason.
    bool finish(std::string& error);
    // Removes the year folders' pages (YYYY/index.html, YYYY/MM.html) not among the pages
    // written or left alone since the start, year folders left empty, and the temporaries of
    // pages that a stopped build left an hour or more ago.
    bool prune(std::string& error);

    int written() const { return written_; }
    int unchanged() const { return unchanged_; }
    int removed() const { return removed_; }
    const std::set<std::string>& pages() const { return pages_; }  // written or left alone

    static constexpr const char* kSourcesName = ".nimbolarium-sources";
    static constexpr std::size_t kMostSourcesBytes = 4 << 20;  // a line a page: far more than any station's

private:
    struct Source {
        std::string key;
        std::int64_t size = -1, mtime_ns = 0;
        std::uint64_t inode = 0;
        bool operator==(const Source&) const = default;
    };
    bool same_content(const std::string& path, std::string_view content) const;
    bool replace(const std::string& path, std::string_view content, std::string& error);
    void note(const std::string& rel, const std::string& key);
    bool make_folder(const std::string& rel, std::string& error);

    std::string root_;
    bool force_;
    std::set<std::string> pages_, folders_;
    std::map<std::string, Source> before_, now_;
    int written_ = 0, unchanged_ = 0, removed_ = 0;
};

}  // namespace nimbo
