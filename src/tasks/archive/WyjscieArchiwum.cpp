/*
 * Writes the archive through a buffered C stream and counts the bytes in fPoz, which gives callers
 * the offsets to patch or cut back to. Otworz comes before any writing, and Zamknij reports
 * whether the buffered rest was written.
 */
#include "tasks/archive/WyjscieArchiwum.h"

#include "platform/BladSystemu.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

TWyjscieArchiwum::TWyjscieArchiwum() : fBufor(1u << 20) {}

std::string TWyjscieArchiwum::BladPliku() const
{
    return fSciezka + ": " + TBladSystemu::OpisBajty(errno);
}

bool TWyjscieArchiwum::Otworz(const std::string &Sciezka, std::string &Blad)
{
    fSciezka = Sciezka;
    fPlik = TUchwytPliku(std::fopen(Sciezka.c_str(), "wb"));
    if (!fPlik) {
        Blad = BladPliku();
        return false;
    }
    // The buffer has to be set before any other operation on the stream.
    std::setvbuf(fPlik.Plik(), fBufor.data(), _IOFBF, fBufor.size());
    return true;
}

bool TWyjscieArchiwum::Pisz(const void *Dane, std::size_t N, std::string &Blad)
{
    if (N > 0 && std::fwrite(Dane, 1, N, fPlik.Plik()) != N) {
        Blad = BladPliku();
        return false;
    }
    fPoz += N;
    return true;
}

bool TWyjscieArchiwum::Popraw(std::uint64_t Gdzie, const std::string &B, std::string &Blad)
{
    std::FILE *F = fPlik.Plik();
    // fPoz stays as it is: the patch replaces bytes already counted, and the last seek returns to
    // the end.
    if (std::fflush(F) != 0 || fseeko(F, static_cast<off_t>(Gdzie), SEEK_SET) != 0
        || std::fwrite(B.data(), 1, B.size(), F) != B.size() || fseeko(F, 0, SEEK_END) != 0) {
        Blad = BladPliku();
        return false;
    }
    return true;
}

bool TWyjscieArchiwum::Cofnij(std::uint64_t Gdzie, std::string &Blad)
{
    std::FILE *F = fPlik.Plik();
    // Flushed before the cut, or bytes still buffered would reach the file after it. ftruncate
    // does not move the stream's position, hence the seek.
    if (std::fflush(F) != 0 || ::ftruncate(fileno(F), static_cast<off_t>(Gdzie)) != 0
        || fseeko(F, static_cast<off_t>(Gdzie), SEEK_SET) != 0) {
        Blad = BladPliku();
        return false;
    }
    fPoz = Gdzie;
    return true;
}

bool TWyjscieArchiwum::Zamknij(std::string &Blad)
{
    // fclose writes out what is still buffered, so a full disk may show only here.
    if (fPlik.Zamknij() != 0) {
        Blad = BladPliku();
        return false;
    }
    return true;
}
