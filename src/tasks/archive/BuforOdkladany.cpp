/*
 * Queues bytes that are written first and read back afterwards. Records are appended to a string
 * in memory, and a spill moves the whole string to the end of a temporary file, so the file holds
 * the older bytes and the string the newer ones. Reading takes them in that order.
 */
#include "tasks/archive/BuforOdkladany.h"

#include "platform/BladSystemu.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

TBuforOdkladany::TBuforOdkladany(std::size_t WPamieci, std::string Opis)
    : fWPamieci(WPamieci), fOpis(std::move(Opis))
{
}

// Reads errno, so it has to run right after the failed call, before another library call can
// change it.
std::string TBuforOdkladany::BladPliku() const
{
    return fOpis + TBladSystemu::OpisBajty(errno);
}

bool TBuforOdkladany::Odloz(std::string &Blad)
{
    if (fPamiec.size() < fWPamieci || fBezPliku)
        return true;
    if (!fPlik) {
        fPlik = TUchwytPliku(std::tmpfile());
        if (!fPlik) {
            fBezPliku = true;
            return true;
        }
        std::setvbuf(fPlik.Plik(), nullptr, _IOFBF, 256u << 10);
    }
    // Reading back may have left the position anywhere in the file.
    if (std::fseek(fPlik.Plik(), 0, SEEK_END) != 0
        || std::fwrite(fPamiec.data(), 1, fPamiec.size(), fPlik.Plik()) != fPamiec.size()) {
        Blad = BladPliku();
        fPamiec = std::string();
        return false;
    }
    fPamiec.clear();
    return true;
}

// Has to come before reading: without a file it marks the file part as done, so that fread is not
// given a null stream.
bool TBuforOdkladany::Start(std::string &Blad)
{
    fOd = 0;
    fKoniecPliku = !fPlik;
    if (fPlik && (std::fflush(fPlik.Plik()) != 0 || std::fseek(fPlik.Plik(), 0, SEEK_SET) != 0)) {
        Blad = BladPliku();
        return false;
    }
    return true;
}

std::int64_t TBuforOdkladany::CzytajCzesc(void *Dokad, std::size_t Najwyzej, std::string &Blad)
{
    if (!fKoniecPliku) {
        const std::size_t N = std::fread(Dokad, 1, Najwyzej, fPlik.Plik());
        // A short read is returned as it is, without topping up from memory: with 300 bytes in the
        // file and 50 in memory, requests for 400 give 300, then 50, then 0.
        if (N > 0)
            return static_cast<std::int64_t>(N);
        if (std::ferror(fPlik.Plik())) {
            Blad = BladPliku();
            return -1;
        }
        fKoniecPliku = true;
    }
    const std::size_t N = std::min(Najwyzej, fPamiec.size() - fOd);
    std::memcpy(Dokad, fPamiec.data() + fOd, N);
    fOd += N;
    return static_cast<std::int64_t>(N);
}

bool TBuforOdkladany::Czytaj(void *Dokad, std::size_t Ile, std::string &Blad)
{
    auto *P = static_cast<char *>(Dokad);
    while (Ile > 0) {
        const std::int64_t N = CzytajCzesc(P, Ile, Blad);
        if (N <= 0)
            return false;
        P += N;
        Ile -= static_cast<std::size_t>(N);
    }
    return true;
}
