/*
 * Round-trip, tamper and limit tests for TEncryption, run on memory buffers. Szyfruj and Deszyfruj
 * hand a lambda to PrzezBufory, which opens a source and a target, runs the stream call and
 * returns its result with the bytes written. Losowe and Haslo supply repeatable data and
 * passwords. The offsets in the tests rest on one layout: a header of salt plus 2 bytes, a body as
 * long as the plaintext, and a 10-byte trailer.
 */
#include "storage/Encryption.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The same seed gives the same bytes. The array starts uninitialized, so the loop has to write
// each of its n bytes.
QByteArray Losowe(qsizetype n, quint32 ziarno)
{
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(ziarno);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(g.generate() & 0xFF);
    return b;
}

// Repeats a to z, so a longer password begins with the shorter ones: Haslo(41) is Haslo(40) plus
// one letter.
QByteArray Haslo(int dlugosc)
{
    QByteArray h;
    for (int i = 0; i < dlugosc; ++i)
        h.append(char('a' + i % 26));
    return h;
}

struct TWynik
{
    bool ok;
    QByteArray dane;
};

template <typename F>
TWynik PrzezBufory(const QByteArray &wejscie, F krok)
{
    QBuffer zrodlo;
    // The data must be set before open, because QBuffer refuses setData while it is open.
    zrodlo.setData(wejscie);
    zrodlo.open(QIODevice::ReadOnly);
    QByteArray wynik;
    QBuffer cel(&wynik);
    cel.open(QIODevice::WriteOnly);
    const bool ok = krok(&zrodlo, &cel);
    cel.close();
    return {ok, wynik};
}

TWynik Szyfruj(const QByteArray &jawne, const QByteArray &haslo, int bufor = TCrypt::DefaultBufSize)
{
    return PrzezBufory(
        jawne, [&](QIODevice *z, QIODevice *c) { return TEncryption(haslo, bufor).EncryptStream(z, c); });
}

// A negative dlugosc stands for the real size of szyfr; other values let a test claim a length
// that disagrees with the data.
TWynik Deszyfruj(const QByteArray &szyfr, const QByteArray &haslo, int bufor = TCrypt::DefaultBufSize,
                 qint64 dlugosc = -1)
{
    return PrzezBufory(szyfr, [&](QIODevice *z, QIODevice *c) {
        return TEncryption(haslo, bufor).DecryptStream(z, c, dlugosc < 0 ? szyfr.size() : dlugosc);
    });
}

struct TTryb
{
    int dlugoscHasla;
    int tryb;
    int sol;
};

// Both sides of each step: from 31 to 32 bytes the mode goes to 2 and the salt to 12 bytes, from
// 47 to 48 to mode 3 and 16 bytes.
const TTryb Tryby[] = {{0, 1, 8}, {8, 1, 8}, {31, 1, 8}, {32, 2, 12}, {47, 2, 12}, {48, 3, 16}, {128, 3, 16}};

} // namespace

TEST(Encryption, KeyModeFollowsPasswordLength)
{
    for (const TTryb &t : Tryby) {
        TEncryption e(Haslo(t.dlugoscHasla));
        EXPECT_EQ(e.KeyMode(), t.tryb) << t.dlugoscHasla;
        EXPECT_EQ(e.GetHeaderSize(), t.sol + 2) << t.dlugoscHasla;
        EXPECT_EQ(e.GetTrailerSize(), 10);
    }
}

// Sizes around the work buffer and a multi-megabyte body, in all three key modes; the
// decryptor uses a different buffer size than the encryptor, so the keystream must carry on
// across calls of any length.
TEST(Encryption, RoundTripsInAllModes)
{
    const qsizetype rozmiary[] = {0, 1, 15, 16, 17, 262143, 262144, 262145, 3 * 1024 * 1024 + 7};
    const int hasla[] = {31, 32, 48};
    for (int dl : hasla) {
        const QByteArray haslo = Haslo(dl);
        for (qsizetype n : rozmiary) {
            SCOPED_TRACE(testing::Message() << "password " << dl << ", size " << n);
            const QByteArray jawne = Losowe(n, quint32(n + dl));
            const TWynik s = Szyfruj(jawne, haslo);
            ASSERT_TRUE(s.ok);
            TEncryption e(haslo);
            ASSERT_EQ(s.dane.size(), e.GetHeaderSize() + n + 10);
            // Shorter plaintexts are left out: a single byte can turn up in the ciphertext by
            // chance, and an empty search string is found at 0.
            if (n >= 64) {
                EXPECT_EQ(s.dane.indexOf(jawne.left(64)), -1);
            }
            // With 7-byte calls a run of 16 bytes is split into 7, 7 and 2. The 3 MiB body gets
            // 65521 bytes instead, which keeps the number of calls low and still does not divide
            // the encryptor's buffer.
            const TWynik d = Deszyfruj(s.dane, haslo, n > 1000000 ? 65521 : 7);
            ASSERT_TRUE(d.ok);
            EXPECT_TRUE(d.dane == jawne);
            QByteArray przez;
            EXPECT_TRUE(TEncryption::DecryptBuffer(s.dane, haslo, przez));
            EXPECT_TRUE(przez == jawne);
        }
    }
}

TEST(Encryption, SamePlaintextGivesDifferentStreams)
{
    const QByteArray jawne("ten sam tekst");
    const TWynik a = Szyfruj(jawne, "haslo");
    const TWynik b = Szyfruj(jawne, "haslo");
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_NE(a.dane, b.dane);
}

TEST(Encryption, AnyChangedByteOrWrongPasswordFails)
{
    const QByteArray haslo = Haslo(40);
    const QByteArray jawne = Losowe(1000, 5);
    const TWynik s = Szyfruj(jawne, haslo);
    ASSERT_TRUE(s.ok);
    // A 40-byte password means mode 2, so the header is 12 + 2 bytes and the stream 14 + 1000 + 10
    // = 1024. The offsets hit the salt (0, 11), the 2 bytes after it (12, 13), the body from first
    // to last byte (14, 500, 1013) and both ends of the trailer (1014, 1023).
    const qsizetype pozycje[] = {0, 11, 12, 13, 14, 500, 14 + 999, s.dane.size() - 10, s.dane.size() - 1};
    for (qsizetype p : pozycje) {
        QByteArray zmienione = s.dane;
        zmienione[p] = char(zmienione[p] ^ 0x01);
        EXPECT_FALSE(Deszyfruj(zmienione, haslo).ok) << "byte " << p;
        EXPECT_TRUE(TEncryption::DecryptBuffer(zmienione, haslo).isEmpty()) << "byte " << p;
    }
    // The 41- and 39-byte passwords keep mode 2 and its header size; "abc" and the empty one fall
    // into mode 1, whose header is 4 bytes shorter.
    for (const QByteArray &zle : {Haslo(41), Haslo(39), QByteArray("abc"), QByteArray()}) {
        EXPECT_FALSE(Deszyfruj(s.dane, zle).ok) << zle.constData();
        // Filled beforehand to prove that a failed call empties the output instead of leaving old
        // content.
        QByteArray wynik("x");
        EXPECT_FALSE(TEncryption::DecryptBuffer(s.dane, zle, wynik));
        EXPECT_TRUE(wynik.isEmpty());
    }
}

TEST(Encryption, ShortAndTruncatedStreamsFail)
{
    const QByteArray haslo("haslo");
    const TWynik puste = Szyfruj(QByteArray(), haslo);
    ASSERT_TRUE(puste.ok);
    ASSERT_EQ(puste.dane.size(), 8 + 2 + 10);
    EXPECT_TRUE(Deszyfruj(puste.dane, haslo).ok);
    // One byte less than header plus trailer, the smallest stream there can be.
    EXPECT_FALSE(Deszyfruj(puste.dane.left(19), haslo).ok);
    EXPECT_FALSE(Deszyfruj(QByteArray(), haslo).ok);

    const TWynik s = Szyfruj(Losowe(5000, 1), haslo);
    ASSERT_TRUE(s.ok);
    EXPECT_FALSE(Deszyfruj(s.dane.left(s.dane.size() - 1), haslo).ok);
    // The caller claims more bytes than the source holds: ends with false, does not wait.
    EXPECT_FALSE(Deszyfruj(s.dane, haslo, TCrypt::DefaultBufSize, s.dane.size() + 100).ok);
    // Shorter length than the stream: the trailer is read from the wrong place.
    EXPECT_FALSE(Deszyfruj(s.dane, haslo, TCrypt::DefaultBufSize, s.dane.size() - 1).ok);
}

TEST(Encryption, PasswordsOver128BytesAreRefused)
{
    const TWynik dobre = Szyfruj("x", Haslo(128));
    ASSERT_TRUE(dobre.ok);
    EXPECT_TRUE(Deszyfruj(dobre.dane, Haslo(128)).ok);

    const TWynik zle = Szyfruj("x", Haslo(129));
    EXPECT_FALSE(zle.ok);
    EXPECT_TRUE(zle.dane.isEmpty());
    EXPECT_FALSE(Deszyfruj(dobre.dane, Haslo(129)).ok);
}

TEST(Encryption, VerifyOnlyAndProgress)
{
    const QByteArray jawne = Losowe(600000, 9);
    TEncryption e("haslo");
    std::vector<qint64> postep;
    e.FOnProgress = [&](TEncryption *, TFileAction a, qint64 n) {
        EXPECT_EQ(a, acEncrypt);
        postep.push_back(n);
    };
    const TWynik s = PrzezBufory(jawne, [&](QIODevice *z, QIODevice *c) { return e.EncryptStream(z, c); });
    ASSERT_TRUE(s.ok);
    // The callback gets the running total after each buffer, not the size of the step: two full
    // buffers of 262144, then the last 75712 bytes bring it to 600000.
    EXPECT_EQ(postep, (std::vector<qint64>{262144, 524288, 600000}));

    QBuffer odczyt;
    odczyt.setData(s.dane);
    odczyt.open(QIODevice::ReadOnly);
    TEncryption d("haslo");
    // With a null target the stream is checked but no plaintext is written.
    EXPECT_TRUE(d.DecryptStream(&odczyt, nullptr, s.dane.size()));
}
