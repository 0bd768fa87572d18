// Saving when the file operations fail: the old month file must survive untouched.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// The two stateful writers below choose what to do from this count, so it goes back to 0 before
// each save. With a count left over, write_short_then_full would skip its partial write and fail
// at once.
int writes = 0;  // write calls since the row started

int temp_fails(int, const char*) { errno = ENOSPC; return -1; }
ssize_t write_enospc(int, const void*, std::size_t) { errno = ENOSPC; return -1; }
ssize_t write_efbig(int, const void*, std::size_t) { errno = EFBIG; return -1; }
// A disk filling up: part of the first write goes through, then the disk is full.
ssize_t write_short_then_full(int fd, const void* p, std::size_t n) {
    // Half of the bytes really reach the file, so this failure comes with a partly written
    // temporary to deal with, unlike the writers that fail on their first call.
    if (writes++ == 0) return ::write(fd, p, n / 2);
    errno = ENOSPC;
    return -1;
}
// Interrupted and cut short again and again, but every byte gets there in the end.
ssize_t write_interrupted_and_short(int fd, const void* p, std::size_t n) {
    // Even counts fail with EINTR and odd ones pass on at most 100 bytes. A 250-byte buffer takes
    // six calls: EINTR, 100, EINTR, 100, EINTR, 50.
    if (writes++ % 2 == 0) { errno = EINTR; return -1; }
    return ::write(fd, p, n < 100 ? n : 100);
}
int fsync_eio(int) { errno = EIO; return -1; }
// The descriptor is really closed first, so the row does not leak it. errno is set afterwards
// because close may change it.
int close_eio(int fd) { ::close(fd); errno = EIO; return -1; }
int rename_fails(int, const char*, const char*) { errno = EXDEV; return -1; }

class SaveFaults : public MonthDirTest {
protected:
    void TearDown() override {
        // The table of operations outlives a test, so the real one is put back here too, in case a
        // body ends before its own reset.
        file_ops = system_file_ops();
        MonthDirTest::TearDown();
    }
};

TEST_F(SaveFaults, AFailedSaveKeepsTheOldFileAndTheMonth) {
    struct Row {
        const char* fault;
        FileOps ops;
        bool stored;
    };
    const Row rows[] = {
        {"temporary not created", with(&FileOps::create, temp_fails), false},
        {"write ENOSPC", with(&FileOps::write, write_enospc), false},
        {"write EFBIG", with(&FileOps::write, write_efbig), false},
        {"short write, then full", with(&FileOps::write, write_short_then_full), false},
        {"fsync EIO", with(&FileOps::fsync, fsync_eio), false},
        {"close EIO", with(&FileOps::close, close_eio), false},
        {"rename fails", with(&FileOps::rename, rename_fails), false},
        {"interrupted, short writes", with(&FileOps::write, write_interrupted_and_short), true},
        {"no fault", system_file_ops(), true},
    };
    const Bytes old_month = sample_month(3, 1), new_month = sample_month(7, 2);
    for (const Row& r : rows) {
        write("march", old_month);
        // chmod is not subject to the umask, so the old file starts at exactly 0640 and the check
        // after the save shows whether that mode was kept.
        ASSERT_EQ(::chmod("march", 0640), 0);
        ::unlink("april");
        Session s;
        decode_month(new_month, top, cat);
        writes = 0;
        file_ops = r.ops;
        // The line answers the file name prompt, and the x is the key that the closing message
        // waits for.
        s.type("march\nx");
        EXPECT_EQ(s.run(save_data), -1) << r.fault;
        file_ops = system_file_ops();

        struct stat st;
        ASSERT_EQ(::stat("march", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << r.fault;
        // A temporary left behind, after a failure or a success, would show up as a second name.
        EXPECT_EQ(names(), std::vector<std::string>{"march"}) << r.fault;
        if (r.stored) {
            EXPECT_EQ(read("march"), new_month) << r.fault;
            EXPECT_EQ(s.row(2), "    Data Stored OK.") << r.fault;
            continue;
        }
        EXPECT_EQ(read("march"), old_month) << r.fault;
        EXPECT_EQ(s.row(2), "  Can't write File march") << r.fault;
        EXPECT_EQ(s.row(3), "     Hit Any Key to Continue.") << r.fault;
        EXPECT_EQ(month_in_memory(), new_month) << r.fault;

        // Saving again under another name, now with the real operations, shows that the month is
        // still usable after the failure.
        s.type("april\nx");
        EXPECT_EQ(s.run(save_data), -1);
        EXPECT_EQ(s.row(2), "    Data Stored OK.") << r.fault;
        EXPECT_EQ(read("april"), new_month) << r.fault;
    }
}

TEST_F(SaveFaults, ANewFileGetsTheUsualPermissions) {
    // 0666 masked with 027 leaves 0640. The mask belongs to the whole process, so it is restored
    // right after the save.
    mode_t old_mask = ::umask(027);
    Session s;
    s.type("march\nx");
    s.run(save_data);
    ::umask(old_mask);
    struct stat st;
    ASSERT_EQ(::stat("march", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The real system calls, with a file-size limit below a month file's size.
TEST_F(SaveFaults, AFileSizeLimitFailsTheSaveCleanly) {
    write("march", sample_month(3, 1));
    rlimit old_limit;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, write returns EFBIG instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // Lowering just the soft limit lets an unprivileged process raise it again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    Session s;
    decode_month(sample_month(7, 2), top, cat);
    s.type("march\nx");
    s.run(save_data);

    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(s.row(2), "  Can't write File march");
    EXPECT_EQ(read("march"), sample_month(3, 1));
    EXPECT_EQ(names(), std::vector<std::string>{"march"});
}

}  // namespace
}  // namespace nimbo::test
