// Deleting the last record of the month after a Y/N question.
#include "platform/console.hpp"
#include "platform/tools.hpp"
#include "weatherlog/database.hpp"
#include "weatherlog/month/weather.hpp"

namespace nimbo {

void delete_last() {
    _setbkcolor(0);
    _settextcolor(4);
    clr();
    printf("\t\t\t\n\n\n\n");
    printf("            This will Delete the Last Record in the DataBase.\n");
    printf("                          Are you sure? < Y/N >");
    char word[2];  // only the first character of the answer counts
    scanf("%s", word);
    char answer = word[0];
    if (answer == 'y' || answer == 'Y') {
        --top;
        if (top <= 0) {
            printf("No More Records to Delete.\n");
            printf(" Hit Any Key to Continue.\n");
            top = 0;
            getkey(1);
        }
    }
}

}  // namespace nimbo
