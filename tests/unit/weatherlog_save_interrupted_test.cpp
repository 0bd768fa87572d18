// Saves that are killed, that run at the same time as another, that find the disk full, and the
// files they leave: only the month and its links remain, and a leftover copy is never mistaken
// for what it is not.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <random>
#include <sstream>
#include <thread>

#include "shell/month_commands.hpp"
#include "shell/site_command.hpp"
#include "shell/station_commands.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

const Bytes first = sample_month(3, 1), second = sample_month(7, 2);
const char* const kTable = "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment\n"
                           "12/05/26,2,1,30,a,b,4,c,5,6,7,8,d\n";

class SaveInterrupted : public MonthDirTest {
protected:
    void TearDown() override {
        file_ops = system_file_ops();
        MonthDirTest::TearDown();
    }
    static nlink_t links(const char* name) {
        struct stat st{};
        return ::stat(name, &st) == 0 ? st.st_nlink : 0;
    }
};

// A child that saves the two months in turn, in place, until it is killed.
pid_t start_saving(bool report_failures) {
    pid_t pid = ::fork();
    if (pid == 0) {
        for (int i = 0;; ++i)
            if (save_file("march", i % 2 ? second : first) != SaveResult::Stored && report_failures) ::_exit(1);
    }
    return pid;
}

TEST_F(SaveInterrupted, KilledSavesInPlaceLeaveOnlyTheMonthOnceOneSaveSucceeds) {
    write("march", first);
    ASSERT_EQ(::link("march", "other"), 0);
    std::mt19937 random(20261224);
    for (int round = 0; round < 150; ++round) {
        pid_t pid = start_saving(false);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        Bytes month = read("march");
        ASSERT_EQ(links("march"), 2u);
        // A copy named complete is complete. A write in place that the kill cut between two pages
        // leaves the month torn, and then that copy holds the old content.
        bool kept = std::filesystem::exists(".march.nimbolarium-backup");
        if (kept) {
            Bytes copy = read(".march.nimbolarium-backup");
            ASSERT_TRUE(copy == first || copy == second) << "round " << round << ": a partial copy named complete";
        }
        ASSERT_TRUE(month == first || month == second || kept)
            << "round " << round << ": the month is not whole and no complete copy is kept";
    }
    ASSERT_EQ(save_file("march", second), SaveResult::Stored);
    EXPECT_EQ(names(), (std::vector<std::string>{"march", "other"}));
    EXPECT_EQ(read("other"), second);
}

// The month's own flush, the second of a save in place (the first is its copy's), fails or is
// where the save is killed.
int flushes = 0;
int month_flush_fails(int fd) {
    if (++flushes < 2) return ::fsync(fd);
    errno = EIO;
    return -1;
}
int killed_at_month_flush(int fd) {
    if (++flushes >= 2) ::raise(SIGKILL);
    return ::fsync(fd);
}

// A killed save left the month torn beside its complete copy: a later save in place that fails
// or is killed keeps that copy rather than a copy of the torn month, and a failed one puts the
// month back as it was.
TEST_F(SaveInterrupted, ACompleteCopyOutlivesSavesThatDoNotSucceed) {
    Bytes torn = second;
    std::copy(first.begin() + 4096, first.end(), torn.begin() + 4096);
    for (bool killed : {false, true}) {
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e.path());
        write("march", torn);
        ASSERT_EQ(::link("march", "other"), 0);
        write(".march.nimbolarium-backup", first);
        flushes = 0;
        if (killed) {
            pid_t pid = ::fork();
            if (pid == 0) {
                file_ops = with(&FileOps::fsync, killed_at_month_flush);
                save_file("march", second);
                ::_exit(0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed where it flushes the month";
        } else {
            file_ops = with(&FileOps::fsync, month_flush_fails);
            EXPECT_EQ(save_file("march", second), SaveResult::CantWrite);
            file_ops = system_file_ops();
            EXPECT_TRUE(read("march") == torn) << "the month is not put back";
        }
        EXPECT_TRUE(read(".march.nimbolarium-backup") == first) << (killed ? "killed" : "failed") << ": the copy is gone or torn";
    }
}

TEST_F(SaveInterrupted, TwoProgramsSavingOneLinkedMonthTakeTurns) {
    write("march", first);
    ASSERT_EQ(::link("march", "other"), 0);
    pid_t a = start_saving(true), b = start_saving(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status_a = 0, status_b = 0;
    // A child that failed a save has ended by itself with status 1; the others are killed.
    ::kill(a, SIGKILL);
    ::kill(b, SIGKILL);
    ::waitpid(a, &status_a, 0);
    ::waitpid(b, &status_b, 0);
    EXPECT_TRUE(WIFSIGNALED(status_a) && WIFSIGNALED(status_b)) << "a save failed while the other worked";
    ASSERT_EQ(save_file("march", second), SaveResult::Stored);
    EXPECT_EQ(names(), (std::vector<std::string>{"march", "other"}));
    EXPECT_EQ(links("march"), 2u);
    EXPECT_EQ(read("other"), second);
}

TEST_F(SaveInterrupted, LeftoversOfTheMonthGoWithItsNextSave) {
    struct Row {
        const char* what;
        const char* leftover;
        bool linked;   // the month has a second link and is saved in place
        bool exists;   // the month is there before the save
    };
    const Row rows[] = {
        {"a partial copy, saved in place", ".march.nimbolarium-partial", true, true},
        {"a partial copy, saved by rename", ".march.nimbolarium-partial", false, true},
        {"a partial copy of a month no longer there", ".march.nimbolarium-partial", false, false},
        {"a complete copy, saved in place", ".march.nimbolarium-backup", true, true},
        {"a complete copy, saved by rename", ".march.nimbolarium-backup", false, true},
        {"a complete copy of a month no longer there", ".march.nimbolarium-backup", false, false},
    };
    for (const Row& r : rows) {
        for (const auto& e : std::filesystem::directory_iterator(dir_)) std::filesystem::remove(e.path());
        if (r.exists) write("march", first);
        if (r.linked) {
            ASSERT_EQ(::link("march", "other"), 0);
        }
        write(r.leftover, Bytes(100, 'x'));  // written just now: the age does not matter
        ASSERT_EQ(save_file("march", second), SaveResult::Stored) << r.what;
        std::vector<std::string> want = {"march"};
        if (r.linked) want.push_back("other");
        EXPECT_EQ(names(), want) << r.what;
        EXPECT_EQ(read("march"), second) << r.what;
    }
}

TEST_F(SaveInterrupted, LoadingABrokenMonthSaysWhereItsCompleteCopyIs) {
    write("march", Bytes(2000, 'x'));
    write("april", Bytes(2000, 'x'));
    write(".march.nimbolarium-backup", first);
    write(".april.nimbolarium-partial", first);  // not complete: not offered
    Session s;
    s.type("march\nxapril\nx");
    s.run(load_data);
    EXPECT_EQ(s.row(2), "File march is not a month file.");
    EXPECT_EQ(s.row(3), "An unfinished save kept its old content in ./.march.nimbolarium-backup");
    EXPECT_EQ(s.row(4), "Hit Any Key to Continue.");
    s.run(load_data);
    EXPECT_EQ(s.row(2), "File april is not a month file.");
    EXPECT_EQ(s.row(3), "Hit Any Key to Continue.");

    std::ostringstream out, err;
    EXPECT_EQ(report_month("march", "", {"text"}, out, err), kExitData);
    EXPECT_EQ(err.str(), "nimbolarium: march: not a month file: 2000 bytes, a month file has 4866; "
                         "an unfinished save kept its old content in ./.march.nimbolarium-backup\n");

    // A save in place cut between two pages of its write leaves a month that reads whole but
    // mixes old and new content: the copy beside it is named on loading too.
    write("march", second);
    s.type("march\nx");
    s.run(load_data);
    EXPECT_EQ(s.row(3), "    Current # of Records: 7");
    EXPECT_EQ(s.row(4), "An unfinished save kept its old content in ./.march.nimbolarium-backup");
    std::ostringstream out2, err2;
    EXPECT_EQ(report_month("march", "", {"text"}, out2, err2), kExitOk);
    EXPECT_EQ(err2.str(), "nimbolarium: march: an unfinished save kept its old content in ./.march.nimbolarium-backup\n");
}

// Another program saves the month while import works: it appears just before the last step.
int appears_then_rename_noreplace(int dir, const char* from, const char* to) {
    std::ofstream(to, std::ios::binary) << "theirs";
    return system_file_ops().rename_noreplace(dir, from, to);
}
int no_such_rename(int, const char*, const char*) {
    errno = EINVAL;
    return -1;
}
int appears_where_no_such_rename(int dir, const char* from, const char* to) {
    std::ofstream(to, std::ios::binary) << "theirs";
    return no_such_rename(dir, from, to);
}

TEST_F(SaveInterrupted, ImportWithoutForceNeverReplacesAMonthThatAppears) {
    struct Row {
        const char* what;
        int (*rename_noreplace)(int, const char*, const char*);
        bool appears;
    };
    const Row rows[] = {
        {"appears while the table is written", appears_then_rename_noreplace, true},
        {"file system without the rename", no_such_rename, false},
        {"appears, on a file system without the rename", appears_where_no_such_rename, true},
    };
    for (const Row& r : rows) {
        std::filesystem::remove("m");
        file_ops = with(&FileOps::rename_noreplace, r.rename_noreplace);
        std::ostringstream err;
        int status = import_month(kTable, "t.csv", "m", {}, err, err);
        file_ops = system_file_ops();
        EXPECT_EQ(names(), std::vector<std::string>{"m"}) << r.what;
        if (r.appears) {
            EXPECT_EQ(status, kExitData) << r.what;
            EXPECT_EQ(err.str(), "nimbolarium: m: exists; --force replaces it\n") << r.what;
            EXPECT_EQ(read("m"), Bytes({'t', 'h', 'e', 'i', 'r', 's'})) << r.what;
        } else {
            EXPECT_EQ(status, kExitOk) << r.what;
            EXPECT_EQ(read("m").size(), kMonthFileBytes) << r.what;
        }
    }
}

// A small file system of its own, filled up: needs root to mount it.
class FullDisk : public SaveInterrupted {
protected:
    void SetUp() override {
        SaveInterrupted::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system";
        std::filesystem::create_directory("disk");
        if (::mount("nimbo-test", "disk", "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted_ = true;
        std::filesystem::current_path("disk");
        write("march", first);
        write("linked", first);
        ASSERT_EQ(::link("linked", "other"), 0);
        // Fill what is left.
        std::ofstream fill("fill", std::ios::binary);
        std::string block(4096, 'f');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) fill.flush();
    }
    void TearDown() override {
        if (mounted_) {
            std::filesystem::current_path(dir_);
            ::umount2("disk", MNT_DETACH);
        }
        SaveInterrupted::TearDown();
    }
    static std::vector<std::string> here() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(".")) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    bool mounted_ = false;
};

TEST_F(FullDisk, SavesAndImportsFailCleanly) {
    const std::vector<std::string> before = here();
    Session s;
    decode_month(second, top, cat);
    for (const char* name : {"march", "linked", "april"}) {
        s.type(std::string(name) + "\nx");
        s.run(save_data);
        EXPECT_EQ(s.row(2), std::string("  Can't write File ") + name);
        EXPECT_EQ(s.row(3), "     Hit Any Key to Continue.") << name;
    }
    std::ostringstream err;
    EXPECT_EQ(import_month(kTable, "t.csv", "may", {}, err, err), kExitData);
    EXPECT_EQ(err.str(), "nimbolarium: may: writing failed (No space left on device); nothing was written\n");
    std::ostringstream err_force;
    EXPECT_EQ(import_month(kTable, "t.csv", "march", ImportChoices{.force = true, .dry_run = false, .format = ""}, err_force, err_force), kExitData);
    EXPECT_EQ(err_force.str(), "nimbolarium: march: writing failed (No space left on device); the old file is as it was\n");
    EXPECT_EQ(here(), before);
    EXPECT_EQ(read("march"), first);
    EXPECT_EQ(read("linked"), first);
    // Room again: the next saves work and leave nothing behind.
    std::filesystem::remove("fill");
    s.type("linked\nx");
    s.run(save_data);
    EXPECT_EQ(s.row(2), "    Data Stored OK.");
    EXPECT_EQ(read("other"), second);
    EXPECT_EQ(here(), (std::vector<std::string>{"linked", "march", "other"}));
}


// Another program holds the month's lock (flock takes turns between open files, in one process
// too) while this save waits, and saves the month before it lets go: the waiting save asks again
// with what is there now, and a no keeps the other program's month.
TEST_F(SaveInterrupted, ASaveThatWaitedAsksAgainWhenTheMonthChanged) {
    const Bytes theirs = sample_month(9, 3);
    write("march", first);
    int other = ::open("march", O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::atomic<int> asked{0};
    std::vector<Bytes> shown;
    SaveResult result{};
    std::thread saving([&] {
        result = save_file("march", second, [&](const FileStamp& there) {
            shown.push_back(there.bytes);
            return ++asked == 1;
        });
    });
    while (asked == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the save now waits for its turn
    ASSERT_EQ(::pwrite(other, theirs.data(), theirs.size(), 0), static_cast<ssize_t>(theirs.size()));
    ::flock(other, LOCK_UN);
    saving.join();
    ::close(other);
    EXPECT_EQ(result, SaveResult::NotConfirmed);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], first);
    EXPECT_EQ(shown[1], theirs);
    EXPECT_EQ(read("march"), theirs);
}

// A lock held past the wait: the menu and the command line say so, and nothing is written.
TEST_F(SaveInterrupted, ALockHeldPastTheWaitIsSaidAsAnotherProgramSaving) {
    write("march", first);
    int other = ::open("march", O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    std::ostringstream out, err;
    ImportChoices force;
    force.force = true;
    EXPECT_EQ(import_month(kTable, "t.csv", "march", force, out, err), kExitData);
    EXPECT_EQ(err.str(), "nimbolarium: march: another program is saving it; nothing was written\n");
    Session s;
    s.type("march\nx");
    s.run(save_data);
    EXPECT_EQ(s.row(2), "  march: another program is saving it; nothing was written");
    ::close(other);
    EXPECT_EQ(read("march"), first);
    EXPECT_EQ(names(), std::vector<std::string>{"march"});
}


// The copy an unfinished save kept is named by every command that reads the month: list marks
// it, the station's commands warn once for the file, and report finds it under another of the
// month's hard-linked names.
TEST_F(SaveInterrupted, AKeptCopyIsNamedByEveryCommandThatReadsTheMonth) {
    weather slots[kSlots]{};
    slots[0] = make_day({"03/01/26", 45, 30, 30.1f, "Rising", "NW", 5, "Cirrus", 20, 0.1f, 0.0f, 50, ""});
    slots[1] = make_day({"03/02/26", 47, 31, 30.0f, "Rising", "NW", 5, "Cirrus", 20, 0.0f, 0.0f, 50, ""});
    MonthBytes march = encode_month(2, slots);
    write("march", Bytes(march.begin(), march.end()));
    write(".march.nimbolarium-backup", first);
    ASSERT_EQ(::link("march", "marzo"), 0);
    const std::string named = "an unfinished save kept its old content in ./.march.nimbolarium-backup";

    std::ostringstream list, list_err;
    EXPECT_EQ(list_months(false, {"text"}, list, list_err), kExitOk);
    EXPECT_EQ(list.str(), "march           2  03/01/26  03/02/26  " + named + "\n"
                          "marzo           2  03/01/26  03/02/26\n");
    std::ostringstream report, report_err;
    EXPECT_EQ(report_month("marzo", "", {"text"}, report, report_err), kExitOk);
    EXPECT_EQ(report_err.str(), "nimbolarium: marzo: " + named + "\n");
    for (bool records : {false, true}) {
        std::ostringstream out, err;
        StationSource here;
        EXPECT_EQ(records ? records_command(here, {"text"}, out, err) : summary_command(here, "2026-03", {"text"}, out, err),
                  kExitOk);
        EXPECT_EQ(err.str().find("nimbolarium: march: " + named + "\n"), 0u) << err.str();
        EXPECT_EQ(err.str().find(named, err.str().find(named) + 1), std::string::npos) << "named twice: " << err.str();
    }
    SiteCommand site;
    site.out = (dir_ / "site").string();
    std::ostringstream out, err;
    EXPECT_EQ(site_command(site, out, err), kExitOk);
    EXPECT_EQ(err.str().find("nimbolarium: march: " + named + "\n"), 0u) << err.str();
}

}  // namespace
}  // namespace nimbo::test
