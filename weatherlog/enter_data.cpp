// Entering the next day's record at the end of the month.
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

void enter_data() {
    std::int16_t i = top;
    clr();
    printf("Current # of Records:  %d\n\n", i);
    if (i >= kSlots) {
        // The month is full: say so and go back to the menu, where it can still be saved.
        printf("Data Base FULL.\n");
        puts("Hit Any Key to Continue.\n");
        getkey(1);
        return;
    }
    weather& w = cat[i];
    printf("Enter Todays Date... (MM/DD/YY Format.)\n");
    scanf("%s", w.date);
    printf("Enter High Temperature.\n");
    scanf("%d", &w.high);
    printf("Enter Low Temperature.\n");
    scanf("%d", &w.low);
    printf("Enter Barometer Reading..( 30.15 Format)\n");
    scanf("%f", &w.bar);
    printf("Enter Barometer Direction...( Rising, Falling or Steady.)\n");
    scanf("%s", w.dir);
    printf("Enter Wind Direction (* FROM *).\n");
    getchar();
    gets(w.wind);
    printf("Enter Wind Speed.\n");
    scanf("%d", &w.speed);
    printf("Enter Cloud Type.\n");
    getchar();
    gets(w.cloud);
    printf("Enter Cloud Cover in Percent...( 0-100 no Percent sign )\n");
    scanf("%d", &w.cover);
    printf("Enter Rain.... (.01  1.01  .06 All OK )\n");
    scanf("%f", &w.rain);
    printf("Enter Snow fall.\n");
    scanf("%f", &w.snow);
    printf("Enter Humidity.\n");
    scanf("%d", &w.humidity);
    printf("Enter One Line of Comments (80 characters MAX).\n");
    getchar();
    gets(w.comm);
    top = static_cast<std::int16_t>(i + 1);
}

}  // namespace nimbo
