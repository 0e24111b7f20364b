/*
 * Checks a file against a detached Ed25519 signature with OpenSSL. Sprawdz first settles whether
 * there is a key, whether it can be read and whether the signature has 64 bytes, and opens the
 * file only then. Poprawny is returned only when the verification itself answers 1, so an internal
 * OpenSSL failure at that stage counts as Niepoprawny.
 */
#include "update/PodpisCyfrowy.h"

#include <QFile>

#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

using TKlucz = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// The decoded length selects the format: exactly 32 bytes are a raw key, any other length is
// parsed as DER. A null result stands for bad base64, bad DER or another key type.
TKlucz KluczPubliczny(const QString &Base64)
{
    const auto Dekoduj =
        QByteArray::fromBase64Encoding(Base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    TKlucz Klucz(nullptr, &EVP_PKEY_free);
    if (!Dekoduj)
        return Klucz;
    const QByteArray &Bajty = *Dekoduj;
    if (Bajty.size() == 32) {
        Klucz.reset(EVP_PKEY_new_raw_public_key(
            EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(Bajty.constData()), 32));
    } else {
        const auto *P = reinterpret_cast<const unsigned char *>(Bajty.constData());
        // d2i_PUBKEY moves the pointer it is given, hence the separate P.
        Klucz.reset(d2i_PUBKEY(nullptr, &P, Bajty.size()));
        if (Klucz && EVP_PKEY_get_id(Klucz.get()) != EVP_PKEY_ED25519)
            Klucz.reset();
    }
    return Klucz;
}

QByteArray SurowyPodpis(const QByteArray &Podpis)
{
    // The two forms cannot be confused: 64 bytes in base64 take 88 characters.
    if (Podpis.size() == TPodpisCyfrowy::DlugoscPodpisu)
        return Podpis;
    const auto Dekoduj =
        QByteArray::fromBase64Encoding(Podpis.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Text that does not decode becomes an empty array, which then fails the length test in
    // Sprawdz.
    return Dekoduj ? *Dekoduj : QByteArray();
}

} // namespace

TPodpisCyfrowy::TWynik TPodpisCyfrowy::Sprawdz(const QString &Plik, const QByteArray &Podpis,
                                               const QString &Klucz)
{
    if (Klucz.trimmed().isEmpty())
        return TWynik::BrakKlucza;
    const TKlucz K = KluczPubliczny(Klucz);
    if (!K)
        return TWynik::ZlyKlucz;
    const QByteArray Surowy = SurowyPodpis(Podpis);
    if (Surowy.size() != DlugoscPodpisu)
        return TWynik::Niepoprawny;

    QFile F(Plik);
    if (!F.open(QIODevice::ReadOnly))
        return TWynik::BladPliku;
    // Ed25519 signs the whole message in one pass; a mapping keeps large installers out
    // of the heap.
    const qint64 Rozmiar = F.size();
    static const unsigned char Pusty = 0;
    // An empty file cannot be mapped; it is verified as a message of length 0 behind a valid
    // pointer.
    const unsigned char *Dane = Rozmiar > 0 ? F.map(0, Rozmiar) : &Pusty;
    if (!Dane)
        return TWynik::BladPliku;

    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 does its own hashing, so no digest is named. Errors can come back as negative
    // numbers, which is why both results are compared with 1.
    bool Ok = Ctx && EVP_DigestVerifyInit(Ctx.get(), nullptr, nullptr, nullptr, K.get()) == 1
              && EVP_DigestVerify(Ctx.get(), reinterpret_cast<const unsigned char *>(Surowy.constData()),
                                  static_cast<size_t>(Surowy.size()), Dane, static_cast<size_t>(Rozmiar))
                     == 1;
    if (Rozmiar > 0)
        F.unmap(const_cast<unsigned char *>(Dane));
    return Ok ? TWynik::Poprawny : TWynik::Niepoprawny;
}
