#include "tasks/archive/SzyfrWpisu.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cstring>

TSzyfrWpisu::TKlucze::~TKlucze()
{
    OPENSSL_cleanse(Material, sizeof Material);
}

bool TSzyfrWpisu::Wyprowadz(const std::string &Haslo, TKlucze &Klucze)
{
    Klucze.Gotowe = false;
    if (RAND_bytes(Klucze.Sol, DlugoscSoli) != 1)
        return false;
    return Wyprowadz(Haslo, Klucze.Sol, Klucze);
}

bool TSzyfrWpisu::Wyprowadz(const std::string &Haslo, const unsigned char *Sol, TKlucze &Klucze)
{
    if (Sol != Klucze.Sol)
        std::memcpy(Klucze.Sol, Sol, DlugoscSoli);
    Klucze.Gotowe =
        TAesCtrHmac::Wyprowadz(Haslo.data(), int(Haslo.size()), Tryb, Klucze.Sol, Klucze.Material);
    return Klucze.Gotowe;
}

bool TSzyfrWpisu::Zacznij(const TKlucze &Klucze, unsigned char (&Wynik)[Naglowek])
{
    if (!Klucze.Gotowe || !fSzyfr.Ustaw(Tryb, Klucze.Material))
        return false;
    std::memcpy(Wynik, Klucze.Sol, DlugoscSoli);
    std::memcpy(Wynik + DlugoscSoli, fSzyfr.Weryfikator(), 2);
    return true;
}

std::string TSzyfrWpisu::PoleDodatkowe(std::uint16_t MetodaWlasciwa)
{
    const unsigned char pole[4 + DlugoscPola] = {
        IdPola & 0xFF, IdPola >> 8, DlugoscPola, 0,
        2, 0,     // AE-2
        'A', 'E', // vendor
        Tryb,     // AES-256
        static_cast<unsigned char>(MetodaWlasciwa & 0xFF), static_cast<unsigned char>(MetodaWlasciwa >> 8)};
    return std::string(reinterpret_cast<const char *>(pole), sizeof pole);
}
