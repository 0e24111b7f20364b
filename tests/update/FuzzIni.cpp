// Fuzz target for the settings file reader: any file content, plain or taken for an
// encrypted stream, is read without a fault, values keep their length limit, and a value
// written is the value read back. Built with libFuzzer by fuzz.sh; in the normal build
// FuzzDriver.cpp drives it.
#include "storage/IniFile.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

// Each input is written to a temporary file and opened twice, with an empty password and with a
// fixed one. The sections and fields found are read through the string, integer, boolean and float
// getters. Then a value is written, read back and erased together with its section. A broken rule
// ends in std::abort, which both libFuzzer and the plain driver show as a crash.
std::vector<std::string> FuzzZiarna()
{
    return {"",
            "[Ustawienia]\r\nLimit=30\r\nTolerance=3\r\n",
            "[a]\nb=c\n[A]\nB = d \n",
            "\xef\xbb\xbf[x]\r\ny=1.5e3\r\n",
            std::string("\0\0\0\0\0\0", 6),
            "AE\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a"};
}

std::vector<std::string> FuzzSlowa()
{
    return {"[",
            "]",
            "=",
            "\r\n",
            "\n",
            "\r",
            " ",
            "\t",
            ";",
            "[Ustawienia]",
            "true",
            "-1",
            "1e308",
            "\xc5\xbc",
            "\xff",
            "\xed\xa0\x80",
            std::string(1, '\0'),
            std::string(1200, 'x')};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    // The process id keeps parallel runs apart, and the static path is reused for each input.
    static const QString Plik = QDir::tempPath() + QStringLiteral("/fuzz-ini-%1.ini").arg(::getpid());
    {
        // This scope closes the file, and so flushes it, before TIniFile opens the same path.
        QFile F(Plik);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        F.write(reinterpret_cast<const char *>(Dane), static_cast<qint64>(Rozmiar));
    }
    for (const QString &Haslo : {QString(), QStringLiteral("haslo")}) {
        TIniFile Ini(Plik, Haslo, TIniFile::TylkoOdczyt);
        QStringList Sekcje;
        Ini.ReadSections(Sekcje);
        for (const QString &S : Sekcje) {
            QStringList Pola;
            Ini.ReadFields(S, Pola);
            for (const QString &P : Pola) {
                if (Ini.ReadString(S, P, QString()).size() > TIniFile::MaxValueLength)
                    std::abort();
                (void)Ini.ReadInteger(S, P, 0);
                (void)Ini.ReadBool(S, P, false);
                (void)Ini.ReadFloat(S, P, 0.0);
            }
        }
        // Under a password reported as wrong, the write and read-back rules are not checked.
        if (Ini.IncorectPassoword())
            continue;
        // Writing into a section that came from the input mixes new values with parsed ones; the
        // fixed name serves inputs without sections.
        const QString Sekcja = Sekcje.isEmpty() ? QStringLiteral("Fuzz") : Sekcje.first();
        Ini.WriteString(Sekcja, QStringLiteral("Klucz"), QStringLiteral("wartość"));
        // Written as "Klucz" and read as "klucz", so the lookup must ignore letter case.
        if (Ini.ReadString(Sekcja, QStringLiteral("klucz"), QString()) != QStringLiteral("wartość"))
            std::abort();
        Ini.EraseSection(Sekcja);
        if (Ini.ReadString(Sekcja, QStringLiteral("Klucz"), QStringLiteral("brak")) != QStringLiteral("brak"))
            std::abort();
    }
    return 0;
}
