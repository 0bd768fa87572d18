// The site's files on disk. A page is written only when its bytes differ from the file there (or
// when forced), through a temporary beside it renamed over it, so that a reader (a web server,
// rsync) sees the old page or the new one whole and an unchanged page keeps its time. Pruning
// removes the pages of years and months the site no longer has, and nothing else.
#pragma once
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
    // Writes the page at rel ("2026/12.html"; its folder is made as needed). False with the
    // reason when it cannot; a page already so is left alone.
    bool write(const std::string& rel, std::string_view content, std::string& error);
    // Whether the page at rel starts with these bytes; when it does it counts as left alone
    // (unless forced, when this is always false).
    bool keep_if_starts(const std::string& rel, std::string_view start);
    // Removes the year folders' pages (YYYY/index.html, YYYY/MM.html) not among the pages
    // written or left alone since the start, and year folders left empty.
    bool prune(std::string& error);

    int written() const { return written_; }
    int unchanged() const { return unchanged_; }
    int removed() const { return removed_; }
    const std::set<std::string>& pages() const { return pages_; }  // written or left alone

private:
    bool same_content(const std::string& path, std::string_view content) const;
    bool make_folder(const std::string& rel, std::string& error);

    std::string root_;
    bool force_;
    std::set<std::string> pages_, folders_;
    int written_ = 0, unchanged_ = 0, removed_ = 0;
};

}  // namespace nimbo
