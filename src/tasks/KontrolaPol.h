#pragma once

#include <QString>

struct TRekordZadania;

// Checks of a task's columns made before any work: what the system calls take as C strings
// would be cut short at a NUL character and reach a different file or address.
class TKontrolaPol
{
public:
    // The error text naming the first column with a NUL character; empty when there is none.
    [[nodiscard]] static QString ZnakNul(const TRekordZadania &r);
    [[nodiscard]] static QString ZnakNul(const QString &wartosc, const QString &pole);
};
