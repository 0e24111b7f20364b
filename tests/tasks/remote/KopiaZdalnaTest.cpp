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
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace {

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

bool Zapisz(const QString &Plik, const QByteArray &Dane)
{
    QFile F(Plik);
    return F.open(QIODevice::WriteOnly) && F.write(Dane) == Dane.size();
}

QByteArray Czytaj(const QString &Plik)
{
    QFile F(Plik);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

QStringList Pliki(const QString &Folder)
{
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One protocol with its server: the target for the copy and a reader of what reached the
// server that does not go through the program's own client.
struct TProtokol
{
    virtual ~TProtokol() = default;
    virtual QString Uruchom() = 0;
    virtual TCelZdalny Cel() = 0;
    // The file names and contents in the task's remote folder.
    virtual QStringList Nazwy() = 0;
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
        C.Adres = QStringLiteral("sftp://%1@127.0.0.1:%2%3/kopie").arg(S.Uzytkownik).arg(S.Port).arg(S.Dane);
        C.Domowy = S.Domowy;
        return C;
    }
    QString Folder() const { return S.Dane + QStringLiteral("/kopie"); }
    QStringList Nazwy() override { return Pliki(Folder()); }
    QByteArray Tresc(const QString &N) override { return Czytaj(Folder() + QLatin1Char('/') + N); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
        QDir().mkpath(Folder());
        return Zapisz(Folder() + QLatin1Char('/') + N, D);
    }
};

struct TProtokolWebDav : TProtokol
{
    TTestoweCA CA;
    TWebDav W;
    QString Uruchom() override
    {
        QString B = CA.Uruchom();
        return B.isEmpty() ? W.Uruchom(CA) : B;
    }
    TCelZdalny Cel() override
    {
        TCelZdalny C;
        C.Adres = QStringLiteral("webdavs://127.0.0.1:%1/archiwa/kopie").arg(W.Port);
        C.Uzytkownik = QStringLiteral("kopie");
        C.Haslo = QStringLiteral("tajne-haslo");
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
        Python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QFileInfo(Moto).absolutePath()});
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
        C.StylSciezki = true;
        C.Uzytkownik = M.Klucz;
        C.Haslo = M.Tajny;
        C.PlikCA = CA.CA;
        return C;
    }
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
        QStringList N = QString::fromUtf8(Czytnik({"list"})).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        N.sort();
        return N;
    }
    QByteArray Tresc(const QString &Nazwa) override { return Czytnik({"get", Nazwa}); }
    bool Poloz(const QString &N, const QByteArray &D) override
    {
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
        if (!Zapisz(Konfig, "[biuro]\ntype = alias\nremote = " + Tmp.filePath(QStringLiteral("dane")).toUtf8()
                                + "\n"))
            return QStringLiteral("cannot write rclone.conf");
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

using TFabryka = std::function<std::unique_ptr<TProtokol>()>;

struct TPrzypadek
{
    const char *Nazwa;
    TFabryka Fabryka;
};

std::ostream &operator<<(std::ostream &O, const TPrzypadek &P)
{
    return O << P.Nazwa;
}

class KopiaZdalnaTest : public ::testing::TestWithParam<TPrzypadek>
{
protected:
    void SetUp() override
    {
        std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(fLokalne.isValid());
        fProtokol = GetParam().Fabryka();
        const QString Powod = fProtokol->Uruchom();
        if (!Powod.isEmpty())
            GTEST_SKIP() << Powod.toStdString();
    }

    QString Archiwum(const QString &Stempel, const QString &Zadanie = QStringLiteral("Dane"))
    {
        return fLokalne.filePath(Zadanie + QLatin1Char('-') + Stempel + QStringLiteral(".zip"));
    }

    TKopiaZdalna::TDane Dane(int Zachowaj)
    {
        TKopiaZdalna::TDane D;
        D.Cel = fProtokol->Cel();
        D.Cel.Zachowaj = Zachowaj;
        D.Cel.PauzyMs = {10, 20, 40};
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
    const QStringList Stemple{"2027-01-01 07-00-00", "2027-01-02 07-00-00", "2027-01-03 07-00-00"};
    QList<QByteArray> Tresci;
    for (int i = 0; i < Stemple.size(); ++i) {
        Tresci << Losowe(300 * 1024 + i, 7 + i);
        ASSERT_TRUE(Zapisz(Archiwum(Stemple[i]), Tresci.back()));
    }
    ASSERT_TRUE(
        Zapisz(Archiwum(QStringLiteral("2027-01-03 08-00-00"), QStringLiteral("Dane-x")), "inne zadanie"));
    ASSERT_TRUE(fProtokol->Poloz(QStringLiteral("Dane-2026-12-01 07-00-00.zip"), "stare"));
    ASSERT_TRUE(fProtokol->Poloz(QStringLiteral("Dane-x-2026-11-01 07-00-00.zip"), "cudze"));
    ASSERT_TRUE(fProtokol->Poloz(QStringLiteral("notatki.txt"), "nie ruszać"));

    const TWynikZadania W = TKopiaZdalna::Wykonaj(Dane(2));
    ASSERT_TRUE(W.Ok()) << W.Blad.toStdString() << "\n" << W.Uwagi.join('\n').toStdString();
    EXPECT_EQ(fProtokol->Nazwy(), (QStringList{"Dane-2027-01-02 07-00-00.zip", "Dane-2027-01-03 07-00-00.zip",
                                               "Dane-x-2026-11-01 07-00-00.zip", "notatki.txt"}));
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("Dane-2027-01-03 07-00-00.zip")), Tresci[2]);
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("Dane-2027-01-02 07-00-00.zip")), Tresci[1]);
    EXPECT_EQ(fProtokol->Tresc(QStringLiteral("notatki.txt")), QByteArray("nie ruszać"));
    // Newest first.
    const QString Uwagi = W.Uwagi.join('\n');
    EXPECT_LT(Uwagi.indexOf(QLatin1String("2027-01-03")), Uwagi.indexOf(QLatin1String("2027-01-02")));
    for (const QString &Z : QStringList{"Dane-2027-01-01 07-00-00.zip", "Dane-x-2027-01-03 08-00-00.zip"})
        EXPECT_TRUE(QFile::exists(fLokalne.filePath(Z))) << Z.toStdString();

    const TWynikZadania Drugi = TKopiaZdalna::Wykonaj(Dane(2));
    ASSERT_TRUE(Drugi.Ok()) << Drugi.Blad.toStdString();
    EXPECT_FALSE(Drugi.Uwagi.join('\n').contains(QLatin1String("Wysłano")))
        << Drugi.Uwagi.join('\n').toStdString();

    // 0 keeps everything there (write-only accounts).
    ASSERT_TRUE(Zapisz(Archiwum(QStringLiteral("2027-01-04 07-00-00")), "czwarte"));
    const TWynikZadania Trzeci = TKopiaZdalna::Wykonaj(Dane(0));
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
    D.Cel.LimitKiBs = 512;
    D.Postep = &Licznik;
    D.Przerwij = [&Licznik] { return Licznik.Stan().BajtyZrobione > 256 * 1024; };
    const TWynikZadania W = TKopiaZdalna::Wykonaj(D);
    EXPECT_TRUE(W.Przerwano) << W.Blad.toStdString();
    EXPECT_FALSE(W.Ok());
    EXPECT_EQ(fProtokol->Nazwy(), QStringList());
}

// "Sprawdź połączenie" writes, reads back and deletes its file.
TEST_P(KopiaZdalnaTest, SprawdzeniePolaczenia)
{
    const TKopiaZdalna::TProba P = TKopiaZdalna::SprawdzPolaczenie(fProtokol->Cel());
    EXPECT_TRUE(P.Blad.isEmpty()) << P.Blad.toStdString();
    EXPECT_EQ(P.Kroki.size(), 4) << P.Kroki.join('\n').toStdString();
    EXPECT_EQ(fProtokol->Nazwy(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Protokoly, KopiaZdalnaTest,
    ::testing::Values(TPrzypadek{"sftp", [] { return std::make_unique<TProtokolSftp>(); }},
                      TPrzypadek{"webdav", [] { return std::make_unique<TProtokolWebDav>(); }},
                      TPrzypadek{"s3", [] { return std::make_unique<TProtokolS3>(); }},
                      TPrzypadek{"rclone", [] { return std::make_unique<TProtokolRclone>(); }}),
    [](const ::testing::TestParamInfo<TPrzypadek> &I) { return std::string(I.param.Nazwa); });

} // namespace
