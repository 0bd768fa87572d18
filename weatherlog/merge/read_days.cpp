/*
 * Fits texts to the size of a record's field and copies a day's values into a month record, the
 * fields chosen by a bit mask.
 */
#include "weatherlog/merge/read_days.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/core/cp437.hpp"
#include "weatherlog/merge/day_reading.hpp"
#include "weatherlog/month/record_fields.hpp"

namespace nimbo::merge {

using namespace reading;

// field_bytes must be at least 1, as field_bytes - 1 would wrap round at 0.
std::string fitted_text(std::string_view text, std::size_t field_bytes) {
    std::string shown = shown_text(text);
    if (shown == text && text.size() < field_bytes) return std::string(text);
    if (auto fit = fitting_form(shown, field_bytes - 1)) return *fit;
    // Cut at a character: the longest beginning whose bytes fit.
    std::size_t lo = 0, hi = shown.size();
    std::string best;
    while (lo < hi) {
        std::size_t mid = (lo + hi + 1) / 2;
        std::size_t cut = mid;
        while (cut > 0 && utf8_continuation(static_cast<unsigned char>(shown[cut]))) --cut;
        auto fit = fitting_form(std::string_view(shown).substr(0, cut), field_bytes - 1);
        if (fit) {
            best = *fit;
            // Needed to end the loop: with lo 4, hi 5 and a two-byte character at 4, mid 5 backs
            // up to 4 and lo would never move.
            if (cut == lo) break;
            lo = cut;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// A field in the mask is written even if the day does not give it, so callers pass given bits
// only.
void apply_day(const DayList& list, const SourceDay& d, std::uint16_t fields, weather& w) {
    auto text = [&](Field f, char* out, std::size_t size) {
        if (!(fields & bit(f))) return;
        std::string_view t = list.text(d, f);
        // Clearing the whole field removes the rest of a longer old text and leaves the closing
        // zero.
        std::memset(out, 0, size);
        std::memcpy(out, t.data(), std::min(t.size(), size - 1));
    };
    auto real = [](std::int32_t h) { return static_cast<float>(h / 100.0); };
    if (fields & bit(Field::high)) w.high = d.high;
    if (fields & bit(Field::low)) w.low = d.low;
    if (fields & bit(Field::barometer)) w.bar = real(d.bar_h);
    text(Field::tendency, w.dir, sizeof w.dir);
    text(Field::wind, w.wind, sizeof w.wind);
    if (fields & bit(Field::speed)) w.speed = d.speed;
    text(Field::cloud, w.cloud, sizeof w.cloud);
    if (fields & bit(Field::cover)) w.cover = d.cover;
    if (fields & bit(Field::rain)) w.rain = real(d.rain_h);
    if (fields & bit(Field::snow)) w.snow = real(d.snow_h);
    if (fields & bit(Field::humidity)) w.humidity = d.humidity;
    text(Field::comment, w.comm, sizeof w.comm);
}

}  // namespace nimbo::merge
