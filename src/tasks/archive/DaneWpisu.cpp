#include "tasks/archive/DaneWpisu.h"

#include <libdeflate.h>
#include <zlib.h>

TDaneWpisu::TDaneWpisu() : fZ(std::make_unique<z_stream_s>()) {}

TDaneWpisu::~TDaneWpisu()
{
    if (fZlib)
        inflateEnd(fZ.get());
}

void TDaneWpisu::Start(const TOczekiwane &O, bool LiczSume)
{
    fO = &O;
    fCrc = 0;
    fRozmiar = 0;
    fWejscie = 0;
    fWynikSumy = 0;
    fKoniec = false;
    fSuma.reset();
    if (O.Suma || LiczSume)
        fSuma = std::make_unique<TRekordStanu::TLicznik>();
    if (!O.Suma && O.Metoda == 8) {
        if (fZlib) {
            inflateReset(fZ.get());
        } else {
            *fZ = z_stream_s{};
            fZlib = inflateInit2(fZ.get(), -15) == Z_OK;
        }
        fWyjscie.resize(1u << 18);
    }
}

bool TDaneWpisu::Dodaj(const unsigned char *P, std::size_t N, std::string &Powod)
{
    fWejscie += N;
    if (fSuma)
        fSuma->Dodaj(P, N);
    if (fO->Suma)
        return true;
    if (fO->Metoda == 0) {
        fCrc = static_cast<std::uint32_t>(libdeflate_crc32(fCrc, P, N));
        fRozmiar += N;
        return true;
    }
    if (!fZlib) {
        Powod = "brak pamięci";
        return false;
    }
    z_stream_s &Z = *fZ;
    Z.next_in = const_cast<unsigned char *>(P);
    Z.avail_in = static_cast<uInt>(N);
    while (Z.avail_in > 0) {
        if (fKoniec) {
            Powod = "dane za końcem strumienia Deflate";
            return false;
        }
        Z.next_out = fWyjscie.data();
        Z.avail_out = static_cast<uInt>(fWyjscie.size());
        const int R = inflate(&Z, Z_NO_FLUSH);
        const std::size_t Wyszlo = fWyjscie.size() - Z.avail_out;
        fCrc = static_cast<std::uint32_t>(libdeflate_crc32(fCrc, fWyjscie.data(), Wyszlo));
        fRozmiar += Wyszlo;
        if (fRozmiar > fO->Rozmiar) {
            Powod = "rozmiar po rozpakowaniu się nie zgadza";
            return false;
        }
        if (R == Z_STREAM_END)
            fKoniec = true;
        else if (R != Z_OK && !(R == Z_BUF_ERROR && Z.avail_in == 0)) {
            Powod = "uszkodzone dane Deflate";
            return false;
        }
    }
    // Output may still be held back with all input taken.
    while (!fKoniec && Z.avail_in == 0) {
        Z.next_out = fWyjscie.data();
        Z.avail_out = static_cast<uInt>(fWyjscie.size());
        const int R = inflate(&Z, Z_NO_FLUSH);
        const std::size_t Wyszlo = fWyjscie.size() - Z.avail_out;
        fCrc = static_cast<std::uint32_t>(libdeflate_crc32(fCrc, fWyjscie.data(), Wyszlo));
        fRozmiar += Wyszlo;
        if (fRozmiar > fO->Rozmiar) {
            Powod = "rozmiar po rozpakowaniu się nie zgadza";
            return false;
        }
        if (R == Z_STREAM_END)
            fKoniec = true;
        else if (R == Z_BUF_ERROR || Wyszlo == 0)
            break;
        else if (R != Z_OK) {
            Powod = "uszkodzone dane Deflate";
            return false;
        }
    }
    return true;
}

bool TDaneWpisu::Zakoncz(std::string &Powod)
{
    if (fSuma)
        fWynikSumy = fSuma->Wynik();
    if (fWejscie != fO->Skompresowany) {
        Powod = "nieoczekiwany koniec danych";
        return false;
    }
    if (fO->Suma) {
        if (fWynikSumy != fO->WartoscSumy) {
            Powod = "suma kontrolna danych się nie zgadza";
            return false;
        }
        return true;
    }
    if (fO->Metoda == 8 && !fKoniec) {
        Powod = "niepełny strumień Deflate";
        return false;
    }
    return Porownaj(fCrc, fRozmiar, *fO, Powod);
}

bool TDaneWpisu::Porownaj(std::uint32_t Crc, std::uint64_t Rozmiar, const TOczekiwane &O, std::string &Powod)
{
    if (Rozmiar != O.Rozmiar) {
        Powod = "rozmiar po rozpakowaniu się nie zgadza";
        return false;
    }
    if (Crc != O.Crc) {
        Powod = "CRC-32 się nie zgadza";
        return false;
    }
    return true;
}
