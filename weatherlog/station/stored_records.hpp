// The records behind the station's days as their files store them, read again for what the
// station does not keep of a day (the date as typed, the cloud type, the comment, the amounts as
// stored): keeping them all would cost the station a whole record for every day of its calendar.
// The file read last is kept, as a month's days mostly come from one file.
#pragma once
#include <cstdint>
#include <string>

#include "weatherlog/station/station.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo::station {

class StoredRecords {
public:
    explicit StoredRecords(const Station& s) : s_(s) {}
    // The stored record behind a day's observation; nullptr with *error (a FileError's line) when
    // its file no longer reads as a month file.
    const weather* of(const Observation& o, std::string* error);

private:
    const Station& s_;
    std::uint32_t file_ = UINT32_MAX;  // the file in slots_
    std::int16_t count_ = 0;
    weather slots_[kSlots]{};
};

}  // namespace nimbo::station
