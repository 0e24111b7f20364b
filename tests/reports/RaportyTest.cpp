/*
 * Tests the history report window, its chart, its search object and its print preview on a small
 * SQLite database in a temporary folder. init() builds the folder, the table and seven fixed rows
 * before a test, and cleanup() drops them after it, so the counts and names expected below rest on
 * that fixture. A test typically sets the search text or the month, lets the event loop run until
 * the window has no search pending, and then reads the model or the chart. Modal windows block
 * their caller, so a timer that will close them has to be armed first. Message boxes are recorded
 * by a hook, and the tests check how many came up and what they said.
 */
#include "reports/Raporty.h"
#include "db/BinDatabase.h"
#include "reports/HistoriaModel.h"
#include "reports/RaportHtml.h"
#include "reports/WykresHistorii.h"
#include "reports/WyszukiwarkaHistorii.h"
#include "reports/ZapytanieHistorii.h"
#include "reports/fPodglad.h"
#include "reports/fRaporty.h"
#include "storage/IniFile.h"
#include "tasks/record/RekordHistorii.h"
#include "ui/common/MessageBoxHook.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

// Six of the seven fixture rows carry this id and the windows are opened with it. The seventh
// belongs to another id and must not show up in a result.
const QString Ids = QStringLiteral("AAAA-0001");

// Parent of the helpers' timers; a test's leftover timer must not act in the next test.
std::unique_ptr<QObject> Zegary;

// Runs `akcja` on the top modal window once one other than `pod` shows up.
void GdyModalne(QWidget *pod, std::function<void(QWidget *)> akcja)
{
    // cleanup() destroys this parent after a test, so the first call in the next one has to make
    // it again.
    if (!Zegary)
        Zegary = std::make_unique<QObject>();
    // The parent owns the timer: if no modal window comes up, the timer dies with Zegary in
    // cleanup().
    auto *t = new QTimer(Zegary.get());
    // The timer is polled from the event loop that the modal window itself runs. That is why this
    // helper returns at once and has to be called before the code that blocks.
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, pod, akcja] {
        // `pod` is only compared by address. With a null `pod` the first modal window found is
        // taken.
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != pod) {
            // Stopped before the action runs, because the action may open an event loop of its own
            // in which the timer would fire again. deleteLater() is needed because this code runs
            // inside the timer's own signal, and deleting it here would destroy the running lambda
            // with its captures.
            t->stop();
            t->deleteLater();
            akcja(w);
        }
    });
    t->start();
}

// Arms the closing of the next modal window and returns. Pass the window under test as `pod` when
// it must stay open and only a window above it is to be closed; without an argument the window
// under test itself may be the one closed.
void ZamknijModalne(QWidget *pod = nullptr)
{
    GdyModalne(pod, [](QWidget *w) { w->close(); });
}

// Uses the external program pdftotext, with "-" sending the text to standard output. An empty
// string comes back if the program cannot be started or takes over 30 seconds, so a check that
// some text is absent needs a check that other text is present beside it.
QString PdfNaTekst(const QString &plik)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Czytaj(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function, and for the data-driven ones
// around each data row, so no test sees rows or settings files left by another.
class RaportyTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the database so that it is destroyed after it: the folder must not be
    // removed while the database file in it is still open.
    std::unique_ptr<QTemporaryDir> fDir;
    std::unique_ptr<TBinDatabase> fDB;
    // Ends with a slash, as file names are appended to it directly.
    QString fPath;

    // The status follows from the error text: an empty text stores 0, any other stores 1. A
    // failure without a text, or a run with warnings (status 2), therefore needs an INSERT of its
    // own, as some tests below have.
    void Dodaj(const QString &ids, const QString &nazwa, const QString &dt, const QString &serror)
    {
        // The values go in through one arg() call, which replaces the places in a single pass, so
        // the percent sign in a name such as "Zdjęcia 50%" is not taken for a place marker.
        // AddSlashes lets the apostrophe of "O'Briena" through the quoted SQL text.
        fDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
                                    "VALUES ('%1', 1, '%2', '%3', %4, '%5')")
                         .arg(fDB->AddSlashes(ids), fDB->AddSlashes(nazwa), dt, serror.isEmpty() ? "0" : "1",
                              fDB->AddSlashes(serror)));
    }

    // Waits for the reload the window asked its search thread for.
    static bool Czekaj(const TfRaporty &okno)
    {
        // qWaitFor keeps the event loop running, which the typing delay and the delivery of
        // results depend on; a plain sleep would never see the search end. False after 10 seconds.
        return QTest::qWaitFor([&okno] { return !okno.Szuka(); }, 10000);
    }

    // Waits for a pending search first, then returns the names in the order of the list. Tests
    // that do not care about the order sort the result before they compare.
    static QStringList Nazwy(const TfRaporty &okno)
    {
        Czekaj(okno);
        QStringList l;
        for (const auto &w : okno.Model->Wiersze())
            l << w.nazwa;
        return l;
    }

    static QString Podglad(const QString &path)
    {
        // The first two bytes are the byte order mark, which previewFile checks separately; the
        // rest is decoded as little-endian UTF-16.
        const QByteArray dane = Czytaj(TRaportHtml::PlikPodgladu(path));
        return QStringDecoder(QStringDecoder::Utf16LE)(dane.mid(2));
    }

    // The database's order, for the tests that count rows from the oldest.
    void BezSortowania()
    {
        // -1 stands for no ordering, the same value KolumnaSortowania() gives after a click on the
        // marker column. Call this before the window is made, since a new window takes its
        // ordering from this file.
        TIniFile ini(fPath + QStringLiteral("config.ini"));
        ini.WriteInteger(QStringLiteral("Tree2"), QStringLiteral("SortColumn"), -1);
        QVERIFY(ini.ZapiszPlik());
    }

private slots:
    void init()
    {
        fDir = std::make_unique<QTemporaryDir>();
        QVERIFY(fDir->isValid());
        fPath = fDir->path() + QLatin1Char('/');
        // A database in a file rather than in memory: newerSearchWins opens a search object on the
        // same path.
        fDB = std::make_unique<TBinDatabase>(QStringLiteral("SQLite"), QString(), QString(), QString(),
                                             fPath + QStringLiteral("data.db"));
        // A new file has no tables, so this has to come before the first INSERT. The table name
        // and columns are taken from the record class, which keeps the fixture in step with it.
        fDB->AlterTable(QString::fromLatin1(TRekordHistorii::TABELA),
                        QString::fromLatin1(TRekordHistorii::SCHEMAT));
        // The dates sit on the edges of May: 05-01 00:00:00 and 05-31 23:59:59 belong to it, 04-30
        // 23:59:59 and 06-01 00:00:00 do not. A month filter that is one second off would change
        // the four rows expected for May. The order of insertion matters too, as tests without
        // sorting count from here.
        Dodaj(Ids, QStringLiteral("Kopia dysku"), QStringLiteral("2026-05-01 00:00:00"), QString());
        Dodaj(Ids, QStringLiteral("Kopia dokumentów"), QStringLiteral("2026-05-15 12:00:00"),
              QStringLiteral("Brak miejsca na dysku"));
        Dodaj(Ids, QStringLiteral("Archiwum O'Briena"), QStringLiteral("2026-05-31 23:59:59"), QString());
        // Paired with "Zdjęcia 50x" below: if the percent sign worked as a wildcard, a search for
        // "50%" would find both.
        Dodaj(Ids, QStringLiteral("Zdjęcia 50%"), QStringLiteral("2026-06-01 00:00:00"),
              QStringLiteral("Nie można otworzyć"));
        Dodaj(Ids, QStringLiteral("Serwer"), QStringLiteral("2026-04-30 23:59:59"), QString());
        Dodaj(Ids, QStringLiteral("Zdjęcia 50x"), QStringLiteral("2026-05-20 08:00:00"), QString());
        // Its name also starts with "Kopia", so a search that forgot the id would find three rows
        // instead of two.
        Dodaj(QStringLiteral("BBBB-0002"), QStringLiteral("Kopia obca"),
              QStringLiteral("2026-05-02 10:00:00"), QString());
        // The hook and the two preview callbacks are static and outlive a test, so they are put
        // back to a known state here; otherwise a message or a file name from an earlier test
        // would leak into this one.
        TMessageBoxHook::Wlacz(true);
        TMessageBoxHook::Wyczysc();
        TfPodglad::TestDrukuj = nullptr;
        TfPodglad::TestZapiszJako = nullptr;
    }

    void cleanup()
    {
        // Timers go first, so that none fires during the teardown, and the database is closed
        // before its folder is removed.
        Zegary.reset();
        fDB.reset();
        fDir.reset();
    }

    void search_data()
    {
        QTest::addColumn<QString>("szukaj");
        QTest::addColumn<QStringList>("nazwy");
        const QStringList wszystkie = {"Kopia dysku", "Kopia dokumentów", "Archiwum O'Briena",
                                       "Zdjęcia 50%", "Serwer",           "Zdjęcia 50x"};
        QTest::newRow("empty lists every own row") << QString() << wszystkie;
        // Words are matched separately and in any of the searched columns. "Kopia dokumentów" is
        // found because its error text, "Brak miejsca na dysku", holds the second word.
        QTest::newRow("two blanks between words")
            << "kopia  dysku" << QStringList{"Kopia dysku", "Kopia dokumentów"};
        QTest::newRow("word in the error text") << "miejsca" << QStringList{"Kopia dokumentów"};
        QTest::newRow("ASCII case ignored") << "SERWER" << QStringList{"Serwer"};
        QTest::newRow("apostrophe") << "O'Brien" << QStringList{"Archiwum O'Briena"};
        QTest::newRow("percent is literal") << "50%" << QStringList{"Zdjęcia 50%"};
        QTest::newRow("date text") << "2026-06" << QStringList{"Zdjęcia 50%"};
        // The list shows this word for a success, but the search looks at the stored text, where a
        // success has an empty error.
        QTest::newRow("Pozytywny is not stored") << "Pozytywny" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, szukaj);
        QFETCH(QStringList, nazwy);
        TfRaporty okno(*fDB, Ids, fPath);
        okno.ESzukaj->setText(szukaj);
        QStringList jest = Nazwy(okno);
        // Both sides are sorted, as this test is about which rows are found and not about their
        // order.
        jest.sort();
        nazwy.sort();
        QCOMPARE(jest, nazwy);
        QVERIFY(TMessageBoxHook::Pytania().isEmpty());
    }

    void resultTexts()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        okno.ESzukaj->setText(QStringLiteral("Kopia"));
        QVERIFY(Czekaj(okno));
        QCOMPARE(okno.Model->rowCount(), 2);
        for (int w = 0; w < 2; ++w) {
            const QString wynik = okno.Model->index(w, TZapytanieHistorii::kWynik).data().toString();
            // The expected text is chosen by the row's name, so the check holds whichever of the
            // two rows comes first.
            const bool blad = okno.Model->Wiersze().at(w).nazwa == QStringLiteral("Kopia dokumentów");
            QCOMPARE(wynik, blad ? QStringLiteral("Brak miejsca na dysku") : QStringLiteral("Pozytywny"));
        }
        QCOMPARE(okno.Model->headerData(TZapytanieHistorii::kWynik, Qt::Horizontal).toString(),
                 QStringLiteral("Wynik"));

        // A run recorded as failed whose error text is empty is not shown as a success.
        fDB->ExecSQL(QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
                                    "VALUES ('%1', 1, 'Bez opisu', '2026-12-01 10:00:00', 1, '')")
                         .arg(Ids));
        // The row was added after the window opened; changing the search text is what makes the
        // window read the table again.
        okno.ESzukaj->setText(QStringLiteral("Bez opisu"));
        QVERIFY(Czekaj(okno));
        QCOMPARE(okno.Model->rowCount(), 1);
        // With no error text to show, the status decides: this word replaces the empty cell.
        QCOMPARE(okno.Model->index(0, TZapytanieHistorii::kWynik).data().toString(),
                 QStringLiteral("Negatywny"));
        QVERIFY(!okno.Model->Wiersze().at(0).Sukces());
        QVERIFY(okno.Model->index(0, TZapytanieHistorii::kWynik).data(Qt::ForegroundRole).isValid());

        // A run with warnings is no plain success and shows in the warning colour; a stop the
        // user chose in the plain one.
        const struct
        {
            const char *Nazwa;
            int Status;
            const char *Tekst;
            // An invalid colour means that the cell is expected to give no colour of its own.
            QColor Kolor;
        } inne[] = {{"Z uwagami", 2, "Wykonano z ostrzeżeniami (1):\nPominięto /a: Permission denied",
                     QColor(190, 110, 0)},
                    {"Zatrzymane", 1, "Przerwano przez użytkownika", QColor()}};
        // "Zatrzymane" has status 1 just like "Bez opisu" above, which did get a colour, so the
        // colour cannot depend on the status alone: the text of a stop by the user makes the
        // difference.
        for (const auto &p : inne) {
            fDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
                               "VALUES ('%1', 1, '%2', '2026-12-01 11:00:00', %3, '%4')")
                    .arg(Ids, QString::fromUtf8(p.Nazwa))
                    .arg(p.Status)
                    .arg(QString::fromUtf8(p.Tekst)));
            okno.ESzukaj->setText(QString::fromUtf8(p.Nazwa));
            QVERIFY(Czekaj(okno));
            QCOMPARE(okno.Model->rowCount(), 1);
            QVERIFY(!okno.Model->Wiersze().at(0).Sukces());
            const QVariant kolor = okno.Model->index(0, TZapytanieHistorii::kWynik).data(Qt::ForegroundRole);
            // A missing foreground role is turned into an invalid QColor, so one comparison covers
            // both the coloured and the plain case.
            QCOMPARE(kolor.isValid() ? kolor.value<QBrush>().color() : QColor(), p.Kolor);
        }
    }

    // "Przywróć z tej kopii" on a row of a run that made its backup (also with warnings) asks
    // for that task and run; a failed run and a restore's own row offer nothing.
    void restoreFromARun()
    {
        // Z1 and Z4 both have status 0 and differ in their error text, so the menu cannot go by
        // the status alone. The 7 in the idb column is the task number expected in the signal
        // further down.
        fDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) VALUES "
                           "('%1', 7, 'Z1 udany', '2026-11-01 10:00:00', 0, ''), "
                           "('%1', 7, 'Z2 ostrzezenia', '2026-11-02 10:00:00', 2, "
                           "'Wykonano z ostrzeżeniami (1):\nPominięto /x: brak'), "
                           "('%1', 7, 'Z3 nieudany', '2026-11-03 10:00:00', 1, 'Brak miejsca'), "
                           "('%1', 7, 'Z4 przywrocenie', '2026-11-04 10:00:00', 0, "
                           "'Przywrócono 2 plików (0.0 MiB) z kopii 2026-11-01 10:00:00 do /tmp')")
                .arg(Ids));
        TfRaporty okno(*fDB, Ids, fPath);
        // Shown where the owner can open the restore window (PokazRaporty with its callback).
        QVERIFY(!okno.MnPrzywroc->isVisible());
        // Shown by hand here, as this test has no owner window that would do it.
        okno.MnPrzywroc->setVisible(true);
        QSignalSpy prosby(&okno, &TfRaporty::PrzywrocZKopii);
        const struct
        {
            const char *Nazwa;
            bool Wolno;
        } Przypadki[] = {{"Z1", true}, {"Z2", true}, {"Z3", false}, {"Z4", false}};
        for (const auto &P : Przypadki) {
            okno.ESzukaj->setText(QString::fromLatin1(P.Nazwa));
            QVERIFY(Czekaj(okno));
            QCOMPARE(okno.Model->rowCount(), 1);
            // The current row has to be set before the menu signal below, as the state of the
            // entry is worked out for that row.
            okno.Drzewo->setCurrentIndex(okno.Model->index(0, TZapytanieHistorii::kNazwa));
            // Sending the signal by hand refreshes the menu entries without opening a popup that
            // would block the test.
            emit okno.PopupDrzewo->aboutToShow();
            QVERIFY2(okno.MnPrzywroc->isEnabled() == P.Wolno, P.Nazwa);
        }
        // The loop ended on Z4, where the entry is disabled, and trigger() does nothing on a
        // disabled action. So Z1 is selected again and the menu refreshed before the click.
        okno.ESzukaj->setText(QStringLiteral("Z1"));
        QVERIFY(Czekaj(okno));
        okno.Drzewo->setCurrentIndex(okno.Model->index(0, TZapytanieHistorii::kNazwa));
        emit okno.PopupDrzewo->aboutToShow();
        okno.MnPrzywroc->trigger();
        QCOMPARE(prosby.size(), 1);
        // The signal carries the task number and the time of the chosen run, which together name
        // the backup to restore from.
        QCOMPARE(prosby.at(0).at(0).toLongLong(), 7);
        QCOMPARE(prosby.at(0).at(1).toString(), QStringLiteral("2026-11-01 10:00:00"));
        // The restore's row is a success that says what it did.
        okno.ESzukaj->setText(QStringLiteral("Z4"));
        QVERIFY(Czekaj(okno));
        QVERIFY(okno.Model->Wiersze().at(0).Sukces());
    }

    // The chart's title and the printed heading name the months in Polish.
    void monthNamesInTitles()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        QVERIFY(Czekaj(okno));
        // The fixture runs from 2026-04-30 to 2026-06-01, so with no month chosen the title gives
        // the first and last month in short form; a single month is written as "maj 2026".
        QCOMPARE(okno.Wykres->Tytul(), QStringLiteral("kwi 2026 – cze 2026"));
        okno.EData->setDate(QDate(2026, 5, 10));
        QVERIFY(Czekaj(okno));
        QCOMPARE(okno.Wykres->Tytul(), QStringLiteral("maj 2026"));
        QVERIFY2(okno.OpisWyszukiwania().contains(QStringLiteral("Miesiąc: maj 2026")),
                 qPrintable(okno.OpisWyszukiwania()));
    }

    // One rule for the list's colours, the chart and the printed table: a row stored as a
    // success is one whatever it says (a restore, a sound check), warnings are a kind apart,
    // a row stored as failed is a failure even without a text.
    void kindsOfRowsAgree()
    {
        // The fixture rows are removed so that the chart's counts come from the cases below alone.
        fDB->ExecSQL(QStringLiteral("DELETE FROM dkt_backups_history"));
        const struct
        {
            int Status;
            const char *Tekst;
            TRodzajWyniku Rodzaj;
        } Przypadki[] = {
            {0, "", TRodzajWyniku::Sukces},
            {0, "Przywrócono 5 plików (0.2 MiB) z kopii 2026-07-01 10:00:00 do /tmp/x",
             TRodzajWyniku::Sukces},
            {0, "Sprawdzono archiwa: 1; wszystkie są poprawne", TRodzajWyniku::Sukces},
            {2, "Wykonano z ostrzeżeniami (1):", TRodzajWyniku::Ostrzezenia},
            {1, "", TRodzajWyniku::Blad},
            {1, "Archiwum a.zip nie przeszło sprawdzenia: suma", TRodzajWyniku::Blad},
        };
        // The counter goes into both the name and the day: case 4 is stored as "R4" on 2026-07-04.
        // The date has a fixed zero before the digit, so this works for up to nine cases.
        int n = 0;
        for (const auto &P : Przypadki)
            fDB->ExecSQL(
                QStringLiteral("INSERT INTO dkt_backups_history (ids, idb, nazwa, dt, status, serror) "
                               "VALUES ('%1', 1, 'R%2', '2026-07-0%2 10:00:00', %3, '%4')")
                    .arg(Ids)
                    .arg(++n)
                    .arg(P.Status)
                    .arg(fDB->AddSlashes(QString::fromUtf8(P.Tekst))));
        TfRaporty okno(*fDB, Ids, fPath);
        QVERIFY(Czekaj(okno));
        // The rows all lie in July, so by months the chart has a single entry per kind: three
        // successes, one with warnings and two failures.
        QCOMPARE(okno.Wykres->Sukcesy(), QVector<int>{3});
        QCOMPARE(okno.Wykres->Ostrzezenia(), QVector<int>{1});
        QCOMPARE(okno.Wykres->Bledy(), QVector<int>{2});
        okno.EData->setDate(QDate(2026, 7, 1));
        QVERIFY(Czekaj(okno));
        // With a month chosen the chart counts by day, and day d is at index d - 1. As case n was
        // stored on day n, the six values follow the order of the cases.
        QCOMPARE(okno.Wykres->Sukcesy().mid(0, 6), (QVector<int>{1, 1, 1, 0, 0, 0}));
        QCOMPARE(okno.Wykres->Ostrzezenia().mid(0, 6), (QVector<int>{0, 0, 0, 1, 0, 0}));
        QCOMPARE(okno.Wykres->Bledy().mid(0, 6), (QVector<int>{0, 0, 0, 0, 1, 1}));

        const QString tabela = okno.TabelaDoWydruku();
        QColor ostrzezenie, blad;
        for (int w = 0; w < okno.Model->rowCount(); ++w) {
            const THistoriaModel::TWiersz wiersz = okno.Model->Wiersz(w);
            // The list starts with the newest row, so its row number is not the case number. The
            // name leads back to it: "R4" gives 4 - 1 = 3, the fourth case.
            const int i = wiersz.nazwa.mid(1).toInt() - 1;
            QVERIFY(i >= 0 && i < n);
            const auto &P = Przypadki[i];
            QVERIFY2(wiersz.Rodzaj() == P.Rodzaj, P.Tekst);
            QCOMPARE(wiersz.Sukces(), P.Rodzaj == TRodzajWyniku::Sukces);
            const QVariant kolor = okno.Model->index(w, TZapytanieHistorii::kWynik).data(Qt::ForegroundRole);
            QCOMPARE(kolor.isValid(), P.Rodzaj != TRodzajWyniku::Sukces);
            // The printed table marks the failures only.
            const QString znak = QStringLiteral("✗ ") + wiersz.id;
            QCOMPARE(tabela.contains(znak), P.Rodzaj == TRodzajWyniku::Blad);
            (P.Rodzaj == TRodzajWyniku::Blad ? blad : ostrzezenie) = kolor.value<QBrush>().color();
        }
        QVERIFY(ostrzezenie.isValid() && blad.isValid() && ostrzezenie != blad);
    }

    void monthFilter()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        // The tag is 0 while the window covers all months and 1 once a month has been chosen.
        QCOMPARE(okno.EDataTag(), 0);
        // With "Wszystkie" the chart and its legend cover every row, month by month.
        QCOMPARE(okno.Wykres->Jednostka(), TWykresHistorii::TJednostka::Miesiac);
        QCOMPARE(okno.Wykres->Miesiac(), QDate(2026, 4, 1));
        // April has "Serwer" as its one success. May has three successes and the failed "Kopia
        // dokumentów". June has only the failed "Zdjęcia 50%".
        QCOMPARE(okno.Wykres->Sukcesy(), (QVector<int>{1, 3, 0}));
        QCOMPARE(okno.Wykres->Bledy(), (QVector<int>{0, 1, 1}));
        QCOMPARE(okno.Model->rowCount(), 6);
        // Any day picks its whole month, and setting the date also turns the month filter on.
        okno.EData->setDate(QDate(2026, 5, 10));
        QCOMPARE(okno.EDataTag(), 1);
        QStringList jest = Nazwy(okno);
        jest.sort();
        QCOMPARE(jest, (QStringList{"Archiwum O'Briena", "Kopia dokumentów", "Kopia dysku", "Zdjęcia 50x"}));

        // The chart counts the month's runs per day, failures apart.
        QCOMPARE(okno.Wykres->Sukcesy().size(), 31);
        // Index 0 is 1 May ("Kopia dysku"), index 14 is the 15th ("Kopia dokumentów", failed) and
        // index 30 is the 31st, whose run at 23:59:59 still has to count for that day.
        QCOMPARE(okno.Wykres->Sukcesy().at(0), 1);
        QCOMPARE(okno.Wykres->Bledy().at(14), 1);
        QCOMPARE(okno.Wykres->Sukcesy().at(30), 1);

        // The month stays on while the search changes.
        okno.ESzukaj->setText(QStringLiteral("Zdjęcia"));
        // Both "Zdjęcia" rows match the text, but "Zdjęcia 50%" is from 1 June and is kept out by
        // the month.
        QCOMPARE(Nazwy(okno), QStringList{"Zdjęcia 50x"});
    }

    void newestFirstUntilSortedOtherwise()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        // The folder has no config.ini yet, so this is the ordering of a first start.
        QCOMPARE(okno.KolumnaSortowania(), int(TZapytanieHistorii::kData));
        QVERIFY(okno.Malejaco());
        QStringList daty;
        for (int w = 0; w < okno.Model->rowCount(); ++w)
            daty << okno.Model->index(w, TZapytanieHistorii::kData).data().toString();
        QStringList malejace = daty;
        // Dates are stored from year down to second with fixed widths, so sorting them as text
        // sorts them by time.
        std::sort(malejace.begin(), malejace.end(), std::greater<QString>());
        QCOMPARE(daty, malejace);
    }

    void pagesOfALongHistory()
    {
        // Without this the newest rows would come first and the row numbers used below would not
        // hold.
        BezSortowania();
        // One transaction for the 3400 inserts, as a commit for each would make the test very
        // slow.
        fDB->BeginTransaction();
        for (int i = 0; i < 3400; ++i)
            Dodaj(Ids, QStringLiteral("Zadanie %1").arg(i, 4, 10, QLatin1Char('0')),
                  QStringLiteral("2026-07-01 10:00:00"),
                  i % 3 == 0 ? QStringLiteral("Błąd %1").arg(i) : QString());
        fDB->Commit();
        TfRaporty okno(*fDB, Ids, fPath);
        // 3400 rows added to the six of this id in the fixture. The count is known before any page
        // of rows has been read, as the next line checks.
        QCOMPARE(okno.Model->rowCount(), 3406);
        QCOMPARE(okno.Model->OdczytaneStrony(), 0);
        // A row far down is read with its page only.
        QCOMPARE(okno.Model->index(999, TZapytanieHistorii::kNazwa).data().toString(),
                 QStringLiteral("Zadanie 0993"));
        // Six fixture rows come first, so row 999 is number 993; that divides by 3 and was
        // therefore stored with an error.
        QCOMPARE(okno.Model->index(999, TZapytanieHistorii::kWynik).data().toString(),
                 QStringLiteral("Błąd 993"));
        QCOMPARE(okno.Model->index(1005, TZapytanieHistorii::kNazwa).data().toString(),
                 QStringLiteral("Zadanie 0999"));
        QCOMPARE(okno.Model->OdczytaneStrony(), 2); // rows 999 and 1005 lie on two pages
        // Reading the whole list keeps only the last pages: a second pass reads some again.
        QVERIFY(3406 / THistoriaModel::RozmiarStrony > THistoriaModel::LiczbaStron);
        // Touches one row of each page, which is enough to have the whole page read.
        auto przejdz = [&okno] {
            for (int w = 0; w < okno.Model->rowCount(); w += THistoriaModel::RozmiarStrony)
                okno.Model->index(w, TZapytanieHistorii::kId).data();
        };
        przejdz();
        // Taken between the passes: if the model kept each page it had read, the second pass would
        // add nothing to this number.
        const int odczytane = okno.Model->OdczytaneStrony();
        przejdz();
        QVERIFY(okno.Model->OdczytaneStrony() > odczytane);

        // Stored as "Błąd", so capitals must match for Polish letters too, beyond the ASCII case
        // tested in search(). The numbers 0, 3, ... 3399 have an error, which makes 1134 rows.
        okno.ESzukaj->setText(QStringLiteral("BŁĄD"));
        QVERIFY(Czekaj(okno));
        QCOMPARE(okno.Model->rowCount(), 1134);
        QCOMPARE(okno.Model->index(1133, TZapytanieHistorii::kNazwa).data().toString(),
                 QStringLiteral("Zadanie 3399"));
        okno.EData->setDate(QDate(2026, 7, 1));
        QVERIFY(Czekaj(okno));
        QCOMPARE(okno.Model->rowCount(), 1134);
        QCOMPARE(okno.Wykres->Bledy().at(0), 1134);
        // The chart follows the search text as well as the month: the successful runs of that day
        // do not match and are not counted.
        QCOMPARE(okno.Wykres->Sukcesy().at(0), 0);
    }

    void newerSearchWins()
    {
        // Results come back in order of start; an older one must never replace a newer one.
        TWyszukiwarkaHistorii w(fPath + QStringLiteral("data.db"), Ids);
        QList<quint64> numery;
        QList<int> wierszy;
        // Giving `this` as the context makes the handler run in the test's thread, so the lists
        // need no lock. It also means that results arrive only while the event loop runs.
        connect(&w, &TWyszukiwarkaHistorii::Gotowe, this,
                [&](quint64 n, std::shared_ptr<TWynikHistorii> wynik) {
                    numery << n;
                    wierszy << int(wynik->Id.size());
                });
        TZapytanieHistorii z;
        z.fIds = Ids;
        z.fSzukaj = QStringLiteral("Kopia");
        w.Szukaj(z, QDate(2026, 5, 1));
        z.fSzukaj = QStringLiteral("Serwer");
        // Started before control returns to the event loop, so the first search cannot have been
        // delivered yet. Its result must now be dropped, and only this number may arrive.
        const quint64 ostatni = w.Szukaj(z, QDate(2026, 5, 1));
        QTRY_VERIFY(!w.Zajeta());
        // Leaves time for an outdated result that might still be on its way; without the pause the
        // check below could pass too early.
        QTest::qWait(100);
        QCOMPARE(numery, QList<quint64>{ostatni});
        // "Serwer" has one row and "Kopia" would have two, so the count also shows which search
        // the result belongs to.
        QCOMPARE(wierszy, QList<int>{1});

        // Typing in the window: only the last text is searched, 300 ms after the last key.
        TfRaporty okno(*fDB, Ids, fPath);
        // No events are handled between these calls, so the delay cannot run out in the middle and
        // just "Serw" is left to search for.
        for (const char *t : {"K", "Ko", "Kop", "Serw"})
            okno.ESzukaj->setText(QString::fromLatin1(t));
        // Szuka() is already true during the typing delay, which is what lets Czekaj cover the
        // delay as well as the search.
        QVERIFY(okno.Szuka());
        // The old rows stay in the list until the new result is there.
        QCOMPARE(okno.Model->rowCount(), 6);
        QCOMPARE(Nazwy(okno), QStringList{"Serwer"});
    }

    void polishMonthAndButtons()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        QCOMPARE(okno.EData->calendarWidget()->locale().language(), QLocale::Polish);
        QVERIFY(okno.EData->calendarWidget()->locale().standaloneMonthName(12) == QStringLiteral("grudzień"));
        QVERIFY(okno.CWszystkie->isChecked());
        okno.EData->setDate(QDate(2026, 5, 10));
        // Choosing a date clears the box, and ticking it again brings back all months.
        QVERIFY(!okno.CWszystkie->isChecked());
        QCOMPARE(Nazwy(okno).size(), 4);
        okno.CWszystkie->setChecked(true);
        QCOMPARE(okno.EDataTag(), 0);
        QCOMPARE(Nazwy(okno).size(), 6);

        // "Drukuj" beside the search prints the same table as the list's menu.
        ZamknijModalne(&okno);
        // The click opens the preview, which blocks until the timer armed above closes it. The
        // preview file stays on disk and is read afterwards.
        okno.BDrukuj->click();
        QVERIFY(Podglad(fPath).contains(QLatin1String("<td>Archiwum O'Briena</td>")));

        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.BZamknij->click();
        QVERIFY(!okno.isVisible());
    }

    void darkPalette()
    {
        const QPalette dawna = QApplication::palette();
        QPalette ciemna;
        ciemna.setColor(QPalette::Base, QColor(30, 30, 30));
        ciemna.setColor(QPalette::Text, QColor(230, 230, 230));
        // The palette belongs to the whole application and is set before the window is made, so
        // that the window starts out with dark colours.
        QApplication::setPalette(ciemna);
        TfRaporty okno(*fDB, Ids, fPath);
        const QColor tlo =
            okno.Model->index(1, TZapytanieHistorii::kNazwa).data(Qt::BackgroundRole).value<QBrush>().color();
        int blad = -1;
        for (int w = 0; w < okno.Model->rowCount(); ++w)
            if (!okno.Model->Wiersz(w).Sukces())
                blad = w;
        QVERIFY(blad >= 0);
        const QColor tekst = okno.Model->index(blad, TZapytanieHistorii::kWynik)
                                 .data(Qt::ForegroundRole)
                                 .value<QBrush>()
                                 .color();
        // Put back before the lightness checks, because a failing QVERIFY leaves the function at
        // once and the dark palette would stay for the next tests.
        QApplication::setPalette(dawna);
        QVERIFY2(tlo.lightness() < 80, qPrintable(tlo.name()));
        QVERIFY2(tekst.lightness() > 128, qPrintable(tekst.name()));
    }

    void orderingSurvivesReopen()
    {
        const QStringList rosnaco = {"Archiwum O'Briena", "Kopia dokumentów", "Kopia dysku", "Serwer",
                                     "Zdjęcia 50%",       "Zdjęcia 50x"};
        QStringList malejaco = rosnaco;
        std::reverse(malejaco.begin(), malejaco.end());
        {
            TfRaporty okno(*fDB, Ids, fPath);
            // The first click on a heading sorts upwards, and a second click on the same one,
            // further down, turns the order round.
            okno.KliknijNaglowek(TZapytanieHistorii::kNazwa);
            QCOMPARE(Nazwy(okno), rosnaco);
            okno.Drzewo->horizontalHeader()->moveSection(
                okno.Drzewo->horizontalHeader()->visualIndex(TZapytanieHistorii::kData), 1);
            // The window is left through reject() here and through close() below; the ordering and
            // the column layout have to be saved either way.
            okno.reject();
        }
        {
            TfRaporty okno(*fDB, Ids, fPath);
            QCOMPARE(okno.KolumnaSortowania(), int(TZapytanieHistorii::kNazwa));
            QVERIFY(!okno.Malejaco());
            QCOMPARE(Nazwy(okno), rosnaco);
            QCOMPARE(okno.Drzewo->horizontalHeader()->visualIndex(TZapytanieHistorii::kData), 1);
            okno.KliknijNaglowek(TZapytanieHistorii::kNazwa);
            QCOMPARE(Nazwy(okno), malejaco);
            okno.close();
        }
        {
            TIniFile ini(fPath + QStringLiteral("config.ini"));
            // The default -9 matches none of the expected values, so a key missing from the file
            // fails the check. The direction is 1 because the second click made the order
            // descending.
            QCOMPARE(ini.ReadInteger(QStringLiteral("Tree2"), QStringLiteral("SortColumn"), -9), 2);
            QCOMPARE(ini.ReadInteger(QStringLiteral("Tree2"), QStringLiteral("SortDirection"), -9), 1);
            QCOMPARE(ini.ReadInteger(QStringLiteral("Tree2"), QStringLiteral("Column3"), -9), 1);
            QCOMPARE(ini.ReadString(QStringLiteral("Tree2"), QStringLiteral("VColumn4"), QString()),
                     QStringLiteral("1"));
        }
        {
            TfRaporty okno(*fDB, Ids, fPath);
            QVERIFY(okno.Malejaco());
            QCOMPARE(Nazwy(okno), malejaco);
            // The result column orders by the error text; the marker column removes the ordering.
            okno.KliknijNaglowek(TZapytanieHistorii::kWynik);
            QVERIFY(Czekaj(okno));
            // Rows without an error sort first as empty texts, then "Brak miejsca na dysku", and
            // "Nie można otworzyć" comes last.
            QCOMPARE(okno.Model->Wiersze().last().serror, QStringLiteral("Nie można otworzyć"));
            okno.KliknijNaglowek(TZapytanieHistorii::kZnacznik);
            QVERIFY(Czekaj(okno));
            QCOMPARE(okno.KolumnaSortowania(), -1);
            QCOMPARE(okno.Model->Wiersze().first().nazwa, QStringLiteral("Kopia dysku"));
        }
    }

    void transactionAndErrors()
    {
        // A transaction someone else opened on the shared connection stays theirs to end.
        fDB->BeginTransaction();
        {
            // The window reads its rows while the transaction is open and must neither commit it
            // nor roll it back.
            TfRaporty okno(*fDB, Ids, fPath);
            QCOMPARE(okno.Model->rowCount(), 6);
            QVERIFY(fDB->InTransaction());
        }
        fDB->Commit();

        // A failing query is shown to the user, leaves an empty list and no open transaction.
        fDB->ExecSQL(QStringLiteral("DROP TABLE dkt_backups_history"));
        // The window's first load runs into the missing table during construction, so the message
        // is already recorded when the checks start.
        TfRaporty okno(*fDB, Ids, fPath);
        QCOMPARE(okno.Model->rowCount(), 0);
        QVERIFY(!fDB->InTransaction());
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        QVERIFY(TMessageBoxHook::Pytania().first().Text.contains(QLatin1String("dkt_backups_history")));
    }

    void printRows_data()
    {
        QTest::addColumn<QList<int>>("zaznaczone");
        QTest::addColumn<int>("wierszy");
        QTest::newRow("none prints all") << QList<int>{} << 6;
        // A single selected row is taken as the place of the cursor and not as a choice of what to
        // print.
        QTest::newRow("one prints all") << QList<int>{2} << 6;
        QTest::newRow("three print three") << QList<int>{0, 2, 4} << 3;
    }

    void printRows()
    {
        QFETCH(QList<int>, zaznaczone);
        QFETCH(int, wierszy);
        // Keeps the order of insertion, so that rows 0, 2 and 4 are "Kopia dysku", "Archiwum
        // O'Briena" and "Serwer": three successes, one of them the name looked for at the end.
        BezSortowania();
        TfRaporty okno(*fDB, Ids, fPath);
        for (int w : zaznaczone)
            okno.Drzewo->selectionModel()->select(okno.Model->index(w, 1),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // A column hidden in the list has to be missing from the printed table too, which the
        // heading checks below confirm.
        okno.Drzewo->horizontalHeader()->setSectionHidden(TZapytanieHistorii::kId, true);
        ZamknijModalne(&okno);
        okno.MnDrukujTabeleClick();

        const QString strona = Podglad(fPath);
        QVERIFY(strona.contains(QLatin1String("<h1>Raport z dnia ")));
        // One more than the rows, for the heading of the table.
        QCOMPARE(strona.count(QLatin1String("<tr")), 1 + wierszy);
        // Failed runs stand out, and the page says what it was made from.
        const int nieudane = int(strona.count(QLatin1String("<tr class=\"nieudane\"")));
        // The class on the row and the cross in its first cell must go together: two of each when
        // the six rows are printed, none for the three selected ones.
        QCOMPARE(nieudane, int(strona.count(QStringLiteral("<td>✗ "))));
        QCOMPARE(nieudane > 0, wierszy == 6 || strona.contains(QLatin1String("Nie można"))
                                   || strona.contains(QLatin1String("Brak miejsca")));
        QVERIFY2(strona.contains(QStringLiteral("Wszystkie miesiące")), qPrintable(strona.left(600)));
        QVERIFY(strona.contains(QLatin1String("<th>Nazwa</th><th>Data operacji</th><th>Wynik</th></tr>")));
        QVERIFY(!strona.contains(QLatin1String("<th>ID</th>")));
        QVERIFY(strona.contains(QLatin1String("<td>Archiwum O'Briena</td>")));
    }

    void previewFile()
    {
        const QString css = fPath + QStringLiteral("data/style.css");
        // An empty result means that the file was written. The given text is already HTML and goes
        // into the page as it is, apart from its line ends, which become CR LF.
        QCOMPARE(TRaportHtml::ZapiszPodglad(fPath, QStringLiteral("<h1>Nagłówek</h1>\n<p>a &lt; b</p>")),
                 QString());
        const QByteArray dane = Czytaj(TRaportHtml::PlikPodgladu(fPath));
        QVERIFY(dane.startsWith("\xFF\xFE"));
        const QString strona = Podglad(fPath);
        QCOMPARE(strona,
                 QStringLiteral("<html><head><meta HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; "
                                "charset=UTF-16\">\r\n<link rel=\"stylesheet\" href=\"%1\" type=\"text/css\" "
                                "media=\"all\">\r\n</head><body>\r\n<h1>Nagłówek</h1>\r\n<p>a &lt; b</p>\r\n"
                                "</body></html>\r\n")
                     .arg(css));
        // The folder had no style sheet, so saving the preview also wrote the default one.
        QCOMPARE(QString::fromUtf8(Czytaj(css)), TRaportHtml::DomyslnyArkusz());

        // The user's own style sheet is never replaced.
        QFile f(css);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("h1 { color: red; }\n");
        f.close();
        QCOMPARE(TRaportHtml::ZapiszPodglad(fPath, QStringLiteral("<p>x</p>")), QString());
        QCOMPARE(Czytaj(css), QByteArray("h1 { color: red; }\n"));

        // Cell texts cannot break the table.
        Dodaj(Ids, QStringLiteral("<b>zadanie</b> & co"), QStringLiteral("2026-05-03 10:00:00"), QString());
        TfRaporty okno(*fDB, Ids, fPath);
        // Finds the row just added, whose name holds a tag and an ampersand; in the table both
        // must come out escaped, so that the browser shows them as text.
        okno.ESzukaj->setText(QStringLiteral("zadanie"));
        QVERIFY(Czekaj(okno));
        QVERIFY(
            okno.TabelaDoWydruku().contains(QLatin1String("<td>&lt;b&gt;zadanie&lt;/b&gt; &amp; co</td>")));
    }

    void unwritablePreviewIsReported()
    {
        const QString brak = fPath + QStringLiteral("brak/folder/");
        // The folder does not exist, so the page cannot be written and the call returns 0 without
        // opening a preview. No closing timer is armed here, so an opened preview would block the
        // test.
        QCOMPARE(Wydruki(brak, QStringLiteral("<p>x</p>")), 0);
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        QVERIFY(TMessageBoxHook::Pytania().first().Text.contains(QLatin1String("preview.htm")));
    }

    // The page is its owner's only, also under umask 022; a style sheet that is a FIFO, a
    // link to a device or too large is refused with a message instead of hanging the preview.
    void previewPrivateAndSheetOnlyARegularFile_data()
    {
        QTest::addColumn<QString>("arkusz");
        QTest::newRow("potok") << QStringLiteral("potok");
        QTest::newRow("link do /dev/zero") << QStringLiteral("zero");
        QTest::newRow("ponad 1 MiB") << QStringLiteral("duzy");
    }

    void previewPrivateAndSheetOnlyARegularFile()
    {
        QFETCH(QString, arkusz);
        // The mask is a property of the whole process, so the old one is kept to be put back.
        // Under 022 a file made with default rights would be readable by group and others.
        const mode_t maska = ::umask(022);
        QCOMPARE(TRaportHtml::ZapiszPodglad(fPath, QStringLiteral("<p>x</p>")), QString());
        // In Qt's permission flags 0x0070 is the group and 0x0007 is everyone else, so the result
        // must be empty whatever the owner may do.
        QCOMPARE(QFileInfo(TRaportHtml::PlikPodgladu(fPath)).permissions() & 0x0077,
                 QFileDevice::Permissions());
        const QString css = TRaportHtml::Arkusz(fPath);
        // The save above created a regular style sheet; it has to go before something else can
        // take its name.
        QVERIFY(QFile::remove(css));
        if (arkusz == QLatin1String("potok")) {
            // Opening a FIFO for reading normally waits until somebody opens it for writing, which
            // nobody does here.
            QCOMPARE(::mkfifo(QFile::encodeName(css).constData(), 0600), 0);
        } else if (arkusz == QLatin1String("zero")) {
            // A link to a device that never reaches its end, so reading it to the end would not
            // finish.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), css));
        } else {
            QFile f(css);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 2 MiB, over the 1 MiB limit that the data row is named after.
            QVERIFY(f.resize(2 * 1024 * 1024));
        }
        // The refusal has to come before the preview opens: the result is 0, and the one message
        // names the style sheet.
        QCOMPARE(Wydruki(fPath, QStringLiteral("<p>x</p>")), 0);
        ::umask(maska);
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        QVERIFY2(TMessageBoxHook::Pytania().first().Text.contains(css),
                 qPrintable(TMessageBoxHook::Pytania().first().Text));
    }

    void previewOutcomes()
    {
        QCOMPARE(TRaportHtml::ZapiszPodglad(fPath, TRaportHtml::Fragment(QStringLiteral("<p>Kopia dysku</p>"),
                                                                         QDateTime::currentDateTime())),
                 QString());
        const QString plik = TRaportHtml::PlikPodgladu(fPath);
        {
            TfPodglad p;
            QVERIFY(p.Otworz(plik));
            // Called without an argument, so the preview itself is closed. Closing it with nothing
            // else done leaves the tag at 0.
            ZamknijModalne();
            p.exec();
            QCOMPARE(p.Tag(), 0);
        }
        {
            TfPodglad p;
            QVERIFY(p.Otworz(plik));
            // Here `p` is passed, so the print preview opened by the next call is the window that
            // gets closed. Having used it counts as printing, tag 1.
            ZamknijModalne(&p);
            p.TbPodgladClick();
            QCOMPARE(p.Tag(), 1);
            // The callback stands in for the file dialog and gives the chosen name.
            TfPodglad::TestZapiszJako = [this] { return fPath + QStringLiteral("kopia.htm"); };
            p.TbZapiszJakoClick();
            QCOMPARE(p.Tag(), 2);
            // Saved under an .htm name, the report is a byte-for-byte copy of the preview file.
            QCOMPARE(Czytaj(fPath + QStringLiteral("kopia.htm")), Czytaj(plik));
        }
        {
            // A failed save is reported rather than passed over.
            TfPodglad p;
            QVERIFY(p.Otworz(plik));
            TfPodglad::TestZapiszJako = [this] { return fPath + QStringLiteral("brak/raport.pdf"); };
            p.TbZapiszJakoClick();
            // The tag tells what was asked for last, not whether it worked: it is 2 although the
            // folder is missing and the save failed.
            QCOMPARE(p.Tag(), 2);
            QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        }
        // Wydruki returns what the user did last in the preview.
        TfPodglad::TestZapiszJako = [this] { return fPath + QStringLiteral("raport.pdf"); };
        // Armed before Wydruki, which blocks while its preview is open. The action saves and then
        // closes the preview, so that the call can return.
        GdyModalne(nullptr, [](QWidget *w) {
            auto *p = qobject_cast<TfPodglad *>(w);
            QVERIFY(p);
            p->TbZapiszJakoClick();
            p->close();
        });
        QCOMPARE(Wydruki(fPath, QStringLiteral("<p>Kopia dysku</p>")), 2);
        QVERIFY(QFile::exists(fPath + QStringLiteral("raport.pdf")));
    }

    void pdfAndPrintHeaders()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        // A fixed time makes the heading predictable; the single digits also show that hours,
        // minutes and seconds are padded to 09:05:07.
        QCOMPARE(TRaportHtml::ZapiszPodglad(
                     fPath, TRaportHtml::Fragment(okno.TabelaDoWydruku(),
                                                  QDateTime(QDate(2026, 6, 2), QTime(9, 5, 7)))),
                 QString());
        TfPodglad p;
        QVERIFY(p.Otworz(TRaportHtml::PlikPodgladu(fPath)));

        const QString pdf = fPath + QStringLiteral("raport.pdf");
        // The extension of the name decides the format: .pdf makes a PDF here, while .htm in
        // previewOutcomes gave a copy of the page.
        TfPodglad::TestZapiszJako = [pdf] { return pdf; };
        p.TbZapiszJakoClick();
        const QString tekst = PdfNaTekst(pdf);
        QVERIFY2(tekst.contains(QLatin1String("Raport z dnia 2026-06-02 09:05:07")), qPrintable(tekst));
        // The saved document is named after the report, not after the preview window.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QLatin1String("Raport z dnia 2026-06-02 09:05:07")));
        QVERIFY(tekst.contains(QStringLiteral("Kopia dokumentów")));
        QVERIFY(tekst.contains(QLatin1String("Brak miejsca na dysku")));

        // The callback takes the place of the print dialog. It sends the printer's output to a PDF
        // file that can be read back, and true stands for the user accepting.
        auto drukujDo = [](const QString &plik) {
            TfPodglad::TestDrukuj = [plik](QPrinter &d) {
                d.setOutputFormat(QPrinter::PdfFormat);
                d.setOutputFileName(plik);
                return true;
            };
        };
        const QString druk1 = fPath + QStringLiteral("druk1.pdf");
        drukujDo(druk1);
        p.TbDrukujClick();
        QCOMPARE(p.Tag(), 1);
        const QString t1 = PdfNaTekst(druk1);
        // A first print carries a header and footer with the page number and the program's name.
        QVERIFY2(t1.contains(QLatin1String("Strona 1 z 1")) && t1.contains(QLatin1String("Tormelin Backup")),
                 qPrintable(t1));

        // After the print preview the header and footer stay empty for later prints.
        ZamknijModalne(&p);
        p.TbPodgladClick();
        const QString druk2 = fPath + QStringLiteral("druk2.pdf");
        drukujDo(druk2);
        p.TbDrukujClick();
        const QString t2 = PdfNaTekst(druk2);
        // Checked before the absence of the header and footer, because an empty text from a failed
        // conversion would pass that second check.
        QVERIFY(t2.contains(QStringLiteral("Kopia dokumentów")));
        QVERIFY2(!t2.contains(QLatin1String("Strona")) && !t2.contains(QLatin1String("Tormelin Backup")),
                 qPrintable(t2));
    }

    // With TORMELIN_ZRZUTY set to a folder (run under Xvfb with QT_QPA_PLATFORM=xcb), writes a
    // screenshot of the window over a month of mixed runs and the PDF of its report, to be
    // looked at by eye.
    void screenshots()
    {
        const QString cel = qEnvironmentVariable("TORMELIN_ZRZUTY");
        if (cel.isEmpty())
            QSKIP("TORMELIN_ZRZUTY not set");
        const QStringList zadania = {"Kopia dokumentów", "Archiwum poczty", "Kopia bazy danych", "Zdjęcia"};
        const QStringList bledy = {"Brak miejsca na dysku docelowym", "Nie można otworzyć pliku: poczta.pst",
                                   "Folder źródłowy nie istnieje"};
        fDB->BeginTransaction();
        for (int d = 1; d <= 30; ++d)
            for (int z = 0; z < 1 + (d * 7 + 3) % 4; ++z) {
                // The formulas give a varied month that is the same on each run. Day 1 has 1 + 10
                // % 4 = 3 runs; its second one (z = 1) gives 18 % 9 = 0 and fails, with "Kopia
                // bazy danych" at 07:11 and the error at index 1.
                const bool blad = (d * 13 + z * 5) % 9 == 0;
                Dodaj(Ids, zadania.at((d + z) % zadania.size()),
                      QStringLiteral("2026-06-%1 %2:%3:00")
                          .arg(d, 2, 10, QLatin1Char('0'))
                          .arg(2 + z * 5, 2, 10, QLatin1Char('0'))
                          .arg((d * 11) % 60, 2, 10, QLatin1Char('0')),
                      blad ? bledy.at(d % bledy.size()) : QString());
            }
        fDB->Commit();
        TfRaporty okno(*fDB, Ids, fPath);
        // The generated runs are in June 2026, so any day of that month brings them up.
        okno.EData->setDate(QDate(2026, 6, 15));
        okno.KliknijNaglowek(TZapytanieHistorii::kData);
        QVERIFY(Czekaj(okno));
        okno.resize(900, 620);
        okno.move(20, 20);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        okno.Drzewo->setCurrentIndex(okno.Model->index(2, 1));
        QTest::qWait(300);
        // Window number 0 stands for the whole screen, so the picture also includes the window
        // frame. This is why the window was moved to a known place and given time to paint.
        QVERIFY(okno.screen()->grabWindow(0).save(cel + QStringLiteral("/raporty.png")));

        QCOMPARE(TRaportHtml::ZapiszPodglad(
                     fPath, TRaportHtml::Fragment(okno.TabelaDoWydruku(), QDateTime::currentDateTime())),
                 QString());
        TfPodglad p;
        QVERIFY(p.Otworz(TRaportHtml::PlikPodgladu(fPath)));
        p.resize(820, 640);
        p.move(40, 40);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QTest::qWait(300);
        QVERIFY(p.screen()->grabWindow(0).save(cel + QStringLiteral("/podglad.png")));
        TfPodglad::TestZapiszJako = [cel] { return cel + QStringLiteral("/raport.pdf"); };
        p.TbZapiszJakoClick();
        QVERIFY(QFile::exists(cel + QStringLiteral("/raport.pdf")));
    }

    void keys()
    {
        TfRaporty okno(*fDB, Ids, fPath);
        okno.show();
        QApplication::setActiveWindow(&okno);
        // Keyboard focus needs an active window, and activation is up to the window system, so it
        // is waited for rather than assumed.
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        okno.ESzukaj->setFocus();
        QTRY_VERIFY(okno.ESzukaj->hasFocus());
        // The marker column never takes the focus.
        okno.Drzewo->setCurrentIndex(okno.Model->index(1, TZapytanieHistorii::kZnacznik));
        // The row is taken over, but the focus goes to another column of it.
        QCOMPARE(okno.Drzewo->currentIndex().row(), 1);
        QVERIFY(okno.Drzewo->currentIndex().column() != TZapytanieHistorii::kZnacznik);
        // Return moves the focus out of the search field and must not close the window, as it
        // could in a dialog with a default button.
        QTest::keyClick(okno.ESzukaj, Qt::Key_Return);
        QVERIFY(!okno.ESzukaj->hasFocus());
        QVERIFY(okno.isVisible());
        // Sent to whichever widget has the focus now, since the key above moved it away from the
        // search field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!okno.isVisible());
    }
};

// Makes a full QApplication, which the widgets need. The class is declared in this source file, so
// the generated moc code has to be included below it.
QTEST_MAIN(RaportyTest)
#include "RaportyTest.moc"
