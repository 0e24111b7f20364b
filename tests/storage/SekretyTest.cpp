#include "storage/Sekrety.h"
#include "platform/MagazynSekretow.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <optional>

namespace {

// QCoreApplication keeps references to these, so they have to outlive it and cannot be locals of
// the setup.
int gArgc = 1;
char gNazwa[] = "storage_sekrety";
char *gArgv[] = {gNazwa, nullptr};

// A file that cannot be opened reads as empty, so a check that some text is absent also holds when
// there is no file.
QByteArray Zawartosc(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SekretyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        std::signal(SIGPIPE, SIG_IGN);
        QProcess p;
        // With --fork the launched process exits once the daemon runs in the background, so
        // waiting for its end does not wait for the bus. Descriptor 1 is standard output: the
        // address comes first, then the pid.
        p.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--print-address=1"),
                 QStringLiteral("--print-pid=1"), QStringLiteral("--fork")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QStringList linie =
            QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(linie.size(), 2);
        fPidDemona = linie[1].toLongLong();
        // Before anything opens the session bus; no desktop may steer the library to KWallet.
        qputenv("DBUS_SESSION_BUS_ADDRESS", linie[0].toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("DESKTOP_SESSION");
        qunsetenv("KDE_FULL_SESSION");
        fApp = new QCoreApplication(gArgc, gArgv);
        TMagazynSekretow::UstawUsluge(QStringLiteral("tormelin-test"));
    }

    static void TearDownTestSuite()
    {
        delete fApp;
        fApp = nullptr;
        // The forked daemon is no child that QProcess could stop, hence the pid. It stays 0 if
        // setup failed early, and kill with 0 would signal the test's whole process group.
        if (fPidDemona > 0)
            ::kill(static_cast<pid_t>(fPidDemona), SIGTERM);
    }

    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fIni = fDir.filePath(QStringLiteral("config.ini"));
        // The switch is static and MagazynPulpitu turns it off for a while, so every test sets it
        // anew.
        TSekrety::UzywajMagazynu(true);
    }

    // Starts the stand-in store; stopped when the fixture goes.
    bool UruchomMagazyn()
    {
        fDziennik = fDir.filePath(QStringLiteral("magazyn.txt"));
        fUsluga.setProcessChannelMode(QProcess::ForwardedChannels);
        fUsluga.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(TORMELIN_SOURCE_DIR "/tests/storage/usluga_sekretow.py"), fDziennik});
        if (!fUsluga.waitForStarted())
            return false;
        // A started process is not yet a ready service; only its name on the bus shows that. The
        // 50 ms wait below paces the polling and also ends it at once if the script exits.
        QDeadlineTimer koniec(60000);
        while (!koniec.hasExpired()) {
            if (QDBusConnection::sessionBus().interface()->isServiceRegistered(
                    QStringLiteral("org.freedesktop.secrets")))
                return true;
            if (fUsluga.waitForFinished(50))
                return false;
        }
        return false;
    }

    void TearDown() override
    {
        // The bus outlives the test, so the service must leave it or a later test would find a
        // store.
        if (fUsluga.state() != QProcess::NotRunning) {
            fUsluga.terminate();
            fUsluga.waitForFinished(10000);
        }
    }

    static inline QCoreApplication *fApp = nullptr;
    static inline qint64 fPidDemona = 0;
    QTemporaryDir fDir;
    QString fIni;
    QString fDziennik;
    QProcess fUsluga;
};

// No store on the bus: the value is kept encrypted in config.ini under a key kept beside it.
TEST_F(SekretyTest, BezMagazynuSzyfrujeWPliku)
{
    const QString haslo = QStringLiteral("tajne-Hasło-1234");
    {
        // The inner scope ends this object, so the read further down has to come from the files.
        TSekrety s(fIni);
        ASSERT_TRUE(s.Zapisz(QStringLiteral("remote_password/7"), haslo)) << s.Blad().toStdString();
    }
    const QByteArray ini = Zawartosc(fIni);
    EXPECT_TRUE(ini.contains("[Sekrety]"));
    EXPECT_FALSE(ini.contains(haslo.toUtf8()));
    // The ASCII start of the password also catches a plain copy whose ł was stored in some other
    // encoding.
    EXPECT_FALSE(ini.contains("tajne"));
    const QFileInfo klucz(fDir.filePath(QStringLiteral("sekrety.key")));
    ASSERT_TRUE(klucz.exists());
    // The mask keeps only the read and write bits of group and others: mode 0600 leaves nothing,
    // 0640 leaves ReadGroup and fails.
    EXPECT_EQ(klucz.permissions()
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                     | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    TSekrety s(fIni);
    EXPECT_EQ(s.Czytaj(QStringLiteral("remote_password/7")), std::optional<QString>(haslo));
    EXPECT_EQ(s.Czytaj(QStringLiteral("remote_password/8")), std::nullopt);

    // Other settings written later keep the secret.
    {
        TIniFile f(fIni);
        TUstawienia::Zapisz(f, TUstawienia::Limit, 12);
        ASSERT_TRUE(f.ZapiszPlik());
    }
    // The same s, made before the file was rewritten, must still find its entry.
    EXPECT_EQ(s.Czytaj(QStringLiteral("remote_password/7")), std::optional<QString>(haslo));

    // config.ini taken to another place without its key file gives nothing away.
    QTemporaryDir inny;
    ASSERT_TRUE(QFile::copy(fIni, inny.filePath(QStringLiteral("config.ini"))));
    TSekrety obcy(inny.filePath(QStringLiteral("config.ini")));
    EXPECT_EQ(obcy.Czytaj(QStringLiteral("remote_password/7")), std::nullopt);

    ASSERT_TRUE(s.Usun(QStringLiteral("remote_password/7")));
    EXPECT_EQ(s.Czytaj(QStringLiteral("remote_password/7")), std::nullopt);
    EXPECT_FALSE(Zawartosc(fIni).contains("remote_password"));
    EXPECT_EQ(TUstawienia::Czytaj(TIniFile(fIni, QString(), TIniFile::TylkoOdczyt), TUstawienia::Limit), 12);
}

TEST_F(SekretyTest, ZaDlugiSekretOdrzucony)
{
    TSekrety s(fIni);
    // One character over the limit must be refused with a message and leave no section behind.
    EXPECT_FALSE(s.Zapisz(QStringLiteral("k"), QString(TSekrety::MaxDlugosc + 1, QLatin1Char('x'))));
    EXPECT_FALSE(s.Blad().isEmpty());
    EXPECT_FALSE(Zawartosc(fIni).contains("[Sekrety]"));
}

// With a store on the bus the value goes there and never into config.ini; a copy the file
// held from before is removed. Calls from another thread are served the same way.
TEST_F(SekretyTest, MagazynPulpitu)
{
    const QString klucz = QStringLiteral("remote_password/3");
    {
        // With the store switched off the old value goes into config.ini, which gives the later
        // save a copy to remove.
        TSekrety::UzywajMagazynu(false);
        TSekrety s(fIni);
        ASSERT_TRUE(s.Zapisz(klucz, QStringLiteral("stare")));
        TSekrety::UzywajMagazynu(true);
    }
    ASSERT_TRUE(UruchomMagazyn());

    TSekrety s(fIni);
    ASSERT_TRUE(s.Zapisz(klucz, QStringLiteral("nowe hasło"))) << s.Blad().toStdString();
    EXPECT_TRUE(Zawartosc(fDziennik).contains("nowe hasło"));
    EXPECT_FALSE(Zawartosc(fIni).contains("remote_password"));

    std::optional<QString> odczyt;
    // The thread builds its own TSekrety. Its result needs no lock, since it is read only after
    // wait has returned.
    QThread *w = QThread::create([&] { odczyt = TSekrety(fIni).Czytaj(klucz); });
    w->start();
    ASSERT_TRUE(w->wait(QDeadlineTimer(120000)));
    delete w;
    EXPECT_EQ(odczyt, std::optional<QString>(QStringLiteral("nowe hasło")));

    // The library gives the service's own answer for an absent entry.
    const auto brak = TMagazynSekretow::Czytaj(QStringLiteral("nie-ma"));
    EXPECT_EQ(brak.Stan, TMagazynSekretow::BrakWpisu) << brak.Blad.toStdString();

    ASSERT_TRUE(s.Usun(klucz));
    // The script's file follows what the store holds now, so a removed value disappears from it.
    EXPECT_FALSE(Zawartosc(fDziennik).contains("nowe hasło"));
    EXPECT_EQ(s.Czytaj(klucz), std::nullopt);
}

} // namespace
