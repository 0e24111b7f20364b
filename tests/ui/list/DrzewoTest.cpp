// The task list: rows, remaining time, sorting, reload keeping the top row and commands.
#include "Srodowisko.h"
#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/WynikZadania.h"
#include "tasks/record/Zegar.h"

#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/Dostep.h"
#include "ui/list/Drzewo.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/list/fHaslo.h"
#include "ui/list/fRekord.h"

#include <QAction>
#include <QBrush>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <ctime>

// Drives the task list in a real window over a test database. init() builds a new environment,
// host and window before each test and cleanup() takes them down, so no test sees the tasks of
// another. State outside these objects, such as the application palette or the test clock, has to
// be put back by the test that changes it.
class TTestDrzewo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Fixes the local zone, so that the dates around the March clock change give the same
        // results on every machine; tzset() makes the C library read the new value.
        qputenv("TZ", "Europe/Warsaw");
        tzset();
    }
    void init();
    void cleanup();
    void wierszeIPozostalo();
    void ostatniWynik_data();
    void ostatniWynik();
    void sortowanie();
    void sortowaniePoPolsku();
    void alarmCiszy();
    void odswiezenieZachowujeZaznaczenie();
    void edycjaPrzezHasloIOdswiezenie();
    void folderDocelowyNieIstnieje();
    void nazwaZajmujeWolneMiejsce();
    void ciemnaPaleta();
    void odswiezenieZachowujeGornyWiersz();
    void usuwanieTrzechWierszy();
    void wykonajNatychmiast();
    void przyciski();
    void edycjaZadaniaWTrakcie();
    void edycjaIZapis();
    void duplikuj();
    void hasloArchiwumZZadaniem();
    void eksportImport();
    void wpiecieWOkno();

private:
    void Zaznacz(const QList<int> &wiersze);
    QStringList Kolumna(int k);

    std::unique_ptr<TSrodowisko> S;
    std::unique_ptr<QMainWindow> Okno;
    // The list is given the address of this object. init() assigns a new value into it, which
    // clears the recorded runs and saves while the address stays the same.
    TGospodarzTestowy Host;
    // Not owned here: the list is a child of Okno and is deleted with it, so the pointer is good
    // only between init() and cleanup().
    TListaZadan *L = nullptr;
};

// The order matters: the list needs the open application from S, so a failed environment ends the
// set-up before anything is built on it.
void TTestDrzewo::init()
{
    S = std::make_unique<TSrodowisko>();
    QVERIFY2(S->Blad.isEmpty(), qPrintable(S->Blad));
    // With the hook on, questions are recorded and answered from the queue instead of stopping the
    // test in a modal box. Clearing it drops answers a previous test may have left unused.
    TMessageBoxHook::Wlacz(true);
    TMessageBoxHook::Wyczysc();
    Host = TGospodarzTestowy();
    Okno = std::make_unique<QMainWindow>();
    L = new TListaZadan(Okno.get(), *S->App, &Host, Okno.get());
    L->Zainstaluj();
    Okno->resize(1000, 500);
    Okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(Okno.get()));
}

void TTestDrzewo::cleanup()
{
    // The window goes first and takes the list with it, because the list works on *S->App and must
    // not outlive it.
    Okno.reset();
    S.reset();
}

// Selects whole rows by their present position. Rows are added with Select after one clearing, so
// the earlier ones stay selected. After a sort or a reload the same numbers may mean other tasks.
void TTestDrzewo::Zaznacz(const QList<int> &wiersze)
{
    L->Drzewo->clearSelection();
    for (int w : wiersze)
        L->Drzewo->selectionModel()->select(L->Model->index(w, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Reads the displayed text of column k from the top row down, so it checks both the contents and
// the order.
QStringList TTestDrzewo::Kolumna(int k)
{
    QStringList w;
    for (int i = 0; i < L->Model->rowCount(); ++i)
        w << L->Model->index(i, k).data().toString();
    return w;
}

void TTestDrzewo::wierszeIPozostalo()
{
    const QDateTime teraz(QDate(2024, 5, 10), QTime(12, 0));
    // A fixed clock makes the remaining times exact: 13:30 less 12:00 gives "1 h 30 min", and
    // 14:00 three days later gives "3 dni 2 h".
    L->Model->UstawZegar([teraz] { return teraz; });
    S->DodajZadanie("Za 90 minut", "2024-05-10 13:30:00", 1, 0, "/cel");
    S->DodajZadanie("Przed chwila", "2024-05-10 11:59:55", 16, 2);
    S->DodajZadanie("Za 3 dni", "2024-05-13 14:00:00", 4, 4);
    // This task belongs to another volume, so it is not listed: five tasks are added and four rows
    // expected. Its date in 2010 must not count for MinDate() either.
    S->DodajZadanie("Inny wolumin", "2010-01-01 00:00:00", 0, 0, "", "FFFF-FFFF");
    // A date that cannot be read and an unknown kind must not break the row: the kind stays empty,
    // and status 1 still shows as running.
    S->DodajZadanie("Zly termin", "jutro", 99, 1);
    L->Odswiez();
    QCOMPARE(L->Model->rowCount(), 4);
    QCOMPARE(Kolumna(2), (QStringList{"Za 90 minut", "Przed chwila", "Za 3 dni", "Zly termin"}));
    // A running task counts down nothing.
    QCOMPARE(Kolumna(3), (QStringList{"1 h 30 min", "---", "3 dni 2 h", "trwa"}));
    QCOMPARE(Kolumna(4)[0], QStringLiteral("2024-05-10 13:30:00"));
    QCOMPARE(Kolumna(5)[0], QStringLiteral("Bez powtarzania"));
    QCOMPARE(Kolumna(6), (QStringList{"Kompresja", "Kompresja wg rozszerzenia", "Uruchom", ""}));
    QCOMPARE(Kolumna(7), (QStringList{"Oczekuje", "Wykonano", "Pominięto", "W trakcie"}));
    QCOMPARE(Kolumna(0), (QStringList{"", "", "", ""}));
    QCOMPARE(L->Model->Slot(0, TModelZadan::sCel), QStringLiteral("/cel"));
    // MinDate: the earliest waiting task, but never later than the end of 2015.
    QCOMPARE(L->MinDate(), QDateTime(QDate(2015, 12, 31), QTime(0, 0), QTimeZone::utc()));
    // Both dates lie before the cap. The done task (status 2) from 2013 is passed over, while the
    // skipped one (status 4) from 2014 still counts and gives the result.
    S->DodajZadanie("Dawno", "2014-03-04 05:06:07", 0, 4);
    S->DodajZadanie("Dawno wykonane", "2013-01-01 00:00:00", 0, 2);
    L->Odswiez();
    QCOMPARE(L->MinDate(), QDateTime(QDate(2014, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
}

void TTestDrzewo::ostatniWynik_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("dt");
    QTest::addColumn<QString>("dtk");
    QTest::addColumn<QString>("serror");
    QTest::addColumn<QString>("pozostalo");
    QTest::addColumn<QString>("stan");
    QTest::addColumn<QString>("wynik");
    QTest::addColumn<bool>("czerwony");

    // Now is 2024-03-31 04:45 in Warsaw, 2 h 45 min of real time after 01:30 that night
    // (the clocks went forward at 02:00); the tolerance is 3 hours.
    // A one-off task run by hand before its date is done: nothing is counted down.
    QTest::newRow("jednorazowe wykonane ręcznie") << 2 << "2024-04-02 10:00:00"
                                                  << "2024-03-31 04:00:00"
                                                  << ""
                                                  << "---"
                                                  << "Wykonano"
                                                  << "Pozytywny" << false;
    // The next run is exactly 24 hours after the fixed now, hence "1 dzień 0 h".
    QTest::newRow("udane") << 0 << "2024-04-01 04:45:00"
                           << "2024-03-31 04:00:00"
                           << ""
                           << "1 dzień 0 h"
                           << "Oczekuje"
                           << "Pozytywny" << false;
    // The error has two lines. The cell shows only the first, and the tool tip must hold the whole
    // text.
    QTest::newRow("nieudane") << 0 << "2024-04-01 04:45:00"
                              << "2024-03-31 04:00:00"
                              << "Folder /nie/ma nie istnieje\nszczegoly"
                              << "1 dzień 0 h"
                              << "Oczekuje"
                              << "Folder /nie/ma nie istnieje" << true;
    // A skipped run is also kept in serror, but its text begins with "Pominięto": the cell shows
    // just that word and it is not in the error red.
    QTest::newRow("pominiete") << 0 << "2024-04-01 04:45:00"
                               << "2024-03-31 04:00:00"
                               << "Pominięto: termin 2024-03-30 04:00:00"
                               << "1 dzień 0 h"
                               << "Oczekuje"
                               << "Pominięto" << false;
    // No last run and no error: the result stays empty instead of claiming success.
    QTest::newRow("nigdy") << 0 << "2024-04-01 04:45:00"
                           << ""
                           << ""
                           << "1 dzień 0 h"
                           << "Oczekuje"
                           << "" << false;
    // For a finished one-off task the error shows in the status as well, because no later run will
    // replace it.
    QTest::newRow("jednorazowe z bledem") << 2 << "2024-03-31 04:00:00"
                                          << "2024-03-31 04:00:00"
                                          << "Brak dostepu"
                                          << "---"
                                          << "Wykonano z błędem"
                                          << "Brak dostepu" << true;
    QTest::newRow("jednorazowe udane") << 2 << "2024-03-31 04:00:00"
                                       << "2024-03-31 04:00:00"
                                       << ""
                                       << "---"
                                       << "Wykonano"
                                       << "Pozytywny" << false;
    // 3 h 15 min on the clock, though only 2 h 15 min passed.
    QTest::newRow("zalegle") << 0 << "2024-03-31 01:30:00"
                             << ""
                             << ""
                             << "Zaległe"
                             << "Zaległe"
                             << "" << false;
    // The overdue date still shows in the remaining time, but the status column keeps "Pominięto"
    // from status 4.
    QTest::newRow("zalegle pominiete") << 4 << "2024-03-31 01:30:00"
                                       << ""
                                       << ""
                                       << "Zaległe"
                                       << "Pominięto"
                                       << "" << false;
    // From 01:45 to 04:45 is 3 hours on the clock, exactly the tolerance, so the task is not
    // overdue yet; 15 minutes earlier, in the rows above, it is.
    QTest::newRow("w tolerancji") << 0 << "2024-03-31 01:45:00"
                                  << ""
                                  << ""
                                  << "---"
                                  << "Oczekuje"
                                  << "" << false;
}

void TTestDrzewo::ostatniWynik()
{
    QFETCH(int, status);
    QFETCH(QString, dt);
    QFETCH(QString, dtk);
    QFETCH(QString, serror);
    QFETCH(QString, pozostalo);
    QFETCH(QString, stan);
    QFETCH(QString, wynik);
    QFETCH(bool, czerwony);

    const QDateTime teraz(QDate(2024, 3, 31), QTime(4, 45));
    L->Model->UstawZegar([teraz] { return teraz; });
    const QString id = S->DodajZadanie("Zadanie", dt, 1, status);
    // The last run and its error are written straight to the table, and only the reload below
    // brings them into the model.
    S->App->BinDB->ExecSQL(
        QStringLiteral("UPDATE dkt_backups SET dtk='%1', serror='%2' WHERE id=%3").arg(dtk, serror, id));
    L->Odswiez();
    QCOMPARE(L->Model->rowCount(), 1);
    auto komorka = [this](int k, int rola = Qt::DisplayRole) { return L->Model->index(0, k).data(rola); };
    QCOMPARE(komorka(TModelZadan::kPozostalo).toString(), pozostalo);
    QCOMPARE(komorka(TModelZadan::kStatus).toString(), stan);
    QCOMPARE(komorka(TModelZadan::kWynik).toString(), wynik);
    const QVariant kolor = komorka(TModelZadan::kWynik, Qt::ForegroundRole);
    // isValid() is asked first: a cell without a colour of its own returns an empty variant, which
    // must count as not red.
    QCOMPARE(kolor.isValid() && kolor.value<QBrush>().color() == QColor(200, 0, 0), czerwony);
    // A skipped run in the warning colour.
    QCOMPARE(kolor.isValid(), czerwony || wynik == QStringLiteral("Pominięto"));
    // The status cell gets a colour only for a failed one-off task. A repeated task with an error
    // still shows "Oczekuje" in the normal colour.
    QCOMPARE(komorka(TModelZadan::kStatus, Qt::ForegroundRole).isValid(), czerwony && status == 2);
    if (czerwony)
        QCOMPARE(komorka(TModelZadan::kWynik, Qt::ToolTipRole).toString(), serror);
    QCOMPARE(L->Model->headerData(TModelZadan::kWynik, Qt::Horizontal).toString(),
             QStringLiteral("Ostatni wynik"));
}

// A repeated task with no successful run for longer than its alarm allows shows it, in red,
// in place of its last result; the default applies to the tasks without their own value.
void TTestDrzewo::alarmCiszy()
{
    // Noon UTC on 10 January; with the last good run on 6 January at 10:00, four full days have
    // passed.
    TZegar::UstawDlaTestow(QDateTime(QDate(2027, 1, 10), QTime(12, 0), QTimeZone::utc()));
    const QString id = S->DodajZadanie("Dokumenty", "2027-01-11 22:00:00");
    const QString inne = S->DodajZadanie("Zdjęcia", "2027-01-11 22:00:00");
    // There is no WHERE, so both tasks become repeated ones whose last run failed. Without the
    // alarm each would show "Brak dysku".
    S->App->BinDB->ExecSQL("UPDATE dkt_backups SET cykl=3, dtk='2027-01-09 22:00:00', serror='Brak dysku'");
    for (const QString &z : {id, inne})
        S->App->BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) "
                           "VALUES ('%1',%2,'x','2027-01-06 10:00:00',0,'')")
                .arg(S->App->IDSYSTEMU, z));
    // Only the first task gets a limit of its own, 3 days. Four days are more than that, so the
    // alarm replaces its error text.
    TOpcjeZadan(*S->App->BinDB, S->App->IDSYSTEMU).Zapisz(id.toLongLong(), TAlarmCiszy::KluczDni, "3");
    L->Odswiez();
    auto wynik = [this](int w) { return L->Model->index(w, TModelZadan::kWynik).data().toString(); };
    QCOMPARE(wynik(L->Model->WierszId(id)), QStringLiteral("Brak udanej kopii od 4 dni"));
    QCOMPARE(L->Model->index(L->Model->WierszId(id), TModelZadan::kWynik)
                 .data(Qt::ForegroundRole)
                 .value<QBrush>()
                 .color(),
             QColor(200, 0, 0));
    // The second task has no limit of its own, so its plain error stays until the common limit is
    // set low enough.
    QCOMPARE(wynik(L->Model->WierszId(inne)), QStringLiteral("Brak dysku"));
    // 5 days are not exceeded by 4, so nothing changes; with 2 below, the same task goes into
    // alarm after a reload.
    S->App->OpcPowiadomien.DniCiszy = 5;
    L->Odswiez();
    QCOMPARE(wynik(L->Model->WierszId(inne)), QStringLiteral("Brak dysku"));
    S->App->OpcPowiadomien.DniCiszy = 2;
    L->Odswiez();
    QCOMPARE(wynik(L->Model->WierszId(inne)), QStringLiteral("Brak udanej kopii od 4 dni"));
    // The test clock is static and outlives this test, so it is cleared to keep the year 2027 out
    // of the tests that follow.
    TZegar::UstawDlaTestow(QDateTime());
}

// Names sort as Polish words, not by their bytes.
void TTestDrzewo::sortowaniePoPolsku()
{
    for (const char *n : {"Żurek", "zebra", "Łąka", "Lato", "ćma", "Cel", "Zadanie 10", "Zadanie 9"})
        S->DodajZadanie(QString::fromUtf8(n), "2030-01-01 00:00:00");
    L->Odswiez();
    // Sending the signal stands for a click on the header: the first click sorts upwards, the
    // second on the same column reverses the order.
    emit L->Drzewo->KliknietoNaglowek(2);
    // The order shows three rules: "ćma" follows "Cel" whatever the case, "Łąka" comes after
    // "Lato" and before "Zadanie", and numbers compare by value, so 9 comes before 10.
    const QStringList rosnaco{"Cel", "ćma", "Lato", "Łąka", "Zadanie 9", "Zadanie 10", "zebra", "Żurek"};
    QCOMPARE(Kolumna(2), rosnaco);
    emit L->Drzewo->KliknietoNaglowek(2);
    QStringList malejaco = rosnaco;
    std::reverse(malejaco.begin(), malejaco.end());
    QCOMPARE(Kolumna(2), malejaco);
}

// A reload (every minute, or after the runner) keeps the selected tasks and the current one,
// also when rows move.
void TTestDrzewo::odswiezenieZachowujeZaznaczenie()
{
    QStringList ids;
    for (int i = 0; i < 6; ++i)
        ids << S->DodajZadanie(QString::number(i), "2030-01-01 00:00:00");
    // Newest first, so row 0 holds the task added last and the selected rows 1 and 3 hold ids[4]
    // and ids[2].
    L->UstawSortowanie(1, true);
    L->Odswiez();
    Zaznacz({1, 3});
    // NoUpdate moves the current row without touching the selection, so the two are checked
    // separately.
    L->Drzewo->selectionModel()->setCurrentIndex(L->Model->index(3, 1), QItemSelectionModel::NoUpdate);
    // Collects ids rather than row numbers, because a row number may name another task after the
    // reload.
    auto wybrane = [this] {
        QStringList w;
        for (int r : L->ZaznaczoneWiersze())
            w << L->Model->Id(r);
        return w;
    };
    const QStringList przed = wybrane();
    const QString biezacy = L->Model->Id(3);
    S->DodajZadanie("nowe", "2030-01-01 00:00:00"); // lands at the top
    S->App->BinDB->ExecSQL("DELETE FROM dkt_backups WHERE id=" + ids[5]);
    // Tick 60 is the one that reloads. One task has been added and one deleted behind the list's
    // back, so the count is still 6 although the contents differ.
    L->TikOgolny(60);
    QCOMPARE(L->Model->rowCount(), 6);
    QCOMPARE(wybrane(), przed);
    QCOMPARE(L->Model->Id(L->Drzewo->currentIndex().row()), biezacy);
    QVERIFY(L->BtnUsun->isEnabled());
    // A selected task deleted elsewhere just drops out of the selection.
    Zaznacz({2});
    const QString usuniety = L->Model->Id(2);
    S->App->BinDB->ExecSQL("DELETE FROM dkt_backups WHERE id=" + usuniety);
    L->OdswiezDrzewo(true);
    QVERIFY(L->ZaznaczoneWiersze().isEmpty());
    // The buttons have to follow the selection that the reload itself emptied, with no click from
    // the user.
    QVERIFY(!L->BtnEdytuj->isEnabled());
}

// The password prompt is modal, but the list reloads behind it every minute: "Edytuj" still
// opens the task chosen when the command started, and saving changes that task.
void TTestDrzewo::edycjaPrzezHasloIOdswiezenie()
{
    // Setting a password and clearing the one already entered makes the next edit ask for it.
    QVERIFY(TDostep::UstawHaslo(*S->App, "tajne"));
    S->App->OpcHasloWprowadzone.clear();
    S->DodajZadanie("Pierwsze", "2030-01-01 00:00:00");
    const QString id = S->DodajZadanie("Drugie", "2030-01-01 00:00:00");
    L->Odswiez();
    Zaznacz({1});
    bool edytor = false;
    // The handler has to be set before the blocking call below, since it runs while the prompt is
    // open.
    NaOknieModalnym<TfHaslo>([&](TfHaslo *h) {
        L->Drzewo->clearSelection();
        L->TikOgolny(60);
        // The editor opens only after the prompt is accepted, inside the same blocking call, so
        // its handler is set from within the first one.
        NaOknieModalnym<TfRekord>([&](TfRekord *r) {
            edytor = true;
            QCOMPARE(r->ID(), id);
            QCOMPARE(r->ENazwa->text(), QStringLiteral("Drugie"));
            r->ENazwa->setText("Drugie zmienione");
            r->BtnOKClick();
        });
        h->EHaslo->setText("tajne");
        h->BtnOK->click();
    });
    L->AcDodajRekordExecute(true);
    QVERIFY(edytor);
    // Still two tasks: the changed name was saved over the chosen task and not added as a new one,
    // though nothing was selected any more when the editor opened.
    QCOMPARE(S->LiczbaZadan(), qint64(2));
    QCOMPARE(S->Wiersz(id).nazwa, QStringLiteral("Drugie zmienione"));

    // A task deleted while the prompt was open is not edited as a new one.
    S->App->OpcHasloWprowadzone.clear();
    Zaznacz({0});
    const QString pierwszy = L->Model->Id(0);
    NaOknieModalnym<TfHaslo>([&](TfHaslo *h) {
        // Deletes the chosen task while its prompt is still open; the right password is then
        // given, so only the missing task can stop the edit.
        S->App->BinDB->ExecSQL("DELETE FROM dkt_backups WHERE id=" + pierwszy);
        h->EHaslo->setText("tajne");
        h->BtnOK->click();
    });
    TMessageBoxHook::Wyczysc();
    L->AcDodajRekordExecute(true);
    QCOMPARE(S->LiczbaZadan(), qint64(1));
    // The command says so in exactly one box, adds no task, and the list drops the deleted row.
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
    QCOMPARE(L->Model->rowCount(), 1);
}

// A target folder that is not there, or no program to show it, is said in a box.
void TTestDrzewo::folderDocelowyNieIstnieje()
{
    // The folder is a path in the temporary directory that the test never creates.
    S->DodajZadanie("A", "2030-01-01 00:00:00", 0, 0, S->Dir.path() + "/brak");
    L->Odswiez();
    Zaznacz({0});
    L->MnFolderDocelowy->trigger();
    const auto p = TMessageBoxHook::Pytania();
    QCOMPARE(p.size(), 1);
    QVERIFY2(p[0].Text.startsWith("Folder docelowy nie istnieje"), qPrintable(p[0].Text));
}

// "Nazwa" takes the width the other columns leave. A window too narrow for every column takes
// the width from the name and the less useful columns, not from the result; the widths the
// user gave come back, and are saved, whatever the window made of them.
void TTestDrzewo::nazwaZajmujeWolneMiejsce()
{
    S->DodajZadanie("Kopia dokumentów z bardzo długą nazwą", "2030-01-01 00:00:00");
    L->Odswiez();
    QHeaderView *h = L->Drzewo->header();
    // Sums the widths of all sections; Qt counts a hidden one as 0, so the sum can be compared
    // with the viewport also when a column is hidden.
    auto suma = [h] {
        int s = 0;
        for (int i = 0; i < h->count(); ++i)
            s += h->sectionSize(i);
        return s;
    };
    // The result column must lie wholly between the left and right edge of the viewport and keep
    // at least 150 pixels.
    auto wynikWidoczny = [&] {
        return h->sectionViewportPosition(TModelZadan::kWynik) >= 0
               && h->sectionViewportPosition(TModelZadan::kWynik) + h->sectionSize(TModelZadan::kWynik)
                      <= L->Drzewo->viewport()->width()
               && h->sectionSize(TModelZadan::kWynik) >= 150;
    };
    Okno->resize(2200, 500);
    // Columns are fitted again while events run after the resize, so the check waits for them. In
    // a window this wide Nazwa grows past its own 192 until the sum fills the viewport.
    QTRY_COMPARE(suma(), L->Drzewo->viewport()->width());
    QVERIFY(h->sectionSize(TModelZadan::kNazwa) > 192);
    QCOMPARE(h->sectionSize(TModelZadan::kWynik), 260);
    const int cykl = h->sectionSize(TModelZadan::kCykl);
    Okno->resize(900, 400);
    QTRY_VERIFY(wynikWidoczny());
    // In the narrow window Nazwa falls below its own width, while the status keeps at least 110
    // and no horizontal scrolling is left.
    QVERIFY(h->sectionSize(TModelZadan::kNazwa) < 192);
    QVERIFY(h->sectionSize(TModelZadan::kStatus) >= 110);
    QTRY_COMPARE(L->Drzewo->horizontalScrollBar()->maximum(), 0);
    // SzerokoscWlasna() gives the width the user chose, not the one on screen: it still says 192
    // though Nazwa is now drawn narrower.
    QCOMPARE(L->Drzewo->SzerokoscWlasna(TModelZadan::kNazwa), 192);
    QCOMPARE(L->Drzewo->SzerokoscWlasna(TModelZadan::kCykl), cykl);
    // A column widened by hand in the narrow window keeps that width; the others give way.
    h->resizeSection(TModelZadan::kTyp, 120);
    QCOMPARE(h->sectionSize(TModelZadan::kTyp), 120);
    QVERIFY(wynikWidoczny());
    // The user's own widths hold in a window wide enough for them.
    h->resizeSection(TModelZadan::kNazwa, 300);
    Okno->resize(2200, 500);
    QTRY_COMPARE(suma(), L->Drzewo->viewport()->width());
    QVERIFY(h->sectionSize(TModelZadan::kNazwa) >= 300);
    QCOMPARE(h->sectionSize(TModelZadan::kTyp), 120);
    QCOMPARE(h->sectionSize(TModelZadan::kCykl), cykl);
    Okno->resize(900, 400);
    QTRY_VERIFY(wynikWidoczny());
    QCOMPARE(L->Drzewo->SzerokoscWlasna(TModelZadan::kNazwa), 300);
    QCOMPARE(L->Drzewo->SzerokoscWlasna(TModelZadan::kTyp), 120);
    // A hidden column gives its width to the others and gets its own back when shown.
    const int data = L->Drzewo->SzerokoscWlasna(TModelZadan::kData);
    // While hidden, the column must neither leave a gap nor lose its width: the sum still fills
    // the viewport, and its old width is back when it is shown again.
    h->setSectionHidden(TModelZadan::kData, true);
    Okno->resize(2200, 500);
    QTRY_COMPARE(suma(), L->Drzewo->viewport()->width());
    h->setSectionHidden(TModelZadan::kData, false);
    QTRY_COMPARE(suma(), L->Drzewo->viewport()->width());
    QCOMPARE(h->sectionSize(TModelZadan::kData), data);
    QCOMPARE(L->Drzewo->SzerokoscWlasna(TModelZadan::kData), data);
}

// Under a dark palette the grey of every second row and the grid come from the dark pair:
// light text stays readable on them.
void TTestDrzewo::ciemnaPaleta()
{
    S->DodajZadanie("A", "2030-01-01 00:00:00");
    S->DodajZadanie("B", "2030-01-01 00:00:00");
    L->Odswiez();
    // Kept for the last line of the test, because setPalette() changes the whole application and
    // later tests would run dark.
    const QPalette przed = QApplication::palette();
    QPalette ciemna = przed;
    ciemna.setColor(QPalette::Base, QColor(30, 30, 30));
    ciemna.setColor(QPalette::Window, QColor(45, 45, 45));
    ciemna.setColor(QPalette::Text, QColor(230, 230, 230));
    ciemna.setColor(QPalette::WindowText, QColor(230, 230, 230));
    // An error text that starts with the warning prefix marks a run that ended with warnings; only
    // task B gets one.
    S->App->BinDB->ExecSQL(QStringLiteral("UPDATE dkt_backups SET dtk='2029-01-01 00:00:00', serror='%1 (1)' "
                                          "WHERE nazwa='B'")
                               .arg(TWynikZadania::POCZATEK_OSTRZEZEN));
    L->Odswiez();
    for (const QPalette &paleta : {przed, ciemna}) {
        QApplication::setPalette(paleta);
        // Lets the widgets take the new palette before colours are read and the picture is taken.
        QCoreApplication::processEvents();
        // Warnings stay orange, apart from the error red, and readable on the base.
        int b = 0;
        // Finds B by name and not by a fixed row. The loop ends because B was added above.
        while (L->Model->index(b, TModelZadan::kNazwa).data().toString() != QLatin1String("B"))
            ++b;
        const QColor ostrzezenie =
            L->Model->index(b, TModelZadan::kWynik).data(Qt::ForegroundRole).value<QBrush>().color();
        // Orange here means red over green and green over blue by more than 60. The error red,
        // 200, 0, 0, fails this, so the two cannot be mixed up.
        QVERIFY(ostrzezenie.red() > ostrzezenie.green() && ostrzezenie.green() > ostrzezenie.blue() + 60);
        QVERIFY(std::abs(ostrzezenie.lightness() - paleta.color(QPalette::Base).lightness()) > 80);
        const QImage obraz = L->Drzewo->viewport()->grab().toImage();
        const QRect komorka = L->Drzewo->visualRect(L->Model->index(1, TModelZadan::kCykl));
        // Row 1 is the greyed second row. A point 3 pixels inside the corner is taken to read the
        // background and not the grid line or the text.
        const QColor tlo = obraz.pixelColor(komorka.topLeft() + QPoint(3, 3));
        const int tekst = paleta.color(QPalette::Text).lightness();
        // The background and the text have to differ by more than 120 in lightness: under the dark
        // text colour of 230 that means a background below 110.
        QVERIFY2(std::abs(tlo.lightness() - tekst) > 120,
                 qPrintable(QStringLiteral("tlo %1, tekst %2").arg(tlo.lightness()).arg(tekst)));
    }
    QApplication::setPalette(przed);
}

void TTestDrzewo::sortowanie()
{
    S->DodajZadanie("B", "2030-01-01 00:00:00");
    S->DodajZadanie("C", "2030-01-01 00:00:00");
    S->DodajZadanie("A", "2030-01-01 00:00:00");
    L->Odswiez();
    // With no sorting chosen the tasks stand in the order they were added.
    QCOMPARE(Kolumna(2), (QStringList{"B", "C", "A"}));
    emit L->Drzewo->KliknietoNaglowek(2);
    QCOMPARE(Kolumna(2), (QStringList{"A", "B", "C"}));
    QCOMPARE(L->SortKolumna(), 2);
    QVERIFY(!L->SortMalejaco());
    emit L->Drzewo->KliknietoNaglowek(2);
    QCOMPARE(Kolumna(2), (QStringList{"C", "B", "A"}));
    QVERIFY(L->SortMalejaco());
    QCOMPARE(L->Model->KolumnaWyrozniona(), 2);
    // Column 1 puts the tasks back in the order of adding, and no column is marked as the sorted
    // one.
    emit L->Drzewo->KliknietoNaglowek(1);
    QCOMPARE(Kolumna(2), (QStringList{"B", "C", "A"}));
    QCOMPARE(L->Model->KolumnaWyrozniona(), -1);
    emit L->Drzewo->KliknietoNaglowek(2);
    // Column 0 switches sorting off. Column 2 is sorted just before, so there is something to
    // switch off.
    emit L->Drzewo->KliknietoNaglowek(0);
    QCOMPARE(L->SortKolumna(), -1);
    QCOMPARE(Kolumna(2), (QStringList{"B", "C", "A"}));

    // A real click with the left button sorts; the right button does nothing.
    QHeaderView *h = L->Drzewo->header();
    // The middle of the header of column 2, in the coordinates of the header's viewport, which is
    // where the mouse events are sent.
    const QPoint srodek(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, srodek);
    QCOMPARE(L->SortKolumna(), -1);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, srodek);
    QCOMPARE(L->SortKolumna(), 2);
}

void TTestDrzewo::odswiezenieZachowujeGornyWiersz()
{
    for (int i = 0; i < 100; ++i)
        S->DodajZadanie(QString("Zadanie %1").arg(i, 3, 10, QChar('0')), "2030-01-01 00:00:00");
    L->UstawSortowanie(1, true); // newest first: new rows land above
    L->Odswiez();
    // Scrolls away from the top; a list left at row 0 would show the same position whether or not
    // the reload kept it.
    L->Drzewo->PrzewinDoGory(40);
    QCoreApplication::processEvents();
    // The top row is read back, not assumed to be 40, and then followed by its id.
    const int gora = L->Drzewo->GornyWiersz();
    QVERIFY(gora > 0);
    const QString id = L->Model->Id(gora);
    S->DodajZadanie("Nowe 1", "2030-01-01 00:00:00");
    S->DodajZadanie("Nowe 2", "2030-01-01 00:00:00");
    // Two new tasks land above, so the remembered task moves down by two rows and the view has to
    // scroll with it.
    L->OdswiezDrzewo(true);
    QCoreApplication::processEvents();
    QCOMPARE(L->Model->Id(L->Drzewo->GornyWiersz()), id);
    QCOMPARE(L->Model->rowCount(), 102);

    // The sixtieth tick reloads keeping the position; other ticks only repaint.
    S->DodajZadanie("Nowe 3", "2030-01-01 00:00:00");
    L->TikOgolny(59);
    QCOMPARE(L->Model->rowCount(), 102);
    L->TikOgolny(60);
    QCOMPARE(L->Model->rowCount(), 103);
    QCoreApplication::processEvents();
    QCOMPARE(L->Model->Id(L->Drzewo->GornyWiersz()), id);
}

void TTestDrzewo::usuwanieTrzechWierszy()
{
    QStringList ids;
    for (int i = 0; i < 5; ++i)
        ids << S->DodajZadanie(QString::number(i), "2030-01-01 00:00:00");
    // Gives the first task a history entry, to see what becomes of it when the task is deleted.
    S->App->BinDB->ExecSQL("INSERT INTO dkt_backups_history (ids,idb,nazwa,dt,status,serror) VALUES ('"
                           + S->App->IDSYSTEMU + "'," + ids[0] + ",'0','2020-01-01 00:00:00',0,'')");
    L->Odswiez();
    Zaznacz({0, 2, 4});
    // The answer is queued before the command, which asks and goes on in one call. With Nie all
    // five tasks must stay.
    TMessageBoxHook::DodajOdpowiedz(OdpNie);
    L->AcUsunRekordExecute();
    QCOMPARE(S->LiczbaZadan(), qint64(5));
    TMessageBoxHook::Wyczysc();
    Zaznacz({0, 2, 4});
    TMessageBoxHook::DodajOdpowiedz(OdpTak);
    L->AcUsunRekordExecute();
    const auto p = TMessageBoxHook::Pytania();
    // Three rows lead to one question, not three, with Nie as the default button.
    QCOMPARE(p.size(), 1);
    QCOMPARE(p[0].Text, QStringLiteral("Czy na pewno chcesz usunąć wybrane zadania?"));
    QCOMPARE(p[0].Title, QStringLiteral("Usuwanie zadań"));
    QCOMPARE(p[0].Flags, 52 | MB_DEFBUTTON2);
    QCOMPARE(Kolumna(2), (QStringList{"1", "3"}));
    QCOMPARE(S->LiczbaZadan(), qint64(2));
    // The history outlives its task: the entry of the deleted first task is still there.
    QCOMPARE(S->App->BinDB->CountSQL("SELECT COUNT(*) FROM dkt_backups_history"), qint64(1));
    // Deleting must leave no transaction open, or later writes would join it.
    QVERIFY(!S->App->BinDB->InTransaction());
}

void TTestDrzewo::wykonajNatychmiast()
{
    const QString a = S->DodajZadanie("A", "2030-01-01 00:00:00");
    S->DodajZadanie("B", "2030-01-01 00:00:00");
    L->Odswiez();
    QVERIFY(!L->AcWykonajNatychmiast->isEnabled());
    Zaznacz({0});
    QVERIFY(L->AcWykonajNatychmiast->isEnabled());
    // Running at once works for exactly one task; none or two selected leave it disabled.
    Zaznacz({0, 1});
    QVERIFY(!L->AcWykonajNatychmiast->isEnabled());
    Zaznacz({0});
    // Host.Runner says that a runner is already at work. The action learns of it only when its
    // state is updated, hence the call below.
    Host.Runner = true;
    L->AcDodajRekordUpdate();
    QVERIFY(!L->AcWykonajNatychmiast->isEnabled());
    // trigger() on a disabled action does nothing, so the host records no run.
    L->AcWykonajNatychmiast->trigger();
    QVERIFY(Host.Wykonane.isEmpty());
    Host.Runner = false;
    // An ordinary tick is enough to enable the action again; it needs no reload and no change of
    // selection.
    L->TikOgolny(1);
    QVERIFY(L->AcWykonajNatychmiast->isEnabled());
    L->AcWykonajNatychmiast->trigger();
    QCOMPARE(Host.Wykonane, QStringList{a});
}

void TTestDrzewo::przyciski()
{
    S->DodajZadanie("A", "2030-01-01 00:00:00");
    S->DodajZadanie("B", "2030-01-01 00:00:00");
    L->Odswiez();
    // Every button stays in its place; those that cannot act are greyed.
    QCoreApplication::processEvents();
    const int xRaporty = L->BtnRaporty->x();
    // Returns the texts of the enabled buttons, or a sentence naming what went wrong, so that a
    // failed comparison shows a hidden or moved button by itself.
    auto czynne = [this, xRaporty] {
        QStringList w;
        for (QToolButton *b : {L->BtnDodaj, L->BtnEdytuj, L->BtnUsun, L->BtnRaporty}) {
            if (!b->isVisible())
                return QStringLiteral("ukryty ") + b->text();
            if (b->isEnabled())
                w << b->text();
        }
        QCoreApplication::processEvents();
        if (L->BtnRaporty->x() != xRaporty)
            return QStringLiteral("Raporty przesunięte");
        return w.join(' ');
    };
    // Dodaj and Raporty need no selection, Usuń takes one or more tasks, and Edytuj exactly one.
    QCOMPARE(czynne(), QStringLiteral("Dodaj Raporty"));
    Zaznacz({1});
    QCOMPARE(czynne(), QStringLiteral("Dodaj Edytuj Usuń Raporty"));
    Zaznacz({0, 1});
    QCOMPARE(czynne(), QStringLiteral("Dodaj Usuń Raporty"));
    QCOMPARE(L->BtnDodaj->x(), 6);
    // The first button starts at 6 and neighbours are 5 pixels apart; + 1 makes up for right()
    // being the last pixel inside.
    QCOMPARE(L->BtnEdytuj->x(), L->BtnDodaj->geometry().right() + 1 + 5);
}

void TTestDrzewo::edycjaZadaniaWTrakcie()
{
    // Status 1 marks a running task. Editing it must end in a message, with no editor window, for
    // which no handler is set here.
    S->DodajZadanie("W trakcie", "2030-01-01 00:00:00", 0, 1);
    L->Odswiez();
    Zaznacz({0});
    L->AcDodajRekordExecute(true);
    const auto p = TMessageBoxHook::Pytania();
    QCOMPARE(p.size(), 1);
    QCOMPARE(p[0].Text, QStringLiteral("To zadanie jest w trakcie realizacji. Nie można go edytować!"));
}

void TTestDrzewo::edycjaIZapis()
{
    // Status 3 can be edited, and saving puts the task back to 0, shown as "Oczekuje".
    const QString id = S->DodajZadanie("Niezakonczone", "2030-01-01 00:00:00", 0, 3);
    L->Odswiez();
    Zaznacz({0});
    bool otwarty = false;
    NaOknieModalnym<TfRekord>([&](TfRekord *r) {
        otwarty = true;
        QCOMPARE(r->ENazwa->text(), QStringLiteral("Niezakonczone"));
        r->ENazwa->setText("Zmienione");
        r->BtnOKClick();
    });
    L->AcDodajRekordExecute(true);
    QVERIFY(otwarty);
    QCOMPARE(Host.Zapisy, 1);
    QCOMPARE(Kolumna(2), QStringList{"Zmienione"});
    QCOMPARE(Kolumna(7), QStringList{"Oczekuje"});
    QCOMPARE(S->Wiersz(id).status, 0);

    // With false the command opens the window for a new task. Cancelling it must add nothing and
    // report no save to the host, so the count stays at 1.
    NaOknieModalnym<TfRekord>([&](TfRekord *r) { r->BtnAnulujClick(); });
    L->AcDodajRekordExecute(false);
    QCOMPARE(Host.Zapisy, 1);
    QCOMPARE(S->LiczbaZadan(), qint64(1));
}

void TTestDrzewo::duplikuj()
{
    S->DodajZadanie("Oryginal", "2030-01-01 00:00:00", 0, 0, "/cel");
    L->Odswiez();
    Zaznacz({0});
    L->MnDuplikujClick();
    QCOMPARE(Kolumna(2), (QStringList{"Oryginal", "Oryginal"}));
    // The copy shares the name and the target folder but gets a number of its own.
    QVERIFY(Kolumna(1)[0] != Kolumna(1)[1]);
    QCOMPARE(L->Model->Slot(1, TModelZadan::sCel), QStringLiteral("/cel"));
}

// The window writes and reads the file of --export and --import; a bad file adds nothing.
void TTestDrzewo::eksportImport()
{
    S->DodajZadanie("Kopia nocna", "2030-01-01 02:30:00", 0, 0, "/cel");
    L->Odswiez();
    const QString plik = S->Dir.filePath("zadania.json");
    // Supplies the path that the user would otherwise pick in a file window, which would stop the
    // test.
    L->TestPlikEksportu = [&] { return plik; };
    L->AcEksportujExecute();
    // A successful export asks and reports nothing.
    QVERIFY(TMessageBoxHook::Pytania().isEmpty());
    QFile f(plik);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("tormelin-backup-tasks"));
    f.close();
    // Read back into an empty list; the same file again adds nothing twice.
    S->App->BinDB->ExecSQL("DELETE FROM dkt_backups");
    L->TestPlikImportu = [&] { return plik; };
    L->AcImportujExecute();
    QCOMPARE(Kolumna(2), (QStringList{"Kopia nocna"}));
    QCOMPARE(L->Model->Slot(0, TModelZadan::sCel), QStringLiteral("/cel"));
    QCOMPARE(TMessageBoxHook::Pytania().last().Text, QStringLiteral("Dodane zadania: 1"));
    // The same file once more: the task is already there, so it is skipped and the box names it.
    L->AcImportujExecute();
    QCOMPARE(S->LiczbaZadan(), qint64(1));
    QVERIFY2(TMessageBoxHook::Pytania().last().Text.startsWith("Pominięto „Kopia nocna”"),
             qPrintable(TMessageBoxHook::Pytania().last().Text));

    const QString zly = S->Dir.filePath("zly.json");
    QFile z(zly);
    QVERIFY(z.open(QIODevice::WriteOnly));
    // Valid JSON with another format name, so it is the format that is refused and not the syntax.
    z.write("{\"format\": \"inny\"}");
    z.close();
    L->TestPlikImportu = [&] { return zly; };
    L->AcImportujExecute();
    QVERIFY2(TMessageBoxHook::Pytania().last().Text.contains("Nie dodano żadnego zadania"),
             qPrintable(TMessageBoxHook::Pytania().last().Text));
    QCOMPARE(S->LiczbaZadan(), qint64(1));
    // The lambdas hold references to local variables, while the list lives on until cleanup(), so
    // they are removed before those variables go.
    L->TestPlikEksportu = nullptr;
    L->TestPlikImportu = nullptr;
}

// The password of an encrypted task's archives is copied with the task and goes with it.
void TTestDrzewo::hasloArchiwumZZadaniem()
{
    TSekrety::UzywajMagazynu(false);
    const QString id = S->DodajZadanie("Szyfr", "2030-01-01 00:00:00", 1, 0, "/cel");
    // Marks the task as encrypted in its options; the password itself is kept apart, in TSekrety.
    TOpcjeZadan(*S->App->BinDB, S->App->IDSYSTEMU)
        .Zapisz(id.toLongLong(), TKompresja::KluczSzyfrowania, QStringLiteral("1"));
    TSekrety sekrety(S->App->SciezkaUstawien());
    // The key is built from the system id and the task id, so a copied task needs an entry of its
    // own and does not find the original's.
    QVERIFY(sekrety.Zapisz(TKompresja::KluczHasla(S->App->IDSYSTEMU, id.toLongLong()), "tajne"));
    L->Odswiez();
    Zaznacz({0});
    L->MnDuplikujClick();
    // Whichever row does not hold the original id is the copy, so the test does not depend on the
    // sorting.
    const QString kopia = L->Model->Id(0) == id ? L->Model->Id(1) : L->Model->Id(0);
    QVERIFY(kopia != id);
    QCOMPARE(sekrety.Czytaj(TKompresja::KluczHasla(S->App->IDSYSTEMU, kopia.toLongLong())),
             std::optional<QString>("tajne"));
    Zaznacz({0, 1});
    TMessageBoxHook::DodajOdpowiedz(OdpTak);
    L->AcUsunRekordExecute();
    QCOMPARE(S->LiczbaZadan(), qint64(0));
    // Deleting the tasks has to remove both passwords, or they would stay behind for tasks that no
    // longer exist.
    for (const QString &z : {id, kopia})
        QVERIFY(!sekrety.Czytaj(TKompresja::KluczHasla(S->App->IDSYSTEMU, z.toLongLong())));
}

void TTestDrzewo::wpiecieWOkno()
{
    QMainWindow okno;
    TGospodarzTestowy host;
    const QString id = S->DodajZadanie("A", "2014-01-01 00:00:00");
    // A second list in a window of its own, on the same database as L. It is declared after okno
    // and host, so it is destroyed before the two objects it was given.
    TListaZadan lista(&okno, *S->App, &host);
    lista.Zainstaluj();
    QStringList wywolania;
    connect(&lista, &TListaZadan::PokazPomoc, [&] { wywolania << "Pomoc"; });
    connect(&lista, &TListaZadan::PokazOProgramie, [&] { wywolania << "OProgramie"; });
    connect(&lista, &TListaZadan::ZakonczProgram, [&] { wywolania << "ZakonczProgram"; });
    QDateTime min;
    // MinDate() is read inside the handler, so it must already be up to date when the signal is
    // sent.
    connect(&lista, &TListaZadan::ListaOdswiezona, [&] { min = lista.MinDate(); });
    lista.Odswiez();
    QCOMPARE(okno.centralWidget()->findChild<TDrzewo *>(), lista.Drzewo);
    QCOMPARE(lista.Model->rowCount(), 1);
    QCOMPARE(min, QDateTime(QDate(2014, 1, 1), QTime(0, 0), QTimeZone::utc()));
    // There is one task, so selecting everything selects exactly one and the run command is
    // enabled.
    lista.Drzewo->selectAll();
    lista.AcWykonajNatychmiast->trigger();
    QCOMPARE(host.Wykonane, QStringList{id});
    lista.MnPomoc->trigger();
    lista.MnOprogramie->trigger();
    lista.MnZakonczProgram->trigger();
    QCOMPARE(wywolania, (QStringList{"Pomoc", "OProgramie", "ZakonczProgram"}));
    QStringList menu;
    for (QAction *a : okno.menuBar()->actions())
        menu << a->text();
    QCOMPARE(menu, (QStringList{"&Edycja", "&Opcje", "&Pomoc"}));
    // Every item of each menu has a mnemonic of its own; "Zakończ program" shows Ctrl+Q.
    QList<QMenu *> menus = okno.menuBar()->findChildren<QMenu *>();
    // The context menu of the list is not a child of the menu bar, so it is added by hand.
    menus << lista.PopupDrzewa;
    for (QMenu *m : menus) {
        // The set is new for each menu, as the same letter may be used again in another one.
        QSet<QChar> litery;
        for (QAction *a : m->actions()) {
            if (a->isSeparator())
                continue;
            // The mnemonic is the character after "&". It is compared in lower case, since Alt
            // with a letter makes no difference between "E" and "e".
            const int amp = a->text().indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0 && amp + 1 < a->text().size(), qPrintable(a->text()));
            const QChar litera = a->text().at(amp + 1).toLower();
            QVERIFY2(!litery.contains(litera), qPrintable(a->text()));
            litery.insert(litera);
        }
    }
    QCOMPARE(lista.MnZakonczProgram->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // F1 opens the help and Ctrl+Q ends the program, from anywhere in the window.
    okno.show();
    // Shortcuts reach only the active window, so the keys below are sent once it is active.
    okno.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&okno));
    // Forgets the calls made through the menu, so that the next comparison counts only the two
    // keys.
    wywolania.clear();
    QTest::keyClick(lista.Drzewo, Qt::Key_F1);
    QTest::keyClick(lista.Drzewo, Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(wywolania, (QStringList{"Pomoc", "ZakonczProgram"}));
}

QTEST_MAIN(TTestDrzewo)
#include "DrzewoTest.moc"
