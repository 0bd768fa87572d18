// Loading a month file into memory (A) and saving the month to one (D).
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month_file.hpp"
#include "weatherlog/safe_save.hpp"
#include "weatherlog/weather.hpp"

namespace nimbo {
namespace {

// Reads a regular file of at most one byte more than a month file, so that a longer one shows
// as too long. Anything that is not a regular file, or a read error, gives no bytes.
std::vector<std::uint8_t> read_candidate(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    std::vector<std::uint8_t> bytes(kMonthFileBytes + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace

void load_data() {
    clr();
    printf("Enter Name of Month to Load.\n");
    scanf("%s", filename);
    // Non-blocking, so that naming a FIFO cannot hang the open.
    int fd = ::open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        printf("File not Found %s.\n", filename);
        printf("Hit Any Key to Continue.");
        getkey(1);
        return;
    }
    std::vector<std::uint8_t> bytes = read_candidate(fd);
    FileStamp stamp = stamp_open_file(fd, filename);
    ::close(fd);
    if (!decode_month(bytes, top, cat)) {
        printf("File %s is not a month file.\n", filename);
        printf("Hit Any Key to Continue.");
        getkey(1);
        return;
    }
    month_file_stamp = stamp;
    printf("         Data Read OK.\n");
    printf("    Current # of Records: %d\n", top);
    printf("  Hit Any Key to Continue.\n");
    getkey(1);
}

void save_data() {
    clr();
    printf("Enter Name of Month to Save Data.\n");
    scanf("%s", filename);
    MonthBytes bytes = encode_month(top, cat);
    // Saving over the month file this month came from after another program saved it there
    // would lose that program's changes: ask first.
    auto confirm = [](const FileStamp& existing) {
        const FileStamp& mine = month_file_stamp;
        if (mine.path.empty() || existing.path != mine.path || existing.same_version(mine)) return true;
        printf("File %s was changed by another program since it was loaded.\n", filename);
        printf("Replace it? < Y/N >");
        int answer = toupper(getche());
        printf("\n");
        return answer == 'Y';
    };
    switch (save_file(filename, bytes, confirm, &month_file_stamp)) {
    case SaveResult::NotConfirmed:
        printf("    Data not Stored.\n");
        printf(" Hit Any Key to Continue.\n");
        break;
    case SaveResult::CantOpen:
        printf("  Can't open File %s\n", filename);
        printf("     Hit Any Key to Continue.");
        break;
    case SaveResult::CantWrite:
        printf("  Can't write File %s\n", filename);
        printf("     Hit Any Key to Continue.");
        break;
    case SaveResult::Stored:
        printf("    Data Stored OK.\n");
        printf(" Hit Any Key to Continue.\n");
        break;
    }
    getkey(1);
}

}  // namespace nimbo
