// Helpers for tests that keep months in files: a scratch working directory and sample months.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/record_fields.hpp"
#include "weatherlog/month/safe_save.hpp"

namespace nimbo::test {

using Bytes = std::vector<std::uint8_t>;

// Every byte set, from a pattern that differs by seed; the count is written over the first two.
inline Bytes sample_month(std::int16_t count, unsigned seed) {
    Bytes b(kMonthFileBytes);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 31 + seed * 7 + i / 97) & 0xFF);
    b[0] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(count) & 0xFF);
    b[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(count) >> 8);
    return b;
}

// One field's value as a test writes it: a text, or a number for the numeric fields.
struct FieldValue {
    FieldValue(const char* t) : text(t) {}
    FieldValue(std::string t) : text(std::move(t)) {}
    FieldValue(int n) : number(n) {}
    FieldValue(float n) : number(n) {}
    FieldValue(double n) : number(n) {}
    std::string text;
    double number = 0;
};

// What one record should hold, a value for each field in slot order.
using Fields = std::array<FieldValue, kRecordFieldCount>;

// Calls f(field, value) for each field of the record table with the value given for it.
template <class F>
void each_field_value(const Fields& values, F f) {
    std::size_t i = 0;
    each_record_field([&](const auto& field) { f(field, values[i++]); });
}

// Where the field of the record table called name stands in Fields.
inline std::size_t field_at(std::string_view name) {
    std::size_t i = 0, at = kRecordFieldCount;
    each_record_field([&](const auto& field) {
        if (field.name == name) at = i;
        ++i;
    });
    return at;
}

inline void expect_fields(const weather& w, const Fields& values) {
    each_field_value(values, [&](const auto& field, const FieldValue& v) {
        const auto& got = w.*field.member;
        if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::text) EXPECT_EQ(got, v.text) << field.name;
        else EXPECT_EQ(got, static_cast<std::remove_cvref_t<decltype(got)>>(v.number)) << field.name;
    });
}

// The system's file operations with one of them replaced.
template <class Member, class Fn>
FileOps with(Member FileOps::*member, Fn fn) {
    FileOps ops = system_file_ops();
    ops.*member = fn;
    return ops;
}

inline Bytes month_in_memory() {
    MonthBytes m = encode_month(top, cat);
    return Bytes(m.begin(), m.end());
}

// A fresh directory that is the working directory while the test runs, so that the month names
// typed at the prompts are files in it.
class MonthDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "nimbo-month-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        std::filesystem::remove_all(dir_);
    }

    static Bytes read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write(const std::string& name, const Bytes& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The names in the working directory, sorted: shows a temporary file left behind.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path dir_, old_cwd_;
};

}  // namespace nimbo::test

namespace nimbo::test {

// A record holding exactly these fields, every byte after a text's zero byte zero.
inline weather make_day(const Fields& values) {
    weather w{};
    each_field_value(values, [&](const auto& field, const FieldValue& v) {
        auto& member = w.*field.member;
        if constexpr (std::remove_cvref_t<decltype(field)>::kind == FieldKind::text)
            std::memcpy(member, v.text.data(), std::min(v.text.size(), sizeof member - 1));
        else
            member = static_cast<std::remove_cvref_t<decltype(member)>>(v.number);
    });
    return w;
}

}  // namespace nimbo::test
