#pragma once

#include <QLocale>
#include <QString>

// A size as the program shows it everywhere: bytes below 1 KB, else two decimals of KB, MB
// or GB (of 1024), with the decimal separator of `Lokalizacja`.
QString TekstRozmiaru(qint64 Bajty, const QLocale &Lokalizacja);
