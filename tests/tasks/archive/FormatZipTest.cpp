/*
 * Checks the ZIP headers, end records, DOS times, state records and name flag that the format code
 * produces. Records are built as strings in memory and read back at fixed byte offsets, so sizes
 * and offsets of several GiB need no real data. One test also joins its records into a file and
 * has outside tools read it. The fixture sets the time zone for the whole process before the first
 * test, and the tests that convert local times run under it.
 */
#include "tasks/archive/FormatZip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

namespace {

// Reads through the format's own reader without checking bounds, so the field must lie wholly
// inside `B`; W32 and W64 ask the same.
std::uint32_t W16(const std::string &B, std::size_t Gdzie)
{
    return TFormatZip::Wez16(reinterpret_cast<const unsigned char *>(B.data()) + Gdzie);
}
std::uint32_t W32(const std::string &B, std::size_t Gdzie)
{
    return TFormatZip::Wez32(reinterpret_cast<const unsigned char *>(B.data()) + Gdzie);
}
std::uint64_t W64(const std::string &B, std::size_t Gdzie)
{
    return TFormatZip::Wez64(reinterpret_cast<const unsigned char *>(B.data()) + Gdzie);
}

// Turns a calendar time in the current zone into a time_t. `std::tm` counts years from 1900 and
// months from 0, so July 2026 goes in as 126 and 6; a tm_isdst of -1 leaves it to mktime to decide
// whether summer time applies.
std::time_t Lokalny(int Rok, int Miesiac, int Dzien, int Godzina, int Minuta, int Sekunda)
{
    std::tm Tm{};
    Tm.tm_year = Rok - 1900;
    Tm.tm_mon = Miesiac - 1;
    Tm.tm_mday = Dzien;
    Tm.tm_hour = Godzina;
    Tm.tm_min = Minuta;
    Tm.tm_sec = Sekunda;
    Tm.tm_isdst = -1;
    return std::mktime(&Tm);
}

class FormatZip : public ::testing::Test
{
protected:
    // Runs once, ahead of the suite's first test. The 1 replaces a TZ that is already set, and
    // tzset makes the C library take up the new value; a zone with summer time is needed for the
    // July case in the CzasDos test.
    static void SetUpTestSuite()
    {
        ::setenv("TZ", "Europe/Warsaw", 1);
        ::tzset();
    }
};

// Waits up to two minutes for the program and returns its exit code. A crash gives -1, which
// cannot be mistaken for the 0 that the tests expect.
int Narzedzie(const QString &Program, const QStringList &Argumenty, QByteArray *Wyjscie = nullptr)
{
    QProcess P;
    P.start(Program, Argumenty);
    P.waitForFinished(120000);
    if (Wyjscie)
        *Wyjscie = P.readAllStandardOutput();
    return P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
}

} // namespace

// One stored entry, byte by byte where the format puts each field, then read by the tools.
TEST_F(FormatZip, ArchiwumJednegoWpisu)
{
    // The four Polish letters take two bytes each in UTF-8, so the name is 14 bytes long. The
    // local header is then 44 bytes, the data ends at 48, where the directory starts, and the
    // 60-byte central record puts the end record at 108.
    const std::string Nazwa = "zażółć.txt", Dane = "abc\n";
    TFormatZip::TNaglowek H;
    TFormatZip::CzasDos(Lokalny(2016, 3, 4, 22, 0, 11), H);
    if (TFormatZip::FlagaUtf8(Nazwa))
        H.Flagi |= 1u << 11;
    H.Crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(Dane.data()), 4));
    H.Rozmiar = H.Skompresowany = Dane.size();
    const std::string Lok = TFormatZip::NaglowekLokalny(H, Nazwa, std::string());
    std::string Spis;
    TFormatZip::DopiszCentralny(Spis, H, Nazwa, 0100644, std::string());
    const std::uint64_t Pocz = Lok.size() + Dane.size();
    const std::string Koniec = TFormatZip::Zakonczenie(1, Spis.size(), Pocz, Pocz + Spis.size());

    // DOS time counts seconds in twos, so 11 s is kept as 5; the year counts from 1980, so 2016 is
    // kept as 36.
    const std::uint32_t Czas = 22u << 11 | 0u << 5 | 5u, Data = (2016u - 1980u) << 9 | 3u << 5 | 4u;
    // A wrong length stops the test here, before the fixed offsets below are read. The same holds
    // for the other size assertions.
    ASSERT_EQ(Lok.size(), 30 + Nazwa.size());
    EXPECT_EQ(W32(Lok, 0), 0x04034b50u);
    EXPECT_EQ(W16(Lok, 4), 10u); // version needed: stored
    EXPECT_EQ(W16(Lok, 6), 1u << 11);
    EXPECT_EQ(W16(Lok, 8), 0u);
    EXPECT_EQ(W16(Lok, 10), Czas);
    EXPECT_EQ(W16(Lok, 12), Data);
    EXPECT_EQ(W32(Lok, 14), H.Crc);
    EXPECT_EQ(W32(Lok, 18), 4u);
    EXPECT_EQ(W32(Lok, 22), 4u);
    EXPECT_EQ(W16(Lok, 26), Nazwa.size());
    EXPECT_EQ(W16(Lok, 28), 0u);
    EXPECT_EQ(Lok.substr(30), Nazwa);

    // The central record has a "made by" field ahead of the version needed, so the fields both
    // headers share lie two bytes further on here, up to the extra field's length.
    ASSERT_EQ(Spis.size(), 46 + Nazwa.size());
    EXPECT_EQ(W32(Spis, 0), 0x02014b50u);
    EXPECT_EQ(W16(Spis, 4), 3u << 8 | 63u); // made by Unix, 6.3
    EXPECT_EQ(W16(Spis, 6), 10u);
    EXPECT_EQ(W16(Spis, 8), 1u << 11);
    EXPECT_EQ(W16(Spis, 12), Czas);
    EXPECT_EQ(W16(Spis, 14), Data);
    EXPECT_EQ(W32(Spis, 16), H.Crc);
    EXPECT_EQ(W32(Spis, 20), 4u);
    EXPECT_EQ(W32(Spis, 24), 4u);
    EXPECT_EQ(W16(Spis, 28), Nazwa.size());
    EXPECT_EQ(W16(Spis, 30), 0u);
    EXPECT_EQ(W16(Spis, 32), 0u);
    // The Unix mode sits in the upper 16 bits of the external attributes.
    EXPECT_EQ(W32(Spis, 38), 0100644u << 16);
    EXPECT_EQ(W32(Spis, 42), 0u);
    EXPECT_EQ(Spis.substr(46), Nazwa);

    ASSERT_EQ(Koniec.size(), 22u);
    EXPECT_EQ(W32(Koniec, 0), 0x06054b50u);
    EXPECT_EQ(W16(Koniec, 8), 1u);
    EXPECT_EQ(W16(Koniec, 10), 1u);
    EXPECT_EQ(W32(Koniec, 12), Spis.size());
    EXPECT_EQ(W32(Koniec, 16), Pocz);
    EXPECT_EQ(W16(Koniec, 20), 0u);

    QTemporaryDir T;
    const QString Plik = T.filePath(QStringLiteral("jeden.zip"));
    // The file is closed before the tools start, so that no bytes are left in the buffer of `F`.
    QFile F(Plik);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    const std::string Calosc = Lok + Dane + Spis + Koniec;
    F.write(Calosc.data(), static_cast<qint64>(Calosc.size()));
    F.close();
    QByteArray Wyjscie;
    EXPECT_EQ(Narzedzie(QStringLiteral("unzip"), {QStringLiteral("-p"), Plik}, &Wyjscie), 0);
    EXPECT_EQ(Wyjscie.toStdString(), Dane);
    EXPECT_EQ(Narzedzie(QStringLiteral("7zz"), {QStringLiteral("t"), Plik}), 0);
}

// ZIP64 in an entry: sizes that may pass 4 GiB go into the extra field of both headers.
TEST_F(FormatZip, Zip64Rozmiarow)
{
    // Just the headers are made; the 5 GiB and 4 GiB + 7 sizes are numbers with no data behind
    // them.
    TFormatZip::TNaglowek H;
    H.Metoda = TFormatZip::METODA_DEFLATE;
    H.Zip64 = true;
    H.Rozmiar = 5ull << 30;
    H.Skompresowany = (4ull << 30) + 7;
    // The length is given because the field holds zero bytes, at which a plain C string would end.
    const std::string Stan("\x54\x5A\x00\x00", 4); // an empty private field
    const std::string Lok = TFormatZip::NaglowekLokalny(H, "d", Stan);
    EXPECT_EQ(W16(Lok, 4), 45u);
    EXPECT_EQ(W32(Lok, 18), 0xFFFFFFFFu);
    EXPECT_EQ(W32(Lok, 22), 0xFFFFFFFFu);
    // 20 is a 4-byte id and length plus two 8-byte sizes. With a one-byte name the extra field
    // starts at 31, its values lie at 35 and 43, and the private field follows at 51; in the
    // central record all of this lies 16 bytes further on.
    EXPECT_EQ(W16(Lok, 28), 20u + Stan.size());
    EXPECT_EQ(W16(Lok, 31), 1u); // ZIP64 extra field first
    EXPECT_EQ(W16(Lok, 33), 16u);
    EXPECT_EQ(W64(Lok, 35), H.Rozmiar);
    EXPECT_EQ(W64(Lok, 43), H.Skompresowany);
    EXPECT_EQ(Lok.substr(51), Stan);

    std::string Spis;
    TFormatZip::DopiszCentralny(Spis, H, "d", 0100600, Stan);
    EXPECT_EQ(W16(Spis, 6), 45u);
    EXPECT_EQ(W32(Spis, 20), 0xFFFFFFFFu);
    EXPECT_EQ(W32(Spis, 24), 0xFFFFFFFFu);
    EXPECT_EQ(W32(Spis, 42), 0u); // the offset fits: not in the extra field
    EXPECT_EQ(W16(Spis, 30), 20u + Stan.size());
    EXPECT_EQ(W16(Spis, 47), 1u);
    EXPECT_EQ(W16(Spis, 49), 16u);
    EXPECT_EQ(W64(Spis, 51), H.Rozmiar);
    EXPECT_EQ(W64(Spis, 59), H.Skompresowany);
    EXPECT_EQ(Spis.substr(67), Stan);
}

// ZIP64 of the archive: an entry past 4 GiB keeps its offset in the central record's extra
// field, and the end records for that directory (or for 65535 entries or more) are ZIP64 ones.
TEST_F(FormatZip, Zip64PolozeniaIKonca)
{
    TFormatZip::TNaglowek H;
    // Only the offset passes 4 GiB. A local header does not hold its own offset, so it stays a
    // plain version 10 one, while the central record needs version 45 and a 12-byte extra field: 4
    // bytes of id and length, then the 8-byte offset.
    H.Polozenie = 6ull << 30;
    H.Rozmiar = H.Skompresowany = 3;
    const std::string Lok = TFormatZip::NaglowekLokalny(H, "x", std::string());
    EXPECT_EQ(W16(Lok, 4), 10u);
    EXPECT_EQ(W16(Lok, 28), 0u);
    std::string Spis;
    TFormatZip::DopiszCentralny(Spis, H, "x", 0100644, std::string());
    EXPECT_EQ(W16(Spis, 6), 45u);
    EXPECT_EQ(W32(Spis, 20), 3u);
    EXPECT_EQ(W32(Spis, 42), 0xFFFFFFFFu);
    EXPECT_EQ(W16(Spis, 30), 12u);
    EXPECT_EQ(W16(Spis, 47), 1u);
    EXPECT_EQ(W16(Spis, 49), 8u);
    EXPECT_EQ(W64(Spis, 51), H.Polozenie);

    const std::uint64_t Pocz = (6ull << 30) + 40, Dl = Spis.size(), Kon = Pocz + Dl;
    const std::string K = TFormatZip::Zakonczenie(1, Dl, Pocz, Kon);
    // The ZIP64 end record lies at 0, its locator at 56 and the ordinary end record at 76.
    ASSERT_EQ(K.size(), 56u + 20u + 22u);
    EXPECT_EQ(W32(K, 0), 0x06064b50u);
    // The record's stated size leaves out its first 12 bytes, the signature and this field: 56 -
    // 12 = 44.
    EXPECT_EQ(W64(K, 4), 44u);
    EXPECT_EQ(W16(K, 14), 45u);
    EXPECT_EQ(W64(K, 24), 1u);
    EXPECT_EQ(W64(K, 32), 1u);
    EXPECT_EQ(W64(K, 40), Dl);
    EXPECT_EQ(W64(K, 48), Pocz);
    EXPECT_EQ(W32(K, 56), 0x07064b50u);
    // The locator points at the ZIP64 end record, which starts right where the directory ends.
    EXPECT_EQ(W64(K, 64), Kon);
    EXPECT_EQ(W32(K, 72), 1u);
    EXPECT_EQ(W32(K, 76), 0x06054b50u);
    EXPECT_EQ(W16(K, 86), 1u);
    // Only a value that does not fit is replaced by the marker: the directory's size stays
    // readable here, its start does not.
    EXPECT_EQ(W32(K, 88), Dl);
    EXPECT_EQ(W32(K, 92), 0xFFFFFFFFu);

    const std::string Wiele = TFormatZip::Zakonczenie(70000, 100, 200, 300);
    ASSERT_EQ(Wiele.size(), 98u);
    EXPECT_EQ(W64(Wiele, 32), 70000u);
    EXPECT_EQ(W16(Wiele, 84), 0xFFFFu);
    EXPECT_EQ(W16(Wiele, 86), 0xFFFFu);
    EXPECT_EQ(W32(Wiele, 92), 200u);
    // 65534 is the last count that fits the short end record, as 0xFFFF in the 16-bit field is the
    // ZIP64 marker.
    EXPECT_EQ(TFormatZip::Zakonczenie(65534, 100, 200, 300).size(), 22u);
}

TEST_F(FormatZip, CzasDos)
{
    TFormatZip::TNaglowek H;
    // DOS dates cannot go below 1980, so an earlier time becomes midnight on 1 January 1980: year
    // 0, month 1, day 1.
    TFormatZip::CzasDos(Lokalny(1979, 12, 31, 23, 59, 59), H);
    EXPECT_EQ(H.Data, 1u << 5 | 1u);
    EXPECT_EQ(H.Czas, 0u);
    TFormatZip::CzasDos(Lokalny(2026, 7, 1, 12, 30, 58), H); // summer time: the local hour
    EXPECT_EQ(H.Czas, 12u << 11 | 30u << 5 | 29u);
    EXPECT_EQ(H.Data, 46u << 9 | 7u << 5 | 1u);
}

TEST_F(FormatZip, RekordStanu)
{
    const TFormatZip::TPolaStanu Pola{1, 2, 3, 4, 5};
    std::string B;
    TFormatZip::DopiszStan(B, Pola, 6, TFormatZip::METODA_DEFLATE);
    ASSERT_EQ(B.size(), 4 + TFormatZip::DL_STANU);
    EXPECT_EQ(W16(B, 0), TFormatZip::ID_STANU);
    EXPECT_EQ(W16(B, 2), TFormatZip::DL_STANU);
    // CzytajStan takes the field's content without its 4-byte id and length. `P` points into `B`,
    // so the later write to `B[4]` changes the first byte it reads.
    auto *P = reinterpret_cast<const unsigned char *>(B.data()) + 4;
    TFormatZip::TPolaStanu Odczytane{};
    std::uint16_t Metoda = 0;
    ASSERT_TRUE(TFormatZip::CzytajStan(P, TFormatZip::DL_STANU, 6, Odczytane, Metoda));
    EXPECT_EQ(Odczytane, Pola);
    EXPECT_EQ(Metoda, TFormatZip::METODA_DEFLATE);
    EXPECT_FALSE(TFormatZip::CzytajStan(P, TFormatZip::DL_STANU, 9, Odczytane, Metoda)); // another level
    EXPECT_FALSE(TFormatZip::CzytajStan(P, TFormatZip::DL_STANU - 1, 6, Odczytane, Metoda));
    B[4] = 2; // another version
    EXPECT_FALSE(TFormatZip::CzytajStan(P, TFormatZip::DL_STANU, 6, Odczytane, Metoda));
}

TEST_F(FormatZip, FlagaUtf8)
{
    EXPECT_TRUE(TFormatZip::FlagaUtf8("zażółć/gęślą.txt"));
    EXPECT_FALSE(TFormatZip::FlagaUtf8("ascii/only.txt"));
    // 0xE9 would begin a three-byte UTF-8 sequence, but a plain "t" follows; in the next case the
    // name ends before the second byte that 0xC5 calls for. Neither is valid UTF-8, so the flag
    // must stay off.
    EXPECT_FALSE(TFormatZip::FlagaUtf8("latin1 \xE9t\xE9"));
    EXPECT_FALSE(TFormatZip::FlagaUtf8("cut \xC5"));
}
