#pragma once

struct sqlite3;

// Text functions every connection of the program gets, so that searches and orderings of
// Polish texts work the same in every query:
//  - "male_litery(x)": x in lower case by Unicode rules ("DUŻE" -> "duże"); numbers and NULL
//    pass unchanged;
//  - "zawiera_slowa(nazwa, serror, dt, id, w...)": 1 when every word w (given in lower case)
//    occurs in male_litery(nazwa) or male_litery(serror), or, for a word of digits, ":", "-"
//    and blanks, in dt (and for one of digits only, in id); else 0. The history's search;
//  - the collation "POLSKI": Polish alphabetical order (a, ą, b, ..., l, ł, ...).
// Raises TBinError when SQLite refuses them.
void RejestrujFunkcjeTekstu(sqlite3 *DB);
