// Helpers for tests that keep months in files: a scratch working directory and sample months.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "weatherlog/month_file.hpp"
#include "weatherlog/safe_save.hpp"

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

// What one record should hold, field by field.
struct Fields {
    std::string date;
    int high, low;
    float bar;
    std::string dir, wind;
    int speed;
    std::string cloud;
    int cover;
    float rain, snow;
    int humidity;
    std::string comm;
};

inline void expect_fields(const weather& w, const Fields& f) {
    EXPECT_EQ(w.date, f.date);
    EXPECT_EQ(w.high, f.high);
    EXPECT_EQ(w.low, f.low);
    EXPECT_EQ(w.bar, f.bar);
    EXPECT_EQ(w.dir, f.dir);
    EXPECT_EQ(w.wind, f.wind);
    EXPECT_EQ(w.speed, f.speed);
    EXPECT_EQ(w.cloud, f.cloud);
    EXPECT_EQ(w.cover, f.cover);
    EXPECT_EQ(w.rain, f.rain);
    EXPECT_EQ(w.snow, f.snow);
    EXPECT_EQ(w.humidity, f.humidity);
    EXPECT_EQ(w.comm, f.comm);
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
inline weather make_day(const Fields& f) {
    weather w{};
    auto text = [](auto& field, const std::string& s) { std::memcpy(field, s.data(), std::min(s.size(), sizeof field - 1)); };
    text(w.date, f.date);
    w.high = static_cast<std::int16_t>(f.high);
    w.low = static_cast<std::int16_t>(f.low);
    w.bar = f.bar;
    text(w.dir, f.dir);
    text(w.wind, f.wind);
    w.speed = static_cast<std::int16_t>(f.speed);
    text(w.cloud, f.cloud);
    w.cover = static_cast<std::int16_t>(f.cover);
    w.rain = f.rain;
    w.snow = f.snow;
    w.humidity = static_cast<std::int16_t>(f.humidity);
    text(w.comm, f.comm);
    return w;
}

}  // namespace nimbo::test
