/*
 * Checks the month file codec and the interactive load and save built on it. The first tests call
 * decode_month and encode_month directly on byte vectors built by hand or by sample_month. The
 * later ones work in a scratch directory through a Session: keys are queued with type, run then
 * executes load_data or save_data, and the test reads the screen rows, the files and the shared
 * globals top, cat and filename. Keys must be queued before the run that consumes them, normally
 * the month name with Enter and one more key for the closing pause.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <bit>
#include <cstring>
#include <ctime>
#include <fstream>

#include "tests/support/harness.hpp"
#include "tests/support/weatherlog_month_fixture.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/month_columns.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/record_fields.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::test {
namespace {

// Overwrites bytes in place and does not grow the buffer, so the caller must size b to hold at
// plus the whole list.
void put(Bytes& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
}
// The extra byte copied is the terminator; bytes of the field beyond it keep whatever they held
// before.
void put_text(Bytes& b, std::size_t at, const char* text) { std::memcpy(b.data() + at, text, std::strlen(text) + 1); }
// Stores the float's bits with the lowest byte first, whatever the host's own order. For example
// 1.5f is 0x3FC00000 and lands as 00 00 C0 3F.
void put_float(Bytes& b, std::size_t at, float f) {
    auto u = std::bit_cast<std::uint32_t>(f);
    put(b, at, {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)});
}

// The record table is the month file's layout: a 2-byte count, then 32 slots of 152 bytes, each
// field at the offset and of the width below; each field set alone lands in its own bytes only.
TEST(MonthFile, RecordTableIsTheSlotLayout) {
    struct Row {
        std::string_view name;
        std::size_t offset, size;
        FieldKind kind;
    };
    // Written out by hand instead of taken from the record table, so a changed field shows up as a
    // mismatch. Each offset is the previous offset plus its size, and the last field ends at 72 +
    // 80 = 152, the slot size.
    const Row layout[] = {
        {"date", 0, 10, FieldKind::text},       {"high", 10, 2, FieldKind::whole},
        {"low", 12, 2, FieldKind::whole},       {"barometer", 14, 4, FieldKind::real},
        {"tendency", 18, 10, FieldKind::text},  {"wind", 28, 10, FieldKind::text},
        {"speed", 38, 2, FieldKind::whole},     {"cloud", 40, 20, FieldKind::text},
        {"cover", 60, 2, FieldKind::whole},     {"rain", 62, 4, FieldKind::real},
        {"snow", 66, 4, FieldKind::real},       {"humidity", 70, 2, FieldKind::whole},
        {"comment", 72, 80, FieldKind::text},
    };
    // Must stop the test on a mismatch, because the callback below indexes layout once per field
    // and would run past its end if the record table were longer.
    ASSERT_EQ(kRecordFieldCount, std::size(layout));
    // 2 + 32 * 152 = 4866.
    EXPECT_EQ(kMonthFileBytes, 4866u);
    std::size_t i = 0;
    each_record_field([&](const auto& field) {
        const Row& want = layout[i++];
        SCOPED_TRACE(want.name);
        EXPECT_EQ(field.name, want.name);
        EXPECT_EQ(field.offset, want.offset);
        EXPECT_EQ(field.size, want.size);
        EXPECT_EQ(field.kind, want.kind);
        // i was already advanced when the row was fetched, so i - 1 is the current field.
        EXPECT_EQ(kColumns[i - 1].name, want.name);
        EXPECT_EQ(kColumns[i - 1].kind, want.kind);

        // Every byte of this field alone set, in the last slot: its bytes and no others change.
        weather slots[kSlots]{};
        // Zeros everywhere else make a stray byte visible, and using the last slot makes a wrong
        // slot size show as well as a wrong field offset.
        std::memset(&(slots[kSlots - 1].*field.member), 0xA5, field.size);
        // The count is 0 although the last slot holds data: the slots are written whatever the
        // count says, and the two count bytes stay zero for the comparison below.
        MonthBytes bytes = encode_month(0, slots);
        // With 32 slots the last one starts at 2 + 31 * 152 = 4714, so "high" is expected at bytes
        // 4724 and 4725.
        const std::size_t at = kCountBytes + (kSlots - 1) * kSlotBytes + want.offset;
        for (std::size_t b = 0; b < bytes.size(); ++b)
            ASSERT_EQ(bytes[b], b >= at && b < at + want.size ? 0xA5 : 0) << "byte " << b;
        std::int16_t count = -1;
        weather back[kSlots];
        ASSERT_TRUE(decode_month(bytes, count, back));
        // Comparing raw bytes works for the character arrays and the numbers alike.
        EXPECT_EQ(std::memcmp(&(back[kSlots - 1].*field.member), &(slots[kSlots - 1].*field.member), field.size), 0);
    });
}

TEST(MonthFile, ReadsEveryFieldFromItsPlaceInTheSlot) {
    Bytes b(4866, 0);
    put(b, 0, {3, 0});
    // Slot 1 starts at byte 154. Slot 0 would not reveal a wrong slot size.
    const std::size_t s = 2 + 152;  // slot 1
    put_text(b, s + 0, "03/02/24");
    // "03/02/24" and its terminator take offsets 0 to 8, so offset 9 is the last byte of the date
    // field. It is invisible as text but has to survive decoding and encoding.
    b[s + 9] = 'Z';  // after the date's terminator
    put(b, s + 10, {0xFB, 0xFF});  // -5
    // Two different bytes reveal a swapped order: read lowest byte first they give 0x1234, not
    // 0x3412.
    put(b, s + 12, {0x34, 0x12});
    put_float(b, s + 14, 30.15f);
    put_text(b, s + 18, "Rising");
    put_text(b, s + 28, "NW");
    put(b, s + 38, {12, 0});
    put_text(b, s + 40, "Cumulus");
    put(b, s + 60, {75, 0});
    put_float(b, s + 62, 0.25f);
    put_float(b, s + 66, 1.5f);
    put(b, s + 70, {0x2C, 0x01});  // 300
    put_text(b, s + 72, "ok");
    // The last byte of the comment field and of the slot: 72 + 79 = 151.
    b[s + 151] = 'E';

    // Starts at a value the file does not hold, so the check below proves that decode_month set
    // it.
    std::int16_t count = -7;
    weather slots[kSlots];
    ASSERT_TRUE(decode_month(b, count, slots));
    const weather& w = slots[1];
    EXPECT_EQ(count, 3);
    expect_fields(w, {"03/02/24", -5, 0x1234, 30.15f, "Rising", "NW", 12, "Cumulus", 75, 0.25f, 1.5f, 300, "ok"});
    EXPECT_EQ(w.date[9], 'Z');
    EXPECT_EQ(w.comm[79], 'E');

    // The whole file must come back, including the stray bytes behind the terminators and the
    // empty slots.
    MonthBytes again = encode_month(count, slots);
    EXPECT_EQ(Bytes(again.begin(), again.end()), b);
}

TEST(MonthFile, RoundTripsEveryByteOfEverySlot) {
    // 0 and 32 are the two ends of the accepted range; the next test shows 33 and -1 being
    // refused.
    for (std::int16_t count : {0, 7, 32}) {
        Bytes b = sample_month(count, static_cast<unsigned>(count));
        std::int16_t n = -1;
        weather slots[kSlots];
        ASSERT_TRUE(decode_month(b, n, slots));
        EXPECT_EQ(n, count);
        MonthBytes again = encode_month(n, slots);
        EXPECT_EQ(Bytes(again.begin(), again.end()), b) << "count " << count;
    }
}

TEST(MonthFile, RefusesBytesThatAreNotOneMonth) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The size cases are cut from or added to a valid month, so the length alone is what makes
    // them wrong. The count cases have a bad count instead.
    Bytes full = sample_month(5, 1);
    const Case cases[] = {
        {"empty", {}},
        {"one byte short", Bytes(full.begin(), full.end() - 1)},
        {"one byte long", [&] { Bytes b = full; b.push_back(0); return b; }()},
        {"count 33", sample_month(33, 1)},
        {"count -1", sample_month(-1, 1)},
        {"count 32767", sample_month(32767, 1)},
    };
    for (const Case& c : cases) {
        // Marker values: a refused decode must leave both the count and the slots as the caller
        // had them, which lets a load fail without harming the month in memory.
        std::int16_t n = 4;
        weather slots[kSlots]{};
        std::strcpy(slots[0].date, "kept");
        EXPECT_FALSE(decode_month(c.bytes, n, slots)) << c.what;
        EXPECT_EQ(n, 4) << c.what;
        EXPECT_STREQ(slots[0].date, "kept") << c.what;
    }
}

using LoadSave = MonthDirTest;

TEST_F(LoadSave, SaveRightAfterStartWritesZeroCountAndZeroSlots) {
    Session s;
    // "march" and Enter answer the prompt; the x is the key that ends the closing pause.
    s.type("march\nx");
    // These tests get -1 from stored and refused saves alike, so the outcome has to be judged from
    // the screen rows and the file.
    EXPECT_EQ(s.run(save_data), -1);
    EXPECT_EQ(read("march"), Bytes(4866, 0));
    EXPECT_EQ(s.row(0), "Enter Name of Month to Save Data.");
    EXPECT_EQ(s.row(1), "march");
    EXPECT_EQ(s.row(2), "    Data Stored OK.");
    EXPECT_EQ(s.row(3), " Hit Any Key to Continue.");
    EXPECT_STREQ(filename, "march");
}

TEST_F(LoadSave, LoadReplacesCountAndAllSlots) {
    write("march", sample_month(5, 3));
    Session s;
    // Differs from the 5 in the file, so the check below shows that the load replaced it.
    top = 9;
    s.type("march\nx");
    EXPECT_EQ(s.run(load_data), -1);
    EXPECT_EQ(top, 5);
    // Compares the complete month, so slots above the count of 5 must have been loaded too.
    EXPECT_EQ(month_in_memory(), read("march"));
    EXPECT_EQ(s.row(0), "Enter Name of Month to Load.");
    EXPECT_EQ(s.row(2), "         Data Read OK.");
    EXPECT_EQ(s.row(3), "    Current # of Records: 5");
    EXPECT_EQ(s.row(4), "  Hit Any Key to Continue.");
}

TEST_F(LoadSave, SaveReplacesAnExistingFileAndKeepsTheNameShort) {
    // The existing file already has the shortened name, so the save has to land on it instead of
    // creating a second file.
    write("abcdefghijklmn", sample_month(2, 1));
    Session s;
    s.type("abcdefghijklmnopq\nx");  // cut to 14 characters
    EXPECT_EQ(s.run(save_data), -1);
    EXPECT_STREQ(filename, "abcdefghijklmn");
    EXPECT_EQ(read("abcdefghijklmn"), Bytes(4866, 0));
    // A single name also means that no temporary file is left in the directory.
    EXPECT_EQ(names(), std::vector<std::string>{"abcdefghijklmn"});
}

TEST_F(LoadSave, RefusedLoadLeavesTheMonthAndTakesTheName) {
    struct Case {
        const char* name;
        Bytes content;  // a file with these bytes, unless the name is "dir" or "missing"
        const char* message;
    };
    Bytes good = sample_month(4, 2);
    const Case cases[] = {
        {"short", Bytes(good.begin(), good.end() - 1), "File short is not a month file."},
        {"long", [&] { Bytes b = good; b.push_back(1); return b; }(), "File long is not a month file."},
        {"empty", {}, "File empty is not a month file."},
        {"count33", sample_month(33, 2), "File count33 is not a month file."},
        {"countm1", sample_month(-1, 2), "File countm1 is not a month file."},
        {"dir", {}, "File dir is not a month file."},
        {"missing", {}, "File not Found missing."},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        // "missing" gets neither a directory nor a file, which leads to the other message.
        if (name == "dir") std::filesystem::create_directory(name);
        else if (name != "missing") write(name, c.content);
        Session s;
        // Puts a month of 3 records in memory that differs from the contents of the case files, so
        // even a partial load would change the bytes compared below.
        decode_month(sample_month(3, 9), top, cat);
        Bytes before = month_in_memory();
        s.type(name + "\nx");
        EXPECT_EQ(s.run(load_data), -1) << name;
        EXPECT_EQ(s.row(2), c.message) << name;
        EXPECT_EQ(s.row(3), "Hit Any Key to Continue.") << name;
        EXPECT_EQ(month_in_memory(), before) << name;
        // filename takes the typed name even though the load was refused.
        EXPECT_STREQ(filename, c.name);
    }
}

TEST_F(LoadSave, SaveRefusesANameThatIsNotARegularFile) {
    std::filesystem::create_directory("adir");
    // Opening a FIFO for writing ordinarily waits for a reader, so a save that simply opened the
    // name would hang here instead of reporting an error.
    ASSERT_EQ(::mkfifo("afifo", 0644), 0);
    for (const char* name : {"adir", "afifo", "/dev/null"}) {
        Session s;
        s.type(std::string(name) + "\nx");
        EXPECT_EQ(s.run(save_data), -1) << name;
        EXPECT_EQ(s.row(2), std::string("  Can't open File ") + name);
        EXPECT_EQ(s.row(3), "     Hit Any Key to Continue.");
    }
    // The refused names must still be what they were; renaming a finished file over the FIFO, for
    // instance, would have turned it into a regular file.
    EXPECT_TRUE(std::filesystem::is_directory("adir"));
    EXPECT_TRUE(std::filesystem::is_fifo("afifo"));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(names(), (std::vector<std::string>{"adir", "afifo"}));
}

TEST_F(LoadSave, SaveThroughASymlinkReplacesTheFileItNames) {
    std::filesystem::create_directory("store");
    write("store/real", sample_month(1, 1));
    std::filesystem::create_symlink("store/real", "march");
    std::filesystem::create_symlink("store/new", "april");  // names a file not there yet
    Session s;
    decode_month(sample_month(6, 4), top, cat);
    // Keys for both saves are queued at once; each run takes one name and one pause key.
    s.type("march\nxapril\nx");
    EXPECT_EQ(s.run(save_data), -1);
    EXPECT_EQ(s.run(save_data), -1);
    // A rename onto the link's own name would replace the link by a regular file, so the save has
    // to follow the link to its target first, even when that target does not exist yet.
    EXPECT_TRUE(std::filesystem::is_symlink("march"));
    EXPECT_TRUE(std::filesystem::is_symlink("april"));
    EXPECT_EQ(read("store/real"), sample_month(6, 4));
    EXPECT_EQ(read("store/new"), sample_month(6, 4));
}

}  // namespace
}  // namespace nimbo::test

namespace nimbo::test {
namespace {

// Another program saves the month file, the way an editor or a second copy of this program does.
// same_time: written over within the file system's timestamp resolution, so that its time
// still reads as before.
void saved_elsewhere(const char* name, const Bytes& bytes, bool in_place, bool same_time = false) {
    // Taken before the write, because same_time needs the old modification time to put back.
    struct stat before{};
    ASSERT_EQ(::stat(name, &before), 0);
    std::string temp = std::string(name) + ".other";
    // Writing in place keeps the same inode, while the other way builds a separate file to rename
    // over the name. The stream is a temporary that closes at the end of this statement, so the
    // bytes are written out before the rename and before the time is set.
    std::ofstream(in_place ? name : temp.c_str(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in_place) {
        ASSERT_EQ(::rename(temp.c_str(), name), 0);
    }
    // A later time than this program's load, even on a file system with coarse times.
    struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 5, 0}};
    // With equal sizes and the file written in place, neither size, inode nor modification time
    // tells the two versions apart any more.
    if (same_time) later[1] = before.st_mtim;
    ASSERT_EQ(::utimensat(AT_FDCWD, name, later, 0), 0);
}

TEST_F(LoadSave, SavingOverAMonthAnotherProgramChangedAsksFirst) {
    const Bytes theirs = sample_month(4, 5), ours = sample_month(9, 6);
    struct Row {
        const char* what;
        bool in_place;  // the other program wrote over the file rather than replacing it
        bool same_time;  // ... at the same size and within the same timestamp
        const char* answer;
        bool stored;
    };
    // Only y or Y stores the month; n and a bare Enter both leave the other program's file alone.
    const Row rows[] = {
        {"replaced, answered y", false, false, "y", true},
        {"replaced, answered Y", false, false, "Y", true},
        {"written over, answered n", true, false, "n", false},
        {"replaced, answered Enter", false, false, "\n", false},
        {"written over at the same size and time, answered n", true, true, "n", false},
    };
    for (const Row& r : rows) {
        // Starts each row from the same file, since the previous row left either month behind.
        write("march", sample_month(3, 1));
        Session s;
        s.type("march\nx");
        s.run(load_data);
        saved_elsewhere("march", theirs, r.in_place, r.same_time);
        // Changes the month in memory without another load_data, so the last load is still the one
        // before the other program's save.
        decode_month(ours, top, cat);
        // The keys are the name, the answer to the question and the pause key. For the Enter row
        // this makes "march\n\nx".
        s.type(std::string("march\n") + r.answer + "x");
        EXPECT_EQ(s.run(save_data), -1) << r.what;
        EXPECT_EQ(s.row(2), "File march was changed by another program since it was loaded.") << r.what;
        // Tests only how the row begins, so anything shown after the question does not matter.
        EXPECT_EQ(s.row(3).rfind("Replace it? < Y/N >", 0), 0u) << r.what;
        EXPECT_EQ(s.row(4), r.stored ? "    Data Stored OK." : "    Data not Stored.") << r.what;
        EXPECT_EQ(s.row(5), " Hit Any Key to Continue.") << r.what;
        EXPECT_EQ(read("march"), r.stored ? ours : theirs) << r.what;
        EXPECT_EQ(month_in_memory(), ours) << r.what;
        EXPECT_TRUE(Console::get().keys().empty()) << r.what << ": the pause took the last key";
    }
}

TEST_F(LoadSave, SavingWithoutAnotherProgramsChangeAsksNothing) {
    struct Row {
        const char* what;
        const char* load;  // the month loaded first, if any
        bool change;       // another program saves "march" after that
        const char* save;
    };
    // No question is due in any of these: the file is as it was loaded, the changed file is not
    // the one being saved, or no month was loaded to compare with.
    const Row rows[] = {
        {"unchanged since loaded", "march", false, "march"},
        {"another existing month", "march", true, "april"},
        {"nothing loaded", nullptr, true, "march"},
    };
    for (const Row& r : rows) {
        write("march", sample_month(3, 1));
        write("april", sample_month(2, 1));
        Session s;
        if (r.load) {
            s.type(std::string(r.load) + "\nx");
            s.run(load_data);
        }
        if (r.change) saved_elsewhere("march", sample_month(4, 5), false);
        // No answer is queued. If a question came up it would take the x, and the row checked
        // below would not read as stored.
        s.type(std::string(r.save) + "\nx");
        s.run(save_data);
        EXPECT_EQ(s.row(2), "    Data Stored OK.") << r.what;
    }
    // Saved by this program, then saved again: its own save is no other program's.
    Session s;
    // The first save changes the file on disk itself, so the second passes only if that change is
    // known to be the program's own.
    s.type("march\nxmarch\nx");
    s.run(save_data);
    s.run(save_data);
    EXPECT_EQ(s.row(2), "    Data Stored OK.");
}

}  // namespace
}  // namespace nimbo::test
