/*
 * Tests the main window the way the program uses it: a real TfGlowny works on settings, a database
 * and an autostart entry inside a temporary folder made anew for each test. init() redirects the
 * environment and turns message boxes into recorded questions; Utworz() builds a window on the
 * folder, and building another after the first is destroyed plays a restart. Tests queue answers
 * in TMessageBoxHook before the action that asks, fix the time through TZegar and fire timers by
 * hand. They then compare the window, config.ini and the database rows.
 */
#include "app/Zasobnik.h"
#include "app/core/Aplikacja.h"
#include "app/fAbout.h"
#include "app/fGlowny.h"
#include "app/fPomoc.h"
#include "db/BinDatabase.h"
#include "platform/Autostart.h"
#include "platform/JednaInstancja.h"
#include "storage/IniFile.h"
#include "tasks/record/Kody.h"
#include "tasks/record/Zegar.h"
#include "ui/common/Czekac.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/Drzewo.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/update/Aktualizacje.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTreeView>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// Qt Test runs the private slots that take no parameters and return nothing, with init() and
// cleanup() around each data row; a slot named X_data supplies the rows of X. Helpers above the
// slots section are not run as tests.
class GlownyTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> fDir;

    QString Exe() const { return fDir->path() + QStringLiteral("/RurozedeDudevo"); }
    QString Config() const { return fDir->path() + QStringLiteral("/data/config.ini"); }

    // Builds the window up to FormCreate() without showing it; a null result means that
    // FormCreate() refused to start. Argumenty holds the program name alone, so a start is a
    // visible one unless the test sets other arguments before Pokaz().
    std::unique_ptr<TfGlowny> Utworz()
    {
        auto w = std::make_unique<TfGlowny>(Exe());
        w->Argumenty = QStringList{Exe()};
        if (!w->FormCreate())
            return nullptr;
        return w;
    }

    // A new TIniFile on each call reads what is on the disk now, and the default "<brak>" tells a
    // missing key from an empty value.
    QString Klucz(const QString &sekcja, const QString &nazwa)
    {
        TIniFile ini(Config());
        return ini.ReadString(sekcja, nazwa, QStringLiteral("<brak>"));
    }

    // A compression task over a sparse file of 32 GiB: zeros to read and pack for far longer
    // than any of the tests below lets it run. Returns its id.
    // The long archive (a sparse file of 16 GiB: seconds of work on an idle machine) reaches
    // each state it is waited for within this bound also on a machine with a load of 8 on 2 cores.
    static constexpr int kCzekanieNaPrace = 60000;

    QString DodajDlugieArchiwum(TfGlowny &w)
    {
        const QString zrodlo = fDir->path() + QStringLiteral("/zrodlo");
        QDir().mkpath(zrodlo);
        QDir().mkpath(Cel());
        QFile f(zrodlo + QStringLiteral("/rzadki.img"));
        // resize() sets the length without writing data, so the file takes next to no space where
        // the file system supports sparse files. The LL matters: 16 << 30 is 17179869184, beyond
        // the range of a 32-bit int.
        if (!f.open(QIODevice::WriteOnly) || !f.resize(16LL << 30))
            return QString();
        f.close();
        TBinDatabase *db = w.Aplikacja().BinDB;
        // The date in 2000 makes the task long overdue, yet the tests start it by its id through
        // UruchomZadanie() and do not depend on a timer tick.
        db->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel, "
                                   "pomin, zrodlo_lista, czas_waznosci) VALUES ('%1', 'Duże archiwum', "
                                   "'2000-01-01 00:00:00', 0, 1, 0, '%2/', '%3/', '', '', '')")
                        .arg(w.Aplikacja().IDSYSTEMU, zrodlo, Cel()));
        // The database belongs to this one test, so the highest id is that of the row just
        // inserted.
        return db->GetValue(QStringLiteral("SELECT max(id) FROM dkt_backups"));
    }
    QString Cel() const { return fDir->path() + QStringLiteral("/cel"); }

    // The stopped task: completed as failed with the reason and its history row; nothing of
    // the archive is left in the target folder.
    void SprawdzPrzerwane(TBinDatabase *db, const QString &id)
    {
        // The two tables number their states differently: a stopped task ends with status 2, its
        // history row carries 1, and both hold the same reason.
        QCOMPARE(db->GetValue(QStringLiteral("SELECT status FROM dkt_backups WHERE id=") + id),
                 QStringLiteral("2"));
        QCOMPARE(db->GetValue(QStringLiteral("SELECT serror FROM dkt_backups WHERE id=") + id),
                 QStringLiteral("Przerwano przez użytkownika"));
        QCOMPARE(db->GetValue(QStringLiteral("SELECT count(*) FROM dkt_backups_history WHERE idb=") + id
                              + QStringLiteral(" AND status=1 AND serror='Przerwano przez użytkownika'")),
                 QStringLiteral("1"));
        // QDir::Hidden is asked for as well, so that a partial archive left under a dot name would
        // be noticed too.
        QCOMPARE(QDir(Cel()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Each entry is section, key, value. It has to run before Utworz(), because the window reads
    // config.ini while it is being created.
    void ZapiszKlucze(const QList<QStringList> &klucze)
    {
        QDir().mkpath(fDir->path() + QStringLiteral("/data"));
        TIniFile ini(Config());
        for (const QStringList &k : klucze)
            ini.WriteString(k[0], k[1], k[2]);
    }

private slots:
    void init()
    {
        fDir = std::make_unique<QTemporaryDir>();
        QVERIFY(fDir->isValid());
        // Autostart entries live under XDG_CONFIG_HOME, so with this set the tests neither read
        // nor overwrite the entry of the user who runs them.
        qputenv("XDG_CONFIG_HOME", (fDir->path() + QStringLiteral("/cfg")).toUtf8());
        TMessageBoxHook::Wlacz(true);
        TMessageBoxHook::Wyczysc();
        // Reports no network connection, so that the outcome of a test does not depend on a
        // server.
        TAktualizacje::Haki().IsConnect = [] { return false; };
    }

    void cleanup()
    {
        // The fixed time is static state and would carry over into the next test; the invalid
        // QDateTime clears it.
        TZegar::UstawDlaTestow(QDateTime());
        TMessageBoxHook::Wyczysc();
        // The windows are locals of the test functions, so they have already written their
        // settings and closed the database when the folder is deleted.
        fDir.reset();
    }

    void FirstStart()
    {
        auto w = Utworz();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Tormelin Backup 21.11.10"));
        QCOMPARE(w->TekstPanelu(), QStringLiteral("Tormelin Backup 21.11.10"));
        QCOMPARE(w->Aplikacja().OpcTolerancja.load(), 3);
        QCOMPARE(w->Aplikacja().OpcLimit.load(), 30);
        QVERIFY(w->Aplikacja().OpcAutoMinimize);
        QCOMPARE(TAutostart::Odczytaj().value_or(QString()),
                 fDir->path() + QStringLiteral("/RurozedeDudevo /min"));
        // The stored count is one ahead of the starts made: 2 after the first start here, 3 after
        // the second one below.
        QCOMPARE(Klucz(QStringLiteral("Ustawienia"), QStringLiteral("RunCount")), QStringLiteral("2"));
        QVERIFY(w->minimumWidth() >= 900 && w->minimumHeight() >= 400);
        w->Pokaz();
        QVERIFY(w->isMaximized());
        QCOMPARE(w->Tag, 1);
        // The first window has to be gone before the second is built, otherwise this would be two
        // windows on one database and not a restart.
        w.reset();

        // Later starts count on and leave the autostart entry alone.
        QVERIFY(TAutostart::Usun().isEmpty());
        w = Utworz();
        QVERIFY(w);
        QCOMPARE(Klucz(QStringLiteral("Ustawienia"), QStringLiteral("RunCount")), QStringLiteral("3"));
        // The entry was deleted by hand before this start; that it is still missing shows that a
        // later start does not write it again.
        QVERIFY(!TAutostart::Istnieje());
    }

    void AutostartOnFirstStartOnlyWhenDifferent()
    {
        const QString program = fDir->path() + QStringLiteral("/RurozedeDudevo");
        QVERIFY(TAutostart::Zapisz(program, {QStringLiteral("/min")}).isEmpty());
        {
            QFile f(TAutostart::SciezkaWpisu());
            // The extra line is a marker. Rewriting the entry would drop it, so finding it after
            // the start proves that an entry with the same command was left untouched.
            QVERIFY(f.open(QIODevice::Append));
            f.write("X-Znacznik=1\n");
        }
        auto w = Utworz();
        QVERIFY(w);
        QFile f(TAutostart::SciezkaWpisu());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("X-Znacznik=1"));
        f.close();
        w.reset();

        // An entry pointing elsewhere is replaced on a first start (a new settings file).
        QVERIFY(
            TAutostart::Zapisz(QStringLiteral("/inny/RurozedeDudevo"), {QStringLiteral("/min")}).isEmpty());
        // Deleting the settings makes the next start a first one. The window writes config.ini
        // when it is destroyed, so the reset above has to come before this, or the file would be
        // back.
        QFile::remove(Config());
        w = Utworz();
        QCOMPARE(TAutostart::Odczytaj().value_or(QString()), program + QStringLiteral(" /min"));
    }

    // Builds all 2 x 2 x 2 x 3 = 24 combinations and works out the expected result from the rules
    // instead of listing it, so a changed rule needs a change in the three expressions below.
    void CloseRequest_data()
    {
        QTest::addColumn<bool>("wymus");
        QTest::addColumn<bool>("autoHide");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("haslo");
        QTest::addColumn<bool>("zamkniete");
        QTest::addColumn<bool>("pytanoOHaslo");
        for (bool wymus : {false, true})
            for (bool autoHide : {false, true})
                for (int tag : {1, 5})
                    for (const QString &haslo :
                         {QStringLiteral("brak"), QStringLiteral("dobre"), QStringLiteral("zle")}) {
                        // Auto-hide takes a close request while Tag is below 5; ZakonczProgram()
                        // sets 5 to get past it.
                        const bool przezAutoHide = autoHide && tag < 5;
                        const bool pytano = !wymus && !przezAutoHide;
                        // With autoHide on, tag 1 and a good password the window hides, nobody is
                        // asked and it stays open. The same row with tag 5 asks once and closes.
                        // With wymus set it closes unasked, even in the "zle" rows. "brak" behaves
                        // like "dobre": just "zle" refuses.
                        const bool zamkniete = wymus || (!przezAutoHide && haslo != QLatin1String("zle"));
                        const QByteArray nazwa = QStringLiteral("wymus=%1 autohide=%2 tag=%3 haslo=%4")
                                                     .arg(wymus)
                                                     .arg(autoHide)
                                                     .arg(tag)
                                                     .arg(haslo)
                                                     .toLatin1();
                        QTest::newRow(nazwa.constData())
                            << wymus << autoHide << tag << haslo << zamkniete << pytano;
                    }
    }

    void CloseRequest()
    {
        QFETCH(bool, wymus);
        QFETCH(bool, autoHide);
        QFETCH(int, tag);
        QFETCH(QString, haslo);
        QFETCH(bool, zamkniete);
        QFETCH(bool, pytanoOHaslo);

        ZapiszKlucze({{QStringLiteral("Ustawienia"), QStringLiteral("AutoHide"),
                       autoHide ? QStringLiteral("1") : QStringLiteral("0")}});
        auto w = Utworz();
        QVERIFY(w);
        // Makes sure the key written above really reached the window, since the expected results
        // of the row rest on it.
        QCOMPARE(w->Aplikacja().OpcAutoMinimize, autoHide);
        w->show();
        w->Tag = tag;
        w->WymusZgode = wymus;
        int pytania = 0;
        // Takes the place of the password question. Counting the calls tells a close refused by
        // auto-hide, with 0 calls, from one refused by a wrong password, with 1 call.
        w->Weryfikacja = [&] {
            ++pytania;
            return haslo != QLatin1String("zle");
        };
        QSignalSpy zamknieto(w.get(), &TfGlowny::Zamknieto);
        // close() returns whether the request was accepted, which has to agree with the number of
        // Zamknieto signals checked next.
        QCOMPARE(w->close(), zamkniete);
        QCOMPARE(zamknieto.count(), zamkniete ? 1 : 0);
        QCOMPARE(pytania, pytanoOHaslo ? 1 : 0);
        if (!zamkniete) {
            // No notification area offscreen: hiding means minimising, so the window stays reachable.
            QVERIFY(w->isVisible());
            QVERIFY(w->isMinimized());
        }
    }

    // The about box closes with its button and with Esc.
    void AboutBoxCloses()
    {
        for (bool esc : {false, true}) {
            TfAbout okno(QStringLiteral("https://example.org"));
            okno.show();
            QVERIFY(QTest::qWaitForWindowExposed(&okno));
            if (esc)
                QTest::keyClick(&okno, Qt::Key_Escape);
            else
                okno.findChild<QPushButton *>(QStringLiteral("BtnZamknij"))->click();
            QVERIFY(!okno.isVisible());
        }
    }

    void ZakonczProgramGetsPastAutoHide()
    {
        auto w = Utworz();
        QVERIFY(w);
        QVERIFY(w->Aplikacja().OpcAutoMinimize);
        w->show();
        QSignalSpy zamknieto(w.get(), &TfGlowny::Zamknieto);
        // Auto-hide takes this request, so no Zamknieto is sent; the same window does close
        // through ZakonczProgram() right after.
        w->close();
        QCOMPARE(zamknieto.count(), 0);
        w->ZakonczProgram();
        QCOMPARE(w->Tag, 5);
        QCOMPARE(zamknieto.count(), 1);

        // A refused "Zakończ program" leaves the close button hiding the window again.
        auto z = Utworz();
        QVERIFY(z);
        z->show();
        int pytania = 0;
        z->Weryfikacja = [&] {
            ++pytania;
            return false;
        };
        QSignalSpy spyZ(z.get(), &TfGlowny::Zamknieto);
        z->ZakonczProgram();
        QCOMPARE(pytania, 1);
        // The refusal has to put Tag back to 1. If it stayed at 5, the next close() would pass
        // auto-hide and ask for the password again, and pytania would become 2 instead of staying
        // 1.
        QCOMPARE(z->Tag, 1);
        z->showNormal();
        z->close();
        QCOMPARE(pytania, 1);
        QCOMPARE(spyZ.count(), 0);

        // The same through the main menu's and the tray menu's items.
        for (const char *nazwa : {"MnZakonczProgram", "mnZakonczProgram2"}) {
            auto okno = Utworz();
            QVERIFY(okno);
            QSignalSpy spy(okno.get(), &TfGlowny::Zamknieto);
            // The first name is reached as a member of the list, the second by its object name
            // among the window's children; the capital M tells them apart.
            QAction *a = nazwa[0] == 'M' ? okno->Lista()->MnZakonczProgram
                                         : okno->findChild<QAction *>(QString::fromLatin1(nazwa));
            QVERIFY(a);
            a->trigger();
            QCOMPARE(okno->Tag, 5);
            QCOMPARE(spy.count(), 1);
        }
    }

    // The argument counts in the place right after the program name, as a whole word and in any
    // letter case. So "/mIn" followed by "x" hides the window, while "x" followed by "/min",
    // "/minimal" and "min" do not.
    void MinArgument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("ukryty");
        QTest::newRow("/min") << QStringList{"p", "/min"} << true;
        QTest::newRow("/MIN") << QStringList{"p", "/MIN"} << true;
        QTest::newRow("/mIn") << QStringList{"p", "/mIn", "x"} << true;
        QTest::newRow("second argument") << QStringList{"p", "x", "/min"} << false;
        QTest::newRow("none") << QStringList{"p"} << false;
        QTest::newRow("/minimal") << QStringList{"p", "/minimal"} << false;
        QTest::newRow("min") << QStringList{"p", "min"} << false;
    }

    void MinArgument()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, ukryty);
        QCOMPARE(TfGlowny::StartUkryty(args), ukryty);
        auto w = Utworz();
        QVERIFY(w);
        // Replaces the arguments set by Utworz(); this has to happen before Pokaz(), whose
        // activation reads them.
        w->Argumenty = args;
        w->Pokaz();
        QCOMPARE(w->isMinimized(), ukryty);
        // A start in hiding counts as a finished first activation too, so Tag is 1 in both cases.
        QCOMPARE(w->Tag, 1);
        // Only the first activation looks at the argument.
        w->showNormal();
        // Called by hand as a second activation: if the argument were looked at again, the window
        // just restored would be minimised in the "/min" rows.
        w->FormActivate();
        QVERIFY(!w->isMinimized());
    }

    // The test inserts statuses 1,1,0,2 for this installation and 1 for another one. "Tak" puts
    // the two own rows with 1 back to 0, "Nie" sets them to 3, and the other three rows keep 0, 2
    // and 1 either way.
    void RecoveryQuestion_data()
    {
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<QString>("statusy");
        QTest::newRow("Tak") << OdpTak << "0,0,0,2,1";
        QTest::newRow("Nie") << OdpNie << "3,3,0,2,1";
    }

    void RecoveryQuestion()
    {
        QFETCH(int, odpowiedz);
        QFETCH(QString, statusy);
        auto w = Utworz();
        QVERIFY(w);
        TBinDatabase *db = w->Aplikacja().BinDB;
        const QString ids = w->Aplikacja().IDSYSTEMU;
        // Picks an identifier that is sure to differ from this machine's own, even if that happens
        // to be 0000-0001.
        const QString inny =
            ids == QLatin1String("0000-0001") ? QStringLiteral("0000-0002") : QStringLiteral("0000-0001");
        int n = 0;
        // The running number goes into both the name and the day, so the second row is "z2 <b>" of
        // 2026-01-02. The tag in the name checks that task names are escaped before they enter the
        // HTML text of the question.
        for (const auto &[i, s] : {std::pair{ids, 1}, {ids, 1}, {ids, 0}, {ids, 2}, {inny, 1}})
            db->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, status, dts) VALUES ('%1', "
                                       "'z%3 <b>', %2, '2026-01-0%3 02:30:00')")
                            .arg(i)
                            .arg(s)
                            .arg(++n));
        // The answer has to wait in the queue before FormActivate(), which asks the question and
        // acts on the reply within the same call.
        TMessageBoxHook::DodajOdpowiedz(odpowiedz);
        w->FormActivate();
        const auto pytania = TMessageBoxHook::Pytania();
        QCOMPARE(pytania.size(), 1);
        QCOMPARE(pytania[0].Text,
                 QStringLiteral("Odnaleziono zadania, które ostatnio nie zostały zakończone. Czy wykonać je "
                                "ponownie?<br><br>• z1 &lt;b&gt;<br>• z2 &lt;b&gt;"));
        // Each cut-off run of this installation has its failed history row.
        QCOMPARE(
            db->GetValue(QStringLiteral("SELECT group_concat(idb || '|' || dt || '|' || serror, ',') FROM "
                                        "(SELECT * FROM dkt_backups_history ORDER BY idb)")),
            QStringLiteral("1|2026-01-01 02:30:00|Przerwano: program zakończył się w trakcie zadania,"
                           "2|2026-01-02 02:30:00|Przerwano: program zakończył się w trakcie zadania"));
        QCOMPARE(pytania[0].Caption, QStringLiteral("Uwaga"));
        QCOMPARE(pytania[0].Title, QStringLiteral("Niezakończone zadania"));
        QCOMPARE(pytania[0].Flags, 52);
        QVERIFY(pytania[0].HTML);
        QVERIFY(!pytania[0].ShowKom);
        // group_concat() promises no order of its own, so the inner SELECT sorts the rows; the
        // text then lists the statuses in the order of insertion.
        QCOMPARE(
            db->GetValue(QStringLiteral(
                "SELECT group_concat(status, ',') FROM (SELECT status FROM dkt_backups ORDER BY rowid)")),
            statusy);
    }

    void NoRecoveryQuestionForOtherInstallations()
    {
        auto w = Utworz();
        QVERIFY(w);
        // Status 1 is what raises the question in RecoveryQuestion; here the foreign ids value
        // alone has to hold it back.
        w->Aplikacja().BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, status) VALUES ('XXXX-XXXX', 'z', 1)"));
        w->FormActivate();
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
    }

    void SettingsReadWithoutTemporaryFolder()
    {
        // config.ini is read in place: a temporary folder that cannot be made changes nothing.
        ZapiszKlucze({{QStringLiteral("Ustawienia"), QStringLiteral("Limit"), QStringLiteral("55")},
                      {QStringLiteral("Ustawienia"), QStringLiteral("Tolerance"), QStringLiteral("7")}});
        const QString tmp = fDir->path() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(tmp));
        {
            // A plain file takes the name of the program's temporary folder, user id included, so
            // creating that folder has to fail.
            QFile zajety(tmp + QStringLiteral("/RurozedeDudevo-%1").arg(::geteuid()));
            QVERIFY(zajety.open(QIODevice::WriteOnly));
        }
        const QByteArray dawny = qgetenv("TMPDIR");
        qputenv("TMPDIR", tmp.toUtf8());
        auto w = Utworz();
        // TMPDIR is put back before the first check that could leave the function, so a failure
        // here does not spoil the tests after it.
        if (dawny.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", dawny);
        QVERIFY(w);
        QCOMPARE(w->Aplikacja().OpcLimit.load(), 55);
        QCOMPARE(w->Aplikacja().OpcTolerancja.load(), 7);
    }

    void PlainPasswordHashedAtStart()
    {
        ZapiszKlucze({{QStringLiteral("Ustawienia"), QStringLiteral("Password"), QStringLiteral("tajne")}});
        auto w = Utworz();
        QVERIFY(w);
        // FormCreate() alone has to do the conversion: the key is read back while the window is
        // still open, with nobody having entered a password.
        QVERIFY(Klucz(QStringLiteral("Ustawienia"), QStringLiteral("Password"))
                    .startsWith(QStringLiteral("pbkdf2-sha256$")));
        QVERIFY(w->Aplikacja().OpcHasloWprowadzone.isEmpty());
        QFile f(Config());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Searches the whole file and not just the key, so a second copy of the plain text
        // anywhere in it would fail the test.
        QVERIFY(!f.readAll().contains("tajne"));
    }

    void WindowStateSavedAndRestored()
    {
        {
            auto w = Utworz();
            QVERIFY(w);
            w->Pokaz();
            QVERIFY(w->isMaximized());
            // Position and size are written just for a window that is not maximised at exit, so it
            // has to leave that state before the move and the resize.
            w->showNormal();
            w->move(100, 120);
            w->resize(1000, 500);
            QHeaderView *h = w->Drzewo()->header();
            // moveSection() takes visual places, and the first move shifts the others, so each
            // place is asked for anew. Column 5 goes to place 0, then column 2, by now at place 3,
            // goes to 1: the order becomes 5,2,0,1,3,4,6,7,8.
            h->moveSection(h->visualIndex(5), 0);
            h->moveSection(h->visualIndex(2), 1);
            h->resizeSection(2, 177);
            h->setSectionHidden(3, true);
            w->Lista()->UstawSortowanie(4, true);
            w->Aplikacja().OpcFromFolder = QStringLiteral("/zrodlo");
            w->Aplikacja().OpcToFolder = QStringLiteral("/cel");
        }
        // The keys are on the disk from here on because the window was destroyed at the end of the
        // block above, and that is when it saves.
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Maximized")), QStringLiteral("0"));
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Left")), QStringLiteral("100"));
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Top")), QStringLiteral("120"));
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Width")), QStringLiteral("1000"));
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Height")), QStringLiteral("500"));
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("SortColumn")), QStringLiteral("4"));
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("SortDirection")), QStringLiteral("1"));
        // ColumnN holds the visual place of logical column N, here place 0 for column 5, and
        // WColumnN holds its width.
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("Column5")), QStringLiteral("0"));
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("WColumn2")), QStringLiteral("177"));
        QCOMPARE(Klucz(QStringLiteral("KompresjaWybranych"), QStringLiteral("Folder_src")),
                 QStringLiteral("/zrodlo"));

        {
            auto w = Utworz();
            QVERIFY(w);
            QCOMPARE(w->pos(), QPoint(100, 120));
            QCOMPARE(w->size(), QSize(1000, 500));
            QHeaderView *h = w->Drzewo()->header();
            QList<int> kolejnosc;
            for (int v = 0; v < h->count(); ++v)
                kolejnosc << h->logicalIndex(v);
            QCOMPARE(kolejnosc, (QList<int>{5, 2, 0, 1, 3, 4, 6, 7, 8}));
            // The width given by hand; a window too narrow for every column may show less.
            QCOMPARE(qobject_cast<TDrzewo *>(w->Drzewo())->SzerokoscWlasna(2), 177);
            QVERIFY(h->isSectionHidden(3));
            QCOMPARE(w->Lista()->SortKolumna(), 4);
            QVERIFY(w->Lista()->SortMalejaco());
            QCOMPARE(w->Aplikacja().OpcFromFolder, QStringLiteral("/zrodlo"));
            QCOMPARE(w->Aplikacja().OpcToFolder, QStringLiteral("/cel"));
            // Pokaz() maximises on a first start, as FirstStart checks; the stored "0" has to
            // prevent that here.
            w->Pokaz();
            QVERIFY(!w->isMaximized());
            w->showMaximized();
            QVERIFY(w->isMaximized());
        }
        // Maximised at exit: no position or size written; the earlier ones stay and apply first.
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Maximized")), QStringLiteral("-1"));
        QCOMPARE(Klucz(QStringLiteral("Program"), QStringLiteral("Width")), QStringLiteral("1000"));
        auto w = Utworz();
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(1000, 500));
        w->Pokaz();
        QVERIFY(w->isMaximized());
    }

    void ColumnStateOfAnEarlierListLoads()
    {
        // Written when the list had eight columns: the result column keeps its default place.
        QList<QStringList> klucze;
        // Entry i is the visual place of column i: column 1 stands at 2, column 2 at 1, column 6
        // at 7 and column 7 at 6. Read from left to right this gives 0,2,1,3,4,5,7,6, and column
        // 8, which has no keys, follows at the end.
        const QList<int> pozycje{0, 2, 1, 3, 4, 5, 7, 6};
        for (int i = 0; i < 8; ++i) {
            klucze << QStringList{QStringLiteral("Tree"), QStringLiteral("Column%1").arg(i),
                                  QString::number(pozycje[i])}
                   << QStringList{QStringLiteral("Tree"), QStringLiteral("WColumn%1").arg(i),
                                  QStringLiteral("90")}
                   << QStringList{QStringLiteral("Tree"), QStringLiteral("VColumn%1").arg(i),
                                  QStringLiteral("-1")};
        }
        ZapiszKlucze(klucze);
        {
            auto w = Utworz();
            QVERIFY(w);
            QHeaderView *h = w->Drzewo()->header();
            QCOMPARE(h->count(), 9);
            QList<int> kolejnosc;
            for (int v = 0; v < h->count(); ++v)
                kolejnosc << h->logicalIndex(v);
            QCOMPARE(kolejnosc, (QList<int>{0, 2, 1, 3, 4, 5, 7, 6, 8}));
            QVERIFY(!h->isSectionHidden(8));
            // The eight stored widths are 90, so a larger one shows that the new column got a
            // width from the list itself and not one copied from its neighbours.
            QVERIFY(h->sectionSize(8) > 90);
            QCOMPARE(h->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Ostatni wynik"));
            // Below the width the column gives way to, so that the change is the user's own.
            h->resizeSection(8, 140);
            h->moveSection(h->visualIndex(8), 1);
        }
        // Having been moved by the user, the ninth column now gets keys like the others, and the
        // next start has to honour them.
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("Column8")), QStringLiteral("1"));
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("WColumn8")), QStringLiteral("140"));
        QCOMPARE(Klucz(QStringLiteral("Tree"), QStringLiteral("VColumn8")), QStringLiteral("-1"));
        auto w = Utworz();
        QVERIFY(w);
        QCOMPARE(w->Drzewo()->header()->visualIndex(8), 1);
        QCOMPARE(w->Drzewo()->header()->sectionSize(8), 140);
    }

    // A window 1280 pixels wide shows every column without a horizontal scroll bar.
    void EveryColumnInSightAt1280()
    {
        auto w = Utworz();
        QVERIFY(w);
        w->showNormal();
        w->resize(1280, 800);
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTreeView *d = w->Drzewo();
        // The window system may apply a resize later, so the width is waited for before the
        // columns are measured against it.
        QTRY_COMPARE(w->width(), 1280);
        QTRY_VERIFY2(
            d->header()->length() <= d->viewport()->width(),
            qPrintable(QStringLiteral("%1 > %2").arg(d->header()->length()).arg(d->viewport()->width())));
        // Columns squeezed to nothing would pass the length check as well, so each visible one has
        // to keep at least 5 pixels.
        for (int i = 0; i < d->header()->count(); ++i)
            QVERIFY(d->header()->isSectionHidden(i) || d->header()->sectionSize(i) >= 5);
        // The result column holds whole sentences and therefore needs far more than the general
        // minimum.
        QVERIFY(d->header()->sectionSize(TModelZadan::kWynik) >= 150);
    }

    // F1 and "Pomoc" open the manual carried inside the program, in a window of its own, once.
    void HelpOpensOfflineInItsOwnWindow()
    {
        auto w = Utworz();
        QVERIFY(w);
        w->MnIndeksPomocyClick();
        w->MnIndeksPomocyClick();
        const QList<TfPomoc *> okna = w->findChildren<TfPomoc *>();
        // Two requests, one window: the second call has to bring back the open manual instead of
        // adding another.
        QCOMPARE(okna.size(), 1);
        TfPomoc *p = okna.first();
        QVERIFY(p->isVisible());
        QVERIFY(p->isWindow());
        QVERIFY(p->Tekst->toPlainText().contains(QStringLiteral("Zaległe zadania")));
        // Sends the signal as if the link had been clicked. A bare fragment is a place within the
        // page, so the source has to stay the manual's own address.
        emit p->Tekst->anchorClicked(QUrl(QStringLiteral("#awarie")));
        QCOMPARE(p->Tekst->source(), QUrl(QStringLiteral("qrc:/pomoc/pl.html")));
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
        // The English manual is looked up straight in the program's resources, without switching
        // the language of the window.
        QFile en(QStringLiteral(":/pomoc/en.html"));
        QVERIFY(en.open(QIODevice::ReadOnly));
        QVERIFY(en.readAll().contains("Headless mode"));
    }

    void TrayMenuAndDoubleClickRestore()
    {
        auto w = Utworz();
        QVERIFY(w);
        // The tray object and its menu have to exist even where the platform shows no notification
        // area, since the rest of the test works through them.
        QVERIFY(w->Zasobnik() && w->Zasobnik()->Ikona()->contextMenu());
        QStringList pozycje;
        for (QAction *a : w->Zasobnik()->Ikona()->contextMenu()->actions())
            pozycje << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(pozycje, (QStringList{QStringLiteral("Przywróć program"), QStringLiteral("Przerwij zadanie"),
                                       QStringLiteral("Sprawdź archiwa"), QStringLiteral("Przywróć…"),
                                       QStringLiteral("-"), QStringLiteral("Zakończ program")}));
        w->Pokaz();
        w->UkryjDoZasobnika();
        QVERIFY(w->isMinimized());
        // The icon's signal is emitted by hand, because no real click can reach an icon that the
        // platform does not show.
        emit w->Zasobnik()->Ikona()->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
        w->UkryjDoZasobnika();
        // The first item is "Przywróć program", as the list compared above has established.
        w->Zasobnik()->Ikona()->contextMenu()->actions().first()->trigger();
        QVERIFY(!w->isMinimized());
        // A single click too (trays that know no double-click).
        w->UkryjDoZasobnika();
        QVERIFY(w->isMinimized());
        emit w->Zasobnik()->Ikona()->activated(QSystemTrayIcon::Trigger);
        QVERIFY(!w->isMinimized());
    }

    // A message task's box must not hold the pass: the call from the runner's thread returns
    // at once, and several boxes can be open side by side without blocking the window.
    void MessageTaskDoesNotHoldTheRunner()
    {
        auto w = Utworz();
        QVERIFY(w);
        // Plays the runner's thread. The reference to w is valid because the test waits for the
        // thread to end before it goes on.
        QThread *biegacz = QThread::create([&w] {
            w->PokazKomunikat(QStringLiteral("Pierwszy"));
            w->PokazKomunikat(QStringLiteral("Drugi"));
        });
        biegacz->start();
        // The window thread does not take events here: a call waiting for it would not return.
        QVERIFY(biegacz->wait(10000));
        delete biegacz;
        // The two calls were queued for the window thread; QTRY_COMPARE runs the event loop, and
        // only then are the questions recorded.
        QTRY_COMPARE(TMessageBoxHook::Pytania().size(), 2);
        QCOMPARE(TMessageBoxHook::Pytania().at(1).Text, QStringLiteral("Drugi"));
        QCOMPARE(TMessageBoxHook::Pytania().at(1).Caption, QStringLiteral("Tormelin Backup"));

        // With the hook off real message boxes open, which is needed to check that they are
        // modeless and can stand side by side.
        TMessageBoxHook::Wlacz(false);
        w->PokazKomunikat(QStringLiteral("A"));
        w->PokazKomunikat(QStringLiteral("B"));
        // Searches the window's children anew at each call, so a box that has been closed and
        // deleted drops out of the count.
        auto otwarte = [&w] { return w->findChildren<QMessageBox *>(QStringLiteral("Komunikat")); };
        QTRY_COMPARE(otwarte().size(), 2);
        QStringList teksty;
        for (QMessageBox *box : otwarte()) {
            QVERIFY(box->isVisible());
            QCOMPARE(box->windowModality(), Qt::NonModal);
            QCOMPARE(box->windowTitle(), QStringLiteral("Tormelin Backup"));
            teksty << box->text();
        }
        // The order of the boxes among the children is no part of the check, so the texts are
        // sorted before they are compared.
        teksty.sort();
        QCOMPARE(teksty, (QStringList{"A", "B"}));
        for (QMessageBox *box : otwarte())
            box->button(QMessageBox::Ok)->click();
        QTRY_COMPARE(otwarte().size(), 0);
        TMessageBoxHook::Wlacz(true);
    }

    // Reads the text as UTC: setTimeZone() keeps the digits and changes the zone they belong to,
    // so the machine's own zone and its clock changes do not matter. Its parameter and return
    // value keep Qt Test from running it as a test.
    static QDateTime Naiwny(const char *tekst)
    {
        QDateTime d =
            QDateTime::fromString(QString::fromLatin1(tekst), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        d.setTimeZone(QTimeZone::utc());
        return d;
    }

    // Writes the row straight into the table, past the window, so a test has to call
    // OdswiezDrzewo() or fire a timer before the window knows of the task. Without cykl the task
    // is a one-off.
    static void DodajZadanie(TBinDatabase &db, const QString &ids, const char *dt, int cykl = 0)
    {
        db.ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status) "
                                  "VALUES ('%1', 'z', '%2', %3, %4, 0)")
                       .arg(ids, QString::fromLatin1(dt))
                       .arg(cykl)
                       .arg(static_cast<int>(TTypZadania::Nic)));
    }

    // The runner timer starts a pass only once a waiting task's time has come (beyond the
    // tolerance: only when the setting has a pass take it); otherwise it only reads the clock.
    void PassOnlyWhenATaskIsDue_data()
    {
        QTest::addColumn<QString>("dt");
        QTest::addColumn<int>("cykl");
        QTest::addColumn<int>("zalegle");
        QTest::addColumn<bool>("przebieg");
        // With the clock fixed at 12:00:00, a task of 11:59:00 is within the tolerance and runs
        // under any setting, while one of 08:00:00 is beyond it. There the setting decides:
        // NIE_ZMIENIAJ starts nothing, PRZESUN starts a pass for a repeating task but not for a
        // one-off, and WYKONAJ_RAZ starts one for the one-off too.
        const int dzienny = TKody::CYKL_CODZIENNIE;
        QTest::newRow("no task") << QString() << 0 << int(TKody::ZALEGLE_PRZESUN) << false;
        QTest::newRow("an hour ahead") << "2026-06-10 13:00:00" << 0 << int(TKody::ZALEGLE_PRZESUN) << false;
        QTest::newRow("at this second") << "2026-06-10 12:00:00" << 0 << int(TKody::ZALEGLE_PRZESUN) << true;
        QTest::newRow("a minute late")
            << "2026-06-10 11:59:00" << 0 << int(TKody::ZALEGLE_NIE_ZMIENIAJ) << true;
        QTest::newRow("beyond tolerance, kept")
            << "2026-06-10 08:00:00" << dzienny << int(TKody::ZALEGLE_NIE_ZMIENIAJ) << false;
        QTest::newRow("beyond tolerance, one-off moved")
            << "2026-06-10 08:00:00" << 0 << int(TKody::ZALEGLE_PRZESUN) << false;
        QTest::newRow("beyond tolerance, daily moved")
            << "2026-06-10 08:00:00" << dzienny << int(TKody::ZALEGLE_PRZESUN) << true;
        QTest::newRow("beyond tolerance, run once")
            << "2026-06-10 08:00:00" << 0 << int(TKody::ZALEGLE_WYKONAJ_RAZ) << true;
    }

    void PassOnlyWhenATaskIsDue()
    {
        QFETCH(QString, dt);
        QFETCH(int, cykl);
        QFETCH(int, zalegle);
        QFETCH(bool, przebieg);
        // Set before the window is created, so that no date it works out at the start comes from
        // the real clock.
        TZegar::UstawDlaTestow(Naiwny("2026-06-10 12:00:00"));
        auto w = Utworz();
        QVERIFY(w);
        TBinDatabase &db = *w->Aplikacja().BinDB;
        w->Aplikacja().OpcZalegle = zalegle;
        // An empty date stands for the row without a task: nothing is inserted and the tick finds
        // an empty table.
        if (!dt.isEmpty())
            DodajZadanie(db, w->Aplikacja().IDSYSTEMU, dt.toLatin1().constData(), cykl);
        w->OdswiezDrzewo();
        // Fires the timer's signal by hand, so the tick is handled within this call and its
        // decision can be read on the next line without waiting.
        QVERIFY(QMetaObject::invokeMethod(w->Timer, "timeout"));
        QCOMPARE(w->ZadanieAktywne(), przebieg);
        if (!przebieg)
            return;
        QTRY_VERIFY(!w->ZadanieAktywne());
        QCOMPARE(db.GetValue(QStringLiteral("SELECT count(*) FROM dkt_backups_history")),
                 QStringLiteral("1"));
        // Done or moved on: the next tick finds nothing to do.
        QVERIFY(!w->MinDate().isValid() || w->MinDate() > Naiwny("2026-06-10 12:00:00"));
        // A second tick at the same fixed time: if the finished task still counted as due, a pass
        // would start at every tick.
        QVERIFY(QMetaObject::invokeMethod(w->Timer, "timeout"));
        QVERIFY(!w->ZadanieAktywne());
    }

    // Out of sight the list is neither reloaded nor repainted, yet the runner still learns of
    // new tasks (its own and another process's); shown again, the list catches up.
    void HiddenWindowReloadsOnceShown()
    {
        TZegar::UstawDlaTestow(Naiwny("2026-06-10 12:00:00"));
        auto w = Utworz();
        QVERIFY(w);
        const QString ids = w->Aplikacja().IDSYSTEMU;
        w->Pokaz();
        w->UkryjDoZasobnika();
        // No task is waiting yet, so there is no next due time, which is expressed by an invalid
        // date.
        QVERIFY(!w->MinDate().isValid());
        DodajZadanie(*w->Aplikacja().BinDB, ids, "2026-06-10 13:00:00");
        w->OdswiezDrzewo();
        // The row count stays at 0 while MinDate() already knows the task: the due time is read
        // from the database apart from the list.
        QCOMPARE(w->Lista()->Model->rowCount(), 0);
        QVERIFY(w->ListaNieaktualna());
        QCOMPARE(w->MinDate(), Naiwny("2026-06-10 13:00:00"));

        {
            // A second connection to the same file plays the other process. It is closed at the
            // end of the block, so its row is committed before the tick looks for it.
            TBinDatabase inny(QStringLiteral("SQLite"), QString(), QString(), QString(),
                              w->Aplikacja().SciezkaBazy());
            DodajZadanie(inny, ids, "2026-06-10 12:30:00");
        }
        // The other process's commit is seen at the next tick.
        QVERIFY(QMetaObject::invokeMethod(w->TimerOgolne, "timeout"));
        QCOMPARE(w->MinDate(), Naiwny("2026-06-10 12:30:00"));
        QCOMPARE(w->Lista()->Model->rowCount(), 0);

        // Showing the window makes up for both skipped reloads at once, hence two rows.
        w->PokazZZasobnika();
        QCOMPARE(w->Lista()->Model->rowCount(), 2);
        QVERIFY(!w->ListaNieaktualna());
    }

    // At rest in the tray only the runner's timer wakes: at MinDate, or within a minute. A due
    // time that the clock went past meanwhile (the machine slept, the clock was set on) is found
    // at its next tick, and so is another process's task.
    void RestingInTheTray()
    {
        TZegar::UstawDlaTestow(Naiwny("2026-06-10 12:00:00"));
        auto w = Utworz();
        QVERIFY(w);
        TBinDatabase &db = *w->Aplikacja().BinDB;
        const QString ids = w->Aplikacja().IDSYSTEMU;
        DodajZadanie(db, ids, "2026-06-10 15:00:00");
        w->Pokaz();
        w->UkryjDoZasobnika();
        // The timer switches itself off after a number of ticks at rest; twenty fired by hand take
        // the place of that wait.
        for (int i = 0; i < 20; ++i)
            QVERIFY(QMetaObject::invokeMethod(w->TimerOgolne, "timeout"));
        QVERIFY(!w->TimerOgolne->isActive());
        QVERIFY(w->Timer->isActive());
        // The task is three hours away, so the wait is capped at a minute, 60000 ms. With the task
        // of 12:00:30 added below it is the 30 seconds left until then, 30000 ms.
        QCOMPARE(w->Timer->interval(), 60000);

        {
            TBinDatabase inny(QStringLiteral("SQLite"), QString(), QString(), QString(),
                              w->Aplikacja().SciezkaBazy());
            DodajZadanie(inny, ids, "2026-06-10 12:00:30");
        }
        // The general timer is stopped by now, so the runner's own tick has to notice the other
        // connection's row.
        QVERIFY(QMetaObject::invokeMethod(w->Timer, "timeout"));
        QCOMPARE(w->MinDate(), Naiwny("2026-06-10 12:00:30"));
        QCOMPARE(w->Timer->interval(), 30000);
        QVERIFY(!w->ZadanieAktywne());

        // Woken at 15:00:05: both tasks are due at the first tick, in one pass.
        TZegar::UstawDlaTestow(Naiwny("2026-06-10 15:00:05"));
        QVERIFY(QMetaObject::invokeMethod(w->Timer, "timeout"));
        // One tick starts one pass, and the count of 2 history rows below shows that it took both
        // tasks.
        QVERIFY(w->ZadanieAktywne());
        QTRY_VERIFY(!w->ZadanieAktywne());
        QCOMPARE(db.GetValue(QStringLiteral("SELECT count(*) FROM dkt_backups_history")),
                 QStringLiteral("2"));
        // Both tasks were one-offs, so nothing is waiting any more. The timer goes on at its
        // longest interval all the same, since another process may add a task at any time.
        QVERIFY(!w->MinDate().isValid());
        QVERIFY(w->Timer->isActive());
        QCOMPARE(w->Timer->interval(), 60000);

        w->PokazZZasobnika();
        QVERIFY(w->TimerOgolne->isActive());
        QCOMPARE(w->Lista()->Model->rowCount(), 2);
    }

    void TrayAnimation()
    {
        auto w = Utworz();
        QVERIFY(w);
        w->StartAnimacji();
        QVERIFY(w->Zasobnik()->AnimacjaAktywna());
        // An index other than 0 proves that the animation has moved on; StopAnimacji() has to
        // bring back picture 0, the one shown at rest.
        QTRY_VERIFY(w->Zasobnik()->IndeksIkony() != 0);
        w->StopAnimacji();
        QVERIFY(!w->Zasobnik()->AnimacjaAktywna());
        QCOMPARE(w->Zasobnik()->IndeksIkony(), 0);
    }

    void LongArchiveShowsProgressAndStopsOnRequest()
    {
        auto w = Utworz();
        QVERIFY(w);
        // In sight: a hidden list is not reloaded during a pass.
        w->Pokaz();
        TBinDatabase *db = w->Aplikacja().BinDB;
        const QString id = DodajDlugieArchiwum(*w);
        QVERIFY(!id.isEmpty());
        TListaZadan *lista = w->Lista();
        // The stop action follows the running pass: it is disabled here, enabled once the task
        // starts and disabled again at the end of the test.
        QVERIFY(!lista->AcPrzerwijZadanie->isEnabled());
        QVERIFY(w->UruchomZadanie(id));
        QVERIFY(lista->AcPrzerwijZadanie->isEnabled());

        // The status cell of the running task: "W trakcie 3%" and its bar.
        const auto komorka = [&](int rola) {
            // The row is looked up by id at each call, because the list is reloaded during the
            // pass and an index kept from before could point elsewhere.
            TModelZadan *m = lista->Model;
            return m->data(m->index(m->WierszId(id), TModelZadan::kStatus), rola);
        };
        QTRY_VERIFY_WITH_TIMEOUT(komorka(TModelZadan::RolaPostepu).toInt() > 0, kCzekanieNaPrace);
        // The bar and the text come from two roles of the same cell, so both are checked; the
        // pattern allows whole percentages only.
        QVERIFY(QRegularExpression(QStringLiteral("^W trakcie \\d+%$"))
                    .match(komorka(Qt::DisplayRole).toString())
                    .hasMatch());
        // Once a second of work is known, the status bar tells rate and time left, and the
        // tray its short form.
        QTRY_VERIFY_WITH_TIMEOUT(w->TekstPostepu().contains(QStringLiteral("pozostało ok.")),
                                 kCzekanieNaPrace);
        QVERIFY(w->TekstPostepu().startsWith(QStringLiteral("Duże archiwum ")));
        QVERIFY(w->TekstPostepu().contains(QStringLiteral("rzadki.img")));
        QVERIFY(w->TekstPostepu().contains(QStringLiteral("/s")));
        QVERIFY(w->Zasobnik()->Podpowiedz().startsWith(QStringLiteral("Tormelin Backup: Duże archiwum ")));

        // Answered "Nie": the task goes on.
        TMessageBoxHook::DodajOdpowiedz(OdpNie);
        lista->AcPrzerwijZadanie->trigger();
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        // Shows that the question comes before the stop: after "Nie" nothing has been asked of the
        // runner and the archive is still being packed.
        QVERIFY(w->ZadanieAktywne());

        TMessageBoxHook::DodajOdpowiedz(OdpTak);
        lista->AcPrzerwijZadanie->trigger();
        // The runner has to notice the request and clear up its partial archive first, so the end
        // is waited for and not expected at once.
        QTRY_VERIFY_WITH_TIMEOUT(!w->ZadanieAktywne(), kCzekanieNaPrace);
        SprawdzPrzerwane(db, id);
        QVERIFY(!lista->AcPrzerwijZadanie->isEnabled());
        // An invalid value for the progress role means that the cell draws no bar; a finished task
        // must not keep its last percentage.
        QVERIFY(!komorka(TModelZadan::RolaPostepu).isValid());
        // A stop the user chose is no failure: the reason in the neutral colour, and neither a
        // failure mark in the tray nor a failed status.
        QCOMPARE(komorka(Qt::DisplayRole).toString(), QStringLiteral("Wykonano"));
        const QModelIndex wynik = lista->Model->index(lista->Model->WierszId(id), TModelZadan::kWynik);
        QCOMPARE(wynik.data().toString(), QStringLiteral("Przerwano przez użytkownika"));
        QVERIFY(!wynik.data(Qt::ForegroundRole).isValid());
        QCOMPARE(w->TekstPostepu(), QString());
        QVERIFY(!w->Zasobnik()->Ostrzezenie());
        QCOMPARE(w->Zasobnik()->Podpowiedz(), QStringLiteral("Tormelin Backup"));
    }

    // "Sprawdź archiwa" on the selected task: a runner reads its archives back and leaves a
    // history row; the task itself keeps its schedule.
    void ArchiveCheckOfTheSelectedTask()
    {
        auto w = Utworz();
        QVERIFY(w);
        w->Pokaz();
        const QString zrodlo = fDir->path() + QStringLiteral("/male");
        QDir().mkpath(zrodlo);
        QDir().mkpath(Cel());
        QFile f(zrodlo + QStringLiteral("/a.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A small file of 10000 bytes is enough: the backup made from it is what the check reads
        // back.
        f.write(QByteArray(10000, 'a'));
        f.close();
        TBinDatabase *db = w->Aplikacja().BinDB;
        db->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo, cel) "
                                   "VALUES ('%1', 'Małe', '2000-01-01 00:00:00', 1, 1, 0, '%2', '%3')")
                        .arg(w->Aplikacja().IDSYSTEMU, zrodlo, Cel()));
        const QString id = db->GetValue(QStringLiteral("SELECT max(id) FROM dkt_backups"));
        QVERIFY(w->UruchomZadanie(id));
        QTRY_VERIFY_WITH_TIMEOUT(!w->ZadanieAktywne(), 20000);
        // Read after the backup has ended, so a difference found at the end of the test could come
        // only from the check.
        const QString dt = db->GetValue(QStringLiteral("SELECT dt FROM dkt_backups WHERE id=") + id);

        TListaZadan *lista = w->Lista();
        // Reloads the list so that the task has a row; the id is then turned into a row number
        // that can be selected.
        lista->OdswiezDrzewo(false);
        const int wiersz = lista->Model->WierszId(id);
        QVERIFY(wiersz >= 0);
        lista->Drzewo->selectionModel()->select(
            lista->Model->index(wiersz, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Brings the actions up to date with the new selection; a disabled action would ignore
        // trigger().
        lista->AcDodajRekordUpdate();
        QVERIFY(lista->AcSprawdzArchiwa->isEnabled());
        lista->AcSprawdzArchiwa->trigger();
        QVERIFY(w->ZadanieAktywne());
        QTRY_VERIFY_WITH_TIMEOUT(!w->ZadanieAktywne(), 20000);
        // One history row comes from the backup and one from the check; the query after this sorts
        // by id downwards to get the later one.
        QCOMPARE(db->GetValue(QStringLiteral("SELECT count(*) FROM dkt_backups_history WHERE idb=") + id),
                 QStringLiteral("2"));
        QCOMPARE(db->GetValue(QStringLiteral("SELECT serror FROM dkt_backups_history WHERE idb=") + id
                              + QStringLiteral(" ORDER BY id DESC")),
                 QStringLiteral("Sprawdzono archiwa: 1; wszystkie są poprawne"));
        // The window says so too: a clean check gives no notice.
        QCOMPARE(w->TekstPostepu(), QStringLiteral("Sprawdzono archiwa: 1; wszystkie są poprawne"));
        // A check is no run of the task, so the due time has to be the same as before it.
        QCOMPARE(db->GetValue(QStringLiteral("SELECT dt FROM dkt_backups WHERE id=") + id), dt);
        QVERIFY(w->findChild<QAction *>(QStringLiteral("mnTraySprawdz")));
    }

    void ClosingDuringAPassWaitsInTheWaitWindow()
    {
        auto w = Utworz();
        QVERIFY(w);
        const QString id = DodajDlugieArchiwum(*w);
        QVERIFY(!id.isEmpty());
        QVERIFY(w->UruchomZadanie(id));
        // Waits for the first measurable progress, so that the close meets a runner in the middle
        // of packing and not one just starting.
        QTRY_VERIFY_WITH_TIMEOUT(w->OpisPostepu().Promile() > 0, kCzekanieNaPrace);
        QString tekstOkna;
        bool oknoWidoczne = false;
        QTimer podglad;
        // ZakonczProgram() returns after the wait window has gone, so the test cannot look at it
        // in between. This timer fires from the event loop that runs during the wait and keeps the
        // text for the checks below.
        podglad.setInterval(0);
        QObject::connect(&podglad, &QTimer::timeout, [&] {
            if (TfCzekac *o = AktualneOknoCzekaj(); o && o->isVisible()) {
                oknoWidoczne = true;
                tekstOkna = o->Label1->text();
            }
        });
        podglad.start();
        QSignalSpy zamknieto(w.get(), &TfGlowny::Zamknieto);
        // Quitting asks first, "Nie" being the answer to Enter; "Nie" leaves the task running.
        TMessageBoxHook::DodajOdpowiedz(OdpNie);
        w->ZakonczProgram();
        QCOMPARE(zamknieto.size(), 0);
        QVERIFY(w->ZadanieAktywne());
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        QCOMPARE(TMessageBoxHook::Pytania()[0].Title, QStringLiteral("Zakończ program"));
        // The first value is the one RecoveryQuestion expects too; MB_DEFBUTTON2 is what this
        // question adds.
        QCOMPARE(TMessageBoxHook::Pytania()[0].Flags, 52 | MB_DEFBUTTON2);
        QVERIFY2(TMessageBoxHook::Pytania()[0].Text.contains(QStringLiteral("<b>Duże archiwum</b>")),
                 qPrintable(TMessageBoxHook::Pytania()[0].Text));
        TMessageBoxHook::DodajOdpowiedz(OdpTak);
        w->ZakonczProgram();
        // Counts since before the refused attempt, so 1 means that the first call closed nothing
        // and the second closed once.
        QCOMPARE(zamknieto.size(), 1);
        // The close returns only once the runner has stopped, and the wait window is gone.
        QVERIFY(!w->ZadanieAktywne());
        QVERIFY(oknoWidoczne);
        QCOMPARE(tekstOkna, QStringLiteral("Przerywanie zadania …"));
        // The wait window must not outlive the close, or it would point at work that has ended.
        QVERIFY(!AktualneOknoCzekaj());
        SprawdzPrzerwane(w->Aplikacja().BinDB, id);
    }

    void RunnerIsStoppedBeforeTheDatabaseCloses()
    {
        auto w = Utworz();
        QVERIFY(w);
        TBinDatabase *db = w->Aplikacja().BinDB;
        // Twenty overdue tasks give the runner a queue, so that work is likely to be left when the
        // window goes.
        for (int i = 0; i < 20; ++i)
            db->ExecSQL(QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status) VALUES "
                                       "('%1', 'k%2', '2000-01-01 00:00:00', 0, 2, 0)")
                            .arg(w->Aplikacja().IDSYSTEMU)
                            .arg(i));
        // In a new database the ids begin at 1, so "1" is the first row inserted above.
        QVERIFY(w->UruchomZadanie(QStringLiteral("1")));
        QVERIFY(w->ZadanieAktywne());
        // One pass at a time: a second start is refused while the first is active, and not queued.
        QVERIFY(!w->UruchomZadanie(QStringLiteral("2")));
        // No check follows, because this line is the test: the destructor has to stop the runner
        // before it closes the database, and a crash or a hang here would be the failure.
        w.reset();
    }

    void UnreadableSettingsStopTheRunner_data()
    {
        QTest::addColumn<QByteArray>("tresc"); // empty: a folder; "|": a FIFO
        QTest::newRow("folder") << QByteArray();
        QTest::newRow("potok") << QByteArray("|");
        QTest::newRow("znacznik BOM") << QByteArray("\xEF\xBB\xBF[Ustawienia]\r\nLimit=100\r\n");
    }

    void UnreadableSettingsStopTheRunner()
    {
        // config.ini that exists but cannot be read or decoded: a message, and no pass runs
        // on defaults; nothing waits on a FIFO, and the file stays as it was.
        QFETCH(QByteArray, tresc);
        if (tresc.isEmpty()) {
            // The path of config.ini itself is created as a folder, so the name exists but cannot
            // be opened as a file.
            QVERIFY(QDir().mkpath(Config()));
        } else {
            QVERIFY(QDir().mkpath(QFileInfo(Config()).path()));
            if (tresc == "|") {
                // Opening a FIFO for reading normally blocks until a writer appears, and none does
                // here, so a plain open in the program would hang the test.
                QCOMPARE(::mkfifo(QFile::encodeName(Config()).constData(), 0600), 0);
            } else {
                QFile f(Config());
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(tresc);
            }
        }
        auto w = Utworz();
        QVERIFY(w);
        const QList<TPytanie> pytania = TMessageBoxHook::Pytania();
        QCOMPARE(pytania.size(), 1);
        QVERIFY(pytania[0].Text.startsWith(QStringLiteral("Nie można odczytać pliku ustawień:")));
        // An overdue task is waiting, so the two refusals below come from the unreadable settings
        // and not from a lack of work.
        w->Aplikacja().BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status) "
                           "VALUES ('%1', 'k', '2000-01-01 00:00:00', 0, 2, 0)")
                .arg(w->Aplikacja().IDSYSTEMU));
        QVERIFY(!w->UruchomZadanie(QStringLiteral("1")));
        QVERIFY(!w->ZadanieAktywne());
        // Nor does the runner's timer wake each second for the task it may not run.
        QVERIFY(QMetaObject::invokeMethod(w->Timer, "timeout"));
        QVERIFY(!w->ZadanieAktywne());
        // For a task overdue since 2000 the wait until its time would be over at once, so the full
        // minute shows that it was left out of the reckoning.
        QCOMPARE(w->Timer->interval(), 60000);
        // A window saves its settings when it is destroyed, so the content can be judged only
        // after this.
        w.reset();
        // Just the byte-order-mark row is longer than one byte and has content to compare. The
        // folder row is empty, and reading the FIFO row would block.
        if (tresc.size() > 1) {
            QFile f(Config());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), tresc);
        }
    }

    void NoPassWhileAHeadlessPassRuns()
    {
        auto w = Utworz();
        QVERIFY(w);
        w->Aplikacja().BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status) "
                           "VALUES ('%1', 'k', '2000-01-01 00:00:00', 0, 2, 0)")
                .arg(w->Aplikacja().IDSYSTEMU));
        {
            // Takes the lock that guards a pass, the way a console run does. It is held until the
            // end of the block, after which the same task can be started.
            TJednaInstancja konsola(w->Aplikacja().SciezkaBlokadyPrzebiegu(), TJednaInstancja::Plik);
            QVERIFY(konsola.Zajmij());
            QVERIFY(!w->UruchomZadanie(QStringLiteral("1")));
            QVERIFY(!w->ZadanieAktywne());
        }
        QVERIFY(w->UruchomZadanie(QStringLiteral("1")));
        QTRY_VERIFY(!w->ZadanieAktywne());
        TJednaInstancja konsola(w->Aplikacja().SciezkaBlokadyPrzebiegu(), TJednaInstancja::Plik);
        // Taking the lock again proves that the window let go of it when its pass ended; otherwise
        // console runs would be shut out while the program is open.
        QVERIFY(konsola.Zajmij());
    }

    void TaskStoppedAtCloseIsRecordedAsStopped()
    {
        // A server that takes the request and never answers keeps the task running.
        QTcpServer serwer;
        // Port 0 lets the system choose a free one, so the test does not collide with a service on
        // the machine; the task's address below is built from the port it got.
        QVERIFY(serwer.listen(QHostAddress::LocalHost, 0));
        auto w = Utworz();
        QVERIFY(w);
        TBinDatabase *db = w->Aplikacja().BinDB;
        db->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids, nazwa, dt, cykl, typ, status, zrodlo) VALUES "
                           "('%1', 'adres', '2000-01-01 00:00:00', 0, 15, 0, 'http://127.0.0.1:%2/')")
                .arg(w->Aplikacja().IDSYSTEMU)
                .arg(serwer.serverPort()));
        const QString id = db->GetValue(QStringLiteral("SELECT max(id) FROM dkt_backups"));
        QVERIFY(w->UruchomZadanie(id));
        // Waits until the task is marked as running, so that the window is destroyed in the middle
        // of the request and not before it.
        QTRY_COMPARE(db->GetValue(QStringLiteral("SELECT status FROM dkt_backups WHERE id=") + id),
                     QStringLiteral("1"));
        QElapsedTimer czas;
        czas.start();
        w.reset();
        // Closing has to break off the request: the server stays silent, so waiting for its answer
        // would last until a time-out.
        QVERIFY(czas.elapsed() < 10000);

        // The stop is on record, so the next start has nothing to ask about.
        w = Utworz();
        QVERIFY(w);
        // The earlier pointer belonged to the window that was destroyed, so it has to be taken
        // again from the new one.
        db = w->Aplikacja().BinDB;
        QCOMPARE(
            db->GetValue(QStringLiteral("SELECT status || '|' || serror FROM dkt_backups WHERE id=") + id),
            QStringLiteral("2|Przerwano przez użytkownika"));
        QCOMPARE(
            db->GetValue(QStringLiteral("SELECT status || '|' || serror FROM dkt_backups_history WHERE idb=")
                         + id),
            QStringLiteral("1|Przerwano przez użytkownika"));
        w->FormActivate();
        // A status left at 1 would raise the recovery question here, as in RecoveryQuestion.
        QCOMPARE(TMessageBoxHook::Pytania().size(), 0);
    }

    void DatabaseFailureEndsWithoutWritingSettings()
    {
        // A folder where the database file should be: it cannot be opened.
        QVERIFY(QDir().mkpath(fDir->path() + QStringLiteral("/data/data.db")));
        TMessageBoxHook::Wyczysc();
        // Built without Utworz(), which gives back null when FormCreate() fails; the window itself
        // is still needed here for its exit code.
        auto w = std::make_unique<TfGlowny>(Exe());
        QVERIFY(!w->FormCreate());
        QCOMPARE(w->KodWyjscia(), 0);
        // Destroyed before the checks, because the destructor is where settings are normally
        // written and this time it must leave no config.ini behind.
        w.reset();
        const auto p = TMessageBoxHook::Pytania();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].Text, QStringLiteral("Nie można odnaleźć bazy danych!"));
        QVERIFY(!QFile::exists(Config()));
        // The autostart entry is there although FormCreate() failed, so setting it up does not
        // depend on the database.
        QVERIFY(TAutostart::Istnieje());
    }
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(GlownyTest)
#include "GlownyTest.moc"
