// Reads that a signal interrupts or that return less than asked for: every file the program reads
// (a month file, a table on the command line, the old content a save in place keeps) still
// arrives whole, and a read that fails is reported, never taken for the end of the file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

#include "platform/core/read_all.hpp"
#include "shell/command_line.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/safe_save.hpp"

namespace nimbo::test {
namespace {

int calls = 0;  // read calls since the case started

// Every other call interrupted; the others return at most 7 bytes.
ssize_t read_interrupted_and_short(int fd, void* p, std::size_t n) {
    if (calls++ % 2 == 0) {
        errno = EINTR;
        return -1;
    }
    return ::read(fd, p, n < 7 ? n : 7);
}
// A few bytes, then the disk fails.
ssize_t read_then_eio(int fd, void* p, std::size_t n) {
    if (calls++ == 0) return ::read(fd, p, n < 7 ? n : 7);
    errno = EIO;
    return -1;
}
int fsyncs = 0;
int second_fsync_fails(int fd) {
    if (fsyncs++ == 1) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

class InterruptedReads : public MonthDirTest {
protected:
    void SetUp() override {
        MonthDirTest::SetUp();
        calls = fsyncs = 0;
        weather slots[kSlots]{};
        for (int k = 0; k < 31; ++k)
            slots[k] = make_day({"12/01/26", k, -k, 30.0f + static_cast<float>(k) / 100, "Rising", "NW", k, "Cirrus", 40,
                                 0.01f, 0.0f, 65, "day " + std::to_string(k)});
        month_ = encode_month(31, slots);
        write("december", Bytes(month_.begin(), month_.end()));
    }
    void TearDown() override {
        file_ops = system_file_ops();
        MonthDirTest::TearDown();
    }
    MonthBytes month_;
};

TEST_F(InterruptedReads, ReadAllTakesEveryByteUpToTheEnd) {
    int fd = ::open("december", O_RDONLY);
    ASSERT_GE(fd, 0);
    Bytes got(kMonthFileBytes + 100);
    EXPECT_EQ(read_all(read_interrupted_and_short, fd, got.data(), 100), 100);
    EXPECT_EQ(read_all(read_interrupted_and_short, fd, got.data() + 100, got.size() - 100),
              static_cast<std::ptrdiff_t>(kMonthFileBytes - 100));
    got.resize(kMonthFileBytes);
    EXPECT_EQ(got, Bytes(month_.begin(), month_.end()));
    ::lseek(fd, 0, SEEK_SET);
    calls = 0;
    errno = 0;
    EXPECT_EQ(read_all(read_then_eio, fd, got.data(), got.size()), -1);
    EXPECT_EQ(errno, EIO);
    ::close(fd);
}

TEST_F(InterruptedReads, MonthFileArrivesWholeOrTheFailureIsSaid) {
    file_ops.read = read_interrupted_and_short;
    std::int16_t count = -1;
    weather slots[kSlots];
    MonthRead r = read_month("december", count, slots);
    ASSERT_EQ(r.status, MonthRead::loaded) << r.reason;
    EXPECT_EQ(encode_month(count, slots), month_);

    file_ops.read = read_then_eio;
    calls = 0;
    r = read_month("december", count, slots);
    EXPECT_EQ(r.status, MonthRead::cant_read);
    EXPECT_EQ(r.reason, "Input/output error");
}

TEST_F(InterruptedReads, CommandLineTableArrivesWholeOrTheFailureIsSaid) {
    std::string table = "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment\n";
    for (int k = 0; k < 20; ++k) table += "12/05/26,2,1,30,a,b,4,c,5,6,7,8,a comment long enough to need reads\n";
    std::ofstream("table.csv") << table;
    auto import = [](const char* month) {
        const char* argv[] = {"nimbolarium", "import", "table.csv", month};
        std::istringstream in;
        std::ostringstream out, err;
        int status = run_command_line(4, argv, in, out, err).status;
        return std::make_pair(status, err.str());
    };
    file_ops.read = read_interrupted_and_short;
    auto [status, err] = import("jan");
    EXPECT_EQ(status, 0) << err;
    file_ops = system_file_ops();
    std::int16_t count = -1;
    weather slots[kSlots];
    ASSERT_EQ(read_month("jan", count, slots).status, MonthRead::loaded);
    EXPECT_EQ(count, 20);
    EXPECT_STREQ(slots[19].comm, "a comment long enough to need reads");

    file_ops.read = read_then_eio;
    calls = 0;
    std::tie(status, err) = import("feb");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "nimbolarium: table.csv: cannot read: Input/output error\n");
    EXPECT_FALSE(std::filesystem::exists("feb"));
}

// A file with a second name is written in place, after its old content is copied beside it; that
// copy is read back when the new content cannot be made safe.
TEST_F(InterruptedReads, SaveInPlaceCopiesAndRestoresTheWholeOldFile) {
    ASSERT_EQ(::link("december", "december-link"), 0);
    const Bytes old(month_.begin(), month_.end());
    const Bytes fresh(kMonthFileBytes, 0x11);

    file_ops.read = read_interrupted_and_short;
    file_ops.fsync = second_fsync_fails;  // the copy's is fine, the file's fails
    EXPECT_EQ(save_file("december", fresh), SaveResult::CantWrite);
    EXPECT_EQ(read("december"), old);
    EXPECT_EQ(names(), (std::vector<std::string>{"december", "december-link"}));

    file_ops.fsync = system_file_ops().fsync;
    file_ops.read = read_then_eio;  // the copy cannot be made: nothing is written
    calls = 0;
    EXPECT_EQ(save_file("december", fresh), SaveResult::CantWrite);
    EXPECT_EQ(read("december"), old);
    EXPECT_EQ(names(), (std::vector<std::string>{"december", "december-link"}));

    file_ops.read = read_interrupted_and_short;
    calls = 0;
    EXPECT_EQ(save_file("december", fresh), SaveResult::Stored);
    EXPECT_EQ(read("december-link"), fresh);
    EXPECT_EQ(names(), (std::vector<std::string>{"december", "december-link"}));
}

}  // namespace
}  // namespace nimbo::test
