#pragma once

#include "tasks/record/OdczytHistorii.h"

#include <QString>

// The search of the history window as a bound condition: every word of S (split at blanks;
// a NUL is dropped) must occur in the id, the date text, the task name or the error text;
// letters match without regard to case by Unicode rules, and "%", "_" and "\" match
// themselves. " AND zawiera_slowa(...)" with one parameter per distinct word, or empty when S
// has no words.
TWarunekHistorii WarunekSzukania(const QString &S);
