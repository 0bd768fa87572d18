// The program's command line, run as a user runs it: arguments against what it prints on standard
// output and standard error and the status it ends with.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/weatherlog_month_fixture.hpp"

namespace nimbo::test {
namespace {

// What one run of the program left behind. The tests compare these fields with exact texts and
// numbers, so nothing is trimmed or converted on the way.
struct Ran {
    // out stays empty when the caller sent standard output elsewhere, so an expectation for such a
    // run has to be "" too.
    std::string out, err;
    // The exit status, or 128 plus the signal number when a signal ended the program: an abort,
    // signal 6, gives 134. 127 can also come from run's child, when it could not open a file or
    // start the program.
    int status;
};

// Runs the program in the working directory with stdin from a file holding input; its standard
// output goes to the file named output ("" to read it back), or to out_fd when one is given.
Ran run(const std::vector<std::string>& args, const std::string& input, std::string output, int out_fd = -1) {
    // Binary mode keeps carriage returns, zero bytes and the like as given. The stream is a
    // temporary, so the file is flushed and closed at the end of the statement, before the fork
    // below.
    auto put = [](const char* name, const std::string& text) {
        std::ofstream(name, std::ios::binary) << text;
    };
    // The process id keeps test processes running side by side out of each other's files. The
    // directory is apart from the working one, so that in, out and err do not turn up in what list
    // --all or names() report there.
    const std::string scratch = std::filesystem::temp_directory_path() / ("nimbo-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    // A name given as output is used as it stands, so a relative one lands in the working
    // directory: the child does not change directory before opening it.
    const std::string in = scratch + "/in", out = output.empty() ? scratch + "/out" : output, err = scratch + "/err";
    put(in.c_str(), input);
    // The argument list is built before the fork, which leaves the child only system calls to make
    // between fork and exec.
    std::vector<const char*> argv{NIMBO_PROGRAM};
    // The loop variable must be a reference: argv keeps pointers into the strings of args, and a
    // copy would be gone after each round, leaving its pointer dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    // execv finds the end of the list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The position in the array is the descriptor each file ends up on: 0 input, 1 output, 2
        // errors. Output and error files are emptied if they exist, so nothing of an earlier run
        // is read back.
        int fds[] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                     ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        // The file named by output has been opened, and created if need be, by this point even
        // though out_fd takes its place. Callers with an out_fd still pass a non-empty name, which
        // keeps run from reading a file back into out.
        if (out_fd >= 0) fds[1] = out_fd;
        // A failed open or dup2 ends the child with 127, a status none of the cases expects. dup2
        // does not copy the close-on-exec flag, so an out_fd opened with O_CLOEXEC lives on as
        // descriptor 1 while its original closes at exec. _exit is used because exit would flush
        // the test's own copied buffers a second time.
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || ::dup2(fds[i], i) < 0) ::_exit(127);
        ::execv(NIMBO_PROGRAM, const_cast<char* const*>(argv.data()));
        ::_exit(127);
    }
    // The files are read only after the wait, when the program has ended and written all it will
    // write. It also means that nobody reads a pipe given as out_fd while the program runs.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Reads the whole file byte for byte, zero bytes included, as the --completion-months cases
    // need. A file that cannot be opened gives an empty string.
    auto get = [](const std::string& name) {
        std::ifstream f(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    // The raw wait status is not the exit status and has to go through these macros. WEXITSTATUS
    // means something only after a normal exit, hence the WIFEXITED test first.
    Ran r{output.empty() ? get(out) : "", get(err), WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
    // Comes after out and err have been read into r. The next call in this process uses the same
    // path and starts with a fresh directory.
    std::filesystem::remove_all(scratch);
    return r;
}

// Follows the message for a wrong command line, status 2. A --dir that cannot be used also ends
// with 2 but is expected without this hint.
const char* const kUsageHint = "Run with --help for more information.\n";
// The 13 column names of a table, without a line end, because the tests need it with "\n" as well
// as "\r\n".
const char* const kHeader = "date,high,low,barometer,tendency,wind,speed,cloud,cover,rain,snow,humidity,comment";

// Fills the directory with one entry of each kind the commands must tell apart: a month with
// records, one without, files of the wrong size, a hidden file, a directory with a month of its
// own, a table and a FIFO. Adding an entry changes the expected output of list --all and the names
// checked after the cases.
class CommandLine : public MonthDirTest {
protected:
    void SetUp() override {
        MonthDirTest::SetUp();
        // The braces zero every slot, so the ones not filled below hold zeros rather than stray
        // bytes.
        weather slots[kSlots]{};
        // The two days are chosen so that the averages end in a half: highs 45 and 50 give 47.5,
        // lows -3 and 20 give 8.5, humidity 65 and 90 gives 77.5. The US report cuts these to 47,
        // 8 and 77, while the metric one rounds 77.5 to 78. No snow on either day makes the most
        // snowfall a figure without a date.
        slots[0] = make_day({"12/01/26", 45, -3, 30.15f, "Rising", "NW", 12, "Cirrus", 40, 0.01f, 0.0f, 65, "clear"});
        // The empty cloud and comment show up as empty CSV fields, one of them at the end of the
        // row, and must survive the way out and back in.
        slots[1] = make_day({"12/02/26", 50, 20, 29.92f, "Falling", "S", 5, "", 100, 1.5f, 0.0f, 90, ""});
        // The first argument is the number of records in use, the 2 that list shows for this
        // month.
        MonthBytes december = encode_month(2, slots);
        write("december", Bytes(december.begin(), december.end()));
        // Ten bytes where a month file has 4866, so it is refused by its size.
        write("short", Bytes(10, 0));
        // The same slots with a count of 0. The cases expect no records from it, so what is in use
        // depends on the count and not on what the slots hold.
        MonthBytes empty = encode_month(0, slots);
        write("empty", Bytes(empty.begin(), empty.end()));
        // The expected listings give this file's size, 117 bytes: 82 for the header, 33 for the
        // row and one for each of the two line ends. Any change to the text changes that number.
        std::ofstream("table.csv") << kHeader << "\n12/05/26,2,1,30,a,b,4,c,5,6,7,8,d\n";
        // Named with a leading dot, it appears under list --all but not under plain list.
        write(".hidden", Bytes(3, 'x'));
        std::filesystem::create_directory("subdir");
        // Only the first of the two days is in use here, so exporting inner gives a single row.
        MonthBytes inner = encode_month(1, slots);
        write("subdir/inner", Bytes(inner.begin(), inner.end()));
        // A plain blocking open of a FIFO for reading waits for a writer, and none comes in the
        // cases that export or list it. The program has to report its type without such an open,
        // or run would wait on it without end.
        ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    }
};

// The cases share one directory and run in order, and some build on earlier ones: fresh is
// imported into subdir and then exported. A case that writes a file has to do so in subdir,
// because the names at the top level are compared at the end.
TEST_F(CommandLine, OutputErrorsAndStatus) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string out;  // exact, or what it must contain when it starts with "..."
        std::string err;
        int status;
        // Used with /dev/full, where every write fails for want of space, so the program must
        // notice the failure and end with 1. The default lets the other cases leave the field out.
        std::string output = "";  // where standard output goes instead
    };
    // header is for input and for what --crlf prints; lf is what export prints without that
    // option.
    const std::string header = std::string(kHeader) + "\r\n", lf = std::string(kHeader) + "\n";
    // The same record as in table.csv but with CRLF line ends, so both forms are read. It also
    // serves as input that is not JSON when --format json insists on it.
    const std::string good = header + "12/05/26,2,1,30,a,b,4,c,5,6,7,8,d\r\n";
    auto json_row_with = [](const std::string& high) {
        return R"({"date": "12/05/26", "high": )" + high +
               R"(, "low": 1, "barometer": 30, "tendency": "a", "wind": "b", "speed": 4, "cloud": "c", "cover": 5, )"
               R"("rain": 6, "snow": 7, "humidity": 8, "comment": "d"})";
    };
    const std::string json_row = json_row_with("2");
    // The strings holding zero bytes are given with their length, since a plain literal would end
    // at the first one: "december" and "empty" with a zero byte each make 9 + 6 = 15. The
    // oversized table is the header plus 1 << 20 commas, past the limit of 1048576 by the header
    // alone.
    const Case cases[] = {
        {{"--version"}, "", "nimbolarium 8.0\n", "", 0},
        {{"--help"}, "", "...  nimbolarium [-C DIR] import [--force] [--dry-run] [--as-is] TABLE MONTH\n", "", 0},
        {{"export", "--help"}, "", "...--format", "", 0},
        {{"--bogus"}, "", "", std::string("nimbolarium: The following argument was not expected: --bogus\n") + kUsageHint, 2},
        {{"frobnicate"}, "", "", std::string("nimbolarium: The following argument was not expected: frobnicate\n") + kUsageHint, 2},
        {{"report"}, "", "", std::string("nimbolarium: MONTH is required\n") + kUsageHint, 2},
        {{"export", "--format", "xml", "december"}, "", "", std::string("nimbolarium: --format: xml is not one of csv|json\n") + kUsageHint, 2},
        {{"report", "--format", "pdf", "december"}, "", "", std::string("nimbolarium: --format: pdf is not one of text|csv|json\n") + kUsageHint, 2},
        {{"import", "--format", "xml", "-", "m"}, "", "", std::string("nimbolarium: --format: xml is not one of csv|json\n") + kUsageHint, 2},
        {{"report", "-o"}, "", "", std::string("nimbolarium: --output: 1 required FILE missing\n") + kUsageHint, 2},
        {{"-C", "nowhere", "list"}, "", "", "nimbolarium: --dir nowhere: no such directory\n", 2},
        {{"--dir", "short"}, "", "", "nimbolarium: --dir short: not a directory\n", 2},
        // A month name that is not one word of at most 14 bytes is a usage error on every command;
        // a name that is one but no month file is a file error.
        {{"import", "-", "fifteen-bytes-x"}, "", "",
         std::string("nimbolarium: MONTH: 'fifteen-bytes-x' is not a month name, one word of at most 14 bytes\n") + kUsageHint, 2},
        {{"report", "two words"}, "", "",
         std::string("nimbolarium: MONTH: 'two words' is not a month name, one word of at most 14 bytes\n") + kUsageHint, 2},
        {{"export", ""}, "", "", std::string("nimbolarium: MONTH: '' is not a month name, one word of at most 14 bytes\n") + kUsageHint, 2},
        {{"report", "nosuch"}, "", "", "nimbolarium: nosuch: cannot open: No such file or directory\n", 1},
        {{"report", "short"}, "", "", "nimbolarium: short: not a month file: 10 bytes, a month file has 4866\n", 1},
        {{"export", "subdir"}, "", "", "nimbolarium: subdir: not a month file: a directory\n", 1},
        {{"export", "fifo"}, "", "", "nimbolarium: fifo: not a month file: a FIFO\n", 1},
        {{"import", "nosuch.csv", "m"}, "", "", "nimbolarium: nosuch.csv: cannot open: No such file or directory\n", 1},
        {{"import", "subdir", "m"}, "", "", "nimbolarium: subdir: cannot read: Is a directory\n", 1},
        {{"import", "/dev/zero", "m"}, "", "", "nimbolarium: /dev/zero: larger than 1048576 bytes, too large for a month's table\n", 1},
        {{"import", "-", "m"}, header + std::string(1 << 20, ','), "",
         "nimbolarium: <stdin>: larger than 1048576 bytes, too large for a month's table\n", 1},
        {{"import", "-", "m"}, header + "12/01/26,warm\n", "",
         "<stdin>:2: low: ragged row, 2 fields where the header has 13\n<stdin>:2: high: not a whole number\n"
         "nimbolarium: m: not written\n", 1},
        {{"import", "-", "december"}, header, "", "nimbolarium: december: exists; --force replaces it\n", 1},
        {{"report", "december"}, "",
         "Low Temperature was:               -3 on 12/01/26\n"
         "High Temperature was:              50 on 12/02/26\n"
         "The Average High Temperature was:  47\n"
         "The Average Low Temperature was:   8\n"
         "The Average Humidity was:          77\n"
         "Lowest Barometer Reading was:      29.92 on 12/02/26\n"
         "Highest Barometer Reading was:     30.15 on 12/01/26\n"
         "Most Rain Was:                     1.50 on 12/02/26\n"
         "Total Rain This Month:             1.51\n"
         "Most Snowfall Was:                 0.00 on --/--/--\n"
         "Total Snow Fall This Month:        0.00\n", "", 0},
        {{"export", "december"}, "", "", "nimbolarium: cannot write the output\n", 1, "/dev/full"},
        {{"--version"}, "", "", "nimbolarium: cannot write the output\n", 1, "/dev/full"},
        {{"--help"}, "", "", "nimbolarium: cannot write the output\n", 1, "/dev/full"},
        {{"report", "empty"}, "", "", "nimbolarium: empty: no records in use\n", 0},
        {{"export", "empty"}, "", lf, "", 0},
        {{"export", "--crlf", "empty"}, "", header, "", 0},
        {{"export", "--format", "json", "empty"}, "", "[]\n", "", 0},
        {{"list"}, "", "december        2  12/01/26  12/02/26\nempty           0  --/--/--  --/--/--\n", "", 0},
        // What the completion scripts offer for a month: the names list shows, each ended by a zero byte.
        {{"--completion-months"}, "", std::string("december\0empty\0", 15), "", 0},
        {{"-C", "subdir", "--completion-months"}, "", std::string("inner\0", 6), "", 0},
        {{"list", "--all"}, "",
         ".hidden        not a month file: 3 bytes, a month file has 4866\n"
         "december        2  12/01/26  12/02/26\n"
         "empty           0  --/--/--  --/--/--\n"
         "fifo           not a month file: a FIFO\n"
         "short          not a month file: 10 bytes, a month file has 4866\n"
         "subdir         not a month file: a directory\n"
         "table.csv      not a month file: 117 bytes, a month file has 4866\n", "", 0},
        // Month names are taken in --dir, the table to import where the program was started.
        {{"-C", "subdir", "export", "inner"}, "",
         lf + "12/01/26,45,-3,30.15,Rising,NW,12,Cirrus,40,0.01,0,65,clear\n", "", 0},
        {{"-C", "subdir", "import", "-", "inner"}, header, "", "nimbolarium: inner: exists; --force replaces it\n", 1},
        {{"-C", "subdir", "import", "table.csv", "fresh"}, "", "", "", 0},
        {{"-C", "subdir", "export", "fresh"}, "", lf + "12/05/26,2,1,30,a,b,4,c,5,6,7,8,d\n", "", 0},
        // Results in other forms.
        {{"list", "--format", "csv", "--crlf"}, "",
         "name,records,first,last,problem,backup\r\ndecember,2,12/01/26,12/02/26,,\r\nempty,0,,,,\r\n", "", 0},
        {{"list", "--all", "--format", "json"}, "",
         "[\n  {\"name\": \".hidden\", \"records\": null, \"first\": null, \"last\": null, "
         "\"problem\": \"not a month file: 3 bytes, a month file has 4866\", \"backup\": null},\n"
         "  {\"name\": \"december\", \"records\": 2, \"first\": \"12/01/26\", \"last\": \"12/02/26\", \"problem\": null, \"backup\": null},\n"
         "  {\"name\": \"empty\", \"records\": 0, \"first\": null, \"last\": null, \"problem\": null, \"backup\": null},\n"
         "  {\"name\": \"fifo\", \"records\": null, \"first\": null, \"last\": null, \"problem\": \"not a month file: a FIFO\", \"backup\": null},\n"
         "  {\"name\": \"short\", \"records\": null, \"first\": null, \"last\": null, "
         "\"problem\": \"not a month file: 10 bytes, a month file has 4866\", \"backup\": null},\n"
         "  {\"name\": \"subdir\", \"records\": null, \"first\": null, \"last\": null, \"problem\": \"not a month file: a directory\", \"backup\": null},\n"
         "  {\"name\": \"table.csv\", \"records\": null, \"first\": null, \"last\": null, "
         "\"problem\": \"not a month file: 117 bytes, a month file has 4866\", \"backup\": null}\n]\n", "", 0},
        {{"-C", "empty", "list", "--format", "json"}, "", "", "nimbolarium: --dir empty: not a directory\n", 2},
        {{"report", "--format", "csv", "december"}, "",
         "figure,value,date\nlow_temperature,-3,12/01/26\nhigh_temperature,50,12/02/26\naverage_high,47,\naverage_low,8,\n"
         "average_humidity,77,\nlow_barometer,29.92,12/02/26\nhigh_barometer,30.15,12/01/26\nmost_rain,1.5,12/02/26\n"
         "total_rain,1.51,\nmost_snow,0,\ntotal_snow,0,\n", "", 0},
        {{"report", "--format", "json", "december"}, "",
         "{\"units\": \"us\",\n \"records\": 2,\n \"low_temperature\": {\"value\": -3, \"date\": \"12/01/26\"},\n"
         " \"high_temperature\": {\"value\": 50, \"date\": \"12/02/26\"},\n \"average_high\": 47,\n \"average_low\": 8,\n"
         " \"average_humidity\": 77,\n \"low_barometer\": {\"value\": 29.92, \"date\": \"12/02/26\"},\n"
         " \"high_barometer\": {\"value\": 30.15, \"date\": \"12/01/26\"},\n \"most_rain\": {\"value\": 1.5, \"date\": \"12/02/26\"},\n"
         " \"total_rain\": 1.51,\n \"most_snow\": {\"value\": 0, \"date\": null},\n \"total_snow\": 0}\n", "", 0},
        {{"report", "--format", "json", "empty"}, "",
         "{\"units\": \"us\",\n \"records\": 0,\n \"low_temperature\": {\"value\": null, \"date\": null},\n"
         " \"high_temperature\": {\"value\": null, \"date\": null},\n \"average_high\": null,\n \"average_low\": null,\n"
         " \"average_humidity\": null,\n \"low_barometer\": {\"value\": null, \"date\": null},\n"
         " \"high_barometer\": {\"value\": null, \"date\": null},\n \"most_rain\": {\"value\": null, \"date\": null},\n"
         " \"total_rain\": null,\n \"most_snow\": {\"value\": null, \"date\": null},\n \"total_snow\": null}\n",
         "nimbolarium: empty: no records in use\n", 0},
        // In metric, by hand: -3 F is -19.4 C, the mean high 47.5 F 8.6 C (the screen's 47 is cut
        // toward zero), humidity 77.5 rounds to 78, 29.92 inHg is 1013.2 hPa, 1.51 in 38.4 mm.
        {{"report", "--units", "metric", "december"}, "",
         "Low Temperature was:               -19.4 C on 12/01/26\n"
         "High Temperature was:               10.0 C on 12/02/26\n"
         "The Average High Temperature was:    8.6 C\n"
         "The Average Low Temperature was:   -13.1 C\n"
         "The Average Humidity was:             78 %\n"
         "Lowest Barometer Reading was:     1013.2 hPa on 12/02/26\n"
         "Highest Barometer Reading was:    1021.0 hPa on 12/01/26\n"
         "Most Rain Was:                      38.1 mm on 12/02/26\n"
         "Total Rain This Month:              38.4 mm\n"
         "Most Snowfall Was:                   0.0 cm on --/--/--\n"
         "Total Snow Fall This Month:          0.0 cm\n", "", 0},
        {{"report", "--units", "metric", "--format", "csv", "december"}, "",
         "figure,value,date,unit\nlow_temperature,-19.4,12/01/26,C\nhigh_temperature,10.0,12/02/26,C\naverage_high,8.6,,C\n"
         "average_low,-13.1,,C\naverage_humidity,78,,%\nlow_barometer,1013.2,12/02/26,hPa\nhigh_barometer,1021.0,12/01/26,hPa\n"
         "most_rain,38.1,12/02/26,mm\ntotal_rain,38.4,,mm\nmost_snow,0.0,,cm\ntotal_snow,0.0,,cm\n", "", 0},
        {{"report", "--units", "imperial", "december"}, "", "",
         std::string("nimbolarium: --units: imperial is not one of us|metric\n") + kUsageHint, 2},
        // Results are never written over a month file, nor a file at all when the command fails.
        {{"export", "-o", "december", "empty"}, "", "", "nimbolarium: december: a month file; results are not written over it\n", 1},
        {{"report", "-o", "table.csv", "nosuch"}, "", "", "nimbolarium: nosuch: cannot open: No such file or directory\n", 1},
        {{"report", "-o", "nowhere/r.txt", "december"}, "", "", "nimbolarium: nowhere/r.txt: cannot write there\n", 1},
        {{"export", "-o", "-", "empty"}, "", lf, "", 0},
        // A dry run checks everything a real one does and writes nothing.
        {{"import", "--dry-run", "-", "m"}, good, "m: 1 record sound; not written (--dry-run)\n", "", 0},
        {{"import", "--dry-run", "-", "m"}, "[\n" + json_row + ",\n" + json_row + "\n]\n", "m: 2 records sound; not written (--dry-run)\n", "", 0},
        {{"import", "--dry-run", "--force", "table.csv", "december"}, "", "december: 1 record sound; not written (--dry-run)\n", "", 0},
        {{"import", "--dry-run", "table.csv", "december"}, "", "", "nimbolarium: december: exists; --force replaces it\n", 1},
        // An existing month does not hide what is wrong with the table.
        {{"import", "--dry-run", "-", "december"}, header + "12/01/26,warm\n", "",
         "<stdin>:2: low: ragged row, 2 fields where the header has 13\n<stdin>:2: high: not a whole number\n"
         "nimbolarium: december: exists; --force replaces it\n", 1},
        {{"import", "--dry-run", "-", "m"}, header + "12/01/26,warm\n", "",
         "<stdin>:2: low: ragged row, 2 fields where the header has 13\n<stdin>:2: high: not a whole number\n"
         "nimbolarium: m: not written\n", 1},
        // JSON, told by its first byte or by --format, checked as CSV is, at the line of the object.
        {{"import", "-", "m"}, "\xEF\xBB\xBF \n[" + json_row + ",\n\n " + json_row_with("1.5") +
         ",\n\"x\"]", "",
         "<stdin>:4: high: not a whole number\n<stdin>:5: row: not an object\nnimbolarium: m: not written\n", 1},
        {{"import", "--format", "json", "-", "m"}, good, "",
         "<stdin>:1: json: syntax error while parsing value - invalid literal; last read: 'd'\nnimbolarium: m: not written\n", 1},
        // No month was there: nothing is said of an old file.
        {{"-C", "/proc", "import", "table.csv", "m"}, "", "",
         "nimbolarium: m: writing failed (No such file or directory); nothing was written\n", 1},
                // With no command the menu program runs, in --dir too.
        {{"-C", "subdir"}, "BAinner\nx", "...    Current # of Records: 1\n", "", 0},
    };
    for (const Case& c : cases) {
        // Rebuilt as a command line only to name the case in a failure. Nothing is quoted, so an
        // empty argument shows as a trailing space.
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("nimbolarium" + line);
        Ran r = run(c.args, c.input, c.output);
        // substr(3) drops the marker, and the rest may stand anywhere in the output: "...--format"
        // looks for "--format". It is meant for long output such as the help or the menu's
        // screens, where one telling piece is enough.
        if (c.out.starts_with("..."))
            EXPECT_NE(r.out.find(c.out.substr(3)), std::string::npos) << r.out;
        else
            EXPECT_EQ(r.out, c.out);
        // Compared exactly for every case, so an empty err states that the command must print
        // nothing there.
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
    }
    // Looked at once, after all cases: refused imports, dry runs and failed -o targets must have
    // left no m or r.txt behind. It compares names only, not contents, and does not say which case
    // wrote a file.
    EXPECT_EQ(names(), (std::vector<std::string>{".hidden", "december", "empty", "fifo", "short", "subdir", "table.csv"}))
        << "a command wrote a file";
}

// What the user typed comes back in a message with its control bytes shown as symbols, cut with an
// ellipsis past 60 characters, on one line: never an escape or a bell to the terminal, never a
// page of digits.
TEST_F(CommandLine, EchoedArgumentsAreShownSafely) {
    // Long enough to flood a terminal, yet below the 128 KiB Linux allows for a single argument;
    // beyond that execv itself would fail and the run would end with 127. The ellipsis follows the
    // 60 characters kept and is not counted among them.
    const std::string digits(100'000, '7'), shown_digits = std::string(60, '7') + "\u2026";
    const struct {
        // Each control byte comes back as its code page 437 symbol: escape as U+2190, bell as
        // U+2022, line feed as U+25D9 and 0x9B as U+00A2. The literal "\x9b" "2J" is split because
        // a hex escape takes in every hex digit that follows, the 2 included.
        std::vector<std::string> args;
        // The message alone; the loop adds the program's name before it and, where one is due, the
        // hint after it.
        std::string err;
        int status;
    } cases[] = {
        {{"summary", "20\033]0;T\007"}, "PERIOD: 20\u2190]0;T\u2022 is not a year YYYY or a month YYYY-MM", 2},
        {{"summary", digits}, "PERIOD: " + shown_digits + " is not a year YYYY or a month YYYY-MM", 2},
        {{"summary", "20\n24"}, "PERIOD: 20\u25d924 is not a year YYYY or a month YYYY-MM", 2},
        {{"report", digits}, "MONTH: '" + shown_digits + "' is not a month name, one word of at most 14 bytes", 2},
        {{"list", "--format", "x\ny\033[2J"}, "--format: x\u25d9y\u2190[2J is not one of text|csv|json", 2},
        {{"chart", "--kind", digits, "2024"}, "--kind: " + shown_digits + " is not one of high|low|humidity|rain|snow|departure", 2},
        {{"frob\033[31m", "\x9b" "2J"}, "The following arguments were not expected: \u00a22J frob\u2190[31m", 2},
        {{"-C", "x\033]2;pwned\007", "list"}, "--dir x\u2190]2;pwned\u2022: no such directory", 2},
        {{"chart", digits + "x"}, shown_digits + ": cannot open: File name too long", 1},
    };
    for (const auto& c : cases) {
        Ran r = run(c.args, "", "");
        std::string want = "nimbolarium: " + c.err + "\n";
        // The hint belongs to usage errors only: neither the file error with status 1 nor the
        // --dir message, though its status is 2, carries it.
        if (c.status == 2 && !c.args[0].starts_with("-C")) want += kUsageHint;
        EXPECT_EQ(r.err, want) << c.err;
        EXPECT_EQ(r.status, c.status) << c.err;
    }
}

// Results to a device, a FIFO or a pipe go to it as the shell opened it: `-o /dev/stdout >> log`
// appends to the log, `-o /dev/stdout | cat` reaches cat; a link to one counts as the one.
TEST_F(CommandLine, ResultsToADeviceOrAPipeAreWrittenToIt) {
    // The reference for the whole test, taken through an ordinary file, so that only the way the
    // output travels differs afterwards.
    const std::string report = run({"report", "december"}, "", "").out;
    // With an empty reference, the comparisons below would pass even if nothing had been written.
    ASSERT_FALSE(report.empty());
    ASSERT_EQ(::symlink("/dev/stdout", "to-stdout"), 0);
    // All three names lead to the program's own descriptor 1: directly, through a symbolic link in
    // the working directory, and by number.
    for (const char* target : {"/dev/stdout", "to-stdout", "/dev/fd/1"}) {
        // Starts each round with the same single line, so a report from the round before cannot
        // stand in for this one.
        std::ofstream("log") << "before\n";
        // Opened for appending, as a shell does for >>. If the program opened the target anew by
        // name and truncated it, "before" would be lost.
        int log = ::open("log", O_WRONLY | O_APPEND | O_CLOEXEC);
        // "unused" only has to be non-empty: the log takes its place as standard output, and out
        // is left empty.
        Ran r = run({"report", "december", "-o", target}, "", "unused", log);
        ::close(log);
        EXPECT_EQ(r.status, 0) << target << r.err;
        Bytes got = read("log");
        EXPECT_EQ(std::string(got.begin(), got.end()), "before\n" + report) << target;
    }
    // Nothing reads from the pipe until run has returned, so the report has to fit in the pipe's
    // buffer. A larger one would block the program in its write and the test in its wait.
    int pipe_fds[2];
    ASSERT_EQ(::pipe2(pipe_fds, O_CLOEXEC), 0);
    Ran piped = run({"report", "december", "-o", "/dev/stdout"}, "", "unused", pipe_fds[1]);
    ::close(pipe_fds[1]);
    // The test's write end is closed by now and the program has ended, so a read finds either the
    // report or the end of the data and does not hang.
    std::string through(65536, '\0');
    // read returns -1 on failure, which would become an enormous size. Taking 0 instead gives an
    // empty string, and the comparison below fails in the ordinary way.
    through.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(pipe_fds[0], through.data(), through.size()))));
    ::close(pipe_fds[0]);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(through, report);
    // Standard error must hold the report and nothing else, so a stray message would show up here.
    Ran to_err = run({"report", "december", "-o", "/dev/stderr"}, "", "");
    EXPECT_EQ(to_err.err, report);
    // The fixture's FIFO, with a reader waiting.
    int reader = ::open("fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // The reader has to be open before the program starts, since opening a FIFO for writing waits
    // for one. O_NONBLOCK lets this side open without a writer. It stays open through the run
    // because what was written is kept only while some end is open.
    ASSERT_GE(reader, 0);
    EXPECT_EQ(run({"report", "december", "-o", "fifo"}, "", "").status, 0);
    std::string from_fifo(65536, '\0');
    from_fifo.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, from_fifo.data(), from_fifo.size()))));
    ::close(reader);
    EXPECT_EQ(from_fifo, report);
    EXPECT_EQ(run({"report", "december", "-o", "/dev/null"}, "", "").status, 0);
    struct stat st;
    // lstat looks at the name itself. Had the program written a new file and renamed it over the
    // target, the report could look right while the FIFO was gone.
    ASSERT_EQ(::lstat("fifo", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The cases run in order in one directory. The one that must leave table.csv alone compares it
// with the fixture's text, so it has to come before those that write over that file.
TEST_F(CommandLine, FilesWritten) {
    // Gives "" for a file that does not exist as well as for an empty one; the check with exists
    // at the end of the loop tells the two apart.
    auto text = [](const std::string& name) {
        std::ifstream f(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    // Numbers are written without padding, so 1.5 and 0 rather than the report's 1.50 and 0.00.
    // The second row ends in a comma for its empty comment.
    const std::string csv = std::string(kHeader) + "\n12/01/26,45,-3,30.15,Rising,NW,12,Cirrus,40,0.01,0,65,clear\n"
                            "12/02/26,50,20,29.92,Falling,S,5,,100,1.5,0,90,\n";
    // Serves as the expected content of a file written with -o and as input for an import. That
    // import must give the bytes of december again, which checks the JSON itself.
    Ran json = run({"export", "--format", "json", "december"}, "", "");
    ASSERT_EQ(json.status, 0);
    struct Case {
        std::vector<std::string> args;
        std::string input, out, err;
        int status;
        // An empty content means that the file must not exist afterwards, as after the dry run.
        std::string file, content;  // what the file named holds afterwards
    };
    // Every expected content is worked out while this table is built, the calls of text and run
    // included, so it shows the files as they were before the first case ran.
    const Case cases[] = {
        // Refused or failed: the file keeps what it held.
        {{"export", "-o", "table.csv", "nosuch"}, "", "", "nimbolarium: nosuch: cannot open: No such file or directory\n", 1,
         "table.csv", text("table.csv")},
        {{"export", "-o", "empty", "december"}, "", "", "nimbolarium: empty: a month file; results are not written over it\n", 1,
         "empty", text("empty")},
        {{"export", "-o", "out.csv", "december"}, "", "", "", 0, "out.csv", csv},
        // A relative FILE is where the program started, whatever -C names.
        {{"-C", "subdir", "export", "--output", "inner.csv", "inner"}, "", "", "", 0, "inner.csv",
         std::string(kHeader) + "\n12/01/26,45,-3,30.15,Rising,NW,12,Cirrus,40,0.01,0,65,clear\n"},
        {{"export", "-o", "table.csv", "--format", "json", "december"}, "", "", "", 0, "table.csv", json.out},
        {{"report", "-o", "table.csv", "december"}, "", "", "", 0, "table.csv", run({"report", "december"}, "", "").out},
        // The JSON export imports to the very month the CSV export does, which is the month itself.
        {{"import", "-", "from-json"}, json.out, "", "", 0, "from-json", text("december")},
        {{"import", "-", "from-csv"}, csv, "", "", 0, "from-csv", text("december")},
        {{"import", "--dry-run", "-", "dry"}, json.out, "dry: 2 records sound; not written (--dry-run)\n", "", 0, "dry", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("nimbolarium" + line);
        // Standard output is read back here, so a case with -o also shows that nothing was printed
        // besides the file.
        Ran r = run(c.args, c.input, "");
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(text(c.file), c.content);
        // Without this, a dry run that left an empty file behind would pass, as text gives "" for
        // it too.
        EXPECT_EQ(std::filesystem::exists(c.file), !c.content.empty());
    }
    // The other half of the --output case above: the relative name was taken from where the
    // program started, so no copy may lie in the directory given with -C.
    EXPECT_FALSE(std::filesystem::exists("subdir/inner.csv"));
}

}  // namespace
}  // namespace nimbo::test
