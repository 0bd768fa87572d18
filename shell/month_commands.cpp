#include "shell/month_commands.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <span>
#include <sys/stat.h>
#include <vector>

#include "platform/cp437.hpp"
#include "weatherlog/month_export.hpp"
#include "weatherlog/month_file.hpp"
#include "weatherlog/month_import.hpp"
#include "weatherlog/month_read.hpp"
#include "weatherlog/month_view.hpp"
#include "weatherlog/report.hpp"
#include "weatherlog/safe_save.hpp"

namespace nimbo {
namespace {

struct LoadedMonth {
    std::int16_t count = 0;
    weather slots[kSlots]{};
    std::span<const weather> days() const { return std::span<const weather>(slots, static_cast<std::size_t>(count)); }
};

// Reads a month, or says on err why it cannot.
bool load(const std::string& month, LoadedMonth& m, std::ostream& err) {
    MonthRead got = read_month(month.c_str(), m.count, m.slots);
    if (got.status == MonthRead::loaded) return true;
    err << "nimbolarium: " << shown_text(month) << ": "
        << (got.status == MonthRead::cant_open ? "cannot open: " : "not a month file: ") << got.reason << '\n';
    return false;
}

// Text padded with blanks to width characters.
std::string padded(std::string text, std::size_t width) {
    std::size_t chars = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !utf8_continuation(static_cast<unsigned char>(c)); }));
    if (chars < width) text.append(width - chars, ' ');
    return text;
}

}  // namespace

int list_months(bool all, std::ostream& out, std::ostream& err) {
    DIR* dir = ::opendir(".");
    if (!dir) {
        err << "nimbolarium: cannot read the directory: " << std::strerror(errno) << '\n';
        return kExitData;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || (name.front() == '.' && !all)) continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        LoadedMonth m;
        MonthRead got = read_month(name.c_str(), m.count, m.slots);
        if (got.status != MonthRead::loaded && !all) continue;
        out << padded(shown_text(name), 14) << ' ';
        if (got.status == MonthRead::cant_open) {
            out << "cannot open: " << got.reason << '\n';
        } else if (got.status == MonthRead::not_month) {
            out << "not a month file: " << got.reason << '\n';
        } else {
            auto days = m.days();
            char count[8];
            std::snprintf(count, sizeof count, "%2d", m.count);
            std::string first = days.empty() ? "--/--/--" : field_text(days.front().date);
            std::string last = days.empty() ? "--/--/--" : field_text(days.back().date);
            out << count << "  " << padded(first, 8) << "  " << last << '\n';
        }
    }
    return kExitOk;
}

int report_month(const std::string& month, std::ostream& out, std::ostream& err) {
    LoadedMonth m;
    if (!load(month, m, err)) return kExitData;
    if (m.count == 0) err << "nimbolarium: " << shown_text(month) << ": no records in use\n";
    for (const std::string& line : report_lines(m.days())) out << line;
    return kExitOk;
}

int export_month(const std::string& month, std::string_view format, std::ostream& out, std::ostream& err) {
    LoadedMonth m;
    if (!load(month, m, err)) return kExitData;
    out << (format == "json" ? month_json(m.days()) : month_csv(m.days()));
    return kExitOk;
}

int import_month(std::string_view csv, std::string_view file, const std::string& month, bool force, std::ostream& err) {
    std::string shown = shown_text(month);
    auto exists = [&] {
        err << "nimbolarium: " << shown << ": exists; --force replaces it\n";
        return kExitData;
    };
    struct stat st;
    if (!force && ::lstat(month.c_str(), &st) == 0) return exists();
    MonthTable table = read_month_csv(csv, file);
    if (!table.problems.empty()) {
        for (const std::string& p : table.problems) err << p << '\n';
        err << "nimbolarium: " << shown << ": not written\n";
        return kExitData;
    }
    weather slots[kSlots]{};
    std::copy(table.days.begin(), table.days.end(), slots);
    MonthBytes bytes = encode_month(static_cast<std::int16_t>(table.days.size()), slots);
    // Asked again by the save itself, for a month that appeared while the table was read.
    auto absent = [&](const FileStamp& there) { return force || there.path.empty(); };
    switch (save_file(month.c_str(), bytes, absent)) {
    case SaveResult::Stored: return kExitOk;
    case SaveResult::NotConfirmed: return exists();
    case SaveResult::CantOpen: err << "nimbolarium: " << shown << ": cannot write there\n"; break;
    case SaveResult::CantWrite: err << "nimbolarium: " << shown << ": writing failed; the old file is as it was\n"; break;
    }
    return kExitData;
}

}  // namespace nimbo
