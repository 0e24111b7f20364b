#pragma once

struct sqlite3;

// Text functions every connection of the program gets, so that searches and orderings of
// Polish texts work the same in every query:
//  - "male_litery(x)": x in lower case by Unicode rules ("DUŻE" -> "duże"); numbers and NULL
//    pass unchanged;
//  - "zawiera_male(x, w)": 1 when male_litery(x) contains w (given in lower case), else 0;
//  - the collation "POLSKI": Polish alphabetical order (a, ą, b, ..., l, ł, ...).
// Raises TBinError when SQLite refuses them.
void RejestrujFunkcjeTekstu(sqlite3 *DB);
