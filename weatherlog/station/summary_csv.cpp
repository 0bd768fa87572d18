#include "weatherlog/month_export.hpp"
#include "weatherlog/station/summary_format.hpp"

namespace nimbo::station {

namespace {

constexpr const char* kDayHeader = "date,high,low,mean,hdd,cdd,rain,snow,barometer,humidity,wind,speed,cover";
constexpr const char* kSummaryHeader =
    "records,mean_high,mean_low,mean,hdd,cdd,highest,highest_date,lowest,lowest_date,high_ge_90,high_le_32,low_le_32,"
    "low_le_0,rain,rain_most,rain_most_date,rain_ge_0_01,rain_ge_0_10,rain_ge_1_00,snow";

class Row {
public:
    Row& add(std::string field) {
        if (!first_) text_ += ',';
        first_ = false;
        text_ += field;
        return *this;
    }
    template <class T>
    Row& whole(std::optional<T> v) { return add(v ? std::to_string(*v) : ""); }
    Row& fixed(std::optional<std::int64_t> v, int places) { return add(v ? fixed_text(*v, places) : ""); }
    Row& dated(const std::optional<DatedValue>& v, int places) {
        fixed(v ? std::optional(v->value) : std::nullopt, places);
        return add(v && v->date ? iso_date(*v->date) : "");
    }
    std::string line() const { return text_ + "\r\n"; }

private:
    std::string text_;
    bool first_ = true;
};

void add_summary(Row& r, const Summary& s) {
    r.add(std::to_string(s.records)).fixed(s.mean_high, 1).fixed(s.mean_low, 1).fixed(s.mean, 1);
    r.fixed(s.hdd, 1).fixed(s.cdd, 1).dated(s.highest, 0).dated(s.lowest, 0);
    r.whole(s.high_ge_90).whole(s.high_le_32).whole(s.low_le_32).whole(s.low_le_0);
    r.fixed(s.rain, 2).dated(s.rain_most, 2).whole(s.rain_ge_0_01).whole(s.rain_ge_0_10).whole(s.rain_ge_1_00);
    r.fixed(s.snow, 2);
}

}  // namespace

std::string summary_csv(const MonthSummary& m) {
    std::string out = std::string(kDayHeader) + "\r\n";
    for (const DayRow& d : m.days) {
        Row r;
        r.add(iso_date(d.date));
        if (d.kept) {
            auto amount = [](std::optional<std::int32_t> v) { return v ? std::optional<std::int64_t>(*v) : std::nullopt; };
            r.add(std::to_string(d.high)).add(std::to_string(d.low)).fixed(d.mean, 1).fixed(d.hdd, 1).fixed(d.cdd, 1);
            r.fixed(amount(d.rain), 2).fixed(amount(d.snow), 2).fixed(amount(d.bar), 2);
            r.add(std::to_string(d.humidity)).add(csv_field(d.wind)).add(std::to_string(d.speed)).add(std::to_string(d.cover));
        } else {
            for (int k = 0; k < 12; ++k) r.add("");
        }
        out += r.line();
    }
    return out;
}

std::string summary_csv(const YearSummary& y) {
    std::string out = "period," + std::string(kSummaryHeader) + "\r\n";
    for (const YearSummary::Month& m : y.months) {
        Row r;
        r.add(period_text(y.year, m.month));
        add_summary(r, m.summary);
        out += r.line();
    }
    return out;
}

}  // namespace nimbo::station
