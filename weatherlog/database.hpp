// The database menu and its screens.
#pragma once
#include <cstdint>

namespace nimbo {

void database();     // the database menu (returns on I)
void load_data();    // A
void enter_data();   // B
void search_data();  // C
void save_data();    // D
void base_help();    // E
void delete_last();  // F: delete the last record
void edit();         // G
void monthly();      // H

void quick();   // search menu Q
void single();  // search menu S
void list();    // search menu L
void display(std::int16_t i);

}  // namespace nimbo
