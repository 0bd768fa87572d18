// What a month's or a year's page is made from, as a key (a hash): the page maker itself (the
// pages it makes of a fixed month), the station's name, the month or year and those before and
// after it, each day's observation, for a month the version on disk (inode, size, times) of each
// file its records are read from, for a year the records set in it. A page whose key is the
// same need not be made again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "site/site_pages.hpp"

namespace nimbo {

class PageSources {
public:
    explicit PageSources(const SiteContext& c);
    // Empty when a file of the month cannot be looked at: its page is then always made.
    std::string month_key(YearMonth m);
    std::string year_key(int year);

private:
    const SiteContext& c_;
    std::uint64_t maker_;  // page_maker_key()
    std::vector<std::optional<std::string>> stamps_;  // by file, looked up once
    std::vector<bool> looked_;
};

// The page maker's own key: the hash of the pages it makes of a fixed month.
std::uint64_t page_maker_key();

}  // namespace nimbo
