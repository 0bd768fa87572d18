// What a month's or a year's page is made from, as a key (a hash): the page maker itself (the
// pages it makes of a fixed month), the station's name, the month or year and those before and
// after it, each day's observation, for a month each day's record as the station read it, for a
// year the records set in it. A page whose key is the same need not be made again.
#pragma once
#include <cstdint>
#include <string>

#include "site/site_pages.hpp"

namespace nimbo {

class PageSources {
public:
    explicit PageSources(const SiteContext& c);
    // Empty when the station holds no record behind a day of the month (it was loaded without
    // them): its page is then always made.
    std::string month_key(YearMonth m);
    std::string year_key(int year);

private:
    const SiteContext& c_;
    std::uint64_t maker_;  // page_maker_key()
};

// The page maker's own key: the hash of the pages it makes of a fixed month.
std::uint64_t page_maker_key();

}  // namespace nimbo
