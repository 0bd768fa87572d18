// What a month's or a year's page is made from, as a key (a hash): the page maker itself (the
// program's identity: its version and build ID), the station's name, the month or year and those before and
// after it, each day's observation, for a month each day's record as the station read it, for a
// year the records set in it. A page whose key is the same need not be made again.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/program_identity.hpp"
#include "site/site_pages.hpp"

namespace nimbo {

class PageSources {
public:
    // program stands for the page maker: every page's key changes with it.
    explicit PageSources(const SiteContext& c, std::string program = program_identity());
    // Empty when the station holds no record behind a day of the month (it was loaded without
    // them): its page is then always made.
    std::string month_key(YearMonth m);
    std::string year_key(int year);

private:
    const SiteContext& c_;
    std::string program_;
};

}  // namespace nimbo
