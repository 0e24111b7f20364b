/*
 * Turns a password into a self-describing salted hash and checks text against it. Utworz draws a
 * salt and joins prefix, count, salt and hash with "$"; Sprawdz takes such a value apart and
 * repeats the derivation with the stored parameters. A value that does not parse as a hash is
 * compared as plain text.
 */
#include "storage/HasloHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace {

const QString Prefiks = QStringLiteral("pbkdf2-sha256");
constexpr int DlugoscSoli = 16;
constexpr int DlugoscHasha = 32;
// Stops a tampered settings file from freezing the program with a huge count.
constexpr int MaksymalneIteracje = 10000000;

QByteArray Wylicz(const QString &haslo, const QByteArray &sol, int iteracje, int dlugosc)
{
    const QByteArray utf8 = haslo.toUtf8();
    QByteArray wynik(dlugosc, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(),
                          reinterpret_cast<const unsigned char *>(sol.constData()), sol.size(), iteracje,
                          EVP_sha256(), dlugosc, reinterpret_cast<unsigned char *>(wynik.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return wynik;
}

struct TCzesci
{
    int iteracje = 0;
    QByteArray sol;
    QByteArray hash;
};

bool Rozbierz(const QString &zapis, TCzesci &c)
{
    const QStringList p = zapis.split(QLatin1Char('$'));
    // Base64 does not use "$", so a well-formed value splits into exactly four parts.
    if (p.size() != 4 || p[0] != Prefiks)
        return false;
    bool ok = false;
    c.iteracje = p[1].toInt(&ok);
    if (!ok || c.iteracje < 1 || c.iteracje > MaksymalneIteracje)
        return false;
    const auto opcje = QByteArray::AbortOnBase64DecodingErrors;
    auto s = QByteArray::fromBase64Encoding(p[2].toLatin1(), opcje);
    auto h = QByteArray::fromBase64Encoding(p[3].toLatin1(), opcje);
    // A very short stored hash would match many passwords by chance, so fewer than 16 bytes are
    // refused. On false, c may already be partly filled.
    if (!s || !h || s.decoded.isEmpty() || h.decoded.size() < 16)
        return false;
    c.sol = s.decoded;
    c.hash = h.decoded;
    return true;
}

} // namespace

QString THasloHash::Utworz(const QString &haslo, int iteracje)
{
    if (haslo.isEmpty())
        return QString();
    QByteArray sol(DlugoscSoli, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sol.data()), sol.size()) != 1)
        throw std::runtime_error("RAND_bytes failed");
    // The count is stored with the hash, so values made with another count stay checkable.
    const QByteArray h = Wylicz(haslo, sol, iteracje, DlugoscHasha);
    return Prefiks + QLatin1Char('$') + QString::number(iteracje) + QLatin1Char('$')
           + QString::fromLatin1(sol.toBase64()) + QLatin1Char('$') + QString::fromLatin1(h.toBase64());
}

bool THasloHash::CzyHash(const QString &zapis)
{
    TCzesci c;
    return Rozbierz(zapis, c);
}

bool THasloHash::Sprawdz(const QString &zapis, const QString &haslo)
{
    // An empty stored value means no password: only empty text opens it.
    if (zapis.isEmpty())
        return haslo.isEmpty();
    TCzesci c;
    if (!Rozbierz(zapis, c))
        return zapis == haslo;
    if (haslo.isEmpty())
        return false;
    // The derived length follows the stored hash, so both sides of the comparison have equal size
    // even when it is not 32 bytes.
    const QByteArray h = Wylicz(haslo, c.sol, c.iteracje, c.hash.size());
    return CRYPTO_memcmp(h.constData(), c.hash.constData(), h.size()) == 0;
}
