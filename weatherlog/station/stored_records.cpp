/*
 * Fetches a day's stored record, reading its file only when another one is held; the returned
 * pointer holds good until a different file is asked for.
 */
#include "weatherlog/station/stored_records.hpp"

#include "weatherlog/month/month_read.hpp"

namespace nimbo::station {

const weather* StoredRecords::of(const Observation& o, std::string* error) {
    if (o.file != file_) {
        // Forgotten before the read, so that slots_ after a failure never passes for the old file.
        file_ = UINT32_MAX;
        MonthRead got = read_month(s_.path(o.file).c_str(), count_, slots_);
        if (got.status != MonthRead::loaded) {
            if (error) *error = FileError{s_.shown_file(o.file), got.problem()}.line();
            return nullptr;
        }
        file_ = o.file;
    }
    return &slots_[o.slot % kSlots];
}

}  // namespace nimbo::station
