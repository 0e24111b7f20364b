/*
 * Runs the remote copy against real servers started on this machine and checks what arrived by a
 * separate route: the server's folder on disk, or boto3 for S3. A TProtokol starts its server,
 * describes it as a TCelZdalny and reads back the result, so the same three tests run unchanged
 * over six set-ups. Uruchom must come first, since ports and keys are known only afterwards, and a
 * non-empty reason from it skips the test. Later tests use a single protocol for what is
 * particular to it: host keys, cut connections, a full disk, certificates and uploads in parts.
 */
#include "SerweryZdalne.h"

#include "platform/LicznikPostepu.h"
#include "tasks/remote/KopiaZdalna.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace {

// The same seed gives the same bytes on each run. Each generated word supplies four bytes, lowest
// first, and the inner bound cuts the last word short: 307201 bytes take a single byte from it. A
// length of 0 gives an empty array.
QByteArray Losowe(qint64 Ile, quint32 Ziarno)
{
    QByteArray B(Ile, Qt::Uninitialized);
    QRandomGenerator G(Ziarno);
    for (qint64 i = 0; i < Ile; i += 4) {
        const quint32 V = G.generate();
        for (int j = 0; j < 4 && i + j < Ile; ++j)
            B[i + j] = static_cast<char>(V >> (8 * j));
    }
    return B;
}

// Replaces an existing file. A partial write counts as failure, so a test does not go on with a
// shortened archive.
bool Zapisz(const QString &Plik, const QByteArray &Dane)
{
    QFile F(Plik);
    return F.open(QIODevice::WriteOnly) && F.write(Dane) == Dane.size();
}

// A file that cannot be opened reads as empty, which shows up as a mismatch because the tests
// compare with contents that are not empty.
QByteArray Czytaj(const QString &Plik)
{
    QFile F(Plik);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Hidden files are included so that leftovers under a dot name are seen. The order is by name, and
// a folder that does not exist gives an empty list.
QStringList Pliki(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One protocol with its server: the target for the copy and a reader of what reached the
// server that does not go through the program's own client.
struct TProtokol
{
    // The fixture destroys protocols through a pointer to this base, so the servers held by
    // derived types are released only if this is virtual.
    virtual ~TProtokol() = default;
    // Returns an empty string on success, otherwise the reason why the server cannot run here.
    virtual QString Uruchom() = 0;
    virtual TCelZdalny Cel() = 0;
    // The file names and contents in the task's remote folder.
    virtual QStringList Nazwy() = 0;
    // Returns the bytes of one file as the server holds them; the name is relative to the task's
    // folder.
    virtual QByteArray Tresc(const QString &Nazwa) = 0;
    // Puts a file there by the reader's own way.
    virtual bool Poloz(const QString &Nazwa, const QByteArray &Dane) = 0;
};

struct TProtokolSftp : TProtokol
{
    TSshd S;
    QString Uruchom() override { return S.Uruchom(); }
    TCelZdalny Cel() override
    {
        TCelZdalny C;
        // The data folder is an absolute path that brings its own slash, so nothing stands between
        // the port and it.
        C.Adres = QStringLiteral("sftp://%1@127.0.0.1:%2%3/kopie").arg(S.Uzytkownik).arg(S.Port).arg(S.Dane);
        // This home folder holds the .ssh files with the user's key and the known host, so the
        // real user's own files are left out of it.
        C.Domowy = S.Domowy;
        return C;
    }
    // The same place the address points to, seen directly on disk.
    QString Folder() const { return S.Dane + QStringLiteral("/kopie"); }
    QStringList Nazwy() override { return Pliki(Folder()); }
    QByteArray Tresc(const QString &N) override { return Czytaj(Folder() + QLatin1Char('/') + N); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
        // A test may place files before the first copy has created the folder.
        QDir().mkpath(Folder());
        return Zapisz(Folder() + QLatin1Char('/') + N, D);
    }
};

struct TProtokolWebDav : TProtokol
{
    // The authority is declared before the server that uses its certificate, so it is also
    // destroyed after it.
    TTestoweCA CA;
    TWebDav W;
    QString Uruchom() override
    {
        // The authority has to be ready before the server can be given a certificate; its failure
        // is passed on and the server is then not started.
        QString B = CA.Uruchom();
        return B.isEmpty() ? W.Uruchom(CA) : B;
    }
    TCelZdalny Cel() override
    {
        TCelZdalny C;
        C.Adres = QStringLiteral("webdavs://127.0.0.1:%1/archiwa/kopie").arg(W.Port);
        C.Uzytkownik = QStringLiteral("kopie");
        C.Haslo = QStringLiteral("tajne-haslo");
        // Makes the client accept the test authority. Without it the connection is refused, which
        // NiezaufanyCertyfikat checks.
        C.PlikCA = CA.CA;
        return C;
    }
    QString Folder() const { return W.Dane + QStringLiteral("/archiwa/kopie"); }
    QStringList Nazwy() override { return Pliki(Folder()); }
    QByteArray Tresc(const QString &N) override { return Czytaj(Folder() + QLatin1Char('/') + N); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
        QDir().mkpath(Folder());
        return Zapisz(Folder() + QLatin1Char('/') + N, D);
    }
};

// The same over Apache's mod_dav, which answers a PUT into a missing folder with 409.
struct TProtokolApache : TProtokolWebDav
{
    // Serves in place of the inherited W, which is never started here; only the authority and the
    // login data of the base are used.
    TApache A;
    QString Uruchom() override
    {
        QString B = CA.Uruchom();
        return B.isEmpty() ? A.Uruchom(CA) : B;
    }
    TCelZdalny Cel() override
    {
        // Takes the login and authority from the base, then replaces the address, because the base
        // filled in the port of the server that is not running.
        TCelZdalny C = TProtokolWebDav::Cel();
        C.Adres = QStringLiteral("webdavs://127.0.0.1:%1/archiwa/kopie").arg(A.Port);
        return C;
    }
    // Folder() in the base is not virtual and points at W's data, so the three methods below are
    // overridden to use this path instead.
    QString FolderA() const { return A.Dane + QStringLiteral("/archiwa/kopie"); }
    QStringList Nazwy() override { return Pliki(FolderA()); }
    QByteArray Tresc(const QString &N) override { return Czytaj(FolderA() + QLatin1Char('/') + N); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
        // Folders made here must stay writable for the server's children.
        const auto Wszyscy = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                             | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QDir().mkpath(FolderA());
        QFile::setPermissions(A.Dane + QStringLiteral("/archiwa"), Wszyscy);
        QFile::setPermissions(FolderA(), Wszyscy);
        return Zapisz(FolderA() + QLatin1Char('/') + N, D);
    }
};

// boto3 (the client library moto comes with) reads what the program wrote. rclone's S3 client
// cannot be that reader here: moto's signature check refuses its listing queries.
struct TProtokolS3 : TProtokol
{
    TTestoweCA CA;
    TMoto M;
    QTemporaryDir Tmp;
    QString Python;
    QString Uruchom() override
    {
        const QString Moto = QStandardPaths::findExecutable(QStringLiteral("moto_server"));
        if (Moto.isEmpty())
            return QStringLiteral("moto_server is not installed (S3 tests need it)");
        // Looks only in the folder of moto_server: boto3 comes with that installation, and another
        // python3 on the system may not have it.
        Python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QFileInfo(Moto).absolutePath()});
        // Tries the import for real, so a missing library skips the test with a reason and does
        // not fail later while reading back.
        if (Python.isEmpty() || !Wykonaj(Python, {QStringLiteral("-c"), QStringLiteral("import boto3")}))
            return QStringLiteral("boto3 is not installed beside moto_server (it reads the bucket back)");
        QString B = CA.Uruchom();
        return B.isEmpty() ? M.Uruchom(CA, QStringLiteral("kubel")) : B;
    }
    TCelZdalny Cel() override
    {
        TCelZdalny C;
        C.Adres = QStringLiteral("s3://kubel/biuro/kopie");
        C.Endpoint = QStringLiteral("https://127.0.0.1:%1").arg(M.Port);
        C.Region = QStringLiteral("eu-central-1");
        // Puts the bucket in the path and not in the host name. The endpoint is a bare IP address,
        // which cannot take a bucket name in front of it.
        C.StylSciezki = true;
        C.Uzytkownik = M.Klucz;
        C.Haslo = M.Tajny;
        C.PlikCA = CA.CA;
        return C;
    }
    // Puts the fixed arguments, namely endpoint, authority, keys, bucket and folder, ahead of the
    // command and returns the script's output. The result of the run is not passed on, so a failed
    // call shows itself through the comparison of names or bytes.
    QByteArray Czytnik(const QStringList &Polecenie) const
    {
        QByteArray W;
        Wykonaj(Python,
                QStringList{QStringLiteral(TORMELIN_SOURCE_DIR "/tests/tasks/remote/czytnik_s3.py"),
                            QStringLiteral("https://127.0.0.1:%1").arg(M.Port), CA.CA, M.Klucz, M.Tajny,
                            "kubel", "biuro/kopie"}
                    + Polecenie,
                &W);
        return W;
    }
    QStringList Nazwy() override
    {
        // Skips the empty piece after the last line break. Sorting gives the same order as the
        // readers that list a folder, so one expected list fits all protocols.
        QStringList N = QString::fromUtf8(Czytnik({"list"})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        N.sort();
        return N;
    }
    QByteArray Tresc(const QString &Nazwa) override { return Czytnik({"get", Nazwa}); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
        // The script takes a path and not the data, so the bytes go through a local file, which
        // the next call overwrites.
        const QString P = Tmp.filePath(QStringLiteral("plik"));
        return Zapisz(P, D)
               && Wykonaj(Python, {QStringLiteral(TORMELIN_SOURCE_DIR "/tests/tasks/remote/czytnik_s3.py"),
                                   QStringLiteral("https://127.0.0.1:%1").arg(M.Port), CA.CA, M.Klucz,
                                   M.Tajny, "kubel", "biuro/kopie", "put", N, P});
    }
};

struct TProtokolRclone : TProtokol
{
    QTemporaryDir Tmp;
    QString Uruchom() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty())
            return QStringLiteral("rclone is not installed");
        // A remote named in rclone's own configuration, as a user sets it up.
        const QString Konfig = Tmp.filePath(QStringLiteral("rclone.conf"));
        // An alias remote maps a name to a folder: rclone:biuro:kopie ends up in dane/kopie under
        // the temporary folder, where Folder() reads it directly.
        if (!Zapisz(Konfig, "[biuro]\ntype = alias\nremote = " + Tmp.filePath(QStringLiteral("dane")).toUtf8()
                                + "\n"))
            return QStringLiteral("cannot write rclone.conf");
        // The variable applies to the whole process and is inherited by the rclone it starts. It
        // stays set after the test, so each rclone protocol sets its own in Uruchom.
        qputenv("RCLONE_CONFIG", Konfig.toUtf8());
        return QString();
    }
    TCelZdalny Cel() override
    {
        TCelZdalny C;
        C.Adres = QStringLiteral("rclone:biuro:kopie");
        return C;
    }
    QString Folder() const { return Tmp.filePath(QStringLiteral("dane/kopie")); }
    QStringList Nazwy() override { return Pliki(Folder()); }
    QByteArray Tresc(const QString &N) override { return Czytaj(Folder() + QLatin1Char('/') + N); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
        QDir().mkpath(Folder());
        return Zapisz(Folder() + QLatin1Char('/') + N, D);
    }
};

// rclone's own SFTP client against the test sshd, as an rclone remote of the user's.
struct TProtokolRcloneSftp : TProtokolSftp
{
    QTemporaryDir Tmp;
    QString Uruchom() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty())
            return QStringLiteral("rclone is not installed");
        // The server goes first, because the configuration below needs its port, user and home
        // folder.
        const QString Powod = TProtokolSftp::Uruchom();
        if (!Powod.isEmpty())
            return Powod;
        const QString Konfig = Tmp.filePath(QStringLiteral("rclone.conf"));
        // The first arg fills the port; the second fills %2 and %3 together, and %3 appears twice.
        // Using the test server's key and known_hosts keeps rclone away from the real user's
        // files.
        const QByteArray Tresc =
            QStringLiteral("[serwer]\ntype = sftp\nhost = 127.0.0.1\nport = %1\nuser = %2\n"
                           "key_file = %3/.ssh/id_ed25519\nknown_hosts_file = %3/.ssh/known_hosts\n")
                .arg(S.Port)
                .arg(S.Uzytkownik, S.Domowy)
                .toUtf8();
        if (!Zapisz(Konfig, Tresc))
            return QStringLiteral("cannot write rclone.conf");
        qputenv("RCLONE_CONFIG", Konfig.toUtf8());
        return QString();
    }
    TCelZdalny Cel() override
    {
        TCelZdalny C;
        // Names the same folder as the plain SFTP protocol, so the inherited readers work without
        // change.
        C.Adres = QStringLiteral("rclone:serwer:%1/kopie").arg(S.Dane);
        return C;
    }
};

using TFabryka = std::function<std::unique_ptr<TProtokol>()>;

// Holds a factory and not a finished protocol, so a server exists only while its test runs and
// each test gets a fresh one with an empty folder.
struct TPrzypadek
{
    const char *Nazwa;
    TFabryka Fabryka;
};

// Lets googletest print the short name of the case; by default it would show the raw bytes of the
// struct.
std::ostream &operator<<(std::ostream &O, const TPrzypadek &P)
{
    return O << P.Nazwa;
}

class KopiaZdalnaTest : public ::testing::TestWithParam<TPrzypadek>
{
protected:
    void SetUp() override
    {
        // Writing to a connection that the other side has closed raises SIGPIPE, which would end
        // the whole test process. Ignored, it becomes an ordinary write error.
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(fLokalne.isValid());
        fProtokol = GetParam().Fabryka();
        const QString Powod = fProtokol->Uruchom();
        // Skipping in SetUp also keeps the test body from running, so the tests can rely on a
        // started server.
        if (!Powod.isEmpty())
            GTEST_SKIP() << Powod.toStdString();
    }

    // The default task name matches the prefix set in Dane(); another name produces an archive
    // that belongs to a different task.
    QString Archiwum(const QString &Stempel, const QString &Zadanie = QStringLiteral("Dane"))
    {
        return fLokalne.filePath(Zadanie + QLatin1Char('-') + Stempel + QStringLiteral(".zip"));
    }

    TKopiaZdalna::TDane Dane(int Zachowaj)
    {
        TKopiaZdalna::TDane D;
        D.Cel = fProtokol->Cel();
        D.Cel.Zachowaj = Zachowaj;
        // Three short pauses keep the retries but make them quick.
        D.Cel.PauzyMs = {10, 20, 40};
        // A full path up to the point where the time stamp starts, so it gives both the local
        // folder and the start of the archive names.
        D.Prefiks = fLokalne.filePath(QStringLiteral("Dane-"));
        return D;
    }

    QTemporaryDir fLokalne;
    std::unique_ptr<TProtokol> fProtokol;
};

// The new archives go up whole, under their own names; the task's oldest on the server beyond
// the number kept go; files of other tasks and any other file stay; a second run sends nothing.
TEST_P(KopiaZdalnaTest, WysylaSprawdzaIPrzycina)
{
    // Written with the year first, the stamps sort by name in the order of time.
    const QStringList Stemple{"2027-01-01 07-00-00", "2027-01-02 07-00-00", "2027-01-03 07-00-00"};
    QList<QByteArray> Tresci;
    for (int i = 0; i < Stemple.size(); ++i) {
        // Each archive has its own length and seed, 307200, 307201 and 307202 bytes, so mixing up
        // two of them cannot go unnoticed.
        Tresci << Losowe(300 * 1024 + i, 7 + i);
        ASSERT_TRUE(Zapisz(Archiwum(Stemple[i]), Tresci.back()));
    }
    // This name also begins with "Dane-", so matching the prefix alone would send it. What follows
    // the prefix has to be a time stamp.
    ASSERT_TRUE(
        Zapisz(Archiwum(QStringLiteral("2027-01-03 08-00-00"), QStringLiteral("Dane-x")), "inne zadanie"));
    // Three files on the server before the run: an old one of this task that should go, then one
    // of a task with a longer name and a foreign file, which should both stay.
    ASSERT_TRUE(fProtokol->Poloz(QStringLiteral("Dane-2026-12-01 07-00-00.zip"), "stare"));
    ASSERT_TRUE(fProtokol->Poloz(QStringLiteral("Dane-x-2026-11-01 07-00-00.zip"), "cudze"));
    ASSERT_TRUE(fProtokol->Poloz(QStringLiteral("notatki.txt"), "nie ruszać"));

    TLicznikPostepu Licznik;
    TKopiaZdalna::TDane D = Dane(2);
    D.Postep = &Licznik;
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(D);
    ASSERT_TRUE(W.Ok()) << W.Blad.toStdString() << "\n" << W.Uwagi.join('\n').toStdString();
    // The progress counts the two archives to send and what was sent of them.
    const TLicznikPostepu::TStan Stan = Licznik.Stan();
    // The oldest of the three archives is not counted: with two kept it would be deleted at once,
    // so it is not sent. That leaves 307201 + 307202 = 614403 bytes.
    EXPECT_EQ(Stan.BajtyRazem, Tresci[1].size() + Tresci[2].size());
    EXPECT_EQ(Stan.PlikiRazem, 2);
    EXPECT_EQ(Stan.PlikiZrobione, 2);
    EXPECT_LE(Stan.BajtyZrobione, Stan.BajtyRazem);
    EXPECT_EQ(fProtokol->Nazwy(), (QStringList{"Dane-2027-01-02 07-00-00.zip", "Dane-2027-01-03 07-00-00.zip",
                                               "Dane-x-2026-11-01 07-00-00.zip", "notatki.txt"}));
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("Dane-2027-01-03 07-00-00.zip")), Tresci[2]);
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("Dane-2027-01-02 07-00-00.zip")), Tresci[1]);
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("notatki.txt")), QByteArray("nie ruszać"));
    // Newest first.
    EXPECT_EQ(W.Wyslane, (QStringList{"Dane-2027-01-03 07-00-00.zip", "Dane-2027-01-02 07-00-00.zip"}));
    EXPECT_EQ(W.Usuniete, QStringList{"Dane-2026-12-01 07-00-00.zip"});
    EXPECT_EQ(W.Uwagi, QStringList());
    // Neither sending nor trimming touches the local folder, including the archive that was not
    // sent.
    for (const QString &Z : QStringList{"Dane-2027-01-01 07-00-00.zip", "Dane-x-2027-01-03 08-00-00.zip"})
        EXPECT_TRUE(QFile::exists(fLokalne.filePath(Z))) << Z.toStdString();

    // Both archives to keep are already there, so the same settings lead to no upload.
    const TKopiaZdalna::TWynik Drugi = TKopiaZdalna::Wykonaj(Dane(2));
    ASSERT_TRUE(Drugi.Ok()) << Drugi.Blad.toStdString();
    EXPECT_EQ(Drugi.Wyslane, QStringList());

    // 0 keeps everything there (write-only accounts).
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-04 07-00-00")), "czwarte"));
    // With no limit the archive of January 1, left out of the first run, is sent too, and nothing
    // on the server is removed.
    const TKopiaZdalna::TWynik Trzeci = TKopiaZdalna::Wykonaj(Dane(0));
    ASSERT_TRUE(Trzeci.Ok()) << Trzeci.Blad.toStdString();
    EXPECT_TRUE(fProtokol->Nazwy().contains(QStringLiteral("Dane-2027-01-01 07-00-00.zip")));
    EXPECT_TRUE(fProtokol->Nazwy().contains(QStringLiteral("Dane-2027-01-02 07-00-00.zip")));
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("Dane-2027-01-04 07-00-00.zip")), QByteArray("czwarte"));
}

// A stop during the upload leaves nothing under the archive's name, nor a temporary file.
TEST_P(KopiaZdalnaTest, PrzerwanieNieZostawiaKopii)
{
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-05 07-00-00")), Losowe(4 * 1024 * 1024, 3)));
    TLicznikPostepu Licznik;
    TKopiaZdalna::TDane D = Dane(5);
    // At 512 KiB a second the 4 MiB would take about eight seconds, which leaves time for the
    // stop.
    D.Cel.LimitKiBs = 512;
    D.Postep = &Licznik;
    // Asks to stop once more than 256 KiB are counted as sent, so the upload is surely under way
    // and still far from its end.
    D.Przerwij = [&Licznik] { return Licznik.Stan().BajtyZrobione > 256 * 1024; };
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(D);
    EXPECT_TRUE(W.Przerwano) << W.Blad.toStdString();
    EXPECT_FALSE(W.Ok());
    // Looks only at names without a leading dot: a part under a hidden name may still be there at
    // this point.
    EXPECT_EQ(fProtokol->Nazwy().filter(QRegularExpression(QStringLiteral("^[^.]"))), QStringList());
    // The next run sends it, and takes away whatever part the stopped one left.
    const TKopiaZdalna::TWynik Potem = TKopiaZdalna::Wykonaj(Dane(5));
    ASSERT_TRUE(Potem.Ok()) << Potem.Blad.toStdString();
    // This time hidden names count as well, so an old part left on the server would make the list
    // differ.
    EXPECT_EQ(fProtokol->Nazwy(), QStringList{"Dane-2027-01-05 07-00-00.zip"});
}

// "Sprawdź połączenie" writes, reads back and deletes its file.
TEST_P(KopiaZdalnaTest, SprawdzeniePolaczenia)
{
    // No copy has run before, so the check works on a server whose task folder has not been made
    // by a test.
    const TKopiaZdalna::TProba P = TKopiaZdalna::SprawdzPolaczenie(fProtokol->Cel());
    EXPECT_TRUE(P.Blad.isEmpty()) << P.Blad.toStdString();
    // One entry for each step done; the steps are printed on failure to show how far the check
    // got.
    EXPECT_EQ(P.Kroki.size(), 4) << P.Kroki.join('\n').toStdString();
    EXPECT_EQ(fProtokol->Nazwy(), QStringList());
}

// Runs each of the three tests with each of the six protocols. The names become part of the test
// names, where googletest allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Protokoly, KopiaZdalnaTest,
    ::testing::Values(TPrzypadek{"sftp", [] { return std::make_unique<TProtokolSftp>(); }},
                      TPrzypadek{"webdav", [] { return std::make_unique<TProtokolWebDav>(); }},
                      TPrzypadek{"webdav_apache", [] { return std::make_unique<TProtokolApache>(); }},
                      TPrzypadek{"s3", [] { return std::make_unique<TProtokolS3>(); }},
                      TPrzypadek{"rclone", [] { return std::make_unique<TProtokolRclone>(); }},
                      TPrzypadek{"rclone_sftp", [] { return std::make_unique<TProtokolRcloneSftp>(); }}),
    [](const ::testing::TestParamInfo<TPrzypadek> &I) { return std::string(I.param.Nazwa); });

} // namespace

namespace {

// Keeps the SSH server itself within reach, so tests can change its known_hosts, cut its
// connections or mount a folder under its data.
class KopiaSftpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(fLokalne.isValid());
        const QString Powod = fSsh.Uruchom();
        if (!Powod.isEmpty())
            GTEST_SKIP() << Powod.toStdString();
    }

    TKopiaZdalna::TDane Dane(const QString &Podfolder = QStringLiteral("kopie"))
    {
        TKopiaZdalna::TDane D;
        D.Cel.Adres = QStringLiteral("sftp://%1@127.0.0.1:%2%3/%4")
                          .arg(fSsh.Uzytkownik)
                          .arg(fSsh.Port)
                          .arg(fSsh.Dane, Podfolder);
        D.Cel.Domowy = fSsh.Domowy;
        // More than any test here creates, so trimming does not affect the results.
        D.Cel.Zachowaj = 10;
        D.Cel.PauzyMs = {10, 20, 40};
        D.Prefiks = fLokalne.filePath(QStringLiteral("Dane-"));
        return D;
    }

    QString Archiwum(const QString &Stempel)
    {
        return fLokalne.filePath(QStringLiteral("Dane-%1.zip").arg(Stempel));
    }

    QTemporaryDir fLokalne;
    TSshd fSsh;
};

// Unknown, changed and mismatching host keys are refused; a confirmed fingerprint is taken.
TEST_F(KopiaSftpTest, KluczSerwera)
{
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-01 07-00-00")), "archiwum"));
    const QString Znane = fSsh.Domowy + QStringLiteral("/.ssh/known_hosts");
    // Kept for the last part of the test, which puts back an altered version of this entry.
    const QByteArray Wpis = Czytaj(Znane);
    ASSERT_TRUE(QFile::remove(Znane));

    // With no entry and no confirmed fingerprint the key is unknown. The check refuses it but
    // reports the fingerprint, so that the user can compare and confirm it.
    TKopiaZdalna::TProba P = TKopiaZdalna::SprawdzPolaczenie(Dane().Cel);
    EXPECT_TRUE(P.NieznanyKlucz);
    EXPECT_EQ(P.Odcisk, fSsh.Odcisk);
    EXPECT_TRUE(P.Blad.contains(QLatin1String("Nieznany klucz serwera"))) << P.Blad.toStdString();
    // A real run refuses as well and names the fingerprint in its message; nothing may reach the
    // server before the key is accepted.
    TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(Dane());
    EXPECT_TRUE(W.Blad.contains(fSsh.Odcisk)) << W.Blad.toStdString();
    EXPECT_FALSE(QFile::exists(fSsh.Dane + QStringLiteral("/kopie/Dane-2027-01-01 07-00-00.zip")));

    TKopiaZdalna::TDane D = Dane();
    // A confirmed fingerprint that differs from the server's is reported as a changed key, not as
    // an unknown one.
    D.Cel.Odcisk = QStringLiteral("SHA256:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
    W = TKopiaZdalna::Wykonaj(D);
    EXPECT_TRUE(W.Blad.contains(QStringLiteral("zmienił się"))) << W.Blad.toStdString();

    // The right fingerprint is enough by itself, as known_hosts is still missing here.
    D.Cel.Odcisk = fSsh.Odcisk;
    W = TKopiaZdalna::Wykonaj(D);
    EXPECT_TRUE(W.Ok()) << W.Blad.toStdString();
    EXPECT_EQ(Czytaj(fSsh.Dane + QStringLiteral("/kopie/Dane-2027-01-01 07-00-00.zip")),
              QByteArray("archiwum"));

    // known_hosts naming another key for this server wins over anything else.
    QByteArray Inny = Wpis;
    // The encoded key in an OpenSSH entry begins with these letters. The assertion below guards
    // the indexing, because indexOf gives -1 when nothing is found.
    const int Poczatek = Inny.indexOf("AAAA");
    ASSERT_GT(Poczatek, 0);
    // Choosing between two letters makes sure the character really changes, whatever it was
    // before.
    Inny[Poczatek + 20] = Inny[Poczatek + 20] == 'A' ? 'B' : 'A';
    ASSERT_TRUE(Zapisz(Znane, Inny));
    // D still carries the right fingerprint, yet the run is refused: a conflicting entry is not
    // overruled by the confirmation.
    W = TKopiaZdalna::Wykonaj(D);
    EXPECT_TRUE(W.Blad.contains(QStringLiteral("inny niż zapisany"))) << W.Blad.toStdString();
}

// A server that is away fails the task after the retries and leaves the archives at home; the
// next run sends every archive the server lacks, newest first.
TEST_F(KopiaSftpTest, PonowieniaIZaleglaWysylka)
{
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-01 07-00-00")), "pierwsze"));
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-02 07-00-00")), "drugie"));
    TKopiaZdalna::TDane D = Dane();
    // Points the address at a port where nothing listens, so the connection is refused at once and
    // no timeout is waited for.
    D.Cel.Adres.replace(QString::number(fSsh.Port), QString::number(WolnyPort()));
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(D);
    EXPECT_FALSE(W.Ok());
    EXPECT_TRUE(W.Blad.contains(QStringLiteral("nie przyjmuje połączeń"))) << W.Blad.toStdString();
    // One retry for each of the three pauses set in Dane(), so four attempts in all.
    EXPECT_EQ(W.Uwagi.filter(QStringLiteral("Ponowna próba")).size(), 3) << W.Uwagi.join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(Archiwum(QStringLiteral("2027-01-01 07-00-00"))));

    const TKopiaZdalna::TWynik Potem = TKopiaZdalna::Wykonaj(Dane());
    ASSERT_TRUE(Potem.Ok()) << Potem.Blad.toStdString();
    // The upload order is newest first, while the folder listing below is sorted by name, hence
    // the two opposite lists.
    EXPECT_EQ(Potem.Wyslane, (QStringList{"Dane-2027-01-02 07-00-00.zip", "Dane-2027-01-01 07-00-00.zip"}));
    EXPECT_EQ(Pliki(fSsh.Dane + QStringLiteral("/kopie")),
              (QStringList{"Dane-2027-01-01 07-00-00.zip", "Dane-2027-01-02 07-00-00.zip"}));
}

// A connection cut in the middle of an upload is retried, and the copy arrives whole.
TEST_F(KopiaSftpTest, ZerwanePolaczenie)
{
    const QByteArray Tresc = Losowe(3 * 1024 * 1024, 11);
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-03 07-00-00")), Tresc));
    TLicznikPostepu Licznik;
    TKopiaZdalna::TDane D = Dane();
    // Stretches the 3 MiB over about three seconds, so the cut can fall in the middle.
    D.Cel.LimitKiBs = 1024;
    D.Postep = &Licznik;
    std::atomic<bool> Zerwane{false};
    // Uses the stop callback as a hook into the running upload. It returns false each time, so the
    // copy is not asked to stop; it only cuts the connection once, past 512 KiB. The flag is set
    // only when a connection was really closed, otherwise the next call tries again.
    D.Przerwij = [&] {
        if (!Zerwane && Licznik.Stan().BajtyZrobione > 512 * 1024 && fSsh.ZerwijPolaczenia() > 0)
            Zerwane = true;
        return false;
    };
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(D);
    // Without this a run that was never cut would pass as well and prove nothing about retrying.
    ASSERT_TRUE(Zerwane);
    ASSERT_TRUE(W.Ok()) << W.Blad.toStdString() << W.Uwagi.join('\n').toStdString();
    EXPECT_EQ(W.Uwagi.filter(QStringLiteral("Ponowna próba")).size(), 1) << W.Uwagi.join('\n').toStdString();
    EXPECT_EQ(Czytaj(fSsh.Dane + QStringLiteral("/kopie/Dane-2027-01-03 07-00-00.zip")), Tresc);
    // Hidden files are listed too, so the part from the broken attempt must be gone.
    EXPECT_EQ(Pliki(fSsh.Dane + QStringLiteral("/kopie")), QStringList{"Dane-2027-01-03 07-00-00.zip"});
}

// A full disk on the server gives a clear error and leaves neither the copy nor a piece of it.
TEST_F(KopiaSftpTest, PelnyDyskSerwera)
{
    const QString Maly = fSsh.Dane + QStringLiteral("/maly");
    QDir().mkpath(Maly);
    // A 512 KiB file system stands in for the full disk: the 2 MiB archive cannot fit. Mounting
    // needs rights that many machines do not give, hence the skip.
    if (!Wykonaj(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=512k", "tmpfs", Maly}))
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-04 07-00-00")), Losowe(2 * 1024 * 1024, 5)));
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(Dane(QStringLiteral("maly")));
    // Has to be read before the unmount, which would uncover the empty folder beneath and make the
    // last check pass in any case. The checks wait until the mount is gone.
    const QStringList Zostalo = Pliki(Maly);
    Wykonaj(QStringLiteral("umount"), {Maly});
    EXPECT_FALSE(W.Ok());
    // Two messages are accepted: the server may only report that the write failed, or the lack of
    // space may be recognized.
    EXPECT_TRUE(W.Blad.contains(QStringLiteral("nie przyjął pliku"))
                || W.Blad.contains(QLatin1String("Brak miejsca")))
        << W.Blad.toStdString();
    EXPECT_EQ(Zostalo, QStringList());
}

// TLS is verified: a server whose certificate comes from an unknown CA is refused.
TEST(KopiaTls, NiezaufanyCertyfikat)
{
    TTestoweCA CA;
    TWebDav W;
    QString Powod = CA.Uruchom();
    if (Powod.isEmpty())
        Powod = W.Uruchom(CA);
    if (!Powod.isEmpty())
        GTEST_SKIP() << Powod.toStdString();
    // PlikCA is left unset at first, so the test authority is unknown to the client.
    TCelZdalny C;
    C.Adres = QStringLiteral("webdavs://127.0.0.1:%1/kopie").arg(W.Port);
    C.Uzytkownik = QStringLiteral("kopie");
    C.Haslo = QStringLiteral("tajne-haslo");
    TKopiaZdalna::TProba P = TKopiaZdalna::SprawdzPolaczenie(C);
    EXPECT_TRUE(P.Blad.contains(QLatin1String("nie jest zaufany"))) << P.Blad.toStdString();
    // With the authority given and a wrong password, the refusal concerns the login. That shows
    // the certificate was the only obstacle before.
    C.PlikCA = CA.CA;
    C.Haslo = QStringLiteral("złe");
    P = TKopiaZdalna::SprawdzPolaczenie(C);
    EXPECT_TRUE(P.Blad.contains(QStringLiteral("odrzucił użytkownika lub hasło"))) << P.Blad.toStdString();
}

} // namespace

namespace {

// Above the threshold an S3 object goes up in parts and appears only when they are joined.
TEST(KopiaS3, WCzesciach)
{
    // Used directly, without the fixture, since uploading in parts concerns only S3.
    TProtokolS3 S3;
    const QString Powod = S3.Uruchom();
    if (!Powod.isEmpty())
        GTEST_SKIP() << Powod.toStdString();
    QTemporaryDir Lokalne;
    // Just over 11 MiB is above the 6 MiB threshold and makes parts of 5 MiB, 5 MiB and 1 MiB plus
    // 17 bytes. The odd remainder would reveal a last part that is padded or cut.
    const QByteArray Tresc = Losowe(11 * 1024 * 1024 + 17, 21);
    ASSERT_TRUE(Zapisz(Lokalne.filePath(QStringLiteral("Dane-2027-01-06 07-00-00.zip")), Tresc));
    TKopiaZdalna::TDane D;
    D.Cel = S3.Cel();
    D.Cel.ProgCzesciS3 = 6 * 1024 * 1024;
    // S3 sets 5 MiB as the smallest size for a part other than the last, so this cannot be lowered
    // to speed up the test.
    D.Cel.CzescS3 = 5 * 1024 * 1024;
    D.Cel.Zachowaj = 3;
    D.Prefiks = Lokalne.filePath(QStringLiteral("Dane-"));
    const TKopiaZdalna::TWynik W = TKopiaZdalna::Wykonaj(D);
    ASSERT_TRUE(W.Ok()) << W.Blad.toStdString();
    EXPECT_EQ(S3.Nazwy(), QStringList{"Dane-2027-01-06 07-00-00.zip"});
    // Comparing all the bytes also catches parts joined in the wrong order, which the length alone
    // would not show.
    EXPECT_EQ(S3.Tresc(QStringLiteral("Dane-2027-01-06 07-00-00.zip")), Tresc);
}

} // namespace
