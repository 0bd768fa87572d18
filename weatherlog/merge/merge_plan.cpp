/*
 * Turns a sorted and joined DayList into changed month files, in two passes over the same logic.
 * Building a Merger scans the current directory, indexes its records by date and assigns the
 * usable days to target files; work_out then applies one target's days to that file's records in
 * memory. plan_merge does this to gather refusals, conflicts, counts and the hash of what was
 * read, and writes no file. write_merge does it again and saves a month only if its file still
 * hashes as it did in the plan, so both need the same list and choices.
 */
#include "weatherlog/merge/merge_plan.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "platform/core/cp437.hpp"
#include "weatherlog/merge/day_checks.hpp"
#include "weatherlog/merge/month_names.hpp"
#include "weatherlog/merge/read_days.hpp"
#include "weatherlog/month/month_file.hpp"
#include "weatherlog/month/month_read.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/safe_save.hpp"
#include "weatherlog/month/units.hpp"

namespace nimbo::merge {
namespace {

// One byte of filename is set aside for the closing zero.
constexpr std::size_t kMostNameBytes = sizeof filename - 1;

// Months counted from year 0, so that one int sorts them across a year's end: December 2026 is
// 2026 * 12 + 11 = 24323. The code below takes it apart with / 12 and % 12 + 1, so the two forms
// must change together.
int month_key(int year, int month) { return year * 12 + month - 1; }
// With 31 places a month, days 1 to 31 get keys that are unique and in date order: 12/31/2026 is
// 24323 * 31 + 30 = 754043 and the next day 754044.
std::int64_t day_key(const station::Date& d) { return static_cast<std::int64_t>(month_key(d.year, d.month)) * 31 + d.day - 1; }

// Setting the lowest bit keeps the result from being 0, which read_hash uses for "no file was
// read". std::hash promises equal results only within one run of the program, so a plan's hashes
// mean nothing to a later run.
std::uint64_t bytes_hash(std::span<const std::uint8_t> bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) | 1;
}

// An entry of the directory, month file or not: the others are kept so that refuse_names can see
// that their names are taken.
struct DirFile {
    std::string name;
    bool month_file = false;
    // Takes in records whose date does not parse, so that 0 means no records at all.
    int count = 0;
};

// A dated record found by scan: file is an index into files_, slot the record's place within that
// file.
struct Existing {
    std::int64_t key;
    std::uint32_t file;
    std::uint8_t slot;
};

// Where a day goes: a file of the directory, or the new file of a month.
struct Target {
    // Only the number that is_new selects has a meaning. The other must stay 0, since the
    // defaulted == compares all three members and each_target groups days by it.
    bool is_new = false;
    std::uint32_t file = 0;  // existing
    int month = 0;           // new: month_key
    friend bool operator<(const Target& a, const Target& b) {
        // Existing files come first, by their index, then the new months by date.
        return a.is_new != b.is_new ? !a.is_new : a.is_new ? a.month < b.month : a.file < b.file;
    }
    friend bool operator==(const Target&, const Target&) = default;
};

// slot counts only when exists is true; a day new to its file gets a slot in work_out.
struct Assigned {
    Target target;
    std::uint32_t day;   // index in the list
    bool exists;         // the day is in the target file already
    std::uint8_t slot;   // where, when it is
};

// The remainders hold the text to eight characters and drop the century: 2026 becomes 26, which is
// why parse_date is also given the year in the file's name.
std::string mmddyy(const station::Date& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", d.month % 100, d.day % 100, d.year % 100);
    return text;
}

// A field's value in a record, as conflict lines show it.
std::string value_text(const weather& w, Field f) {
    // same_value compares these texts for all fields but the amounts, so a change of format here
    // can change what counts as a conflict.
    switch (f) {
    case Field::high: return std::to_string(w.high);
    case Field::low: return std::to_string(w.low);
    case Field::speed: return std::to_string(w.speed);
    case Field::cover: return std::to_string(w.cover);
    case Field::humidity: return std::to_string(w.humidity);
    case Field::barometer: return station::hundredths(w.bar) ? units::fixed_text(*station::hundredths(w.bar), 2) : shown_text(std::to_string(w.bar));
    case Field::rain: return station::hundredths(w.rain) ? units::fixed_text(*station::hundredths(w.rain), 2) : std::to_string(w.rain);
    case Field::snow: return station::hundredths(w.snow) ? units::fixed_text(*station::hundredths(w.snow), 2) : std::to_string(w.snow);
    case Field::tendency: return "\"" + field_text(w.dir) + "\"";
    case Field::wind: return "\"" + field_text(w.wind) + "\"";
    case Field::cloud: return "\"" + field_text(w.cloud) + "\"";
    case Field::comment: return "\"" + field_text(w.comm) + "\"";
    }
    return {};
}

// Whether two records hold the same value in a field (amounts by their hundredths).
bool same_value(const weather& a, const weather& b, Field f) {
    auto same_amount = [](float x, float y) {
        auto hx = station::hundredths(x), hy = station::hundredths(y);
        // Floats that come to the same hundredth are one reading. Where either has no hundredths
        // their bytes are compared, as == would call a NaN different from itself.
        return hx && hy ? *hx == *hy : std::memcmp(&x, &y, sizeof x) == 0;
    };
    switch (f) {
    case Field::barometer: return same_amount(a.bar, b.bar);
    case Field::rain: return same_amount(a.rain, b.rain);
    case Field::snow: return same_amount(a.snow, b.snow);
    default: return value_text(a, f) == value_text(b, f);
    }
}

// A field the month holds nothing in: an empty text or a zero, but for a temperature (0 F is a
// reading). A file's value fills it without a conflict: the month file cannot say "missing".
bool empty_field(const weather& w, Field f) {
    switch (f) {
    case Field::high:
    case Field::low: return false;
    // NaN is what work_out gives a new record without a barometer value, so a later merge can fill
    // it in.
    case Field::barometer: return std::isnan(w.bar) || w.bar == 0.0f;
    case Field::rain: return w.rain == 0.0f;
    case Field::snow: return w.snow == 0.0f;
    case Field::speed: return w.speed == 0;
    case Field::cover: return w.cover == 0;
    case Field::humidity: return w.humidity == 0;
    case Field::tendency: return w.dir[0] == 0;
    case Field::wind: return w.wind[0] == 0;
    case Field::cloud: return w.cloud[0] == 0;
    case Field::comment: return w.comm[0] == 0;
    }
    return false;
}

// Keeps references to the list, the choices and the plan, which must outlive it, and writes counts
// and refusals straight into the plan. refuse_names has to run before work_out, and finish_counts
// after the last counted work_out.
class Merger {
public:
    Merger(const DayList& list, const MergeChoices& choices, MergePlan& plan) : list_(list), choices_(choices), plan_(plan) {
        // The counters must be there, one per input, before assign adds to them; assign in turn
        // searches the index that scan builds.
        plan_.counts.assign(list.file_names.size(), {});
        scan();
        assign();
    }

    // The targets in order, each with its days.
    template <class F>
    void each_target(F&& f) const {
        // Walks runs of equal targets and so relies on the sort that ends assign. Unsorted, a
        // month would come up in pieces, each worked out without the days of the others.
        for (std::size_t i = 0; i < assigned_.size();) {
            std::size_t j = i;
            while (j < assigned_.size() && assigned_[j].target == assigned_[i].target) ++j;
            f(assigned_[i].target, std::span<const Assigned>(assigned_.data() + i, j - i));
            i = j;
        }
    }
    std::size_t targets() const {
        std::size_t n = 0;
        each_target([&](const Target&, std::span<const Assigned>) { ++n; });
        return n;
    }

    // A new month's name is made from the pattern whenever it is asked for, and write_merge
    // matches its targets to the plan by this name.
    std::string name_of(const Target& t) const {
        return t.is_new ? month_file_name(choices_.names, t.month / 12, t.month % 12 + 1) : files_[t.file].name;
    }

    // The month worked out: its bytes, whether it changes, and the hash of what was read. With
    // count set, the conflicts and the inputs' figures are counted.
    struct Worked {
        MonthBytes bytes{};
        bool changed = false;
        std::uint64_t read_hash = 0;
        std::string problem;  // a full month, a file that cannot be read
    };
    // Changes only a copy of the records in memory. write_merge passes count as false, since it
    // needs just the bytes and the hash.
    Worked work_out(const Target& t, std::span<const Assigned> days, bool count) {
        Worked out;
        std::int16_t n = 0;
        weather slots[kSlots]{};
        const std::string name = name_of(t);
        // A new month is read from the disk only when its name belongs to an empty month file;
        // otherwise it starts with no records and read_hash stays 0.
        if (!t.is_new || reused_.count(name)) {
            FileStamp stamp;
            MonthRead got = read_month(name.c_str(), n, slots, &stamp);
            if (got.status != MonthRead::loaded) {
                out.problem = shown_text(name) + ": " + got.problem();
                return out;
            }
            out.read_hash = bytes_hash(stamp.bytes);
        }
        // A set, so that an input changing twenty days of this month still adds one month to its
        // figures.
        std::set<std::uint32_t> changed_by;
        for (const Assigned& a : days) {
            const SourceDay& d = list_.days[a.day];
            FileCounts& c = plan_.counts[d.file];
            if (a.exists) {
                weather& w = slots[a.slot];
                for (int k = 0; k < kFields; ++k) {
                    auto f = static_cast<Field>(k);
                    if (!d.has(f)) continue;
                    // One field is laid over a copy of the record, so that both sides are compared
                    // in the month file's own form. As nothing else in src differs, assigning it
                    // back to w changes this field alone.
                    weather src = w;
                    apply_day(list_, d, bit(f), src);
                    if (same_value(src, w, f)) continue;
                    // Filling does not depend on replace, and it works one way: a stored rain of
                    // 0.00 takes 0.12 silently, while a stored 0.12 against 0.00 is a conflict.
                    if (empty_field(w, f)) {
                        w = src;
                        out.changed = true;
                        changed_by.insert(d.file);
                        continue;
                    }
                    // Must come before the replacement below, because the message shows the value
                    // w still holds.
                    if (count) {
                        plan_.conflicts.push_back(list_.file_names[d.file] + ":" + std::to_string(d.line) + ": " +
                                                  station::iso_date(d.date) + ": " + std::string(field_info(f).name) + " " +
                                                  value_text(src, f) + " here, " + value_text(w, f) + " in " + shown_text(name) +
                                                  (choices_.replace ? "; replaced" : "; kept"));
                        ++c.conflicts;
                    }
                    if (choices_.replace) {
                        w = src;
                        out.changed = true;
                        changed_by.insert(d.file);
                    }
                }
            } else {
                // n covers the records read and those added so far, so this stops both at a file
                // that was full and at one that fills up on the way.
                if (n >= kSlots) {
                    out.problem = shown_text(name) + ": no free slot for " + station::iso_date(d.date) + " (all " +
                                  std::to_string(kSlots) + " in use)";
                    return out;
                }
                weather& w = slots[n++];
                w = weather{};
                std::string date = mmddyy(d.date);
                // The record was just zeroed and the last byte is left alone, so the date ends in
                // a zero byte.
                std::memcpy(w.date, date.data(), std::min(date.size(), sizeof w.date - 1));
                // A barometer the file does not give is a reading not taken, not 0.00 inches.
                w.bar = std::numeric_limits<float>::quiet_NaN();
                // All the given fields go in at once, since a new record holds nothing they could
                // conflict with.
                apply_day(list_, d, d.given, w);
                out.changed = true;
                changed_by.insert(d.file);
            }
            if (count) {
                ++c.days;
                // Counts the fields the input has but this day does not give: with high, low, rain
                // and snow in the list and no snow on the day, one is added.
                c.values_left_out += std::popcount(static_cast<unsigned>(list_.fields & ~d.given));
                // An existing file may hold records of several months, so there the day's own date
                // decides.
                months_of_[d.file].insert(t.is_new ? t.month : month_key(d.date.year, d.date.month));
            }
        }
        // A month changed by two inputs adds one to each. An empty month file taken over counts as
        // new, not as changed.
        if (count && out.changed)
            for (std::uint32_t file : changed_by) ++(t.is_new ? plan_.counts[file].new_months : plan_.counts[file].changed_months);
        out.bytes = encode_month(n, slots);
        return out;
    }

    // Days of one month may lie in different files, so the distinct months of an input are known
    // only once all targets have been counted.
    void finish_counts() {
        for (auto& [file, months] : months_of_) plan_.counts[file].months = static_cast<long long>(months.size());
    }

    void refuse_names();

private:
    void scan();
    void assign();

    const DayList& list_;
    const MergeChoices& choices_;
    MergePlan& plan_;
    std::vector<DirFile> files_;
    std::vector<Existing> existing_;          // by key
    std::map<int, std::uint32_t> month_file_;  // a month's key: the first file holding its records
    std::vector<Assigned> assigned_;
    std::set<std::string> reused_;             // new months' names that are empty month files
    std::map<std::uint32_t, std::set<int>> months_of_;
};

// existing_ and month_file_ hold indexes into files_, so its order must not change once they are
// filled.
void Merger::scan() {
    std::string why;
    std::vector<std::string> names = station::directory_entries(".", true, &why);
    if (!why.empty()) {
        plan_.refusals.push_back("cannot read the directory: " + why);
        return;
    }
    weather slots[kSlots];
    for (std::string& name : names) {
        DirFile f;
        f.name = std::move(name);
        std::int16_t n = 0;
        if (f.name.front() != '.' && read_month(f.name.c_str(), n, slots).status == MonthRead::loaded) {
            f.month_file = true;
            f.count = n;
            std::optional<int> year = station::year_in_name(f.name);
            for (int k = 0; k < n; ++k) {
                station::DateRead got = station::parse_date(field_bytes(slots[k].date), year);
                // Such a record cannot be matched to a day, but it still takes up its slot and
                // counts in f.count.
                if (!got.date) continue;
                // The index f gets when it is pushed below.
                auto file = static_cast<std::uint32_t>(files_.size());
                existing_.push_back({day_key(*got.date), file, static_cast<std::uint8_t>(k)});
                // try_emplace keeps the first file seen for a month, so a later file with records
                // of that month does not draw its new days.
                month_file_.try_emplace(month_key(got.date->year, got.date->month), file);
            }
        }
        files_.push_back(std::move(f));
    }
    // Of records that share a date the station keeps the first in file-name order, then slot order.
    std::stable_sort(existing_.begin(), existing_.end(), [](const Existing& a, const Existing& b) { return a.key < b.key; });
    existing_.erase(std::unique(existing_.begin(), existing_.end(), [](const Existing& a, const Existing& b) { return a.key == b.key; }),
                    existing_.end());
}

void Merger::assign() {
    // A new record needs a high and a low; an input without both columns can only fill in days
    // that the month files already hold.
    const bool new_days = (list_.fields & bit(Field::high)) && (list_.fields & bit(Field::low));
    assigned_.reserve(list_.days.size());
    for (std::uint32_t i = 0; i < list_.days.size(); ++i) {
        const SourceDay& d = list_.days[i];
        weather w{};
        apply_day(list_, d, d.given, w);
        // Checked on a blank record holding this day's values alone, and before any day is
        // skipped, so that a bad value refuses the merge even on a day that would be left out.
        for (const ValueProblem& p : given_value_problems(w, d.given))
            if (plan_.refusals.size() >= DayList::kMostLines) ++plan_.more_refusals;
            else plan_.refusals.push_back(list_.file_names[d.file] + ":" + std::to_string(d.line) + ": " + std::string(p.column) +
                                     ": " + p.what);
        FileCounts& c = plan_.counts[d.file];
        if (d.given == 0 && d.missing == 0) continue;  // nothing the file says of the day
        // Standing before the lookup, this holds for days already in a file too: when the input
        // has both columns, a day without its low brings none of its other values.
        if (new_days && !(d.has(Field::high) && d.has(Field::low))) {
            ++c.days_left_out;  // the month file cannot say "missing"
            continue;
        }
        std::int64_t key = day_key(d.date);
        // The keys are sorted and unique, so the first one not below key is either this day or the
        // sign that no file holds it.
        auto at = std::lower_bound(existing_.begin(), existing_.end(), key, [](const Existing& e, std::int64_t k) { return e.key < k; });
        if (at != existing_.end() && at->key == key) {
            assigned_.push_back({Target{false, at->file, 0}, i, true, at->slot});
            continue;
        }
        if (!new_days) {
            ++c.days_left_out;  // no day to fill
            continue;
        }
        // A file with other days of the month takes this one whatever its name; only a month found
        // in no file gets a new one.
        auto m = month_file_.find(month_key(d.date.year, d.date.month));
        Target t = m != month_file_.end() ? Target{false, m->second, 0} : Target{true, 0, month_key(d.date.year, d.date.month)};
        assigned_.push_back({t, i, false, 0});
    }
    // Brings the days of each target together. Being stable, it leaves them in the list's date
    // order, in which work_out adds new records.
    std::stable_sort(assigned_.begin(), assigned_.end(), [](const Assigned& a, const Assigned& b) { return a.target < b.target; });
}

// New months' names: each one word of at most 14 bytes, read by the station as its own month,
// naming no other file and no other new month.
void Merger::refuse_names() {
    std::map<std::string, int> taken;
    auto refuse = [&](const std::string& what) {
        plan_.refusals.push_back(what);
        plan_.usage_refusal = true;
    };
    each_target([&](const Target& t, std::span<const Assigned>) {
        if (!t.is_new) return;
        const int year = t.month / 12, month = t.month % 12 + 1;
        const std::string name = name_of(t), shown = shown_text(name);
        const std::string period = station::iso_date({year, month, 1}).substr(0, 7);
        const bool control = std::ranges::any_of(name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        if (name.empty() || name.size() > kMostNameBytes || name.front() == '.' || control ||
            name.find_first_of(" /") != std::string::npos) {
            refuse(shown + ": not a month file's name (one word of at most 14 bytes, no control character) for " + period);
            return;
        }
        // A pattern of %y-%m gives 26-12 to both December 1926 and December 2026. The first month
        // stays in the map, so the refusal can name both.
        auto [other, added] = taken.try_emplace(name, t.month);
        if (!added) {
            refuse(shown + ": the name of two months, " + station::iso_date({other->second / 12, other->second % 12 + 1, 1}).substr(0, 7) +
                   " and " + period);
            return;
        }
        // Records keep only two digits of the year, so the first of the month is written and read
        // back with this name's year; another century would file the days under the wrong year.
        station::DateRead placed = station::parse_date(mmddyy({year, month, 1}), station::year_in_name(name));
        if (!placed.date || placed.date->year != year) {
            refuse(shown + ": its records would read as " + (placed.date ? std::to_string(placed.date->year) : std::string("?")) +
                   ", not " + std::to_string(year) + " (a name with %Y keeps the year)");
            return;
        }
        for (const DirFile& f : files_)
            if (f.name == name) {
                // Noting the name makes work_out read the empty file, so that its bytes get a hash
                // for write_merge to check. A single record is enough to refuse, even one without
                // a readable date.
                if (f.month_file && f.count == 0) reused_.insert(name);
                else refuse(shown + (f.month_file ? ": a month file holding another month" : ": exists and is not a month file"));
                return;
            }
    });
}

}  // namespace

// Refusals from the scan, the values or the names end the plan before any month is worked out.
// Full or unreadable months are gathered over all targets instead, and changes may then hold the
// other months, so callers must look at refusals first.
MergePlan plan_merge(const DayList& list, const MergeChoices& choices, const Progress& progress) {
    MergePlan plan;
    Merger m(list, choices, plan);
    if (!plan.refusals.empty()) return plan;
    m.refuse_names();
    if (!plan.refusals.empty()) return plan;
    std::size_t total = m.targets(), done = 0;
    m.each_target([&](const Target& t, std::span<const Assigned> days) {
        Merger::Worked w = m.work_out(t, days, true);
        if (!w.problem.empty()) plan.refusals.push_back(w.problem);
        else if (w.changed) plan.changes.push_back({m.name_of(t), t.is_new, t.month / 12, t.month % 12 + 1, w.read_hash});
        if (progress) progress(++done, total);
    });
    m.finish_counts();
    std::sort(plan.changes.begin(), plan.changes.end(), [](const MonthChange& a, const MonthChange& b) { return a.file < b.file; });
    return plan;
}

// Nothing is rolled back: months saved before a failure stay saved, and *written lists them.
// written and why must not be null.
bool write_merge(const DayList& list, const MergeChoices& choices, const MergePlan& plan, std::vector<std::string>* written,
                 std::string* why, const Progress& progress) {
    MergePlan again;
    Merger m(list, choices, again);
    // Fills reused_. Without it an empty month file would not be read again, and its hash of 0
    // would not match the plan's.
    m.refuse_names();
    std::map<std::string, const MonthChange*> wanted;
    for (const MonthChange& c : plan.changes) wanted[c.file] = &c;
    std::size_t done = 0;
    bool ok = true, unflushed = false;
    std::vector<std::pair<Target, std::span<const Assigned>>> targets;
    m.each_target([&](const Target& t, std::span<const Assigned> days) {
        // Months the plan found unchanged are not in wanted and are passed over.
        if (wanted.count(m.name_of(t))) targets.emplace_back(t, days);
    });
    std::sort(targets.begin(), targets.end(), [&](const auto& a, const auto& b) { return m.name_of(a.first) < m.name_of(b.first); });
    for (const auto& [t, days] : targets) {
        const std::string name = m.name_of(t);
        const MonthChange& c = *wanted[name];
        Merger::Worked w = m.work_out(t, days, false);
        // For a new month without a file, both hashes are 0 and agree.
        if (!w.problem.empty() || w.read_hash != c.read_hash) {
            *why = w.problem.empty() ? shown_text(name) + ": changed by another program since it was read" : w.problem;
            ok = false;
            break;
        }
        // The save asks once the file is known: it must still hold what the merge read.
        auto unchanged = [&](const FileStamp& there) {
            // As bytes_hash never gives 0, a 0 here means that the plan found no file. Otherwise
            // the file must still be there with the same bytes.
            return c.read_hash == 0 ? there.path.empty() || there.bytes.size() == kMonthFileBytes
                                    : !there.path.empty() && bytes_hash(there.bytes) == c.read_hash;
        };
        // A new month has nothing to lose: it is flushed with the others once all are written.
        const bool brand_new = c.is_new && c.read_hash == 0;
        SaveReport report;
        // An empty month file taken over has a hash, so it is treated like an existing month and
        // flushed at once.
        SaveResult saved = save_file(name.c_str(), w.bytes, unchanged, &report, !brand_new, brand_new ? Durability::atomic : Durability::flushed);
        if (saved != SaveResult::Stored) {
            *why = shown_text(name) + ": " +
                   (saved == SaveResult::CantWrite  ? std::string("writing failed (") + std::strerror(report.error) + ")" +
                                                          (report.kept_backup.empty() ? "" : "; its old content is kept in " + shown_text(report.kept_backup))
                    : saved == SaveResult::Exists   ? std::string("appeared while the merge worked")
                    : saved == SaveResult::CantOpen ? std::string("cannot write there")
                    : saved == SaveResult::Busy     ? std::string("another program was saving it")
                                                    : std::string("changed by another program since it was read"));
            ok = false;
            break;
        }
        written->push_back(name);
        // Stays set if a later save fails, so that the new months already written still get their
        // flush.
        unflushed = unflushed || brand_new;
        if (progress) progress(++done, targets.size());
    }
    // The new months on the disk, their directory entries included, in one flush.
    if (unflushed) {
        int dir = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // One syncfs covers the new files however many there are. The && chain stops at the first
        // failure, whose errno is then the one reported.
        bool flushed = dir >= 0 && ::syncfs(dir) == 0 && ::fsync(dir) == 0;
        // Taken before close, which may change errno.
        int e = errno;
        if (dir >= 0) ::close(dir);
        // The message of an earlier failed save stays in *why.
        if (!flushed && ok) {
            *why = std::string("the new months could not be flushed to the disk (") + std::strerror(e) + ")";
            ok = false;
        }
    }
    return ok;
}

}  // namespace nimbo::merge
