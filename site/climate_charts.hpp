// The pages' charts of the station's climate: each day's range against its normal and record
// range, rain accumulating against normal, and a year's months against their normals. A chart of
// a quantity never recorded in its period is a sentence instead; without normals the charts have
// no normal marks, and the page says so once (no_normals_note).
#pragma once
#include "site/html_text.hpp"
#include "site/site_pages.hpp"
#include "weatherlog/station/summary.hpp"

namespace nimbo {

// What the climate charts read of a page's inputs: the station (its days of the page's period),
// the normals and the calendar days' records.
struct PageClimate {
    const station::Station& station;
    const station::Normals& normals;
    const station::DailyRecords& daily;
};
template <class Inputs>
PageClimate climate_of(const Inputs& in) {
    return {*in.days.station, *in.normals, *in.daily.daily};
}

Html month_range_chart(const PageClimate& c, const station::MonthSummary& m);
Html month_rain_chart(const PageClimate& c, const station::MonthSummary& m);

Html year_range_chart(const PageClimate& c, int year, const std::vector<station::MonthSummary>& months);
Html year_rain_chart(const PageClimate& c, int year, const std::vector<station::MonthSummary>& months);
Html year_means_chart(const PageClimate& c, const station::YearSummary& y);
Html year_month_rain_chart(const PageClimate& c, const station::YearSummary& y);

// A sentence for a page whose charts and figures have no normals; empty where there are normals.
Html no_normals_note(const PageClimate& c);

}  // namespace nimbo
