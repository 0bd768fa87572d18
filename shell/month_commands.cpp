/*
 * Lists the month files of the current directory, reports or exports one, and makes one from a
 * table. Reading goes through a LoadedMonth, whose days are handed as a span to the functions that
 * format them. Listing passes over files that do not load as months, or describes them when all is
 * asked, while report and export fail on such a file. Import goes the other way: the table becomes
 * days, the days become bytes, and a single save writes them, refusing an existing month unless
 * forced. Results go to out and messages to err.
 */
#include "shell/month_commands.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sys/stat.h>
#include <vector>

#include "platform/core/cp437.hpp"
#include "platform/core/utf8.hpp"
#include "shell/station_commands.hpp"
#include "weatherlog/month/month_export.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/month_import.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/report_tables.hpp"
#include "weatherlog/month/report.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/station/station.hpp"

namespace nimbo {
namespace {

// days() is a view into slots, so it must not outlive this object. count must lie between 0 and
// kSlots, as the cast would turn a negative one into a huge length.
struct LoadedMonth {
    std::int16_t count = 0;
    weather slots[kSlots]{};
    std::span<const weather> days() const { return std::span<const weather>(slots, static_cast<std::size_t>(count)); }
};

// Reads a month, or says on err why it cannot.
bool load(const std::string& month, LoadedMonth& m, std::ostream& err) {
    MonthRead got = read_month(month.c_str(), m.count, m.slots);
    // A kept backup does not make the month unreadable: it is mentioned on err in both outcomes,
    // and the status alone decides the result.
    if (got.status == MonthRead::loaded) {
        if (!got.backup.empty())
            err << "nimbolarium: " << shown_text(month) << ": an unfinished save kept its old content in "
                << shown_text(got.backup) << '\n';
        return true;
    }
    err << "nimbolarium: " << shown_text(month) << ": " << got.problem();
    if (!got.backup.empty()) err << "; an unfinished save kept its old content in " << shown_text(got.backup);
    err << '\n';
    return false;
}

// Text padded with blanks to width characters.
std::string padded(std::string text, std::size_t width) {
    // Characters are counted, not bytes, so that columns line up: "é" is two bytes in UTF-8 but
    // gets two blanks at width 3. Longer text is not cut.
    std::size_t chars = utf8_count(text);
    if (chars < width) text.append(width - chars, ' ');
    return text;
}

// A record's date as shown in the list: as stored, but with the year in four digits (MM/DD/YYYY)
// when the file's name holds the year the station places its records in.
std::string placed_date(const weather& w, const std::string& name) {
    std::optional<int> year = station::year_in_name(name);
    station::DateRead got = station::parse_date(field_bytes(w.date), year);
    // With no year in the name, or a date that does not parse, the stored text is shown unchanged.
    if (!year || !got.date) return field_text(w.date);
    char text[16];
    // The remainders keep the fields to two, two and four digits, so the text always fits the
    // buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", got.date->month % 100, got.date->day % 100, got.date->year % 10000);
    return text;
}

}  // namespace

int list_months(bool all, const ResultFormat& format, std::ostream& out, std::ostream& err) {
    std::string why;
    std::vector<std::string> names = station::directory_entries(".", true, &why);
    if (!why.empty()) {
        err << "nimbolarium: cannot read the directory: " << why << '\n';
        return kExitData;
    }
    // The copies unfinished saves kept, from the same listing.
    std::set<std::string> with_backup;
    // The set holds the names of the months that have a copy, not those of the copies, so the loop
    // below can look a month up directly.
    for (const std::string& name : names)
        if (std::string of = backup_of(name); !of.empty()) with_backup.insert(of);
    // Dotted names go only now, after the backups were gathered, so that a copy whose own name
    // starts with a dot still counts for its month.
    if (!all) std::erase_if(names, [](const std::string& name) { return name.front() == '.'; });
    std::string_view eol = format.line_end();
    if (format.name == "csv") out << "name,records,first,last,problem,backup" << eol;
    // CSV and text rows are written as they are found. JSON objects are gathered first, since the
    // commas and the closing bracket depend on how many there are.
    std::vector<std::string> entries;  // JSON objects
    for (const std::string& name : names) {
        LoadedMonth m;
        MonthRead got = read_month(name.c_str(), m.count, m.slots, nullptr, false);
        if (got.status != MonthRead::loaded && !all) continue;
        std::string shown = shown_text(name), problem;
        if (got.status != MonthRead::loaded) problem = got.problem();
        // The station's settings are no month file gone wrong: said as what they are, and
        // whether they read.
        if (got.status != MonthRead::loaded && name == station::kSettingsFile) {
            // Reached only when all is asked, as other files that did not load were passed over
            // above.
            station::SettingsRead settings = station::read_settings(".");
            problem = settings.ok() ? "the station's settings" : "the station's settings, not sound: " + settings.error;
        }
        // A file that cannot be opened gets no mention of a backup, even when the listing shows
        // one.
        const std::string backup = with_backup.count(name) && got.status != MonthRead::cant_open ? shown_text(backup_beside(name)) : "";
        const std::string mark = backup.empty() ? "" : "  an unfinished save kept its old content in " + backup;
        auto days = m.days();
        std::string first = days.empty() ? "" : placed_date(days.front(), name);
        std::string last = days.empty() ? "" : placed_date(days.back(), name);
        if (format.name == "json") {
            // An empty string becomes null, so a reader can tell a missing value from text; dump
            // quotes and escapes the rest.
            auto text = [](const std::string& s) { return s.empty() ? std::string("null") : nlohmann::json(s).dump(); };
            // Put together by hand, the object keeps its keys in this order, where nlohmann::json
            // would sort them. records is null, not 0, for a file with a problem.
            entries.push_back("{\"name\": " + text(shown) + ", \"records\": " +
                              (problem.empty() ? std::to_string(m.count) : "null") + ", \"first\": " + text(first) +
                              ", \"last\": " + text(last) + ", \"problem\": " + text(problem) +
                              ", \"backup\": " + text(backup) + "}");
        } else if (format.name == "csv") {
            out << csv_field(shown) << ',' << (problem.empty() ? std::to_string(m.count) : "") << ',' << csv_field(first)
                << ',' << csv_field(last) << ',' << csv_field(problem) << ',' << csv_field(backup) << eol;
        } else {
            out << padded(shown, 14) << ' ';
            // The problem takes the place of the count and both dates, so the row ends here.
            if (!problem.empty()) {
                out << problem << mark << '\n';
                continue;
            }
            char count[8];
            // The longest 16-bit count, "-32768", takes 7 bytes with its ending null, so it fits.
            std::snprintf(count, sizeof count, "%2d", m.count);
            out << count << "  " << padded(days.empty() ? "--/--/--" : first, 8) << "  "
                << (days.empty() ? "--/--/--" : last) << mark << '\n';
        }
    }
    // One object a line, in the way export writes its records.
    if (format.name == "json") {
        out << '[';
        // Each entry but the first is preceded by a comma, and an empty list comes out as "[]" on
        // one line.
        for (std::size_t i = 0; i < entries.size(); ++i) out << (i ? ",\n  " : "\n  ") << entries[i];
        out << (entries.empty() ? "]\n" : "\n]\n");
    }
    return kExitOk;
}

int month_names(std::ostream& out, std::ostream& err) {
    std::string why;
    std::vector<std::string> names = station::directory_entries(".", false, &why);
    if (!why.empty()) {
        err << "nimbolarium: cannot read the directory: " << why << '\n';
        return kExitData;
    }
    // A name is written raw, not through shown_text, because the reader needs the one that opens
    // the file. It ends in a null byte since a file name may hold a newline but not a null. Files
    // that do not load are passed over in silence.
    for (const std::string& name : names) {
        LoadedMonth m;
        if (read_month(name.c_str(), m.count, m.slots).status == MonthRead::loaded) out << name << '\0';
    }
    return kExitOk;
}

int report_month(const std::string& month, const std::string& units, const ResultFormat& format, std::ostream& out,
                 std::ostream& err) {
    // The units are settled before the month is read, so wrong units give a usage error even when
    // the month could not be read either.
    std::optional<StationView> view = station_view(units, err);
    if (!view) return kExitUsage;
    LoadedMonth m;
    if (!load(month, m, err)) return kExitData;
    // An empty month still gets its report and a status of success; the note goes to err so that
    // JSON or CSV on out stays whole.
    if (m.count == 0) err << "nimbolarium: " << shown_text(month) << ": no records in use\n";
    if (format.name == "json") out << report_json(m.days(), view->units);
    else if (format.name == "csv") out << report_csv(m.days(), format.line_end(), view->units);
    else out << report_text(m.days(), view->units);
    return kExitOk;
}

int export_month(const std::string& month, const ResultFormat& format, std::ostream& out, std::ostream& err) {
    LoadedMonth m;
    // Nothing is written to out before the month has loaded, so a failure leaves the output empty,
    // not half done.
    if (!load(month, m, err)) return kExitData;
    out << (format.name == "json" ? month_json(m.days()) : month_csv(m.days(), format.line_end()));
    return kExitOk;
}

// Turns the result of a save into an exit status, where only Stored is success. NotConfirmed and
// Exists fail without a message here; import_month words Exists itself. The name must come raw,
// because shown_text is applied here.
int saved_or_said(SaveResult saved, const SaveReport& report, const std::string& shown, std::ostream& err) {
    switch (saved) {
    case SaveResult::Stored: return kExitOk;
    case SaveResult::NotConfirmed:
    case SaveResult::Exists: break;
    case SaveResult::CantOpen: err << "nimbolarium: " << shown_text(shown) << ": cannot write there\n"; break;
    case SaveResult::Busy: err << "nimbolarium: " << shown_text(shown) << ": another program is saving it; nothing was written\n"; break;
    case SaveResult::CantWrite:
        err << "nimbolarium: " << shown_text(shown) << ": writing failed (" << std::strerror(report.error) << "); ";
        // The kept backup is tested first: when there is one, the old content was not put back, so
        // the line about the old file would be false.
        if (!report.kept_backup.empty())
            err << "the old content could not be put back and is kept in " << shown_text(report.kept_backup) << '\n';
        else if (report.had_file)
            err << "the old file is as it was\n";
        else
            err << "nothing was written\n";
        break;
    }
    return kExitData;
}

int import_month(std::string_view table, std::string_view file, const std::string& month, const ImportChoices& choices,
                 std::ostream& out, std::ostream& err) {
    std::string shown = shown_text(month);
    // Shared by the two places that can find the month there already: the test before writing and
    // the save itself.
    auto exists = [&] {
        err << "nimbolarium: " << shown << ": exists; --force replaces it\n";
        return kExitData;
    };
    // Tested before parsing, so that a month file given as the table gets this one message instead
    // of complaints about its bytes.
    if (is_month_file(table)) {
        err << "nimbolarium: " << shown_text(file) << " is a month file, not a table\n";
        return kExitData;
    }
    // A format that was named wins over what the table looks like; with none named, the content
    // decides.
    bool json = choices.format.empty() ? looks_like_json(table) : choices.format == "json";
    ValueChecks checks = choices.as_is ? ValueChecks::as_is : ValueChecks::checked;
    MonthTable got = json ? read_month_json(table, file, checks) : read_month_csv(table, file, checks);
    for (const std::string& p : got.problems) err << p << '\n';
    struct stat st;
    // The table's problems are already printed, so the user sees them along with this refusal.
    // lstat does not follow links, so a link that points nowhere also counts as an existing month.
    if (!choices.force && ::lstat(month.c_str(), &st) == 0) return exists();
    if (!got.problems.empty()) {
        err << "nimbolarium: " << shown << ": not written\n";
        return kExitData;
    }
    // Comes after all the checks and before the save, so a dry run fails on a faulty table or an
    // existing month just as a real one does.
    if (choices.dry_run) {
        out << shown << ": " << got.days.size() << (got.days.size() == 1 ? " record" : " records")
            << " sound; not written (--dry-run)\n";
        return kExitOk;
    }
    weather slots[kSlots]{};
    // got.days must hold at most kSlots days, which is all the room slots has. Slots past the last
    // day stay value-initialized.
    std::copy(got.days.begin(), got.days.end(), slots);
    MonthBytes bytes = encode_month(static_cast<std::int16_t>(got.days.size()), slots);
    // Without --force the save itself refuses a month that appears while the table is read or
    // the file written.
    SaveReport report;
    SaveResult saved = save_file(month.c_str(), bytes, {}, &report, choices.force);
    return saved == SaveResult::Exists ? exists() : saved_or_said(saved, report, month, err);
}

}  // namespace nimbo
