// The search menu and the screens that show the loaded month without changing it: the quick list
// of dates, the exact-date lookup and the page-by-page listing.
#include <cstdint>

#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/month_view.hpp"

namespace nimbo {
namespace {

// The listing and the lookup print the same thirteen lines; only the humidity line differs.
enum class RecordPage { listing, lookup };

void record_lines(const weather& w, RecordPage page) {
    printf("Date ...................%s\n", field_text(w.date).c_str());
    printf("High ...................%d\n", w.high);
    printf("Low  ...................%d\n", w.low);
    printf("Barometer Reading ......%7.2lf\n", static_cast<double>(w.bar));
    printf("Barometer Direction ....%s\n", field_text(w.dir).c_str());
    printf("Wind ...................%s\n", field_text(w.wind).c_str());
    printf("Wind Speed .............%d\n", w.speed);
    printf("Cloud Type .............%s\n", field_text(w.cloud).c_str());
    printf("Cloudy Cover ...........%d\n", w.cover);
    printf("Rain ...................%7.2lf\n", static_cast<double>(w.rain));
    printf("Snow ...................%7.2lf\n", static_cast<double>(w.snow));
    if (page == RecordPage::listing)
        printf("Humidity................%d\n", w.humidity);
    else
        printf("Humidity ...............%d\n", w.humidity);
    printf("Comments :  %s\n", field_text(w.comm).c_str());
}

}  // namespace

void search_data() {
    clr();
    printf("Enter <Q> for Quick List of Dates.\n");
    printf("Enter <S> to Search Exact Date...(MM/DD/YY Format.)\n");
    printf("Enter <L> for Viewing All Dates in Order.\n");
    switch (toupper(getche())) {
    case 'L': list(); break;
    case 'Q': quick(); break;
    case 'S': single(); break;
    default: break;
    }
}

void quick() {
    clr();
    printf("Current Dates in DataBase are: \n");
    for (const weather& day : days_in_use()) printf("         %s\n", field_text(day.date).c_str());
    printf("    Hit Any Key to Continue.\n");
    getkey(1);
}

void single() {
    char search[10];
    clr();
    printf("Enter Exact Date to List. (MM/DD/YY) \n");
    scanf("%s", search);  // a longer word keeps its first 9 bytes, cut on a character boundary
    auto days = days_in_use();
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(days.size()); ++i)
        if (same_date(search, days[static_cast<std::size_t>(i)])) display(i);
}

void list() {
    for (const weather& day : days_in_use()) {
        clr();
        record_lines(day, RecordPage::listing);
        printf("Hit Any Key To Continue or <S> to Stop.\n");
        if (toupper(getche()) == 'S') return;
    }
}

void display(std::int16_t i) {
    auto days = days_in_use();
    if (i < 0 || static_cast<std::size_t>(i) >= days.size()) return;
    clr();
    printf(" This is the Data You Searched For...\n\n");
    record_lines(days[static_cast<std::size_t>(i)], RecordPage::lookup);
    printf("    Hit Any Key to Continue.\n");
    getkey(1);
}

}  // namespace nimbo
