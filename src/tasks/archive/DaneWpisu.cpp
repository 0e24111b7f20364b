/*
 * Checks the compressed bytes of one ZIP entry as they pass through. Start resets the state and
 * prepares what the expected values call for, Dodaj takes the pieces in order, and Zakoncz gives
 * the verdict. Encrypted bytes go to the MAC, bytes with a known checksum are only summed, stored
 * bytes go straight to the CRC-32, and Deflate data is inflated by libdeflate when it is small and
 * comes whole, else by zlib. The expected values are held by pointer and must live until Zakoncz
 * returns.
 */
#include "tasks/archive/DaneWpisu.h"

#include "tasks/archive/SzyfrWpisu.h"

#include <libdeflate.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>

namespace {

constexpr std::uint64_t CALOSC = 1u << 20; // inflated whole up to this size

} // namespace

TDaneWpisu::TDaneWpisu() : fZ(std::make_unique<z_stream_s>()) {}

TDaneWpisu::~TDaneWpisu()
{
    if (fZlib)
        inflateEnd(fZ.get());
    if (fD)
        libdeflate_free_decompressor(fD);
    EVP_MAC_CTX_free(fMac);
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
    fBladMac = false;
    EVP_MAC_CTX_free(fMac);
    fMac = nullptr;
    if (O.Szyfrowany && O.KluczMac) {
        fMac = TAesCtrHmac::NowyMac(O.KluczMac, TSzyfrWpisu::DlugoscKlucza);
        fBladMac = fMac == nullptr;
    }
    if (O.Suma || LiczSume)
        fSuma = std::make_unique<TRekordStanu::TLicznik>();
    // A failed allocation leaves fD null, and Dodaj then falls back to zlib.
    if (!O.Suma && O.Metoda == 8 && !O.Szyfrowany && O.Rozmiar <= CALOSC && !fD)
        fD = libdeflate_alloc_decompressor();
    // zlib is made ready for small entries too, since their data may come in several pieces.
    // Window bits of -15 select raw Deflate without a zlib header, the form ZIP stores.
    if (!O.Suma && O.Metoda == 8) {
        if (fZlib) {
            inflateReset(fZ.get());
        } else {
            *fZ = z_stream_s{};
            fZlib = inflateInit2(fZ.get(), -15) == Z_OK;
        }
        if (fWyjscie.size() < (1u << 18))
            fWyjscie.resize(1u << 18);
    }
}

bool TDaneWpisu::Krok(int &R, std::size_t &Wyszlo, std::string &Powod)
{
    z_stream_s &Z = *fZ;
    Z.next_out = fWyjscie.data();
    Z.avail_out = static_cast<uInt>(fWyjscie.size());
    R = inflate(&Z, Z_NO_FLUSH);
    Wyszlo = fWyjscie.size() - Z.avail_out;
    fCrc = static_cast<std::uint32_t>(libdeflate_crc32(fCrc, fWyjscie.data(), Wyszlo));
    fRozmiar += Wyszlo;
    // Testing after each call stops an entry that inflates past its stated size within one output
    // buffer of it.
    if (fRozmiar > fO->Rozmiar) {
        Powod = "rozmiar po rozpakowaniu się nie zgadza";
        return false;
    }
    return true;
}

bool TDaneWpisu::Dodaj(const unsigned char *P, std::size_t N, std::string &Powod)
{
    const std::uint64_t Od = fWejscie;
    fWejscie += N;
    if (fSuma)
        fSuma->Dodaj(P, N);
    if (fO->Szyfrowany) {
        // Salt and password check, the ciphertext the code covers, the code.
        const std::uint64_t Poczatek = TSzyfrWpisu::Naglowek;
        const std::uint64_t Kod = fO->Skompresowany >= Poczatek + TSzyfrWpisu::Stopka
                                      ? fO->Skompresowany - TSzyfrWpisu::Stopka
                                      : Poczatek;
        // A piece may straddle the parts, so each is cut out by its offsets. With an 18-byte
        // header, a 10-byte code and 128 bytes in all, Kod is 118: a piece of 28 bytes at offset
        // 100 gives 18 bytes to the MAC and 10 to fKod.
        const std::uint64_t A = std::max(Od, Poczatek), B = std::min(fWejscie, Kod);
        if (fMac && !fBladMac && A < B
            && EVP_MAC_update(fMac, P + (A - Od), static_cast<std::size_t>(B - A)) != 1)
            fBladMac = true;
        for (std::uint64_t i = std::max(Od, Kod); i < fWejscie && i < fO->Skompresowany; ++i)
            fKod[i - Kod] = P[i - Od];
        return true;
    }
    if (fO->Suma)
        return true;
    if (fO->Metoda == 0) {
        fCrc = static_cast<std::uint32_t>(libdeflate_crc32(fCrc, P, N));
        fRozmiar += N;
        return true;
    }
    if (Od == 0 && N == fO->Skompresowany && fO->Rozmiar <= CALOSC && fD)
        return Calosc(P, N, Powod);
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
        int R = Z_OK;
        std::size_t Wyszlo = 0;
        if (!Krok(R, Wyszlo, Powod))
            return false;
        // Z_BUF_ERROR with no input left only means that inflate could make no progress; with
        // input remaining it counts as damage.
        if (R == Z_STREAM_END)
            fKoniec = true;
        else if (R != Z_OK && !(R == Z_BUF_ERROR && Z.avail_in == 0)) {
            Powod = "uszkodzone dane Deflate";
            return false;
        }
    }
    // Output may still be held back with all input taken.
    while (!fKoniec && Z.avail_in == 0) {
        // A 1 KiB piece can inflate to about 1 MiB, some four fills of a 256 KiB buffer, so
        // inflate is called again until it gives nothing more.
        int R = Z_OK;
        std::size_t Wyszlo = 0;
        if (!Krok(R, Wyszlo, Powod))
            return false;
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

// Given a pointer for the output count, libdeflate accepts a stream that ends before the room is
// full, so the caller has to compare Wyszlo with the expected size itself.
bool TDaneWpisu::Inflacja(libdeflate_decompressor *D, const unsigned char *We, std::size_t N,
                          unsigned char *Wy, std::size_t Miejsce, std::size_t &Wyszlo, std::string &Powod)
{
    std::size_t Zuzyte = 0;
    const libdeflate_result R = libdeflate_deflate_decompress_ex(D, We, N, Wy, Miejsce, &Zuzyte, &Wyszlo);
    if (R == LIBDEFLATE_INSUFFICIENT_SPACE) {
        Powod = "rozmiar po rozpakowaniu się nie zgadza";
        return false;
    }
    if (R != LIBDEFLATE_SUCCESS) {
        Powod = "uszkodzone dane Deflate";
        return false;
    }
    if (Zuzyte != N) {
        Powod = "dane za końcem strumienia Deflate";
        return false;
    }
    return true;
}

bool TDaneWpisu::Calosc(const unsigned char *P, std::size_t N, std::string &Powod)
{
    const auto Rozmiar = static_cast<std::size_t>(fO->Rozmiar);
    // At least one byte keeps the pointer valid for an empty entry, while the room passed on stays
    // the exact size, so a single extra byte is reported as a wrong size.
    if (fWyjscie.size() < std::max<std::size_t>(Rozmiar, 1))
        fWyjscie.resize(std::max<std::size_t>(Rozmiar, 1));
    std::size_t Wyszlo = 0;
    if (!Inflacja(fD, P, N, fWyjscie.data(), Rozmiar, Wyszlo, Powod))
        return false;
    fCrc = static_cast<std::uint32_t>(libdeflate_crc32(0, fWyjscie.data(), Wyszlo));
    fRozmiar = Wyszlo;
    fKoniec = true;
    return true;
}

bool TDaneWpisu::Zakoncz(std::string &Powod)
{
    // Taken before the checks, so that Suma() has its value even when the entry is rejected.
    if (fSuma)
        fWynikSumy = fSuma->Wynik();
    if (fWejscie != fO->Skompresowany) {
        Powod = "nieoczekiwany koniec danych";
        return false;
    }
    if (fO->Szyfrowany && fO->KluczMac) {
        unsigned char Mac[EVP_MAX_MD_SIZE];
        std::size_t Dl = 0;
        if (fBladMac || !fMac || EVP_MAC_final(fMac, Mac, &Dl, sizeof Mac) != 1 || Dl < sizeof fKod) {
            Powod = "błąd OpenSSL przy sprawdzaniu kodu uwierzytelnienia";
            return false;
        }
        // The entry stores only the first 10 bytes of the MAC. One too short for both header and
        // code is refused whatever fKod holds.
        if (fO->Skompresowany < TSzyfrWpisu::Naglowek + TSzyfrWpisu::Stopka
            || CRYPTO_memcmp(Mac, fKod, sizeof fKod) != 0) {
            Powod = "kod uwierzytelnienia (HMAC) się nie zgadza";
            return false;
        }
    }
    if (fO->Suma) {
        if (fWynikSumy != fO->WartoscSumy) {
            Powod = "suma kontrolna danych się nie zgadza";
            return false;
        }
        return true;
    }
    // Nothing was inflated, so there is no CRC-32 or size to compare; without a MAC key or
    // checksum only the byte count has been checked.
    if (fO->Szyfrowany)
        return true;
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
