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
#include <functional>

#include "tests/harness.hpp"
#include "tests/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/safe_save.hpp"
#include "weatherlog/weather.hpp"

namespace nimbo::test {
namespace {

// The usual Linux number for nobody, used here as the group number too.
constexpr uid_t kNobody = 65534;

// Runs fn in a child process as the unprivileged user `nobody`; its result is the child's status.
int as_nobody(const std::function<int()>& fn) {
    // Giving up root cannot be undone in a process, so a child does it and the test keeps the
    // rights it needs for the next row.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The user ID goes last, since without root the process could no longer change its groups.
        // _exit ends the child without running the exit handlers or flushing the buffers copied
        // from the test process.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
        ::_exit(fn());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit status carries only eight bits, so fn must return a small non-negative number. A
    // child ended by a signal gives 98.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

class SaveOwnership : public MonthDirTest {
protected:
    void SetUp() override {
        MonthDirTest::SetUp();
        // mkdtemp makes the directory with mode 0700, which would shut nobody out.
        ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    }
    void TearDown() override {
        // Tests swap entries of this global; restoring it here also covers a test that stopped
        // early at a failed ASSERT.
        file_ops = system_file_ops();
        MonthDirTest::TearDown();
    }
    static struct stat status(const char* name) {
        // Zeroed so that a failed stat returns defined values: a function with a result cannot use
        // ASSERT to stop.
        struct stat st{};
        EXPECT_EQ(::stat(name, &st), 0) << name;
        return st;
    }
};

// Different counts and patterns let a comparison tell old, new and half-written content apart.
const Bytes old_month = sample_month(3, 1), new_month = sample_month(7, 2);

// The result becomes an int so that the same function can run here or supply the exit status in
// as_nobody.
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
    // In the first two rows the directory would permit a rename over the file, so the refusal has
    // to come from the file's own permissions. A kept inode means the month was written in place:
    // nobody cannot give a new file to root or to group 0, and a rename would leave a second link
    // on the old content. Set-ID bits are dropped by a save, so 04755 becomes 0755.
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
        // Owner first, mode second: changing the owner can clear the set-ID bits that some rows
        // need.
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
        // The mask keeps the permission and set-ID bits and drops the file type.
        EXPECT_EQ(st.st_mode & 07777, r.mode_after) << r.what;
        EXPECT_EQ(st.st_ino == inode, r.same_inode) << r.what;
        EXPECT_EQ(read("march"), r.result == SaveResult::Stored ? new_month : old_month) << r.what;
        if (r.second_link) {
            EXPECT_EQ(st.st_nlink, 2u) << r.what;
            EXPECT_EQ(read("other"), new_month) << r.what;
        }
        // names() is sorted, and march comes before other, so the order here matters.
        std::vector<std::string> left = {"march"};
        if (r.second_link) left.push_back("other");
        EXPECT_EQ(names(), left) << r.what << ": no temporary or copy left";
    }
}

TEST_F(SaveOwnership, NewFileWhereTheUserMayNotCreateOneIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to switch to another user";
    // Root owns the directory, so 0755 lets nobody enter it but not create a file there.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    EXPECT_EQ(as_nobody(save_new_month), static_cast<int>(SaveResult::CantOpen));
    EXPECT_EQ(names(), std::vector<std::string>{});
}

// Counted outside the functions, which receive only the arguments of the system call they replace.
int writes = 0, syncs = 0;
// The copy of the old content is written first; the month itself fails half way.
ssize_t second_write_half_then_full(int fd, const void* p, std::size_t n) {
    if (++writes == 1) return ::write(fd, p, n);
    // A short count is a valid result of write, so the failure appears only when the caller tries
    // to write the rest.
    if (writes == 2) return ::write(fd, p, n / 2);
    errno = ENOSPC;
    return -1;
}
int second_fsync_fails(int fd) {
    // The first flush is the copy's and the second is the month's.
    if (++syncs == 1) return ::fsync(fd);
    errno = EIO;
    return -1;
}
int no_temp(char*) { errno = ENOSPC; return -1; }

TEST_F(SaveOwnership, AFailedSaveInPlacePutsTheOldContentBack) {
    FileOps sys = system_file_ops();
    struct Row {
        const char* fault;
        FileOps ops;
    };
    // The entries are positional and must keep the member order of FileOps: make_temp, write,
    // fsync, close, rename.
    const Row rows[] = {
        {"the month's write fails half way", {sys.make_temp, second_write_half_then_full, sys.fsync, sys.close, sys.rename}},
        {"the month's flush fails", {sys.make_temp, sys.write, second_fsync_fails, sys.close, sys.rename}},
        {"no room for the copy", {no_temp, sys.write, sys.fsync, sys.close, sys.rename}},
    };
    for (const Row& r : rows) {
        ::unlink("other");
        write("march", old_month);
        // The second link is what makes the save write in place, and it needs no root to set up.
        ASSERT_EQ(::link("march", "other"), 0);
        const ino_t inode = status("march").st_ino;
        // Without the reset, a later row would start past the call that is meant to fail.
        writes = syncs = 0;
        file_ops = r.ops;
        Session s;
        // Memory now holds the new month while the file holds the old one, so a save that got
        // through would show.
        decode_month(new_month, top, cat);
        s.type("march\nx");
        s.run(save_data);
        file_ops = sys;
        EXPECT_EQ(s.row(2), "  Can't write File march") << r.fault;
        EXPECT_EQ(read("march"), old_month) << r.fault;
        EXPECT_EQ(status("march").st_ino, inode) << r.fault;
        EXPECT_EQ(names(), (std::vector<std::string>{"march", "other"})) << r.fault;
    }
}

TEST_F(SaveOwnership, TemporariesAreHiddenAndStaleOnesOfTheMonthGo) {
    // Static, so that the lambda can reach it without a capture.
    static std::string made;
    file_ops.make_temp = [](char* name) {
        // Copied before the real call, which overwrites the X characters in name with the chosen
        // letters.
        made = name;
        return system_file_ops().make_temp(name);
    };
    const std::time_t two_hours_ago = std::time(nullptr) - 7200;
    auto make = [&](const char* name, std::time_t when) {
        write(name, old_month);
        // Access and modification time are both set, after the write that would have made them
        // current.
        struct timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name, times, 0), 0);
    };
    make(".march.Ab12Cd", two_hours_ago);  // left by a killed save: goes
    make(".march.Xy34Zw", std::time(nullptr));  // may be another save's, now: stays
    make(".april.Ab12Cd", two_hours_ago);  // another month's: stays
    make(".march~Ab12Cd", two_hours_ago);  // the old content kept by a failed save in place: stays
    make("march.Ab12Cd", two_hours_ago);   // a name the user chose: stays
    // Sorted as names() returns them: a dot sorts before a tilde, so .march.Xy34Zw precedes
    // .march~Ab12Cd.
    std::vector<std::string> want = {".april.Ab12Cd", ".march.Xy34Zw", ".march~Ab12Cd", "march", "march.Ab12Cd"};
    if (::geteuid() == 0) {
        make(".march.Other1", two_hours_ago);
        ASSERT_EQ(::chown(".march.Other1", kNobody, kNobody), 0);  // another user's: stays
        // Index 1 keeps the order, between .april.Ab12Cd and .march.Xy34Zw.
        want.insert(want.begin() + 1, ".march.Other1");
    }
    ASSERT_EQ(save_file("march", new_month), SaveResult::Stored);
    // The temporary sits in the month's own directory, so the rename stays within one file system.
    EXPECT_EQ(made, "./.march.XXXXXX");
    EXPECT_EQ(names(), want);
}

}  // namespace
}  // namespace nimbo::test
