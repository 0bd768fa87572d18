// Merging a daily file's days into the month files of a directory, whole or not at all: every
// month is worked out and checked before any is written, then each is saved through the safe
// save. A day goes to the file that holds it, else to the file that holds its calendar month
// (as the station places records), else to a new file named by the pattern.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "weatherlog/merge/source_day.hpp"

namespace nimbo::merge {

struct MergeChoices {
    bool replace = false;       // the source's values replace the file's where they differ
    std::string names = "%Y-%m";
};

// What one input brought, for its closing line.
struct FileCounts {
    long long days = 0;             // days that went into a month (the same, changed or new)
    long long months = 0;           // months those days lie in
    long long new_months = 0, changed_months = 0;
    long long conflicts = 0;
    long long values_left_out = 0;  // fields the input has that a day taken lacks (missing or failed)
    long long days_left_out = 0;    // days without a high or low, or with no day to fill
    long long lines_left_out = 0;   // lines whose date does not parse or names no day
};

struct MonthChange {
    std::string file;  // the month file's name
    bool is_new = false;
    int year = 0, month = 0;
    std::uint64_t read_hash = 0;  // of the bytes the plan read (0 for a new file)
};

struct MergePlan {
    std::vector<FileCounts> counts;     // per input
    std::vector<std::string> conflicts; // "FILE:LINE: DATE: high 43 here, 41 in dec26; kept"
    std::vector<std::string> refusals;  // a full month, a name that cannot be used; nothing may be written
    long long more_refusals = 0;        // past the first hundred, only counted
    bool usage_refusal = false;         // a refusal is of the names (exit 2)
    std::vector<MonthChange> changes;   // in name order
};

using Progress = std::function<void(std::size_t done, std::size_t total)>;

// Works out the merge of the days (sorted and joined) into the month files of the current
// directory.
MergePlan plan_merge(const DayList& list, const MergeChoices& choices, const Progress& progress = {});

// Writes the plan's months, each worked out again from its file as read; stops at the first
// that fails. *written gets the months saved; *why the failure.
bool write_merge(const DayList& list, const MergeChoices& choices, const MergePlan& plan, std::vector<std::string>* written,
                 std::string* why, const Progress& progress = {});

}  // namespace nimbo::merge
