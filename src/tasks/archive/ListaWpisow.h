#pragma once

#include "tasks/archive/BuforOdkladany.h"
#include "tasks/archive/ZapisZip.h"

#include <cstddef>
#include <string>

struct TWpisZapisu;

// The entries of an archive as they are added, packed (each path stored as the part that
// differs from the one before), then read back once in the same order.
class TListaWpisow
{
public:
    TListaWpisow();

    void Dodaj(const TZapisZip::TWpis &Wpis);
    [[nodiscard]] std::size_t Liczba() const { return fLiczba; }
    // Why entries were lost while they were added; empty when none were.
    [[nodiscard]] const std::string &Blad() const { return fBlad; }

    [[nodiscard]] bool Start(std::string &Blad);
    // The next entry; false with `Blad` set when there is none left or the list fails.
    [[nodiscard]] bool Nastepny(TWpisZapisu &W, std::string &Blad);

private:
    TBuforOdkladany fBufor;
    std::string fBlad;
    std::string fOstatniaSciezka; // of the entry added last
    std::string fSciezka;         // of the entry read last
    std::size_t fLiczba = 0;
};
