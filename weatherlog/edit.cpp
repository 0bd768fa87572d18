// The record editor: each record of the typed date is shown with its twelve numbered fields; a
// number changes a field in place and shows the record again, a text field is read as a whole
// line and ends the editor.
#include <cstdint>

#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/month_view.hpp"

namespace nimbo {
namespace {

void field_lines(const weather& w) {
    printf("Field <1> High Temp.........%d\n", w.high);
    printf("Field <2> Low Temp..........%d\n", w.low);
    printf("Field <3> Barometer.........%7.2lf\n", static_cast<double>(w.bar));
    printf("Field <4> Baro direction... %s\n", field_text(w.dir).c_str());
    printf("Field <5> Wind... ..........%s\n", field_text(w.wind).c_str());
    printf("Field <6> Speed.............%d\n", w.speed);
    printf("Field <7> Cloud Type........%s\n", field_text(w.cloud).c_str());
    printf("Field <8> Cloud Cover.......%d\n", w.cover);
    printf("Field <9> Rain..............%7.2lf\n", static_cast<double>(w.rain));
    printf("Field <10> Snow.............%7.2lf\n", static_cast<double>(w.snow));
    printf("Field <11> Humidity.........%d\n", w.humidity);
    printf("Field <12> Comments....%s\n\n", field_text(w.comm).c_str());
}

// A text field takes the whole next line after the character that ended the field number
// (normally its newline), cut to the field on a character boundary.
template <std::size_t N>
void new_text(char (&field)[N]) {
    getchar();
    gets(field);
}

enum class Leave { record, editor };

// Shows the record and takes field edits until s leaves the record or a text edit ends the
// editor.
Leave record_loop(weather& w) {
    for (;;) {
        clr();
        printf("Date Found....\n");
        printf("Here Is the Current Data for %s\n", field_text(w.date).c_str());
        field_lines(w);
        printf("Which Field to Edit...or <s> to Exit.\n");
        std::int16_t c = 0;  // stays 0 (no field) when the reply is not a number
        scanf("%d", &c);
        switch (c) {
        case 1: printf("Enter New High Temp.\n"); scanf("%d", &w.high); break;
        case 2: printf("Enter New Low Temp.\n"); scanf("%d", &w.low); break;
        case 3: printf("Enter New Barometer Reading.\n"); scanf("%f", &w.bar); break;
        case 4: printf("Enter New Barometer Direction.\n"); new_text(w.dir); return Leave::editor;
        case 5: printf("Enter New Wind Direction.\n"); new_text(w.wind); return Leave::editor;
        case 6: printf("Enter New Wind Speed.\n"); scanf("%d", &w.speed); break;
        case 7: printf("Enter New Cloud Type.\n"); new_text(w.cloud); return Leave::editor;
        case 8: printf("Enter New Cloud Cover.\n"); scanf("%d", &w.cover); break;
        case 9: printf("Enter New Rain Totals.\n"); scanf("%f", &w.rain); break;
        case 10: printf("Enter New Snow Fall Amount.\n"); scanf("%f", &w.snow); break;
        case 11: printf("Enter New Humidity Reading.\n"); scanf("%d", &w.humidity); break;
        case 12: printf("Enter New Comments.\n"); new_text(w.comm); return Leave::editor;
        default: break;
        }
        int ch = getchar();
        if (ch == 's') return Leave::record;
    }
}

}  // namespace

void edit() {
    char search[10];
    _setbkcolor(0);
    _settextcolor(10);
    clr();
    printf("Enter Date to Edit or 0 to Exit.\n");
    scanf("%s", search);
    for (weather& day : days_in_use())
        if (same_date(search, day) && record_loop(day) == Leave::editor) return;
}

}  // namespace nimbo
