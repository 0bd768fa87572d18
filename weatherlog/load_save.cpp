// Loading a month file into memory (A) and saving the month to one (D).
#include "platform/console.hpp"
#include "platform/core/cp437.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

// Reads the named month straight into top and cat, the same globals the other screens work on, and
// adopts its stamp only when the read succeeds.
void load_data() {
    clr();
    printf("Enter Name of Month to Load.\n");
    scanf("%s", filename);
    // Kept local until the read has succeeded, so a failed load leaves month_file_stamp describing
    // the file it described before.
    FileStamp stamp;
    MonthRead got = read_month(filename, top, cat, &stamp);
    if (got.status == MonthRead::cant_open) {
        printf("File not Found %s.\n", filename);
        printf("Hit Any Key to Continue.");
        getkey(1);
        return;
    }
    // A file that opens but cannot be read gets the same message as one with the wrong content; a
    // backup left by an unfinished save is named here too, since it may hold the month the user
    // wants.
    if (got.status == MonthRead::not_month || got.status == MonthRead::cant_read) {
        printf("File %s is not a month file.\n", filename);
        if (!got.backup.empty()) printf("An unfinished save kept its old content in %s\n", shown_text(got.backup).c_str());
        printf("Hit Any Key to Continue.");
        getkey(1);
        return;
    }
    month_file_stamp = stamp;
    printf("         Data Read OK.\n");
    printf("    Current # of Records: %d\n", top);
    if (!got.backup.empty()) printf("An unfinished save kept its old content in %s\n", shown_text(got.backup).c_str());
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
        // No question when nothing has been loaded or saved yet, when the target is a different
        // file, or when the file is unchanged. With the same path but mtime_ns 200 on disk against
        // 100 remembered, the user is asked.
        if (mine.path.empty() || existing.path != mine.path || existing.same_version(mine)) return true;
        printf("File %s was changed by another program since it was loaded.\n", filename);
        printf("Replace it? < Y/N >");
        int answer = toupper(getche());
        printf("\n");
        // Any key but y or Y declines.
        return answer == 'Y';
    };
    SaveReport report;
    SaveResult result = save_file(filename, bytes, confirm, &report);
    switch (result) {
    case SaveResult::NotConfirmed:
        printf("    Data not Stored.\n");
        printf(" Hit Any Key to Continue.\n");
        break;
    case SaveResult::CantOpen:
        printf("  Can't open File %s\n", filename);
        printf("     Hit Any Key to Continue.");
        break;
    case SaveResult::Busy:
        printf("  %s: another program is saving it; nothing was written\n", shown_text(filename).c_str());
        printf("     Hit Any Key to Continue.");
        break;
    case SaveResult::CantWrite:
    case SaveResult::Exists:
        printf("  Can't write File %s\n", filename);
        // Filled when the old content could not be put back after a failed write in place.
        if (!report.kept_backup.empty()) printf("  Its old content is kept in %s\n", shown_text(report.kept_backup).c_str());
        printf("     Hit Any Key to Continue.");
        break;
    case SaveResult::Stored:
        // Without this, the next save to the same file would take this save's own write for
        // another program's change and ask.
        month_file_stamp = report.saved;
        printf("    Data Stored OK.\n");
        printf(" Hit Any Key to Continue.\n");
        break;
    }
    getkey(1);
}

}  // namespace nimbo
