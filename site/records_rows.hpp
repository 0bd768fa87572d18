// The station's records as rows of a table: each record's name, JSON name, value and when.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "site/html_text.hpp"
#include "weatherlog/station/records.hpp"

namespace nimbo {

struct RecordRow {
    const char* key;   // "highest_high"
    const char* name;  // "Highest high"
    std::string value;  // as the records text gives it, with its unit
    int year = 0, month = 0;  // when it was set; day 0 for a month's record
    std::optional<station::Date> date;
    int ties = 0;
};

// The records that are held, in the records' order, in the system's units.
std::vector<RecordRow> record_rows(const station::Records& r, units::System system);

// A table of rows from root (the page's way to the site's top); of_what names each row's kind
// in a first column when given ("All time", "Every July").
void records_table(Html& out, const std::vector<RecordRow>& rows, const std::string& caption,
                   const std::string& root, const std::vector<std::string>* of_what = nullptr);

}  // namespace nimbo
