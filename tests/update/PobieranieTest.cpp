/*
 * Exercises the update path against local test servers: transfers over HTTP and FTP, file naming,
 * signature checks and the version query, plus the detection of a default route from given text.
 * In the download tests the Pobieranie fixture runs a transfer into a temporary directory while
 * TZapis records its callbacks; the tests then compare that record with the file on disk and, in
 * some cases, with the server's log. The Podpis fixture calls the openssl program, which must be
 * installed.
 */
#include "SerwerTestowy.h"

#include "platform/Polaczenie.h"
#include "update/Instalator.h"
#include "update/Pobieranie.h"
#include "update/PodpisCyfrowy.h"
#include "update/Watek.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <mutex>

#include <sys/stat.h>

namespace {

// The fixed generator seed gives the same bytes in each run, so a failure can be repeated. Varied
// bytes also reveal pieces that were lost or swapped, which a constant fill would hide.
QByteArray Losowe(qsizetype N)
{
    QByteArray B(N, Qt::Uninitialized);
    QRandomGenerator G(42);
    for (char &C : B)
        C = static_cast<char>(G.generate());
    return B;
}

// An unreadable file gives an empty array, so a comparison with non-empty data fails in the
// ordinary way.
QByteArray Czytaj(const QString &Sciezka)
{
    QFile F(Sciezka);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Records what a download reported, from the transfer's thread.
struct TZapis
{
    // Guards the three lists while callbacks run. The tests read them after the download call has
    // returned.
    std::mutex M;
    QStringList Kroki;
    QList<qint64> Maksima;
    QList<qint64> Pozycje;
    // The callbacks hold this pointer, so the record must stay in place until the transfer ends.
    // With PrzerwijPo given, the first position above 0 sets that flag, which interrupts the
    // transfer once data has begun to arrive.
    TPobieranie::TZdarzenia Zdarzenia(std::atomic<bool> *PrzerwijPo = nullptr)
    {
        TPobieranie::TZdarzenia Z;
        Z.Krok = [this](const QString &K) {
            std::lock_guard L(M);
            // Consecutive repeats of a step are stored once, so the tests compare the order of
            // steps and not how often each was reported.
            if (Kroki.isEmpty() || Kroki.last() != K)
                Kroki << K;
        };
        Z.Maksimum = [this](qint64 N) {
            std::lock_guard L(M);
            Maksima << N;
        };
        Z.Pozycja = [this, PrzerwijPo](qint64 N) {
            std::lock_guard L(M);
            Pozycje << N;
            if (PrzerwijPo && N > 0)
                *PrzerwijPo = true;
        };
        return Z;
    }
};

// GoogleTest builds a new fixture object for each test, so each starts with an empty target
// directory.
class Pobieranie : public ::testing::Test
{
protected:
    QTemporaryDir Cel;
    QString Docelowy() const { return Cel.filePath(QStringLiteral("plik.bin")); }
    // The same flag goes to the callbacks, which set it, and to Uruchom, which watches it. Without
    // one, the local Nie stays false and nothing interrupts the transfer.
    TPobieranie::TWynik Pobierz(const QString &URL, TZapis &Z, std::atomic<bool> *Przerwij = nullptr)
    {
        std::atomic<bool> Nie{false};
        std::atomic<bool> &Abort = Przerwij ? *Przerwij : Nie;
        return TPobieranie::Uruchom(URL, Docelowy(), Z.Zdarzenia(Przerwij), Abort, &Blad);
    }
    // Receives the error detail from Uruchom, for the messages of failed assertions.
    QString Blad;
};

TEST_F(Pobieranie, HttpZNaglowkamiIPostepem)
{
    TSerwerTestowy S(TSerwerTestowy::Http);
    ASSERT_TRUE(S.Dziala());
    const QByteArray Dane = Losowe(300000);
    S.Plik(QStringLiteral("files/a.bin"), Dane);
    TZapis Z;
    ASSERT_EQ(Pobierz(S.Adres() + QStringLiteral("/redirect/a.bin"), Z), TPobieranie::TWynik::Pobrano)
        << Blad.toStdString();
    EXPECT_EQ(Czytaj(Docelowy()), Dane);
    // The working file with the .download ending must be gone once the target is in place.
    EXPECT_FALSE(QFileInfo::exists(Docelowy() + QStringLiteral(".download")));
    EXPECT_EQ(Z.Kroki, (QStringList{"Pobieranie pliku...", "Analiza pliku..."}));
    // One entry only: the redirect answer must not report a maximum of its own.
    EXPECT_EQ(Z.Maksima, QList<qint64>{Dane.size()});
    ASSERT_FALSE(Z.Pozycje.isEmpty());
    EXPECT_EQ(Z.Pozycje.first(), 0);
    EXPECT_EQ(Z.Pozycje.last(), Dane.size());
    const auto Zap = S.Zapytania();
    // Two requests, the redirect and the file itself, and both must carry the same headers.
    ASSERT_EQ(Zap.size(), 2);
    for (const QJsonObject &Z1 : Zap) {
        const QJsonObject N = Z1.value(QStringLiteral("headers")).toObject();
        EXPECT_EQ(Z1.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
        EXPECT_EQ(N.value(QStringLiteral("User-Agent")).toString(), QStringLiteral("VirOridUdovez 1.0"));
        EXPECT_EQ(N.value(QStringLiteral("Accept")).toString(), QStringLiteral("text/html, */*"));
        EXPECT_FALSE(N.contains(QStringLiteral("Authorization")));
    }
}

TEST_F(Pobieranie, HttpBezRozmiaruNieUstawiaMaksimum)
{
    TSerwerTestowy S(TSerwerTestowy::Http);
    ASSERT_TRUE(S.Dziala());
    S.Plik(QStringLiteral("files/a.bin"), Losowe(50000));
    TZapis Z;
    ASSERT_EQ(Pobierz(S.Adres() + QStringLiteral("/nolength/a.bin"), Z), TPobieranie::TWynik::Pobrano);
    // Without a length from the server no maximum is reported, yet the download still has to
    // succeed in full.
    EXPECT_TRUE(Z.Maksima.isEmpty());
    EXPECT_EQ(Czytaj(Docelowy()).size(), 50000);
}

TEST_F(Pobieranie, BledyDajaKomunikatyCzesci)
{
    TSerwerTestowy Http(TSerwerTestowy::Http);
    TSerwerTestowy Ftp(TSerwerTestowy::Ftp);
    ASSERT_TRUE(Http.Dziala() && Ftp.Dziala());
    // The file exists on the FTP server, so the case with the capital scheme does not fail for
    // want of a file.
    Ftp.Plik(QStringLiteral("a/b.bin"), "x");
    // The cases cover a missing file, a port where no server is expected to listen, and an FTP
    // address without any path. The result tells which protocol failed and selects the message,
    // whose exact wording is compared.
    const struct
    {
        QString URL;
        TPobieranie::TWynik Wynik;
        const char *Komunikat;
    } Przypadki[] = {
        {Http.Adres() + QStringLiteral("/files/brak.bin"), TPobieranie::TWynik::BladHttp,
         "Nie udało się dokonać aktualizacji."},
        {QStringLiteral("http://127.0.0.1:1/a.bin"), TPobieranie::TWynik::BladHttp,
         "Nie udało się dokonać aktualizacji."},
        // Capitals are not the FTP scheme: the HTTP client gets it and fails.
        {Ftp.Adres().replace(QStringLiteral("ftp"), QStringLiteral("FTP")) + QStringLiteral("/a/b.bin"),
         TPobieranie::TWynik::BladHttp, "Nie udało się dokonać aktualizacji."},
        {Ftp.Adres() + QStringLiteral("/a/brak.bin"), TPobieranie::TWynik::BladFtp,
         "Nie udało się dokonać pobrać pliku."},
        {QStringLiteral("ftp://127.0.0.1:1/a/b.bin"), TPobieranie::TWynik::BladFtp,
         "Nie udało się dokonać pobrać pliku."},
        {QStringLiteral("ftp://127.0.0.1"), TPobieranie::TWynik::BladFtp,
         "Nie udało się dokonać pobrać pliku."},
    };
    for (const auto &P : Przypadki) {
        TZapis Z;
        EXPECT_EQ(Pobierz(P.URL, Z), P.Wynik) << P.URL.toStdString();
        EXPECT_EQ(TPobieranie::Komunikat(P.Wynik, Docelowy()), QString::fromUtf8(P.Komunikat));
        // All cases share one target path, so neither a partial file nor a working file may be
        // left by any of them.
        EXPECT_FALSE(QFileInfo::exists(Docelowy())) << P.URL.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Docelowy() + QStringLiteral(".download"))) << P.URL.toStdString();
    }
}

TEST_F(Pobieranie, FtpAnonimowoDwaPoziomy)
{
    TSerwerTestowy S(TSerwerTestowy::Ftp);
    ASSERT_TRUE(S.Dziala());
    const QByteArray Dane = Losowe(200000);
    S.Plik(QStringLiteral("wersje/nowa/setup.bin"), Dane);
    TZapis Z;
    ASSERT_EQ(Pobierz(S.Adres() + QStringLiteral("/wersje/nowa/setup.bin"), Z), TPobieranie::TWynik::Pobrano)
        << Blad.toStdString();
    EXPECT_EQ(Czytaj(Docelowy()), Dane);
    // FTP reports connecting and checking the file before the two steps that HTTP has.
    EXPECT_EQ(Z.Kroki, (QStringList{"Nawiązywanie połączenia...", "Sprawdzanie pliku...",
                                    "Pobieranie pliku...", "Analiza pliku..."}));
    EXPECT_EQ(Z.Maksima, QList<qint64>{Dane.size()});
    EXPECT_EQ(Z.Pozycje.last(), Dane.size());
    const QStringList Log = S.LinieLogu();
    // The log must hold a single line, with the user name and the password of the login.
    ASSERT_EQ(Log.size(), 1);
    const QString Haslo = QString::fromLatin1(TPobieranie::HasloFtp);
    EXPECT_EQ(Log.first(), QStringLiteral("anonymous ") + Haslo);
    EXPECT_EQ(Haslo.size(), 23);
}

TEST_F(Pobieranie, PrzerwanieWTrakcie)
{
    TSerwerTestowy S(TSerwerTestowy::Http);
    ASSERT_TRUE(S.Dziala());
    S.Plik(QStringLiteral("files/a.bin"), Losowe(400000)); // about 5 s in slow pieces
    TZapis Z;
    // Starts false and is set by the position callback in Z, so the transfer is stopped from
    // inside its own progress report.
    std::atomic<bool> Abort{false};
    QElapsedTimer T;
    T.start();
    EXPECT_EQ(Pobierz(S.Adres() + QStringLiteral("/slow/a.bin"), Z, &Abort), TPobieranie::TWynik::Przerwano);
    // The full transfer would take about 5 s, so ending within 3 s shows that it did not run to
    // the end.
    EXPECT_LT(T.elapsed(), 3000);
    EXPECT_FALSE(QFileInfo::exists(Docelowy()));
    EXPECT_FALSE(QFileInfo::exists(Docelowy() + QStringLiteral(".download")));
    // An interruption has no message, unlike the failures.
    EXPECT_TRUE(TPobieranie::Komunikat(TPobieranie::TWynik::Przerwano, Docelowy()).isEmpty());
}

TEST_F(Pobieranie, ZastepujeStaryPlikTymczasowyIBrakFolderu)
{
    TSerwerTestowy S(TSerwerTestowy::Http);
    ASSERT_TRUE(S.Dziala());
    S.Plik(QStringLiteral("files/a.bin"), "nowe");
    // The old working file is longer than the new content, 1000 bytes against 4, and readable by
    // others. Reusing it without truncation would leave old bytes at the end, and keeping its mode
    // would leave the download readable by others.
    QFile Stary(Docelowy() + QStringLiteral(".download"));
    ASSERT_TRUE(Stary.open(QIODevice::WriteOnly));
    Stary.write(QByteArray(1000, 'x'));
    Stary.close();
    ASSERT_TRUE(Stary.setPermissions(Stary.permissions() | QFileDevice::ReadOther));
    // Under the usual umask a new file is world-readable; a download is the owner's alone.
    const mode_t Maska = ::umask(022);
    TZapis Z;
    ASSERT_EQ(Pobierz(S.Adres() + QStringLiteral("/files/a.bin"), Z), TPobieranie::TWynik::Pobrano);
    ::umask(Maska);
    EXPECT_EQ(Czytaj(Docelowy()), QByteArray("nowe"));
    struct stat St
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(Docelowy()).constData(), &St), 0);
    // The mask drops the file type bits. A file created with the common mode 0666 under umask 022
    // would have 0644 here, so 0600 must come from the download code itself.
    EXPECT_EQ(St.st_mode & 0777, 0600u);

    std::atomic<bool> Nie{false};
    // The folder "brak" does not exist, so the file cannot be created. The message must name the
    // path.
    const QString Zly = Cel.filePath(QStringLiteral("brak/plik.bin"));
    EXPECT_EQ(TPobieranie::Uruchom(S.Adres() + QStringLiteral("/files/a.bin"), Zly, {}, Nie),
              TPobieranie::TWynik::BladPliku);
    EXPECT_TRUE(TPobieranie::Komunikat(TPobieranie::TWynik::BladPliku, Zly).contains(Zly));
}

TEST(SciezkaDocelowa, LocalAlboOstatniaCzescAdresu)
{
    // With no local path given, the last part of the address is appended to the folder, which
    // already ends with a slash.
    EXPECT_EQ(TPobieranie::SciezkaDocelowa(QStringLiteral("http://x/a/b.zip"), QString(),
                                           QStringLiteral("/p/data/")),
              QStringLiteral("/p/data/b.zip"));
    // The address holds one backslash, and it separates parts just as a slash does.
    EXPECT_EQ(
        TPobieranie::SciezkaDocelowa(QStringLiteral("http://x/a\\c.zip"), QString(), QStringLiteral("/d/")),
        QStringLiteral("/d/c.zip"));
    // A given local path wins, and neither the address nor the folder matters.
    EXPECT_EQ(TPobieranie::SciezkaDocelowa(QStringLiteral("http://x/a"), QStringLiteral("/t/f"),
                                           QStringLiteral("/d/")),
              QStringLiteral("/t/f"));
}

TEST(Instalator, NazwaZachowujeZakonczenieAdresu)
{
    const QString F = QStringLiteral("/u/");
    // The base name is fixed and only a plain ending is taken over, without the query and
    // fragment: "Setup.run?v=2#a" gives ".run". A dot in a folder name does not count, as in
    // "a.b/setup". An ending with other characters, a name that is only an ending, and an overlong
    // ending are all dropped.
    const struct
    {
        const char *URL;
        const char *Sciezka;
    } Przypadki[] = {
        {"https://x/pliki/tormelin-22.deb", "/u/SetupTormelin8.deb"},
        {"https://x/pliki/Setup.run?v=2#a", "/u/SetupTormelin8.run"},
        {"ftp://x/a/setup", "/u/SetupTormelin8"},
        {"https://x/a.b/setup", "/u/SetupTormelin8"},
        {"https://x/a/setup.sh%2f..", "/u/SetupTormelin8"},
        {"https://x/a/.hidden", "/u/SetupTormelin8"},
        {"https://x/a/setup.averyveryverylongending", "/u/SetupTormelin8"},
    };
    for (const auto &P : Przypadki)
        EXPECT_EQ(TInstalator::Sciezka(F, QString::fromUtf8(P.URL)), QString::fromUtf8(P.Sciezka)) << P.URL;
    EXPECT_EQ(TInstalator::AdresPodpisu(QStringLiteral("https://x/a.deb")),
              QStringLiteral("https://x/a.deb.sig"));
}

// Key pairs and signatures made by the openssl command, as the maker would.
class Podpis : public ::testing::Test
{
protected:
    QTemporaryDir D;
    QString P(const char *N) const { return D.filePath(QString::fromLatin1(N)); }
    // Returns standard output. A fatal ASSERT is not allowed in a function that returns a value,
    // so a failed command is recorded with its error text and the test goes on.
    static QByteArray Openssl(const QStringList &Arg)
    {
        QProcess Pr;
        Pr.start(QStringLiteral("openssl"), Arg);
        Pr.waitForFinished(20000);
        EXPECT_EQ(Pr.exitCode(), 0) << Arg.join(' ').toStdString() << Pr.readAllStandardError().toStdString();
        return Pr.readAllStandardOutput();
    }
    // Writes a new private key to the file Pem and returns its public key in Base64. The DER form
    // of an Ed25519 public key is 44 bytes, a 12-byte header and the 32-byte key, so with Surowy
    // the last 32 bytes are the bare key.
    QString Klucz(const char *Pem, bool Surowy = false)
    {
        Openssl({"genpkey", "-algorithm", "ed25519", "-out", P(Pem)});
        const QByteArray Der = Openssl({"pkey", "-in", P(Pem), "-pubout", "-outform", "DER"});
        return QString::fromLatin1((Surowy ? Der.right(32) : Der).toBase64());
    }
    // Ed25519 signs the message itself and not a digest made beforehand, hence -rawin. The
    // signature is left next to the file with the ending .sig.
    QByteArray Podpisz(const char *Pem, const QString &Plik)
    {
        Openssl({"pkeyutl", "-sign", "-inkey", P(Pem), "-rawin", "-in", Plik, "-out", Plik + ".sig"});
        return Czytaj(Plik + ".sig");
    }
};

TEST_F(Podpis, TylkoWlasciwyPlikIKlucz)
{
    const QString Plik = P("setup.bin");
    QFile F(Plik);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(Losowe(100000));
    F.close();
    const QString K = Klucz("k.pem");
    // Derived from K, so both strings are the same key in two forms and must give the same result.
    const QString KSurowy = QString::fromLatin1(QByteArray::fromBase64(K.toLatin1()).right(32).toBase64());
    const QString Obcy = Klucz("obcy.pem");
    const QByteArray Sig = Podpisz("k.pem", Plik);
    ASSERT_EQ(Sig.size(), 64);
    // A well-formed key of the wrong kind: it must be reported as a bad key, not as a bad
    // signature.
    Openssl({"genpkey", "-algorithm", "rsa", "-pkeyopt", "rsa_keygen_bits:1024", "-out", P("rsa.pem")});
    const QString Rsa =
        QString::fromLatin1(Openssl({"pkey", "-in", P("rsa.pem"), "-pubout", "-outform", "DER"}).toBase64());

    using W = TPodpisCyfrowy::TWynik;
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, K), W::Poprawny);
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, KSurowy), W::Poprawny);
    // A signature may also come as Base64 text with a line end.
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig.toBase64() + "\n", K), W::Poprawny);
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, Obcy), W::Niepoprawny);
    // One byte short of the 64 of an Ed25519 signature.
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig.left(63), K), W::Niepoprawny);
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, QByteArray(), K), W::Niepoprawny);
    // A missing key, an unusable key and an unreadable file each have their own result, apart from
    // a signature that does not match.
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, QString()), W::BrakKlucza);
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, QStringLiteral("nie*base64")), W::ZlyKlucz);
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, Rsa), W::ZlyKlucz);
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(P("brak.bin"), Sig, K), W::BladPliku);

    // ReadWrite keeps the content, where WriteOnly alone would truncate the file. One byte is
    // overwritten in place, so the size stays at 100000.
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    F.seek(5000);
    F.write("X");
    F.close();
    EXPECT_EQ(TPodpisCyfrowy::Sprawdz(Plik, Sig, K), W::Niepoprawny);
}

TEST(Watek, ZapytanieJakWidzialSerwer)
{
    TSerwerTestowy S(TSerwerTestowy::Http);
    ASSERT_TRUE(S.Dziala());
    S.Plik(QStringLiteral("answer.txt"), "%VER:2.0\r\n#N:2.0#https://x\r\n");
    const QString Adres =
        TWatek::AdresZapytania(S.Adres() + QStringLiteral("/check"), QStringLiteral("21.11.10.0"));
    EXPECT_EQ(Adres, S.Adres() + QStringLiteral("/check?exeversion=21.11.10.0&modid=8&seria=2014"));
    const auto Odp = TWatek::Wyslij(Adres, nullptr);
    ASSERT_TRUE(Odp.has_value());
    // The answer must come back unchanged, line endings included.
    EXPECT_EQ(*Odp, QStringLiteral("%VER:2.0\r\n#N:2.0#https://x\r\n"));

    const auto Zap = S.Zapytania();
    ASSERT_EQ(Zap.size(), 1);
    const QJsonObject Z = Zap.first();
    EXPECT_EQ(Z.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
    EXPECT_EQ(Z.value(QStringLiteral("path")).toString(),
              QStringLiteral("/check?exeversion=21.11.10.0&modid=8&seria=2014"));
    const QJsonObject N = Z.value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(N.value(QStringLiteral("User-Agent")).toString(), QStringLiteral("Tormelin"));
    EXPECT_EQ(N.value(QStringLiteral("Accept")).toString(), QStringLiteral("text/html, */*"));
    EXPECT_FALSE(N.contains(QStringLiteral("Authorization")));
    const QString Typ = N.value(QStringLiteral("Content-Type")).toString();
    ASSERT_TRUE(Typ.startsWith(QStringLiteral("multipart/form-data; boundary="))) << Typ.toStdString();
    // The boundary differs between requests, so it is taken from the header. For "boundary=abc"
    // the body must be "--abc--" and a line end; the log holds the body in hex.
    const QString Granica = Typ.mid(Typ.indexOf(QLatin1Char('=')) + 1);
    // An empty form: only the closing delimiter.
    EXPECT_EQ(QByteArray::fromHex(Z.value(QStringLiteral("body")).toString().toLatin1()),
              ("--" + Granica + "--\r\n").toLatin1());

    S.Plik(QStringLiteral("answer.txt"), QByteArray());
    // An empty answer is still a success, an optional that holds an empty string. An error status
    // or a refused connection gives no value.
    EXPECT_EQ(TWatek::Wyslij(Adres, nullptr), std::optional<QString>(QString()));
    QFile::remove(S.Katalog() + QStringLiteral("/answer.txt")); // the server answers 500
    EXPECT_FALSE(TWatek::Wyslij(Adres, nullptr).has_value());
    EXPECT_FALSE(TWatek::Wyslij(QStringLiteral("http://127.0.0.1:1/check"), nullptr).has_value());
}

TEST(Polaczenie, TrasaDomyslna)
{
    // The first text follows the layout of Linux's /proc/net/route. The first row has a zero
    // destination and mask, the second a real destination, and the third repeats the first with
    // flags 0002, which lack the lowest bit, the one that marks a route as up.
    const QString Naglowek =
        QStringLiteral("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n");
    EXPECT_TRUE(MaTraseDomyslna(
        Naglowek + QStringLiteral("eth0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\n"), QString()));
    EXPECT_FALSE(MaTraseDomyslna(
        Naglowek + QStringLiteral("eth0\t0001A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"), QString()));
    EXPECT_FALSE(MaTraseDomyslna(
        Naglowek + QStringLiteral("eth0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\n"), QString()));
    // An IPv6 address in /proc/net/ipv6_route is 32 hex digits, so this is the all-zero one.
    const QString Zero = QString(32, QLatin1Char('0'));
    // An IPv6 default route is enough when the IPv4 table has only its header.
    EXPECT_TRUE(MaTraseDomyslna(
        Naglowek, Zero + " 00 " + Zero
                      + " 00 fe800000000000000000000000000001 00000400 00000001 00000000 00000003 eth0\n"));
    // This row on lo also has a zero destination and prefix, so the destination alone must not
    // decide.
    EXPECT_FALSE(MaTraseDomyslna(Naglowek, Zero + " 00 " + Zero + " 00 " + Zero
                                               + " ffffffff 00000001 00000000 00200200 lo\n"));
}

} // namespace
