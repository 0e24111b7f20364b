#pragma once

#include <QString>

// The access password is kept in config.ini only as a salted, slow hash:
// "pbkdf2-sha256$ITER$SALT$HASH" (salt and hash in base64). Any other non-empty
// stored value is a plain password left by an older version.
class THasloHash
{
public:
    static constexpr int DomyslneIteracje = 120000;
    static constexpr int MinimalneIteracje = 100000;

    // Empty text gives an empty value: no password.
    static QString Utworz(const QString &haslo, int iteracje = DomyslneIteracje);
    // True when the text opens the stored value (hash or an old plain value).
    static bool Sprawdz(const QString &zapis, const QString &haslo);
    static bool CzyHash(const QString &zapis);
    static bool CzyPuste(const QString &zapis) { return zapis.isEmpty(); }
};
