#pragma once

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures of downloaded installers.
class TPodpisCyfrowy
{
public:
    enum class TWynik {
        Poprawny,
        Niepoprawny,
        BrakKlucza,
        ZlyKlucz,
        BladPliku
    };

    // Klucz: the maker's public key in base64, either the 32 raw bytes or the DER
    // SubjectPublicKeyInfo ("openssl pkey -pubout -outform DER"). Podpis: the 64 raw
    // bytes, or the same in base64 text.
    [[nodiscard]] static TWynik Sprawdz(const QString &Plik, const QByteArray &Podpis, const QString &Klucz);

    static constexpr qsizetype DlugoscPodpisu = 64;
};
