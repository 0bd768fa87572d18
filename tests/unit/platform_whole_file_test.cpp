// Reading a whole file within a limit and replacing one through a marked temporary.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/core/whole_file.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"

namespace nimbo::test {
namespace {

class WholeFile : public MonthDirTest {
protected:
    void TearDown() override {
        file_ops = system_file_ops();
        MonthDirTest::TearDown();
    }
    static std::string text(const std::string& name) {
        Bytes b = read(name);
        return std::string(b.begin(), b.end());
    }
};

TEST_F(WholeFile, ReadsOnlyARegularFileAndNoMoreThanTheLimit) {
    write("four", Bytes(4, 'x'));
    write("five", Bytes(5, 'x'));
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    ASSERT_EQ(::symlink("four", "link"), 0);
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    struct Row {
        const char* name;
        ReadHow how;
        FileRead::Status status;
        std::size_t bytes;
    };
    const Row rows[] = {
        {"four", {}, FileRead::read, 4},
        {"five", {}, FileRead::too_large, 0},
        {"missing", {}, FileRead::missing, 0},
        {"fifo", {}, FileRead::not_regular, 0},  // never waits for a writer
        {"folder", {.streams = true}, FileRead::not_regular, 0},
        {"link", {}, FileRead::read, 4},
        {"link", {.follow = false}, FileRead::not_regular, 0},
        {"/dev/zero", {.streams = true}, FileRead::too_large, 0},  // endless: stops at the limit
    };
    for (const Row& r : rows) {
        FileRead got = read_file(r.name, 4, r.how);
        EXPECT_EQ(got.status, r.status) << r.name;
        EXPECT_EQ(got.bytes.size(), r.bytes) << r.name;
    }
    EXPECT_EQ(read_file("five", 4).st.st_size, 5);  // a file too large still says its size
}

TEST_F(WholeFile, ReplacesWholeThroughAMarkedTemporaryAndLeavesNoneBehind) {
    write("page", Bytes{'o', 'l', 'd'});
    ASSERT_EQ(::symlink("page", "link"), 0);
    // A temporary that a killed writer left just now, and one from two hours ago.
    write(".page.nimbolarium-tmp-0", Bytes(3, 'x'));
    write(".page.nimbolarium-tmp-1", Bytes(3, 'x'));
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    struct timespec times[2] = {{two_hours_ago, 0}, {two_hours_ago, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, ".page.nimbolarium-tmp-1", times, 0), 0);
    const ino_t before = [] { struct stat st; ::stat("page", &st); return st.st_ino; }();

    ASSERT_TRUE(replace_file("page", "new", Durability::flushed).ok());
    EXPECT_EQ(text("page"), "new");
    struct stat st;
    ASSERT_EQ(::stat("page", &st), 0);
    EXPECT_NE(st.st_ino, before);
    EXPECT_EQ(st.st_mode & 0777, new_file_mode());
    EXPECT_EQ(names(), (std::vector<std::string>{".page.nimbolarium-tmp-0", "link", "page"}));
    ASSERT_TRUE(replace_file("page", "newer", Durability::atomic, {.leftovers_any_age = true}).ok());
    EXPECT_EQ(names(), (std::vector<std::string>{"link", "page"}));

    // A link is replaced, not followed; a file there is kept where replacing is not allowed.
    ASSERT_TRUE(replace_file("link", "mine", Durability::atomic).ok());
    EXPECT_EQ(text("page"), "newer");
    Replaced kept = replace_file("page", "other", Durability::atomic, {.may_replace = false});
    EXPECT_EQ(kept.status, Replaced::exists);
    EXPECT_EQ(text("page"), "newer");

    // Within a directory given by its descriptor.
    ASSERT_EQ(::mkdir("site", 0700), 0);
    int site = ::open("site", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_TRUE(replace_file("index.html", "top", Durability::flushed, {.dir = site}).ok());
    ::close(site);
    EXPECT_EQ(text("site/index.html"), "top");
    EXPECT_EQ(list_directory("site"), std::vector<std::string>{"index.html"});
}

// Flushed asks the disk and fails with it; atomic does not wait for it.
TEST_F(WholeFile, OnlyAFlushedReplaceWaitsForTheDisk) {
    file_ops.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    write("page", Bytes{'o', 'l', 'd'});
    Replaced got = replace_file("page", "new", Durability::flushed);
    EXPECT_EQ(got.status, Replaced::failed);
    EXPECT_EQ(got.error, EIO);
    EXPECT_EQ(text("page"), "old");
    EXPECT_TRUE(replace_file("page", "new", Durability::atomic).ok());
    EXPECT_EQ(text("page"), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"page"});
}

TEST(WholeFileNames, TemporariesAreKnownByTheirMark) {
    EXPECT_EQ(temporary_name("12.html", 3), ".12.html.nimbolarium-tmp-3");
    for (int k = 0; k < kTemporarySlots; ++k) EXPECT_EQ(temporary_of(temporary_name("index.html", k)), "index.html");
    for (const char* other : {".index.html.a1B2c3", ".index.html.nimbolarium-tmp-8", ".nimbolarium-tmp-0",
                              "index.html.nimbolarium-tmp-0", ".x.nimbolarium-backup"})
        EXPECT_EQ(temporary_of(other), "") << other;
}

}  // namespace
}  // namespace nimbo::test
