// The pieces of the station's site: text made safe for a page, and pages written only when they
// change, under keys that follow from what each page reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "site/html_text.hpp"
#include "platform/core/program_identity.hpp"
#include "site/page_files.hpp"
#include "site/page_sources.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/month/record_fields.hpp"

namespace nimbo::test {
namespace {

TEST(SiteText, NothingStoredBecomesMarkup) {
    struct Case {
        std::string stored, page;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"><img src=x onerror=y>", "&quot;&gt;&lt;img src=x onerror=y&gt;"},
        {"Tom's & Jerry's", "Tom&#39;s &amp; Jerry&#39;s"},
        {"&amp; stays text", "&amp;amp; stays text"},
        // Code page 437 where the bytes are not UTF-8, and controls as the glyphs a terminal shows.
        {"\x81\x62\x65r 20\xF8 \xB0\xB1", "\xC3\xBC" "ber 20\xC2\xB0 \xE2\x96\x91\xE2\x96\x92"},
        {"a\x1B[31mb\x07", "a\xE2\x86\x90[31mb\xE2\x80\xA2"},
        // UTF-8 typed today stays as typed; characters no document may hold become U+FFFD.
        {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        {"x\xEF\xBF\xBEy\xEF\xB7\x90z\xF4\x8F\xBF\xBF", "x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) EXPECT_EQ(stored_html(c.stored).str(), c.page) << c.stored;
}

// A fresh folder for one test's files.
struct TempDir {
    std::string path;
    TempDir() {
        char t[] = "/tmp/nimbo-site-XXXXXX";
        path = ::mkdtemp(t);
    }
    ~TempDir() {
        if (std::system(("rm -rf '" + path + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove " << path;
    }
    std::string read(const std::string& rel) const {
        std::ifstream in(path + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ino_t inode(const std::string& rel) const {
        struct stat st {};
        return ::stat((path + "/" + rel).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    void put(const std::string& rel, const std::string& text) const { std::ofstream(path + "/" + rel) << text; }
};

TEST(SitePageFiles, WritesOnlyWhatChangedAndPrunesOnlyOldPages) {
    TempDir dir;
    const std::string root = dir.path + "/site";
    std::string error;
    {
        SiteFiles files(root);
        ASSERT_TRUE(files.prepare(error)) << error;
        for (const char* page : {"index.html", "2025/index.html", "2025/12.html", "2026/index.html", "2026/01.html"})
            ASSERT_TRUE(files.write(page, std::string("page ") + page, error)) << error;
        EXPECT_EQ(files.written(), 5);
        ASSERT_TRUE(files.finish(error)) << error;
    }
    struct stat st {};
    ASSERT_EQ(::stat((root + "/2026/01.html").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
    dir.put("site/2025/notes.txt", "mine");
    dir.put("site/2025/13.html", "not a month");
    // Temporaries of builds stopped two hours ago and just now: a build holds the site's lock, so
    // all are leftovers and go; a draft of the user's beside a page stays.
    for (const char* t : {"site/.index.html.nimbolarium-tmp-0", "site/2025/.12.html.nimbolarium-tmp-3", "site/2025/.index.html.nimbolarium-tmp-0"})
        dir.put(t, "part of a page");
    dir.put("site/2025/.12.html.a1B2c3", "a draft");
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    for (const char* t : {"site/.index.html.nimbolarium-tmp-0", "site/2025/.12.html.nimbolarium-tmp-3"}) {
        struct timespec times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
        ::utimensat(AT_FDCWD, (dir.path + "/" + t).c_str(), times, 0);
    }
    const ino_t before = dir.inode("site/2025/12.html"), changed = dir.inode("site/2026/01.html");
    {
        // The same pages but one, and no more 2025/12 or 2026/index: those two go under prune.
        SiteFiles files(root);
        ASSERT_TRUE(files.prepare(error)) << error;
        ASSERT_TRUE(files.write("index.html", "page index.html", error));
        ASSERT_TRUE(files.write("2025/index.html", "page 2025/index.html", error));
        ASSERT_TRUE(files.write("2026/01.html", "page 2026/01.html, one more day", error));
        EXPECT_EQ(files.written(), 1);
        EXPECT_EQ(files.unchanged(), 2);
        EXPECT_NE(dir.inode("site/2026/01.html"), changed);  // replaced, never written in place
        EXPECT_EQ(dir.read("site/2026/01.html"), "page 2026/01.html, one more day");
        ASSERT_TRUE(files.prune(error)) << error;
        EXPECT_EQ(files.removed(), 2);
    }
    EXPECT_EQ(dir.inode("site/.index.html.nimbolarium-tmp-0"), 0u);
    EXPECT_EQ(dir.inode("site/2025/.12.html.nimbolarium-tmp-3"), 0u);
    EXPECT_EQ(dir.inode("site/2025/.index.html.nimbolarium-tmp-0"), 0u);
    EXPECT_EQ(dir.read("site/2025/.12.html.a1B2c3"), "a draft");
    ::unlink((root + "/2025/.12.html.a1B2c3").c_str());
    EXPECT_EQ(dir.inode("site/2025/12.html"), 0u);
    EXPECT_EQ(dir.inode("site/2026/index.html"), 0u);
    EXPECT_EQ(dir.read("site/2025/notes.txt"), "mine");
    EXPECT_EQ(dir.read("site/2025/13.html"), "not a month");
    EXPECT_EQ(before != 0, true);
    {
        SiteFiles files(root, /*force=*/true);
        ASSERT_TRUE(files.prepare(error));
        const ino_t index = dir.inode("site/index.html");
        ASSERT_TRUE(files.write("index.html", "page index.html", error));
        EXPECT_EQ(files.written(), 1);
        EXPECT_NE(dir.inode("site/index.html"), index);
    }
    // No temporary is left beside the pages: the record of pages is the one hidden file.
    EXPECT_EQ(std::system(("test -z \"$(find '" + root + "' -name '.*' ! -name " + SiteFiles::kSourcesName + ")\"").c_str()), 0);
}

TEST(SitePageFiles, APageMadeFromTheSameSourcesIsLeftUnlessItWasChanged) {
    TempDir dir;
    std::string error;
    auto build = [&](bool force, const std::string& key) {
        SiteFiles files(dir.path, force);
        EXPECT_TRUE(files.prepare(error)) << error;
        bool kept = files.keep_if_made_from("2026/01.html", key);
        if (!kept) {
            EXPECT_TRUE(files.write("2026/01.html", "page of " + key, error, key)) << error;
        }
        EXPECT_TRUE(files.finish(error)) << error;
        return kept;
    };
    EXPECT_FALSE(build(false, "k1"));  // nothing there yet
    EXPECT_TRUE(build(false, "k1"));
    EXPECT_FALSE(build(false, "k2"));  // other sources
    EXPECT_EQ(dir.read("2026/01.html"), "page of k2");
    EXPECT_FALSE(build(true, "k2"));   // forced
    dir.put("2026/01.html", "edited by hand");
    EXPECT_FALSE(build(false, "k2"));  // the page is not as it was left
    EXPECT_EQ(dir.read("2026/01.html"), "page of k2");
    EXPECT_TRUE(build(false, "k2"));
    // A record that names nothing: the page there is not known for the site's and is left.
    dir.put(SiteFiles::kSourcesName, "garbage\n");
    SiteFiles files(dir.path);
    ASSERT_TRUE(files.prepare(error)) << error;
    EXPECT_FALSE(files.write("2026/01.html", "x", error));
    EXPECT_EQ(error, dir.path + "/2026/01.html: not made by the site; nothing is written over it");
    EXPECT_EQ(dir.read("2026/01.html"), "page of k2");
}

// The program stands in every page's key: a program built anew (another build ID) makes every
// page again, even where the pages of its test month would come out the same.
TEST(SitePageSources, EveryKeyChangesWithTheProgram) {
    EXPECT_TRUE(std::regex_match(program_identity(), std::regex("[0-9.]+ build [0-9a-f]{16,}"))) << program_identity();
    EXPECT_EQ(program_identity(), program_identity());
    station::Station s;
    s.keep(station::Keep::records);
    weather w{};
    std::snprintf(w.date, sizeof w.date, "01/02/26");
    w.high = 40;
    s.add_file("january", std::span<const weather>(&w, 1));
    SiteContext c(s, "station");
    const MonthPageInputs month = month_inputs(c, {2026, 1});
    const YearPageInputs year = year_inputs(c, 2026);
    ASSERT_FALSE(page_key(month, "8.0 build aa").empty());
    EXPECT_EQ(page_key(month, "8.0 build aa"), page_key(month, "8.0 build aa"));
    EXPECT_NE(page_key(month, "8.0 build aa"), page_key(month, "8.0 build bb"));
    EXPECT_EQ(page_key(year, "8.0 build aa"), page_key(year, "8.0 build aa"));
    EXPECT_NE(page_key(year, "8.0 build aa"), page_key(year, "8.0 build bb"));
}

// A page's key takes in the whole record of each of its days: a change in any field of the record
// table (a text only a month page shows, an amount the year's figures use) makes the month's and
// the year's pages again, with no list of fields kept for the keys.
TEST(SitePageSources, AnyFieldOfADayChangesItsPagesKeys) {
    auto keys = [](const weather& w) {
        station::Station s;
        s.keep(station::Keep::records);
        s.add_file("january", std::span<const weather>(&w, 1));
        SiteContext c(s, "station");
        return std::pair(page_key(month_inputs(c, {2026, 1}), "8.0 build aa"), page_key(year_inputs(c, 2026), "8.0 build aa"));
    };
    weather base = make_day({"01/02/26", 40, 20, 30.0f, "Steady", "NW", 5, "Cirrus", 20, 0.5f, 1.0f, 50, "clear"});
    const auto before = keys(base);
    each_record_field([&](const auto& field) {
        weather w = base;
        auto& v = w.*field.member;
        if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::text) {
            if (field.name == "date") std::snprintf(v, sizeof v, "1/2/26");  // the same day, typed otherwise
            else v[0] = static_cast<char>(v[0] + 1);
        } else {
            v = static_cast<std::remove_cvref_t<decltype(v)>>(v + 1);
        }
        const auto after = keys(w);
        EXPECT_NE(after.first, before.first) << field.name;
        EXPECT_NE(after.second, before.second) << field.name;
    });
}

// A change of one member of a page's inputs (other: a station whose day differs).
template <class Inputs>
struct Change {
    const char* what;
    void (*change)(Inputs&, const station::Station& other);
};

// Every input a page maker is given is in its page's key, each member as it is.
TEST(SitePageSources, EveryInputOfAPageChangesItsKey) {
    station::Station s, other;
    for (station::Station* st : {&s, &other}) st->keep(station::Keep::records);
    weather w = make_day({"01/02/26", 40, 20, 30.0f, "Steady", "NW", 5, "Cirrus", 20, 0.5f, 1.0f, 50, "clear"});
    s.add_file("january", std::span<const weather>(&w, 1));
    w.high = 41;
    other.add_file("january", std::span<const weather>(&w, 1));
    SiteContext c(s, "station");
    const MonthPageInputs month = month_inputs(c, {2026, 1});
    const YearPageInputs year = year_inputs(c, 2026);
    ASSERT_FALSE(year.records.empty());
    // Each change of a row makes another key than base's.
    auto each_changes = [&](const auto& base, const auto& rows) {
        for (const auto& row : rows) {
            auto in = base;
            row.change(in, other);
            EXPECT_NE(page_key(in, "8.0 build aa"), page_key(base, "8.0 build aa")) << row.what;
        }
    };
    const Change<MonthPageInputs> months[] = {
        {"name", [](MonthPageInputs& in, const station::Station&) { in.name += "!"; }},
        {"units", [](MonthPageInputs& in, const station::Station&) { in.units = units::System::metric; }},
        {"month", [](MonthPageInputs& in, const station::Station&) { in.month.month = 2; }},
        {"prev", [](MonthPageInputs& in, const station::Station&) { in.prev = {2025, 12}; }},
        {"next", [](MonthPageInputs& in, const station::Station&) { in.next = {2026, 2}; }},
        {"days", [](MonthPageInputs& in, const station::Station& o) { in.days.station = &o; }},
        {"normals", [](MonthPageInputs& in, const station::Station&) {
             static station::Normals n = *in.normals;
             n.months[11].years += 1;  // another month's: the month's rain runs on from them
             in.normals = {&n};
         }},
        {"daily records", [](MonthPageInputs& in, const station::Station& o) {
             static const station::DailyRecords d = station::daily_records(o);
             in.daily.daily = &d;
         }},
    };
    each_changes(month, months);
    const Change<YearPageInputs> years[] = {
        {"name", [](YearPageInputs& in, const station::Station&) { in.name += "!"; }},
        {"units", [](YearPageInputs& in, const station::Station&) { in.units = units::System::metric; }},
        {"prev", [](YearPageInputs& in, const station::Station&) { in.prev = 2025; }},
        {"next", [](YearPageInputs& in, const station::Station&) { in.next = 2027; }},
        {"months", [](YearPageInputs& in, const station::Station&) { in.months.push_back(2); }},
        {"days", [](YearPageInputs& in, const station::Station& o) { in.days.station = &o; }},
        {"a record's value", [](YearPageInputs& in, const station::Station&) { in.records[0].value += "0"; }},
        {"a record's day", [](YearPageInputs& in, const station::Station&) { in.records[0].date.reset(); }},
        {"what a record is of", [](YearPageInputs& in, const station::Station&) { in.record_of[0] += "!"; }},
    };
    each_changes(year, years);
}

// A page input added to a page's inputs (here, beside the month's, a normal the page shows) is
// in the page's key with no other edit: a change in it alone writes the page again, and the
// same inputs leave it.
TEST(SitePageSources, AnInputAddedToAPageRewritesThePage) {
    struct WithANormal {
        MonthPageInputs month;
        std::optional<int> normal;
    };
    station::Station s;
    s.keep(station::Keep::records);
    const weather w = make_day({"01/02/26", 40, 20, 30.0f, "Steady", "NW", 5, "Cirrus", 20, 0.5f, 1.0f, 50, "clear"});
    s.add_file("january", std::span<const weather>(&w, 1));
    SiteContext c(s, "station");
    auto page = [](const WithANormal& in) {
        return month_page(in.month) + (in.normal ? "<p>Normal " + std::to_string(*in.normal) + "</p>" : "");
    };
    TempDir dir;
    std::string error;
    auto build = [&](std::optional<int> normal) {
        SiteFiles files(dir.path);
        EXPECT_TRUE(files.prepare(error)) << error;
        EXPECT_TRUE(write_page(files, "2026/01.html", WithANormal{month_inputs(c, {2026, 1}), normal}, page, error)) << error;
        EXPECT_TRUE(files.finish(error)) << error;
        return files.written();
    };
    EXPECT_EQ(build(30), 1);
    EXPECT_EQ(build(30), 0);
    EXPECT_EQ(build(31), 1);
    EXPECT_NE(dir.read("2026/01.html").find("<p>Normal 31</p>"), std::string::npos);
    EXPECT_EQ(build(std::nullopt), 1);
    EXPECT_EQ(build(std::nullopt), 0);
}

TEST(SitePageFiles, SaysWhyItCannotWrite) {
    TempDir dir;
    dir.put("file", "x");
    std::string error;
    EXPECT_FALSE(SiteFiles(dir.path + "/file").prepare(error));
    EXPECT_EQ(error, dir.path + "/file: not a directory");
    EXPECT_FALSE(SiteFiles(dir.path + "/no/such").prepare(error));
    EXPECT_EQ(error, dir.path + "/no/such: cannot make the directory: No such file or directory");
    // A year's folder that is a file.
    ::mkdir((dir.path + "/site").c_str(), 0777);
    dir.put("site/2026", "x");
    SiteFiles blocked(dir.path + "/site");
    ASSERT_TRUE(blocked.prepare(error));
    EXPECT_FALSE(blocked.write("2026/01.html", "x", error));
    EXPECT_EQ(error, dir.path + "/site/2026/01.html: cannot write: Not a directory");
}

}  // namespace
}  // namespace nimbo::test
