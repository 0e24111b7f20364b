/*
 * Holds at most one C stream, which a move hands over, leaving the source empty.
 */
#include "tasks/archive/UchwytPliku.h"

#include <utility>

TUchwytPliku::~TUchwytPliku()
{
    Zamknij();
}

TUchwytPliku::TUchwytPliku(TUchwytPliku &&Inny) noexcept : fPlik(std::exchange(Inny.fPlik, nullptr)) {}

TUchwytPliku &TUchwytPliku::operator=(TUchwytPliku &&Inny) noexcept
{
    if (this != &Inny) {
        Zamknij();
        fPlik = std::exchange(Inny.fPlik, nullptr);
    }
    return *this;
}

int TUchwytPliku::Zamknij()
{
    if (!fPlik)
        return 0;
    // The member is emptied before fclose runs, so a failed close is not tried again.
    return std::fclose(std::exchange(fPlik, nullptr));
}
