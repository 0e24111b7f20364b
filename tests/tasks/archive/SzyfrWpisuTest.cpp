/*
 * Entries encrypted by TSzyfrWpisu are checked against 7-Zip in both directions and by reading
 * them back with the same class. For one entry the order is fixed: Wyprowadz makes the keys,
 * Zacznij gives the header, Szyfruj or Odszyfruj changes the data in place, and Zakoncz gives the
 * code stored after the data. The fixture lays such entries out as a ZIP on disk, and the tests
 * that run 7zz are skipped where it is not installed. TKluczeWpisow, which prepares keys on worker
 * threads, is tested apart from the archive.
 */
#include "tasks/archive/SzyfrWpisu.h"

#include "tasks/archive/KluczeWpisow.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// ZIP numbers are stored low byte first, so 0x5A21 is written as 21 5A. Bits above the sixteenth
// are dropped.
void U16(std::string &S, unsigned V)
{
    S += char(V & 0xFF);
    S += char((V >> 8) & 0xFF);
}

// The low half goes first, so 0x04034b50 comes out as 50 4B 03 04, the "PK" signature of a local
// header.
void U32(std::string &S, unsigned long V)
{
    U16(S, unsigned(V & 0xFFFF));
    U16(S, unsigned((V >> 16) & 0xFFFF));
}

// ZIP method 8 holds raw Deflate, hence the -15. deflateBound is asked after deflateInit2 because
// it depends on those settings, and a buffer of that size lets one Z_FINISH call complete the
// stream. Empty input still gives a short, non-empty stream.
std::string Deflate(const std::string &Dane)
{
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string wynik(deflateBound(&z, uLong(Dane.size())), '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(Dane.data()));
    z.avail_in = uInt(Dane.size());
    z.next_out = reinterpret_cast<Bytef *>(wynik.data());
    z.avail_out = uInt(wynik.size());
    deflate(&z, Z_FINISH);
    wynik.resize(z.total_out);
    deflateEnd(&z);
    return wynik;
}

struct TPlik
{
    std::string Nazwa;
    std::string Tresc;
    bool Kompresuj = true;
};

struct TEncrypted
{
    std::string Archiwum;
    // Raw salt bytes in the order of the entries, kept for the test that compares them.
    std::vector<std::string> Sole;
};

// A ZIP whose entries are encrypted by TSzyfrWpisu: the container is laid out here by hand,
// so the check is of the cipher and the AE-2 fields alone.
TEncrypted Zbuduj(const std::vector<TPlik> &Pliki, const std::string &Haslo)
{
    TEncrypted w;
    std::string centralny;
    for (const TPlik &p : Pliki) {
        // The real compression method goes only into the extra field built by PoleDodatkowe. The
        // header carries TSzyfrWpisu::Metoda in its place, and a reader learns from the extra
        // field whether to inflate after decrypting.
        const std::uint16_t metoda = p.Kompresuj ? 8 : 0;
        std::string dane = p.Kompresuj ? Deflate(p.Tresc) : p.Tresc;
        TSzyfrWpisu::TKlucze klucze;
        TSzyfrWpisu szyfr;
        unsigned char naglowek[TSzyfrWpisu::Naglowek];
        unsigned char stopka[TSzyfrWpisu::Stopka];
        EXPECT_TRUE(TSzyfrWpisu::Wyprowadz(Haslo, klucze));
        EXPECT_TRUE(szyfr.Zacznij(klucze, naglowek));
        // Compression has to come before this, since encrypted bytes no longer compress. Zakoncz
        // follows once all the data have passed through, because the authentication code depends
        // on every encrypted byte.
        szyfr.Szyfruj(reinterpret_cast<unsigned char *>(dane.data()), dane.size());
        EXPECT_TRUE(szyfr.Zakoncz(stopka));
        w.Sole.emplace_back(reinterpret_cast<const char *>(klucze.Sol), TSzyfrWpisu::DlugoscSoli);
        const std::string calosc = std::string(reinterpret_cast<const char *>(naglowek), sizeof naglowek)
                                   + dane
                                   + std::string(reinterpret_cast<const char *>(stopka), sizeof stopka);
        const std::string pole = TSzyfrWpisu::PoleDodatkowe(metoda);
        // Taken before the entry is appended, so it is the offset of this local header, which the
        // central record needs.
        const unsigned long przesuniecie = w.Archiwum.size();
        std::string lokalny;
        U32(lokalny, 0x04034b50);
        U16(lokalny, 51);
        U16(lokalny, 0x0801); // encrypted, UTF-8 name
        U16(lokalny, TSzyfrWpisu::Metoda);
        U16(lokalny, 0);
        U16(lokalny, 0x5A21);
        U32(lokalny, 0); // AE-2 leaves the CRC out
        // The compressed size counts the encryption header and the trailing code as well as the
        // data; the uncompressed size is that of the plain content.
        U32(lokalny, calosc.size());
        U32(lokalny, p.Tresc.size());
        U16(lokalny, unsigned(p.Nazwa.size()));
        U16(lokalny, unsigned(pole.size()));
        w.Archiwum += lokalny + p.Nazwa + pole + calosc;
        U32(centralny, 0x02014b50);
        U16(centralny, 0x031E);
        // Skips the 4-byte signature and copies the next 26 bytes, from the version needed to the
        // extra field length. The central record has the same fields in the same order after its
        // own signature and the "made by" version.
        centralny += lokalny.substr(4, 26);
        U16(centralny, 0);
        U16(centralny, 0);
        U16(centralny, 0);
        // The upper 16 bits hold the Unix mode, here a regular file with rw-r--r--. They are read
        // that way because the high byte of 0x031E above names Unix as the host.
        U32(centralny, 0100644UL << 16);
        U32(centralny, przesuniecie);
        centralny += p.Nazwa + pole;
    }
    // Offset of the central directory, taken before the directory is appended; the end record
    // below stores it after the directory's size.
    const unsigned long poczatek = w.Archiwum.size();
    w.Archiwum += centralny;
    U32(w.Archiwum, 0x06054b50);
    // One 32-bit zero fills two 16-bit disk numbers.
    U32(w.Archiwum, 0);
    U16(w.Archiwum, unsigned(Pliki.size()));
    U16(w.Archiwum, unsigned(Pliki.size()));
    U32(w.Archiwum, centralny.size());
    U32(w.Archiwum, poczatek);
    U16(w.Archiwum, 0);
    return w;
}

struct TWynik
{
    // Stays -1 when the program did not start, did not finish in time or crashed, so it can't be
    // taken for exit code 0.
    int Kod = -1;
    QByteArray Wyjscie;
};

TWynik Uruchom(const QString &Program, const QStringList &Argumenty)
{
    // Waits up to two minutes. Only standard output is returned; messages on standard error are
    // left out, so extracted data can be compared byte for byte.
    QProcess p;
    p.start(Program, Argumenty);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

class TSzyfrWpisuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        std::string duzy;
        for (int i = 0; i < 20000; ++i)
            duzy += "wiersz " + std::to_string(i) + " zażółć gęślą jaźń\n";
        // The three entries cover a large compressed text under a non-ASCII name, a stored entry
        // and an empty one. The explicit length 4 is needed because the second content has a zero
        // byte in it, at which a plain C string would end.
        fPliki = {{"Zażółć.txt", duzy, true},
                  {"losowe.bin", std::string("\x01\xFF\x00\x7F", 4), false},
                  {"pusty.txt", std::string(), true}};
        fArchiwum = fDir.filePath(QStringLiteral("szyfr.zip"));
        fZbudowane = Zbuduj(fPliki, "tajne hasło");
        QFile f(fArchiwum);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fZbudowane.Archiwum.data(), qint64(fZbudowane.Archiwum.size()));
    }

    QTemporaryDir fDir;
    std::vector<TPlik> fPliki;
    QString fArchiwum;
    TEncrypted fZbudowane;
};

TEST_F(TSzyfrWpisuTest, SevenZipOpensEveryEntryWithThePasswordOnly)
{
    if (QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("command -v 7zz >/dev/null")})
        != 0)
        GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
    EXPECT_EQ(
        Uruchom(QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-ptajne hasło"), fArchiwum}).Kod,
        0);
    EXPECT_NE(Uruchom(QStringLiteral("7zz"), {QStringLiteral("t"), QStringLiteral("-pinne"), fArchiwum}).Kod,
              0);
    for (const TPlik &p : fPliki) {
        // With -so the entry is written to standard output, so what 7zz decrypted is compared
        // directly with the content, without files in between.
        const TWynik w = Uruchom(QStringLiteral("7zz"),
                                 {QStringLiteral("x"), QStringLiteral("-so"), QStringLiteral("-ptajne hasło"),
                                  fArchiwum, QString::fromStdString(p.Nazwa)});
        EXPECT_EQ(w.Kod, 0) << p.Nazwa;
        EXPECT_EQ(w.Wyjscie.toStdString(), p.Tresc) << p.Nazwa;
    }
}

// The other way round: an AES-256 entry that 7-Zip wrote is decrypted here (its raw bytes read
// through libzip, whose own AES reading fails every authentication code on Debian 12's 1.7.3).
// 7-Zip takes only ASCII passwords when it writes a ZIP.
TEST_F(TSzyfrWpisuTest, DecryptsWhatSevenZipWrote)
{
    if (QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("command -v 7zz >/dev/null")})
        != 0)
        GTEST_SKIP() << "7zz (Debian package 7zip) is not installed";
    const QString zrodlo = fDir.filePath(QStringLiteral("tekst.txt"));
    {
        // The inner block closes the file, and so flushes it, before 7zz reads it.
        QFile f(zrodlo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fPliki[0].Tresc.data(), qint64(fPliki[0].Tresc.size()));
    }
    const QString obce = fDir.filePath(QStringLiteral("7zz.zip"));
    ASSERT_EQ(Uruchom(QStringLiteral("7zz"),
                      {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mem=AES256"),
                       QStringLiteral("-pTajne haslo 7"), obce, zrodlo})
                  .Kod,
              0);
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(obce).constData(), ZIP_RDONLY, &blad);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    // Decides the last step of this test: for 8 the decrypted bytes are inflated, otherwise they
    // are compared as they are.
    const int metoda = st.comp_method;
    std::string surowe;
    // ZIP_FL_ENCRYPTED gives the stored bytes undecrypted: the salt and password check first, then
    // the ciphertext, then the authentication code.
    zip_file_t *f = zip_fopen_index(z, 0, ZIP_FL_ENCRYPTED);
    ASSERT_NE(f, nullptr);
    char bufor[65536];
    zip_int64_t n;
    while ((n = zip_fread(f, bufor, sizeof bufor)) > 0)
        surowe.append(bufor, size_t(n));
    zip_fclose(f);
    zip_discard(z);
    // Without this check the subtraction that gives the ciphertext length below could wrap round
    // to a huge unsigned number.
    ASSERT_GT(surowe.size(), size_t(TSzyfrWpisu::Naglowek + TSzyfrWpisu::Stopka));

    TSzyfrWpisu::TKlucze klucze;
    // The entry begins with its salt, so the start of the raw bytes serves as the salt argument.
    // The same salt and password must lead to the keys 7-Zip used.
    ASSERT_TRUE(TSzyfrWpisu::Wyprowadz("Tajne haslo 7",
                                       reinterpret_cast<const unsigned char *>(surowe.data()), klucze));
    TSzyfrWpisu szyfr;
    unsigned char naglowek[TSzyfrWpisu::Naglowek];
    ASSERT_TRUE(szyfr.Zacznij(klucze, naglowek));
    // Zacznij rebuilds the header from the keys. Since the salt was copied from the entry, a
    // difference here points to the password check value, and so to the key derivation.
    ASSERT_EQ(std::memcmp(naglowek, surowe.data(), TSzyfrWpisu::Naglowek), 0) << "password check";
    std::string dane =
        surowe.substr(TSzyfrWpisu::Naglowek, surowe.size() - TSzyfrWpisu::Naglowek - TSzyfrWpisu::Stopka);
    szyfr.Odszyfruj(reinterpret_cast<unsigned char *>(dane.data()), dane.size());
    unsigned char kod[TSzyfrWpisu::Stopka];
    ASSERT_TRUE(szyfr.Zakoncz(kod));
    // The code comes last in the entry. It is compared only after Odszyfruj has taken in all the
    // ciphertext, on which it depends.
    EXPECT_EQ(std::memcmp(kod, surowe.data() + surowe.size() - TSzyfrWpisu::Stopka, sizeof kod), 0);

    std::string tresc = dane;
    if (metoda == 8) {
        // One byte more than expected, so that output which is too long is noticed and not cut to
        // the right size.
        tresc.assign(fPliki[0].Tresc.size() + 1, '\0');
        z_stream s{};
        inflateInit2(&s, -15);
        s.next_in = reinterpret_cast<Bytef *>(dane.data());
        s.avail_in = uInt(dane.size());
        s.next_out = reinterpret_cast<Bytef *>(tresc.data());
        s.avail_out = uInt(tresc.size());
        EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
        tresc.resize(s.total_out);
        inflateEnd(&s);
    }
    EXPECT_EQ(tresc, fPliki[0].Tresc);
}

// CTR keystreams repeat when a salt does: every entry draws its own.
TEST_F(TSzyfrWpisuTest, EveryEntryHasItsOwnSalt)
{
    ASSERT_EQ(fZbudowane.Sole.size(), fPliki.size());
    // Compares all pairs, not just neighbours, so a salt that comes back later is found too.
    for (size_t i = 0; i < fZbudowane.Sole.size(); ++i)
        for (size_t j = i + 1; j < fZbudowane.Sole.size(); ++j)
            EXPECT_NE(fZbudowane.Sole[i], fZbudowane.Sole[j]);
}

// Keys made ahead on several threads: the queue fills, its threads sleep and wake as the writer
// empties it, every key announced comes once with a salt of its own and the keys of that salt,
// and one more is refused.
TEST(TKluczeWpisow, EveryKeyOnceThroughAFullQueue)
{
    // More than two full queues with a part of one left over, so the threads have to refill it
    // after it was full and then stop at a count that is no multiple of ZAPAS.
    const std::size_t Ile = 2 * TKluczeWpisow::ZAPAS + 7;
    TKluczeWpisow Klucze("hasło kopii", Ile, 4);
    const auto Termin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits for the queue to fill before any key is taken. The deadline turns threads that stall
    // into a failed assertion below in place of an endless loop, and the steady clock is not moved
    // by changes of the system time.
    while (Klucze.Gotowe() < TKluczeWpisow::ZAPAS && std::chrono::steady_clock::now() < Termin)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(Klucze.Gotowe(), TKluczeWpisow::ZAPAS);
    std::set<std::string> Sole;
    std::string Blad;
    for (std::size_t i = 0; i < Ile; ++i) {
        const auto K = Klucze.Wez(Blad);
        ASSERT_NE(K, nullptr) << i << ": " << Blad;
        Sole.insert(std::string(reinterpret_cast<const char *>(K->Sol), sizeof K->Sol));
        // Deriving keys a second time costs as much as the first, so one key in 97 is compared
        // with a fresh derivation from its salt.
        if (i % 97 == 0) {
            TSzyfrWpisu::TKlucze Wzor;
            ASSERT_TRUE(TSzyfrWpisu::Wyprowadz("hasło kopii", K->Sol, Wzor));
            EXPECT_EQ(std::memcmp(Wzor.Material, K->Material, sizeof Wzor.Material), 0) << i;
        }
    }
    // A set drops duplicates, so its size equals Ile only if no salt came twice.
    EXPECT_EQ(Sole.size(), Ile);
    EXPECT_EQ(Klucze.Wez(Blad), nullptr);
    EXPECT_EQ(Blad, "szyfrowanie: zabrakło kluczy");
}

// A flipped ciphertext byte changes the authentication code, and the same salt and password give
// the same keys when an entry is read back.
TEST(TSzyfrWpisu, ReadingBackChecksTheCode)
{
    TSzyfrWpisu::TKlucze klucze;
    ASSERT_TRUE(TSzyfrWpisu::Wyprowadz("hasło", klucze));
    std::string dane(100000, 'x');
    TSzyfrWpisu pisz;
    unsigned char naglowek[TSzyfrWpisu::Naglowek];
    unsigned char kod[TSzyfrWpisu::Stopka];
    ASSERT_TRUE(pisz.Zacznij(klucze, naglowek));
    pisz.Szyfruj(reinterpret_cast<unsigned char *>(dane.data()), dane.size());
    ASSERT_TRUE(pisz.Zakoncz(kod));

    // The first round reads the data intact, the second with one bit changed in byte 54321. In CTR
    // mode that bit alters only the same bit of the plaintext, so the header still matches while
    // the code and the content do not.
    for (const bool uszkodz : {false, true}) {
        std::string odczyt = dane;
        if (uszkodz)
            odczyt[54321] ^= 0x10;
        TSzyfrWpisu::TKlucze ponownie;
        // The header starts with the salt, so a reader needs only the password and the stored
        // header to get the keys again.
        ASSERT_TRUE(TSzyfrWpisu::Wyprowadz("hasło", naglowek, ponownie));
        TSzyfrWpisu czytaj;
        unsigned char naglowek2[TSzyfrWpisu::Naglowek];
        unsigned char kod2[TSzyfrWpisu::Stopka];
        ASSERT_TRUE(czytaj.Zacznij(ponownie, naglowek2));
        EXPECT_EQ(std::string(reinterpret_cast<char *>(naglowek), sizeof naglowek),
                  std::string(reinterpret_cast<char *>(naglowek2), sizeof naglowek2));
        czytaj.Odszyfruj(reinterpret_cast<unsigned char *>(odczyt.data()), odczyt.size());
        ASSERT_TRUE(czytaj.Zakoncz(kod2));
        // Both comparisons must come out equal for the intact copy and unequal for the damaged
        // one, hence !uszkodz as the expected value.
        EXPECT_EQ(std::memcmp(kod, kod2, sizeof kod) == 0, !uszkodz);
        EXPECT_EQ(odczyt == std::string(100000, 'x'), !uszkodz);
    }
}

} // namespace
