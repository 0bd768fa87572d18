// The site built from a loaded station: each page comes from the one read of each month file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "site/site_build.hpp"
#include "tests/support/station_fixture.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo::test {
namespace {

// The day rows of a month page: each date's high and comment as shown.
struct DayShown {
    std::string high, comment;
    bool operator==(const DayShown&) const = default;
    friend void PrintTo(const DayShown& d, std::ostream* os) { *os << d.high << " \"" << d.comment << '"'; }
};
// The days with a record, by date.
std::map<std::string, DayShown> day_rows(const std::string& page) {
    static const std::regex row(R"re(<tr data-date="([0-9-]+)">(.*?)</tr>)re");
    static const std::regex high(R"re(data-key="high"[^>]*>([^<]*)</td>)re");
    static const std::regex comment(R"re(data-key="comment"[^>]*>([^<]*)</td>)re");
    std::map<std::string, DayShown> rows;
    for (std::sregex_iterator i(page.begin(), page.end(), row), end; i != end; ++i) {
        const std::string cells = (*i)[2];
        std::smatch h, c;
        if (std::regex_search(cells, h, high) && std::regex_search(cells, c, comment)) rows[(*i)[1]] = {h[1], c[1]};
    }
    return rows;
}

TEST_F(MonthDirTest, APageHoldsOneVersionOfAMonthReplacedWhileTheSiteIsBuilt) {
    // Versions of December with the same figures and other comments; from the second on its
    // records lie in the reverse order, as a save of the month sorted otherwise leaves it.
    auto december = [](int version) {
        std::vector<Fields> days;
        for (int d = 1; d <= 9; ++d) {
            Fields f = day(("12/0" + std::to_string(d) + "/25").c_str(), 40 + d, 10);
            f[field_at("comment")] = "v" + std::to_string(version) + " day " + std::to_string(d);
            days.push_back(f);
        }
        if (version > 1) std::reverse(days.begin(), days.end());
        return days;
    };
    auto shown = [](int version) {
        std::map<std::string, DayShown> rows;
        for (int d = 1; d <= 9; ++d)
            rows["2025-12-0" + std::to_string(d)] = {std::to_string(40 + d),
                                                     "v" + std::to_string(version) + " day " + std::to_string(d)};
        return rows;
    };
    auto build = [](const station::Station& s) {
        SiteCounts counts;
        std::string error;
        EXPECT_TRUE(build_site(s, {"site", "Hill"}, counts, error)) << error;
        std::ifstream in("site/2025/12.html", std::ios::binary);
        return day_rows(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    auto load = [] { return station::load_directory(".", nullptr, station::Keep::records); };
    write_month("december", december(1));
    auto loaded = load();
    write_month("december", december(2));  // replaced between the load and the pages
    EXPECT_EQ(build(*loaded), shown(1));
    // Again, the records now in the same slots: the page is of the month as loaded...
    loaded = load();
    write_month("december", december(3));
    EXPECT_EQ(build(*loaded), shown(2));
    // ... and the next build, of the month as it is now, makes it again (what it was made from is
    // what was read, not the file found there later).
    EXPECT_EQ(build(*load()), shown(3));

    // A station loaded without its records makes no page.
    SiteCounts counts;
    std::string error;
    EXPECT_FALSE(build_site(*station::load_directory(".", nullptr), {"site", "Hill"}, counts, error));
    EXPECT_EQ(error, "the station was loaded without its records");
}

}  // namespace
}  // namespace nimbo::test
