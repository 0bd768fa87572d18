// The formatted reads of typed lines: what each read stores and what stays pending.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "tests/support/harness.hpp"

namespace nimbo::test {
namespace {

enum class Read { Int, Float, Double, Word, Char, Line };

struct Case {
    const char* typed;
    Read read;
    bool stored;
    const char* value;    // what the destination holds afterwards, as text
    const char* pending;  // what the next read starts at
};

// Runs one read inside the session and turns whatever its destination then holds into text, so
// that one table can cover all the types. Numbers start at -1 and fields as dashes, which makes an
// untouched destination visible.
std::string run_read(Session& s, Read read, bool& stored) {
    std::string out;
    s.run([&] {
        switch (read) {
        case Read::Int: {
            // %d fills 16 bits here and saturates instead of wrapping: 32768 is stored as 32767.
            std::int16_t v = -1;
            stored = scanf("%d", &v) == 1;
            out = std::to_string(v);
            break;
        }
        case Read::Float: {
            float v = -1;
            stored = scanf("%f", &v) == 1;
            char buf[64];
            // Six significant digits hide the float's rounding, so 29.92 prints as it was typed.
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
            out = buf;
            break;
        }
        case Read::Double: {
            double v = -1;
            stored = scanf("%lf", &v) == 1;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.10g", v);
            out = buf;
            break;
        }
        case Read::Word: {
            // Room for five bytes and the terminator: "september" is stored as "septe". In "abéé"
            // the fifth byte would be half of the second é, so only four are kept.
            char field[6] = "-----";
            stored = scanf("%s", field) == 1;
            out = field;
            break;
        }
        case Read::Char: out = std::string(1, static_cast<char>(getchar())); stored = true; break;
        case Read::Line: {
            char field[6] = "-----";
            // Unlike the scanf() reads, this takes the newline too, so nothing is pending
            // afterwards.
            gets(field);
            out = field;
            stored = true;
            break;
        }
        }
    });
    return out;
}

TEST(InputReads, StoreWhatCStoresAndLeaveTheRestPending) {
    const Case cases[] = {
        {"42\n", Read::Int, true, "42", "\n"},
        {"  \n\n -7 8\n", Read::Int, true, "-7", " 8\n"},
        {"+5\n", Read::Int, true, "5", "\n"},
        {"32768\n", Read::Int, true, "32767", "\n"},
        {"-99999999999999999999\n", Read::Int, true, "-32768", "\n"},
        {"5.7\n", Read::Int, true, "5", ".7\n"},
        {"abc\n", Read::Int, false, "-1", "abc\n"},
        {"-x\n", Read::Int, false, "-1", "-x\n"},
        {"29.92\n", Read::Float, true, "29.92", "\n"},
        {".5\n", Read::Float, true, "0.5", "\n"},
        {"5.\n", Read::Float, true, "5", "\n"},
        {"+5\n", Read::Float, true, "5", "\n"},
        {"nan\n", Read::Float, true, "nan", "\n"},
        {"1e\n", Read::Float, true, "1", "\n"},
        {"1e999\n", Read::Float, true, "inf", "\n"},
        {"abc\n", Read::Float, false, "-1", "abc\n"},
        {"3,5\n", Read::Double, true, "3", ",5\n"},
        {"-40.125 F\n", Read::Double, true, "-40.125", " F\n"},
        {"march\n", Read::Word, true, "march", "\n"},
        {"  september x\n", Read::Word, true, "septe", " x\n"},            // consumed whole, 5 kept
        {"ab\xC3\xA9\xC3\xA9\n", Read::Word, true, "ab\xC3\xA9", "\n"},   // not split inside é
        {"x y\n", Read::Char, true, "x", " y\n"},
        {"\n", Read::Char, true, "\n", ""},
        {"a b c d e f\n", Read::Line, true, "a b c", ""},                  // whole line consumed
        {"\n", Read::Line, true, "", ""},
    };
    for (const Case& c : cases) {
        // A new session for each row keeps leftovers, such as the newline after 42, out of the
        // next row's read.
        Session s;
        s.type(c.typed);
        bool stored = false;
        std::string value = run_read(s, c.read, stored);
        EXPECT_EQ(stored, c.stored) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        EXPECT_EQ(std::string(Console::get().input().pending()), c.pending) << c.typed;
    }
}

TEST(InputReads, DecimalPointIsAlwaysAPointWhateverTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale() may overwrite the string the pointer refers to.
    std::string saved = old ? old : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    Session s;
    s.type("2.5 3,5\n");
    double point = -1, comma = -1;
    s.run([&] {
        // Both reads use one typed line: the first leaves " 3,5", and the second skips the blank
        // and stops at the comma.
        scanf("%lf", &point);
        scanf("%lf", &comma);
    });
    // The locale belongs to the whole process; left changed, it would reach the tests that run
    // after this one.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(point, 2.5);
    EXPECT_EQ(comma, 3.0);  // the comma is not a decimal point: it ends the number
}

TEST(InputReads, LineEditorEchoesEditsAndIgnoresKeysWithoutACharacter) {
    Session s;
    s.type("ab");
    s.press(cursor_key(scan::Left));
    s.press(function_key(1));
    // The Left key did not move the insertion point, so the delete character takes b and c follows
    // a; had it moved, the result would be "cb". The literal is split because \x7f would otherwise
    // take the c as another hex digit.
    s.type("\x7f" "c\n");
    char field[10];
    s.run([&] { gets(field); });
    EXPECT_STREQ(field, "ac");
    EXPECT_EQ(s.row(0), "ac");
    EXPECT_EQ(s.screen().cursor_row(), 1);
}

TEST(InputReads, InputEndingInsideALineTakesWhatWasTyped) {
    Session s;
    s.type("12");
    std::int16_t v = 0;
    // Typed text without a newline still satisfies the read, which returns normally; the next read
    // finds nothing left and makes run() give 0.
    EXPECT_EQ(s.run([&] { scanf("%d", &v); }), -1);
    EXPECT_EQ(v, 12);
    EXPECT_EQ(s.run([&] { scanf("%d", &v); }), 0);  // then the input's end ends the program
}

}  // namespace
}  // namespace nimbo::test
