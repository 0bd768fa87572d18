// The station index: a load that takes files from the index gives the station that reading every
// file gives; the index is not believed for a file that changed however little, a file gone or
// new, or an index that is torn, altered or another's; and a failure to keep it changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "platform/core/whole_file.hpp"
#include "tests/support/station_fixture.hpp"
#include "weatherlog/station/normals.hpp"
#include "weatherlog/station/normals_format.hpp"
#include "weatherlog/station/read_records.hpp"
#include "weatherlog/station/records.hpp"
#include "weatherlog/station/records_format.hpp"
#include "weatherlog/station/summary_format.hpp"
#include "weatherlog/station/station.hpp"
#include "weatherlog/station/station_index.hpp"

namespace nimbo::test {
namespace {

using namespace nimbo::station;

// Everything a command can show of a station, as text.
std::string dump(const Station& s) {
    std::string out;
    for (const std::string& f : s.files) out += "file " + f + "\n";
    for (const std::string& w : s.warning_lines()) out += w + "\n";
    for (const FileError& e : s.errors) out += "error " + e.line() + "\n";
    for (const KeptBackup& b : s.backups) out += "backup " + b.line() + "\n";
    if (std::optional<int> first = s.first_year())
        for (int y = *first; y <= *s.last_year(); ++y)
            for (int m = 1; m <= 12; ++m)
                s.each_day(y, m, [&](const Date& d, const Observation& o) {
                    out += iso_date(d) + " " + std::to_string(o.high) + " " + std::to_string(o.low) + " " +
                           std::to_string(o.rain_h) + " " + std::to_string(o.snow_h) + " " + std::to_string(o.bar_h) + " " +
                           std::to_string(o.speed) + " " + std::to_string(o.cover) + " " + std::to_string(o.humidity) + " " +
                           o.wind_text() + " " + s.shown_file(o.file) + ":" + std::to_string(o.slot) + "\n";
                });
    return out;
}

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

struct stat stat_of(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat(name.c_str(), &st), 0) << name;
    return st;
}

class IndexedStation : public FixtureStation {
protected:
    // Every file counts as settled: the index is made an hour from now.
    IndexUse use{".cache/nimbolarium", now_ns() + 3'600'000'000'000};

    std::unique_ptr<Station> load(const IndexUse* with) {
        std::string error;
        auto s = load_directory(".", &error, Keep::observations, with);
        EXPECT_TRUE(s) << error;
        return s;
    }
    // Loads with the index and checks it gives what reading every file gives; the files read.
    int load_and_compare() {
        auto indexed = load(&use);
        auto plain = load(nullptr);
        EXPECT_EQ(dump(*indexed), dump(*plain));
        return indexed->files_read;
    }
    std::string index_file() const { return index_place(use.dir, ".")->path; }
};

TEST_F(IndexedStation, UnchangedFilesAreNotReadAndTheStationIsTheSame) {
    write_month("mar24", {day("03/01/24", 60, 40, 0.0f, 0.0f), day("03/02/24", 61, 41, -1.0f)});  // a value left out
    EXPECT_EQ(load_and_compare(), 5);  // dec23, feb24, jan24, mar24, notes.txt
    EXPECT_EQ(load_and_compare(), 0);
    // Two names of one file: read once, under the first, from the index as from the file (the
    // link moves the file's change time: both names are read once to learn it).
    ASSERT_EQ(::link("feb24", "feb24b"), 0);
    EXPECT_EQ(load_and_compare(), 2);
    EXPECT_EQ(load_and_compare(), 0);
    std::filesystem::remove("feb24");  // the second name is now the file's only one
    EXPECT_EQ(load_and_compare(), 1);
    EXPECT_EQ(load_and_compare(), 0);
}

TEST_F(IndexedStation, AChangedFileIsReadAgainHoweverLittleChanged) {
    ASSERT_EQ(load_and_compare(), 4);
    const struct stat before = stat_of("dec23");
    // Other bytes of the same size, the modification time put back to the nanosecond: only the
    // change time differs (waited for until the file system's clock has moved on).
    auto rewrite = [&](long ns_offset) {
        write_month("dec23", {day("12/01/23", 91 + static_cast<int>(ns_offset), 32, 0.01f), day("12/02/23", 32, 0, 0.10f),
                              day("12/04/23", 89, 1, 1.00f), day("12/05/23", 100, 70, 0.09f), day("13/01/23", 50, 40),
                              day("12/06/23", 33, -1, 0.99f), day("12/07/23", 66, 65)});
        timespec times[2] = {before.st_atim, before.st_mtim};
        times[1].tv_nsec = (times[1].tv_nsec + ns_offset) % 1'000'000'000;
        for (int tries = 0; tries < 1000 && stat_of("dec23").st_ctim.tv_nsec == before.st_ctim.tv_nsec &&
                            stat_of("dec23").st_ctim.tv_sec == before.st_ctim.tv_sec;
             ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_EQ(::utimensat(AT_FDCWD, "dec23", times, 0), 0);
        }
        ASSERT_EQ(::utimensat(AT_FDCWD, "dec23", times, 0), 0);
        ASSERT_EQ(stat_of("dec23").st_size, before.st_size);
    };
    rewrite(0);
    ASSERT_EQ(stat_of("dec23").st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(load_and_compare(), 1);
    EXPECT_EQ(load(&use)->day({2023, 12, 1})->high, 91);
    // The same second, another nanosecond.
    rewrite(1);
    EXPECT_EQ(stat_of("dec23").st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(load_and_compare(), 1);
    EXPECT_EQ(load(&use)->day({2023, 12, 1})->high, 92);
    EXPECT_EQ(load_and_compare(), 0);
}

TEST_F(IndexedStation, RemovedReplacedAndNewFiles) {
    ASSERT_EQ(load_and_compare(), 4);
    std::filesystem::remove("jan24");  // its repeat of a December day goes with it
    EXPECT_EQ(load_and_compare(), 0);
    write_month("jan24", {day("01/01/24", 45, 25)});
    EXPECT_EQ(load_and_compare(), 1);
    std::filesystem::rename("feb24", "0feb24");  // a name the index does not know, before the others
    EXPECT_EQ(load_and_compare(), 1);
    std::ofstream("notes.txt") << "not a month either";  // a file passed over, changed
    EXPECT_EQ(load_and_compare(), 1);
    std::filesystem::remove("notes.txt");
    write_month("notes.txt", {day("04/01/24", 70, 50)});  // and now a month
    EXPECT_EQ(load_and_compare(), 1);
    EXPECT_EQ(load_and_compare(), 0);
}

TEST_F(IndexedStation, ATornAlteredOrForeignIndexIsNotBelieved) {
    ASSERT_EQ(load_and_compare(), 4);
    FileRead sound = read_file(index_file(), kIndexLimit);
    ASSERT_EQ(sound.status, FileRead::read);
    const std::string bytes(sound.bytes.begin(), sound.bytes.end());
    const IndexPlace other = *index_place(use.dir, "/");
    std::string flipped = bytes;
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 1);
    const std::string torn = bytes.substr(0, bytes.size() - 1);
    std::vector<IndexedFile> files = *decode_index(bytes, index_place(use.dir, ".")->owner);
    const std::string foreign = encode_index(files, other.owner);
    for (const std::string& bad : {std::string(), std::string("garbage"), torn, flipped, foreign, bytes + "x"}) {
        ASSERT_TRUE(replace_file(index_file(), bad, Durability::atomic).ok());
        EXPECT_EQ(load_and_compare(), 4) << bad.size();
        EXPECT_EQ(load_and_compare(), 0) << "the index is made again";
    }
    // Records that do not read back (here: a slot out of order) send their file to be read.
    ASSERT_FALSE(files.empty());
    std::string records(files[0].records);
    records[50] = 0;  // the second record's slot: not after the first's
    files[0].records = records;
    ASSERT_TRUE(replace_file(index_file(), encode_index(files, index_place(use.dir, ".")->owner), Durability::atomic).ok());
    EXPECT_EQ(load_and_compare(), 1);
}

TEST_F(IndexedStation, AFileThatChangedJustNowIsReadUntilItSettles) {
    IndexUse now{use.dir};  // the clock's time: the fixture's files changed a moment ago
    std::string error;
    EXPECT_EQ(load_directory(".", &error, Keep::observations, &now)->files_read, 4);
    EXPECT_EQ(load_directory(".", &error, Keep::observations, &now)->files_read, 4);
    EXPECT_FALSE(std::filesystem::exists(index_file())) << "nothing settled to keep";
    EXPECT_EQ(load_and_compare(), 4);
    EXPECT_EQ(load_and_compare(), 0);
}

TEST_F(IndexedStation, AnIndexThatCannotBeKeptChangesNothing) {
    std::ofstream(".cache") << "a file where the cache directory would be";
    EXPECT_EQ(load_and_compare(), 4);
    EXPECT_EQ(load_and_compare(), 4);
    IndexUse none{};
    EXPECT_EQ(load(&none)->files_read, 4);
    // A cache directory whose parent is missing (a home that is not there) is not made.
    IndexUse homeless{"nohome/.cache/nimbolarium", use.now_ns};
    EXPECT_EQ(load(&homeless)->files_read, 4);
    EXPECT_FALSE(std::filesystem::exists("nohome"));
}

// What the commands print of a station: its summaries, normals and records, in both systems.
std::string shown(const Station& s) {
    std::string out;
    for (units::System system : {units::System::us, units::System::metric}) {
        const Normals n = station_normals(s, choose_normals_period(s, std::nullopt, std::nullopt), system);
        out += normals_text(n, "st") + records_text(station_records(s), "st", system) +
               daily_records_text(daily_records(s), "st", system);
        if (std::optional<int> first = s.first_year())
            for (int y = *first; y <= *s.last_year(); ++y) {
                const YearSummary ys = year_summary(s, y, system);
                const YearComparison yc = compare_year(ys, n);
                out += summary_text(ys, "st", &yc) + summary_json(ys, &yc);
                for (int m = 1; m <= 12; ++m) {
                    const MonthSummary ms = month_summary(s, y, m, system);
                    const Comparison mc = compare_month(ms.summary, n, m);
                    out += summary_text(ms, "st", &mc) + summary_json(ms, &mc);
                }
            }
    }
    return out;
}

template <class Fixture>
class IndexedOutputs : public Fixture {};
using Fixtures = ::testing::Types<FixtureStation, NormalsStation>;
TYPED_TEST_SUITE(IndexedOutputs, Fixtures);

TYPED_TEST(IndexedOutputs, TheSameWithAndWithoutTheIndex) {
    const IndexUse use{".cache/nimbolarium", now_ns() + 3'600'000'000'000};
    std::string error;
    auto plain = load_directory(".", &error);
    ASSERT_TRUE(plain) << error;
    load_directory(".", &error, Keep::observations, &use);
    auto indexed = load_directory(".", &error, Keep::observations, &use);
    ASSERT_TRUE(indexed) << error;
    EXPECT_EQ(indexed->files_read, 0);
    EXPECT_EQ(dump(*indexed), dump(*plain));
    EXPECT_EQ(shown(*indexed), shown(*plain));
}

TEST(StationIndexFormat, RecordsComeBackAsRead) {
    weather slots[4]{};
    slots[0] = make_day(day("12/01/23", 90, 32, 0.01f, 1.5f));
    slots[1] = make_day(day("garbage", 1, 2));
    slots[2] = make_day(day("02/30/24", 1, 2));
    slots[3] = make_day(day("12/02/23", 10, 20, -1.0f));  // low above high, negative rain
    const std::vector<ReadRecord> read = read_records(slots, std::nullopt);
    ASSERT_EQ(read.size(), 4u);
    ASSERT_FALSE(read[3].value_problems.empty());
    std::vector<ReadRecord> back;
    ASSERT_TRUE(decode_records(encode_records(read), 4, back));
    EXPECT_EQ(back, read);
    EXPECT_FALSE(decode_records(encode_records(read), 3, back));
    EXPECT_FALSE(decode_records(encode_records(read).substr(1), 4, back));
}

}  // namespace
}  // namespace nimbo::test
