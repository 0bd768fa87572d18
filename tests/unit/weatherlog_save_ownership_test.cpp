// Saving keeps the file the user has: its permission to write, owner, group, links and inode
// where a rename would change them, and leaves no temporaries behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <algorithm>
#include <functional>

#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

constexpr uid_t kNobody = 65534;

// Runs fn in a child process as the unprivileged user `nobody`; its result is the child's status.
int as_nobody(const std::function<int()>& fn) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class SaveOwnership : public MonthDirTest {
protected:
    void SetUp() override {
        MonthDirTest::SetUp();
        ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    }
    void TearDown() override {
        file_ops = system_file_ops();
        MonthDirTest::TearDown();
    }
    static struct stat status(const char* name) {
        struct stat st{};
        EXPECT_EQ(::stat(name, &st), 0) << name;
        return st;
    }
};

const Bytes old_month = sample_month(3, 1), new_month = sample_month(7, 2);

int save_new_month() { return static_cast<int>(save_file("march", new_month)); }

TEST_F(SaveOwnership, KeepsWriteProtectionOwnerGroupAndLinks) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of another user";
    struct Row {
        const char* what;
        bool by_nobody;  // saved by the unprivileged user, else by root
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool second_link;
        SaveResult result;
        mode_t mode_after;
        bool same_inode;
    };
    const Row rows[] = {
        {"own read-only file", true, kNobody, kNobody, 0444, false, SaveResult::CantOpen, 0444, true},
        {"root's file in a shared directory", true, 0, 0, 0644, false, SaveResult::CantOpen, 0644, true},
        {"own file", true, kNobody, kNobody, 0644, false, SaveResult::Stored, 0644, false},
        {"root's file that anyone may write", true, 0, 0, 0666, false, SaveResult::Stored, 0666, true},
        {"own file of a group not one's own", true, kNobody, 0, 0664, false, SaveResult::Stored, 0664, true},
        {"another user's month, saved by root", false, kNobody, kNobody, 0640, false, SaveResult::Stored, 0640, false},
        {"set-user-ID file", false, 0, 0, 04755, false, SaveResult::Stored, 0755, false},
        {"set-group-ID file with a second link", false, 0, 0, 02755, true, SaveResult::Stored, 0755, true},
        {"file with a second link", false, kNobody, kNobody, 0644, true, SaveResult::Stored, 0644, true},
    };
    for (const Row& r : rows) {
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e.path());
        write("march", old_month);
        ASSERT_EQ(::chown("march", r.uid, r.gid), 0);
        ASSERT_EQ(::chmod("march", r.mode), 0);
        if (r.second_link) {
            ASSERT_EQ(::link("march", "other"), 0);
        }
        const ino_t inode = status("march").st_ino;

        int result = r.by_nobody ? as_nobody(save_new_month) : save_new_month();
        EXPECT_EQ(result, static_cast<int>(r.result)) << r.what;
        struct stat st = status("march");
        EXPECT_EQ(st.st_uid, r.uid) << r.what;
        EXPECT_EQ(st.st_gid, r.gid) << r.what;
        EXPECT_EQ(st.st_mode & 07777, r.mode_after) << r.what;
        EXPECT_EQ(st.st_ino == inode, r.same_inode) << r.what;
        EXPECT_EQ(read("march"), r.result == SaveResult::Stored ? new_month : old_month) << r.what;
        if (r.second_link) {
            EXPECT_EQ(st.st_nlink, 2u) << r.what;
            EXPECT_EQ(read("other"), new_month) << r.what;
        }
        std::vector<std::string> left = {"march"};
        if (r.second_link) left.push_back("other");
        EXPECT_EQ(names(), left) << r.what << ": no temporary or copy left";
    }
}

TEST_F(SaveOwnership, NewFileWhereTheUserMayNotCreateOneIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user";
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    EXPECT_EQ(as_nobody(save_new_month), static_cast<int>(SaveResult::CantOpen));
    EXPECT_EQ(names(), std::vector<std::string>{});
}

int writes = 0, syncs = 0, copy_fd = -1;
// The copy of the old content is the first file written; the month itself fails half way, and
// putting the old content back works.
ssize_t month_write_half_then_full(int fd, const void* p, std::size_t n) {
    if (copy_fd < 0) copy_fd = fd;
    if (fd == copy_fd) return ::write(fd, p, n);
    if (++writes == 1) return ::write(fd, p, n / 2);
    if (writes == 2) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, p, n);
}
// Every write to the month fails, the one putting the old content back too.
ssize_t month_write_fails(int fd, const void* p, std::size_t n) {
    if (copy_fd < 0) copy_fd = fd;
    if (fd == copy_fd) return ::write(fd, p, n);
    errno = EIO;
    return -1;
}
int second_fsync_fails(int fd) {
    if (++syncs == 1) return ::fsync(fd);
    errno = EIO;
    return -1;
}
int no_temp(int, const char*) { errno = ENOSPC; return -1; }

TEST_F(SaveOwnership, AFailedSaveInPlacePutsTheOldContentBackOrNamesWhereItIs) {
    struct Row {
        const char* fault;
        FileOps ops;
        bool kept;  // the old content could not be put back
    };
    const Row rows[] = {
        {"the month's write fails half way", with(&FileOps::write, month_write_half_then_full), false},
        {"the month's flush fails", with(&FileOps::fsync, second_fsync_fails), false},
        {"no room for the copy", with(&FileOps::create, no_temp), false},
        {"the month cannot be written at all", with(&FileOps::write, month_write_fails), true},
    };
    for (const Row& r : rows) {
        ::unlink("other");
        write("march", old_month);
        ASSERT_EQ(::link("march", "other"), 0);
        const ino_t inode = status("march").st_ino;
        writes = syncs = 0;
        copy_fd = -1;
        file_ops = r.ops;
        Session s;
        decode_month(new_month, top, cat);
        s.type("march\nx");
        s.run(save_data);
        file_ops = system_file_ops();
        EXPECT_EQ(s.row(2), "  Can't write File march") << r.fault;
        EXPECT_EQ(status("march").st_ino, inode) << r.fault;
        if (!r.kept) {
            EXPECT_EQ(read("march"), old_month) << r.fault;
            EXPECT_EQ(s.row(3), "     Hit Any Key to Continue.") << r.fault;
            EXPECT_EQ(names(), (std::vector<std::string>{"march", "other"})) << r.fault;
            continue;
        }
        EXPECT_EQ(s.row(3), "  Its old content is kept in ./.march.nimbolarium-backup") << r.fault;
        EXPECT_EQ(read(".march.nimbolarium-backup"), old_month) << r.fault;
        // The next save that succeeds takes the copy away.
        s.type("march\nx");
        s.run(save_data);
        EXPECT_EQ(s.row(2), "    Data Stored OK.") << r.fault;
        EXPECT_EQ(read("other"), new_month) << r.fault;
        EXPECT_EQ(names(), (std::vector<std::string>{"march", "other"})) << r.fault;
    }
}

// Only files of the save's own naming (a mark no month name typed at the prompts can hold: those
// are at most 14 bytes), of this user and old enough to be a killed save's, are removed.
TEST_F(SaveOwnership, ASaveRemovesOnlyItsOwnStaleTemporaries) {
    static std::vector<std::string> made;
    made.clear();
    file_ops.create = [](int dir, const char* name) {
        int fd = system_file_ops().create(dir, name);
        if (fd >= 0) made.push_back(name);
        return fd;
    };
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    auto make = [&](const char* name, std::time_t when) {
        write(name, old_month);
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name, times, 0), 0);
    };
    std::vector<std::string> want = {".april.nimbolarium-tmp-1", ".march.Notes1", ".march.README", ".march.backup",
                                     ".march.nimbolarium-tmp-0", ".march.nimbolarium-tmp-2", ".march.nimbolarium-tmp-9",
                                     "march", "march.nimbolarium-tmp-4"};
    for (const char* users_own : {".march.backup", ".march.README", ".march.Notes1"}) make(users_own, two_hours_ago);
    make(".march.nimbolarium-tmp-0", std::time(nullptr));  // may be another save's, now: stays
    make(".march.nimbolarium-tmp-1", two_hours_ago);  // left by a killed save: goes, and is used again
    std::filesystem::create_directory(".march.nimbolarium-tmp-2");  // not a file: stays, skipped
    make(".march.nimbolarium-tmp-3", two_hours_ago);  // left by a killed save: goes
    make(".march.nimbolarium-tmp-9", two_hours_ago);  // no name a save makes: stays
    make(".april.nimbolarium-tmp-1", two_hours_ago);  // another month's: stays
    make("march.nimbolarium-tmp-4", two_hours_ago);   // a name the user chose: stays
    if (::geteuid() == 0) {
        make(".march.nimbolarium-tmp-5", two_hours_ago);
        ASSERT_EQ(::chown(".march.nimbolarium-tmp-5", kNobody, kNobody), 0);  // another user's: stays
        want.insert(want.begin() + 7, ".march.nimbolarium-tmp-5");
    }
    ASSERT_EQ(save_file("march", new_month), SaveResult::Stored);
    EXPECT_EQ(made, (std::vector<std::string>{"./.march.nimbolarium-tmp-1"}));
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names(), want);
    EXPECT_EQ(read("march"), new_month);
}

}  // namespace
}  // namespace nimbo::test
