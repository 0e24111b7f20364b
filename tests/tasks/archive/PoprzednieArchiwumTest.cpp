/*
 * Damages an earlier archive in many ways and checks that a new archive is still written whole,
 * taking from the old one just the entries that remain usable. The fixture writes real files,
 * reads back their identity and times and builds a pattern archive from them; the same
 * descriptions later become the keys of the new entries, so an undamaged record matches. Each case
 * alters a copy of the pattern, opens it alone to see whether it is passed over with a note, then
 * hands it to the writer, whose output is judged by unzip and by contents.
 */
#include "tasks/archive/PoprzednieArchiwum.h"

#include "ArchiwumTestowe.h"
#include "platform/DostepPliku.h"
#include "tasks/archive/ZapisZip.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <unistd.h>

namespace {

// QFile encodes a QString path in the same way, so the POSIX calls and the archive code reach the
// very file that Zapisz wrote.
std::string Bajty(const QString &T)
{
    return QFile::encodeName(T).toStdString();
}

// WriteOnly truncates, so one path can serve case after case with no bytes left from a longer
// predecessor. A failed ASSERT leaves just this helper; the caller carries on with the failure
// recorded.
void Zapisz(const QString &Sciezka, const std::string &Dane)
{
    QFile F(Sciezka);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    ASSERT_EQ(F.write(Dane.data(), static_cast<qint64>(Dane.size())), static_cast<qint64>(Dane.size()));
}

// Kod becomes -1 when unzip was ended by a signal, a value no normal exit gives, so a crash cannot
// pass for success. The output comes back as raw bytes, which lets the caller compare contents
// exactly.
QByteArray Uruchom(const QStringList &Argumenty, int &Kod)
{
    QProcess P;
    P.start(QStringLiteral("unzip"), Argumenty);
    P.waitForFinished(120000);
    Kod = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    return P.readAllStandardOutput();
}

// Three real files, and an earlier archive of them whose records match their state, so that a
// writer would copy both from it while it is sound.
class PoprzednieArchiwum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        // The first file fills more than the reader's window: the later lookups move it on.
        Pliki = {{"a.txt", std::string(3u << 20, 'a') + "pierwszy\n"},
                 {"b.txt", "drugi plik\n"},
                 {"c.txt", "trzeci\n"}};
        // The file has to be on disk before Opisz can read its inode and times. Opisy and
        // PolaPlikow grow together with this loop, so an index into Pliki is valid for both.
        for (const auto &P : Pliki) {
            const QString Sciezka = Folder.filePath(QString::fromStdString(P.first));
            Zapisz(Sciezka, P.second);
            TDostepPliku::TOpis O;
            ASSERT_TRUE(TDostepPliku::Opisz(Bajty(Sciezka), O));
            Opisy.push_back(O);
            // Casting the signed times to unsigned keeps equal times equal, negative ones
            // included. Rewriting a source file after this point would leave its record describing
            // an older state.
            PolaPlikow.push_back({O.Urzadzenie, O.Wezel, O.Rozmiar, static_cast<std::uint64_t>(O.CzasNs),
                                  static_cast<std::uint64_t>(O.ZmianaNs)});
        }
        // Built with the default version of the state records; the damage test builds it anew for
        // each version it tries.
        Wzor = TArchiwumTestowe::Zbuduj(Pliki, PolaPlikow);
    }

    // A new archive of the two files with `Poprzednie` as the earlier one: it must be written,
    // be sound and hold the files' contents whatever the earlier one held.
    void SprawdzNowe(const std::string &Poprzednie, std::size_t Skopiowane, const std::string &Przypadek)
    {
        TZapisZip Z;
        for (std::size_t i = 0; i < Pliki.size(); ++i) {
            TZapisZip::TWpis W;
            W.Sciezka = Bajty(Folder.filePath(QString::fromStdString(Pliki[i].first)));
            W.Nazwa = Pliki[i].first;
            W.Rozmiar = Opisy[i].Rozmiar;
            W.Czas = Opisy[i].Czas;
            W.Tryb = Opisy[i].Tryb;
            // The key repeats the state that the earlier archive's record holds, so a lower count
            // of copied entries points to damage in that archive and not to a changed file.
            W.Klucz.Jest = true;
            W.Klucz.Urzadzenie = Opisy[i].Urzadzenie;
            W.Klucz.Wezel = Opisy[i].Wezel;
            W.Klucz.CzasNs = Opisy[i].CzasNs;
            W.Klucz.ZmianaNs = Opisy[i].ZmianaNs;
            Z.Dodaj(W);
        }
        Z.UzyjPoprzedniego(Poprzednie);
        const QString Nowe = Folder.filePath(QStringLiteral("nowe.zip"));
        // An empty string means success. ASSERT stops here on failure, because the checks below
        // need a finished archive to read.
        ASSERT_EQ(Z.Zapisz(Bajty(Nowe)), std::string()) << Przypadek;
        EXPECT_EQ(Z.Skopiowane(), Skopiowane) << Przypadek;
        int Kod = -1;
        Uruchom({QStringLiteral("-tq"), Nowe}, Kod);
        EXPECT_EQ(Kod, 0) << Przypadek;
        // The unzip test compares each entry with the CRC-32 stored beside it, so wrong contents
        // with a matching sum would pass it. Extracting each file and comparing it with the source
        // text closes that gap.
        for (const auto &P : Pliki) {
            const QByteArray Tresc =
                Uruchom({QStringLiteral("-p"), Nowe, QString::fromStdString(P.first)}, Kod);
            EXPECT_EQ(Tresc.toStdString(), P.second) << Przypadek << ": " << P.first;
        }
    }

    QTemporaryDir Folder;
    std::vector<std::pair<std::string, std::string>> Pliki;
    std::vector<TDostepPliku::TOpis> Opisy;
    std::vector<TFormatZip::TPolaStanu> PolaPlikow;
    TArchiwumTestowe Wzor;
};

TEST_F(PoprzednieArchiwum, UszkodzoneNieZatrzymujaNowegoArchiwum)
{
    using TZmiana = std::function<void(TArchiwumTestowe &)>;
    // The changes made by Centralny read this variable when they run, so the table of cases is
    // built once and still follows the loop that alters it.
    int Wersja = 1; // of the state records
    const auto Centralny = [&Wersja](std::size_t i,
                                     const std::function<void(TFormatZip::TNaglowek &)> &Zmien) {
        // i and Zmien are copied because they are parameters that end with the outer call; Wersja
        // is held by reference because it outlives the table and its current value is wanted.
        return [i, Zmien, &Wersja](TArchiwumTestowe &A) {
            std::vector<TFormatZip::TPolaStanu> Pola;
            std::vector<std::pair<std::string, std::string>> Pliki;
            // Names, contents and state are gathered before A is overwritten. Rebuilding the
            // archive, instead of patching bytes, lets a header take values that need more room
            // than the field they replace.
            for (const auto &W : A.Wpisy) {
                Pola.push_back(W.Pola);
                Pliki.emplace_back(W.Nazwa, W.Dane);
            }
            A = TArchiwumTestowe::Zbuduj(
                Pliki, Pola,
                [&](std::size_t k, TFormatZip::TNaglowek &H) {
                    if (k == i)
                        Zmien(H);
                },
                Wersja);
        };
    };
    // The end record of a ZIP64 archive: a locator pointing at `Z64`, the old end record with
    // its fields saying "look there".
    const auto KoniecZip64 = [](std::uint64_t Z64, std::uint64_t Liczba) {
        return [Z64, Liczba](TArchiwumTestowe &A) {
            std::string K;
            const std::uint64_t Dlugosc = A.Koniec - A.PoczatekSpisu;
            // Cutting at A.Koniec drops the old end record, so Poz below is the place where the
            // directory ends and the new record begins.
            A.Bajty.resize(A.Koniec);
            const std::uint64_t Poz = A.Bajty.size();
            TFormatZip::Dopisz32(K, TFormatZip::SYGN_KONCA64);
            // The length counts what follows this field: two versions of 2 bytes, two disk numbers
            // of 4 and four 64-bit values, 4 + 8 + 32 = 44.
            TFormatZip::Dopisz64(K, 44);
            TFormatZip::Dopisz16(K, 45);
            TFormatZip::Dopisz16(K, 45);
            TFormatZip::Dopisz32(K, 0);
            TFormatZip::Dopisz32(K, 0);
            TFormatZip::Dopisz64(K, Liczba);
            TFormatZip::Dopisz64(K, Liczba);
            TFormatZip::Dopisz64(K, Dlugosc);
            TFormatZip::Dopisz64(K, A.PoczatekSpisu);
            TFormatZip::Dopisz32(K, TFormatZip::SYGN_LOKATORA64);
            TFormatZip::Dopisz32(K, 0);
            // Zero asks for the true position, so KoniecZip64(0, 3) gives a sound ending; another
            // value goes into the locator as it is.
            TFormatZip::Dopisz64(K, Z64 == 0 ? Poz : Z64);
            TFormatZip::Dopisz32(K, 1);
            TFormatZip::Dopisz32(K, TFormatZip::SYGN_KONCA);
            TFormatZip::Dopisz32(K, 0);
            TFormatZip::Dopisz16(K, TFormatZip::MAX16);
            TFormatZip::Dopisz16(K, TFormatZip::MAX16);
            TFormatZip::Dopisz32(K, TFormatZip::MAX32);
            TFormatZip::Dopisz32(K, TFormatZip::MAX32);
            TFormatZip::Dopisz16(K, 0);
            A.Bajty += K;
        };
    };
    // Offsets inside the first entry's central record and the end record.
    const auto C0 = [](const TArchiwumTestowe &A) { return A.Wpisy[0].Centralny; };
    // Start of the state record's payload: 46 fixed bytes, the name, then 4 bytes of extra field
    // id and length. For "a.txt" that is 46 + 5 + 4 = 55 bytes into the central record. It holds
    // while the state is the first extra field; its 16-bit length then lies at Stan0 - 2.
    const auto Stan0 = [](const TArchiwumTestowe &A) {
        return A.Wpisy[0].Centralny + 46 + A.Wpisy[0].Nazwa.size() + 4;
    };
    // Version 1 keeps level and method in bytes of their own, version 2 in one byte.
    const auto PoziomIMetoda = [&](TArchiwumTestowe &A, std::uint8_t Poziom, std::uint8_t Metoda) {
        if (Wersja == 1) {
            A.Bajty[Stan0(A) + 41] = static_cast<char>(Poziom);
            A.Bajty[Stan0(A) + 42] = static_cast<char>(Metoda);
        } else {
            // Level goes into the high four bits and method into the low four: level 6 with method
            // 8 gives 0x68, level 9 with method 0 gives 0x90.
            A.Bajty[Stan0(A) + 1] = static_cast<char>(Poziom << 4 | Metoda);
        }
    };
    // The data start is worked out from the name and extra lengths of the local header itself,
    // since its extra field may differ in length from the central one.
    const auto Dane0 = [](const TArchiwumTestowe &A) {
        const std::uint64_t L = A.Wpisy[0].Lokalny;
        const auto *P = reinterpret_cast<const unsigned char *>(A.Bajty.data()) + L;
        return L + 30 + TFormatZip::Wez16(P + 26) + TFormatZip::Wez16(P + 28);
    };
    // Near 2^64 an offset plus a length wraps round and seems to fall inside the window the
    // reader holds: the one the first entry's lookup filled, or the one the second moved far
    // into the file.
    const std::uint64_t Blisko64 = ~std::uint64_t(0) - 8;

    // The two expectations are separate: an archive can open without a note and still give fewer
    // entries, or none, as the lone end record of an empty archive does.
    struct TPrzypadek
    {
        const char *Nazwa;
        TZmiana Zmiana;
        bool Pominiete;         // the archive is passed over with a note
        std::size_t Skopiowane; // entries still copied from it
        int TylkoWersja = 0;    // of the records the case applies to; 0: both
    };
    // Damage confined to one entry costs that entry alone, so two of three are still copied.
    // Damage to the end record or to the layout of the directory makes the whole archive unusable:
    // a note and no copies. The untouched archive and the sound ZIP64 ending show that copying
    // works at all.
    const std::vector<TPrzypadek> Przypadki = {
        {"nieuszkodzone", [](TArchiwumTestowe &) {}, false, 3},
        {"pusty plik", [](TArchiwumTestowe &A) { A.Bajty.clear(); }, true, 0},
        {"ucięte w połowie", [](TArchiwumTestowe &A) { A.Bajty.resize(A.Bajty.size() / 2); }, true, 0},
        {"bez ostatniego bajtu", [](TArchiwumTestowe &A) { A.Bajty.pop_back(); }, true, 0},
        {"sam rekord końca", [](TArchiwumTestowe &A) { A.Bajty = TFormatZip::Zakonczenie(0, 0, 0, 0); },
         false, 0},
        {"rozmiary ponad dane",
         Centralny(0, [](TFormatZip::TNaglowek &H) { H.Rozmiar = H.Skompresowany = 0x7FFFFFF0; }), false, 2},
        {"ZIP64: rozmiary blisko 2^64",
         Centralny(0,
                   [](TFormatZip::TNaglowek &H) {
                       H.Zip64 = true;
                       // The sizes are 2^64 - 2, so adding an offset of 2 or more wraps round to a
                       // small number; a check written as offset plus size would wrongly accept
                       // them.
                       H.Rozmiar = H.Skompresowany = ~std::uint64_t(0) - 1;
                   }),
         false, 2},
        {"ZIP64: przesunięcie lokalne blisko 2^64",
         Centralny(1, [&](TFormatZip::TNaglowek &H) { H.Polozenie = Blisko64; }), false, 2},
        {"ZIP64: przesunięcie lokalne 2^64 - 1",
         Centralny(2, [](TFormatZip::TNaglowek &H) { H.Polozenie = ~std::uint64_t(0); }), false, 2},
        {"przesunięcie lokalne poza plik",
         Centralny(0, [](TFormatZip::TNaglowek &H) { H.Polozenie = 0x7FFFFFF0; }), false, 2},
        {"przesunięcie lokalne na inny wpis",
         Centralny(0, [&](TFormatZip::TNaglowek &H) { H.Polozenie = Wzor.Wpisy[1].Lokalny; }), false, 2},
        {"przesunięcie lokalne w środek danych",
         Centralny(0, [](TFormatZip::TNaglowek &H) { H.Polozenie += 3; }), false, 2},
        {"podpis nagłówka lokalnego", [](TArchiwumTestowe &A) { A.Bajty[A.Wpisy[0].Lokalny + 1] = 'X'; },
         false, 2},
        {"wpis zaszyfrowany", [&](TArchiwumTestowe &A) { A.Wpisz16(C0(A) + 8, 1); }, false, 2},
        {"rekord stanu w nieznanej wersji", [&](TArchiwumTestowe &A) { A.Bajty[Stan0(A)] = 3; }, false, 2},
        {"rekord stanu w wersji 1 o długości wersji 2", [&](TArchiwumTestowe &A) { A.Bajty[Stan0(A)] = 1; },
         false, 2, 2},
        {"rekord stanu w wersji 2 o długości wersji 1", [&](TArchiwumTestowe &A) { A.Bajty[Stan0(A)] = 2; },
         false, 2, 1},
        {"rekord stanu innego poziomu", [&](TArchiwumTestowe &A) { PoziomIMetoda(A, 9, 0); }, false, 2},
        {"rekord stanu z inną metodą", [&](TArchiwumTestowe &A) { PoziomIMetoda(A, 6, 8); }, false, 2},
        {"uszkodzone dane wpisu", [&](TArchiwumTestowe &A) { A.Bajty[Dane0(A) + 5] ^= 0x20; }, false, 2},
        {"suma rekordu inna niż danych",
         [&](TArchiwumTestowe &A) {
             // The record's length is read from the two bytes before its payload, so start plus
             // length minus one is its last byte. The entry's data stay intact; just the record
             // changes.
             A.Bajty[Stan0(A)
                     + TFormatZip::Wez16(reinterpret_cast<const unsigned char *>(A.Bajty.data()) + Stan0(A)
                                         - 2)
                     - 1] ^= 1;
         },
         false, 2, 2},
        {"rekord stanu dłuższy niż dodatki", [&](TArchiwumTestowe &A) { A.Wpisz16(Stan0(A) - 2, 200); }, true,
         0},
        {"dodatki ponad rekord", [&](TArchiwumTestowe &A) { A.Wpisz16(C0(A) + 30, 0xFFFF); }, true, 0},
        {"nazwa ponad rekord", [&](TArchiwumTestowe &A) { A.Wpisz16(C0(A) + 28, 0xFFF0); }, true, 0},
        {"spis poza plikiem", [](TArchiwumTestowe &A) { A.Wpisz32(A.Koniec + 16, 0x7FFFFFF0); }, true, 0},
        {"długość spisu zawyżona", [](TArchiwumTestowe &A) { A.Wpisz32(A.Koniec + 12, 0x7FFFFFF0); }, true,
         0},
        {"liczba wpisów zawyżona",
         [](TArchiwumTestowe &A) {
             // The count for this disk and the total are changed together, so they agree with each
             // other and only the directory, with its three entries, contradicts them.
             A.Wpisz16(A.Koniec + 8, 4);
             A.Wpisz16(A.Koniec + 10, 4);
         },
         true, 0},
        {"liczba wpisów zaniżona",
         [](TArchiwumTestowe &A) {
             A.Wpisz16(A.Koniec + 8, 2);
             A.Wpisz16(A.Koniec + 10, 2);
         },
         true, 0},
        {"ZIP64: poprawny koniec", KoniecZip64(0, 3), false, 3},
        {"ZIP64: lokator blisko 2^64", KoniecZip64(Blisko64, 3), true, 0},
        {"ZIP64: lokator poza plik", KoniecZip64(0x7FFFFFF0, 3), true, 0},
        {"ZIP64: liczba wpisów blisko 2^64", KoniecZip64(0, Blisko64), true, 0},
    };
    const QString Sciezka = Folder.filePath(QStringLiteral("poprzednie.zip"));
    for (Wersja = 1; Wersja <= 2; ++Wersja) {
        // This comes before the cases because the one that points at another entry takes the
        // offset from Wzor when it runs, and offsets may differ between versions.
        Wzor = TArchiwumTestowe::Zbuduj(Pliki, PolaPlikow, {}, Wersja);
        for (const TPrzypadek &P : Przypadki) {
            if (P.TylkoWersja != 0 && P.TylkoWersja != Wersja)
                continue;
            const std::string Opis = std::string(P.Nazwa) + " (wersja " + std::to_string(Wersja) + ")";
            // Each case starts from a fresh copy, so damage never adds up from one case to the
            // next.
            TArchiwumTestowe A = Wzor;
            P.Zmiana(A);
            Zapisz(Sciezka, A.Bajty);
            TPoprzednieArchiwum Czytnik;
            // The reader is tried alone first, as the writer's result shows only how many entries
            // were copied, not whether the archive was refused.
            const std::string Uwaga = Czytnik.Otworz(Bajty(Sciezka));
            EXPECT_EQ(!Uwaga.empty(), P.Pominiete) << Opis << ": " << Uwaga;
            SprawdzNowe(Bajty(Sciezka), P.Skopiowane, Opis);
        }
    }
}

// A FIFO (or anything else) named like the newest archive is passed over at once: opening it to
// read would wait for a writer that never comes.
TEST_F(PoprzednieArchiwum, FifoPominietaBezCzekania)
{
    const std::string Fifo = Bajty(Folder.filePath(QStringLiteral("poprzednie.zip")));
    ASSERT_EQ(::mkfifo(Fifo.c_str(), 0600), 0);
    // Opening runs on another thread so that a blocked reader becomes a failed test and not a hung
    // one.
    auto Uwaga = std::async(std::launch::async, [&] {
        TPoprzednieArchiwum Czytnik;
        return Czytnik.Otworz(Fifo);
    });
    if (Uwaga.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        // Without this the return in FAIL would hang: the destructor of a future from std::async
        // waits for its task, and the task would still be blocked in open.
        const int Fd = ::open(Fifo.c_str(), O_WRONLY); // lets the reader go
        ::close(Fd);
        FAIL() << "the reader waits on the FIFO";
    }
    EXPECT_NE(Uwaga.get().find("nie jest zwykły plik"), std::string::npos);
    // The writer runs on this thread with no time limit, so it gets the FIFO only after the reader
    // has been seen to return.
    SprawdzNowe(Fifo, 0, "FIFO");
}

} // namespace
