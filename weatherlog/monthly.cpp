// The monthly report screen.
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/month_view.hpp"
#include "weatherlog/month/report.hpp"

namespace nimbo {

void monthly() {
    _setbkcolor(0);
    _settextcolor(3);
    _displaycursor(0);
    clr();
    auto days = days_in_use();
    if (days.empty()) {
        printf("Must Load your Data First.\n");
        puts("Hit Any Key to Continue.");
        getkey(1);
        return;
    }
    // Each line is an argument to a fixed format, so a percent sign in it prints as it stands. No
    // line break is added here, so the lines have to bring their own.
    for (const std::string& line : report_lines(days)) printf("%s", line.c_str());
    printf("             Hit Any Key to Continue.\n");
    getkey(1);
}

}  // namespace nimbo
