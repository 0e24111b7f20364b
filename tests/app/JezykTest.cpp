// The windows' language: the choice from the setting and the system, and the windows in
// English with no Polish text left in them.
#include "ui/common/Jezyk.h"
#include "app/core/Aplikacja.h"
#include "app/fAbout.h"
#include "app/fGlowny.h"
#include "db/BinDatabase.h"
#include "reports/WykresHistorii.h"
#include "reports/fRaporty.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"
#include "tasks/record/Kody.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/ModelZadan.h"
#include "ui/list/Naglowek.h"
#include "ui/list/fHaslo.h"
#include "ui/list/fRekord.h"
#include "ui/list/fUstawienia.h"
#include "ui/update/fKomunikat.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Every text a user can see in a window and its children: captions, labels, buttons, menus,
// tabs, list items, column headers, hints and the dialogs' header bands.
QStringList Teksty(QWidget *okno)
{
    // Gathers empty strings and repeats as they come; Polskie() filters by letters and drops the
    // repeats afterwards.
    QStringList t;
    // findChildren() searches the whole tree below the window but leaves out the window itself, so
    // it is put in front; otherwise its own title would never be read.
    QList<QWidget *> widzety = okno->findChildren<QWidget *>();
    widzety.prepend(okno);
    for (QWidget *w : widzety) {
        t << w->windowTitle() << w->toolTip();
        if (auto *l = qobject_cast<QLabel *>(w))
            t << l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            t << b->text();
        if (auto *g = qobject_cast<QGroupBox *>(w))
            t << g->title();
        // Only the placeholder is taken, since what stands in the field is data and not a text of
        // the program.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            t << e->placeholderText();
        if (auto *n = qobject_cast<TNaglowek *>(w))
            t << n->Tytul() << n->Komentarz();
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                t << c->itemText(i);
        if (auto *p = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < p->count(); ++i)
                t << p->tabText(i);
        // Some views have no model yet, so both are tested before use. Rows are counted from the
        // root index, which means that only top-level items are read, not the children of a tree.
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            for (int k = 0; k < m->columnCount(); ++k) {
                t << m->headerData(k, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(); ++r)
                    t << m->index(r, k).data().toString();
            }
        }
        // These are the actions attached to a widget, whoever owns them. The loop after this one
        // finds those owned by some object below the window but attached to no widget. An action
        // can turn up in both.
        for (QAction *a : w->actions())
            t << a->text() << a->toolTip();
    }
    for (QAction *a : okno->findChildren<QAction *>())
        t << a->text();
    return t;
}

QStringList Polskie(QWidget *okno)
{
    // One such letter is enough to make a text Polish: "Błąd" is caught, "Status" is not. Data put
    // into a window by a test must therefore be free of these letters too. Static, so that the
    // expression is built once and not for each window.
    static const QRegularExpression litery(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    QStringList wynik;
    for (const QString &s : Teksty(okno))
        if (s.contains(litery))
            wynik << s;
    wynik.removeDuplicates();
    return wynik;
}

// Fails with the name of the window and the list of texts found. The macro returns from this
// helper only, so the calling test goes on to its next window.
void BezPolskich(QWidget *okno)
{
    const QStringList polskie = Polskie(okno);
    QVERIFY2(polskie.isEmpty(),
             qPrintable(okno->objectName() + QStringLiteral(": ") + polskie.join(QStringLiteral(" | "))));
}

} // namespace

// Checks the language in three stages: the pure choice from a setting and three locale variables,
// the setting's way through the ini file, and real windows built after a language was loaded. The
// loaded language is shared by the whole process, and windows take their texts when they are
// created, so a test loads the language first and makes its windows after that; cleanup() puts
// Polish back for the next one.
class JezykTest : public QObject
{
    Q_OBJECT

private slots:
    // Both variables take precedence over LANG. Left over from the machine that runs the test,
    // they would override the LANG that OknaPoAngielsku() sets.
    void init()
    {
        qunsetenv("LC_ALL");
        qunsetenv("LC_MESSAGES");
    }

    // Runs after each test and each data row, also after a failed one, so an English test that
    // stops halfway does not leave its language to the next.
    void cleanup() { TJezyk::Wczytaj(TJezyk::jPolski); }

    // The setting is 0 for automatic, 1 for Polish and 2 for English. With 0 the first non-empty
    // variable decides, in the order LC_ALL, LC_MESSAGES, LANG, and only English gives English;
    // German, C and an empty environment all give Polish. For example LC_ALL=POSIX with LANG=en_GB
    // gives Polish, because LC_ALL is looked at first.
    void Wybor_data()
    {
        QTest::addColumn<int>("wybor");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("angielski");
        QTest::newRow("English system")
            << 0 << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << true;
        QTest::newRow("bare en") << 0 << QByteArray() << QByteArray() << QByteArray("en") << true;
        QTest::newRow("Polish system")
            << 0 << QByteArray() << QByteArray() << QByteArray("pl_PL.UTF-8") << false;
        QTest::newRow("C") << 0 << QByteArray() << QByteArray() << QByteArray("C") << false;
        QTest::newRow("POSIX") << 0 << QByteArray("POSIX") << QByteArray() << QByteArray("en_GB") << false;
        QTest::newRow("C.UTF-8") << 0 << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << false;
        QTest::newRow("nothing set") << 0 << QByteArray() << QByteArray() << QByteArray() << false;
        QTest::newRow("German") << 0 << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << false;
        QTest::newRow("Esperanto is not English")
            << 0 << QByteArray() << QByteArray() << QByteArray("eo") << false;
        QTest::newRow("LC_ALL before LANG")
            << 0 << QByteArray("en_GB.UTF-8") << QByteArray() << QByteArray("pl_PL") << true;
        QTest::newRow("LC_MESSAGES before LANG")
            << 0 << QByteArray() << QByteArray("pl_PL") << QByteArray("en_US") << false;
        QTest::newRow("LC_ALL before LC_MESSAGES")
            << 0 << QByteArray("pl_PL") << QByteArray("en_US") << QByteArray() << false;
        QTest::newRow("setting Polish on English")
            << 1 << QByteArray("en_US.UTF-8") << QByteArray() << QByteArray() << false;
        QTest::newRow("setting English on Polish")
            << 2 << QByteArray() << QByteArray() << QByteArray("pl_PL.UTF-8") << true;
        QTest::newRow("setting English on C") << 2 << QByteArray() << QByteArray() << QByteArray("C") << true;
    }

    // The variables go in as arguments, so the rows do not depend on the environment of the test
    // process.
    void Wybor()
    {
        QFETCH(int, wybor);
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(bool, angielski);
        QCOMPARE(TJezykSystemu::Angielski(wybor, lcAll, lcMessages, lang), angielski);
    }

    void UstawienieWPliku()
    {
        QTemporaryDir dir;
        const QString plik = dir.filePath(QStringLiteral("config.ini"));
        TAplikacja app{dir.filePath(QStringLiteral("RurozedeDudevo"))};
        // Values outside 0 to 2 are read back as automatic: 7 and -1 both give 0. The first pair
        // is spelled out because the element type of the list is deduced from it; the bare braces
        // after it are converted to that type.
        for (const auto &[zapis, odczyt] : {std::pair{2, 2}, {1, 1}, {0, 0}, {7, 0}, {-1, 0}}) {
            {
                TIniFile ini(plik);
                TUstawienia::Zapisz(ini, TUstawienia::Language, zapis);
                QVERIFY(ini.ZapiszPlik());
            }
            app.WczytajUstawienia(TIniFile(plik));
            QCOMPARE(app.OpcJezyk, odczyt);
        }
    }

    void OknaPoAngielsku()
    {
        QTemporaryDir dir;
        // The environment has to be complete before the language is loaded and the window is
        // created: the folders keep the user's own data out of the test, and LANG is what the
        // automatic choice reads.
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
        qputenv("LANG", "en_US.UTF-8");
        // With the hook on, questions are recorded for Pytania() and no box waits for a click,
        // which would stop the test for good.
        TMessageBoxHook::Wlacz(true);
        QVERIFY(TJezyk::Wczytaj(TJezyk::jAutomatycznie));
        QVERIFY(TJezyk::AngielskiWczytany());

        const QString exe = dir.path() + QStringLiteral("/RurozedeDudevo");
        TfGlowny okno(exe);
        okno.Argumenty = QStringList{exe};
        QVERIFY(okno.FormCreate());
        TAplikacja &app = okno.Aplikacja();
        // The date lies far ahead, so the task counts as waiting. Type 1 and status 0 are the
        // codes behind "Compression" and "Waiting" checked below.
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups (ids,nazwa,dt,cykl,typ,status) VALUES ('%1',"
                           "'Task one','2030-01-01 10:00:00',1,1,0)")
                .arg(app.IDSYSTEMU));
        // Gives the history window at the end of the test a row to show, so that its cells are
        // checked as well as its headers.
        app.BinDB->ExecSQL(
            QStringLiteral("INSERT INTO dkt_backups_history (ids,nazwa,dt,serror) VALUES ('%1',"
                           "'Task one','2030-01-01 10:00:01','')")
                .arg(app.IDSYSTEMU));
        auto *lista = okno.findChild<TListaZadan *>();
        QVERIFY(lista);
        // The rows were written straight to the database, so the list has to be reloaded before
        // its model can show them.
        lista->Odswiez();
        okno.show();

        // Exact texts are compared too, because BezPolskich() only proves that Polish letters are
        // absent, not that the right English text is there.
        QCOMPARE(lista->AcDodajRekord->text(), QStringLiteral("&Add task"));
        QCOMPARE(lista->Model->headerData(TModelZadan::kStatus, Qt::Horizontal).toString(),
                 QStringLiteral("Status"));
        QCOMPARE(lista->Model->index(0, TModelZadan::kStatus).data().toString(), QStringLiteral("Waiting"));
        QCOMPARE(lista->Model->index(0, TModelZadan::kTyp).data().toString(), QStringLiteral("Compression"));
        BezPolskich(&okno);

        TfRekord edytor(app, &okno);
        edytor.show();
        QCOMPARE(edytor.windowTitle(), QStringLiteral("Scheduled task"));
        BezPolskich(&edytor);
        // Every type lays the editor out anew, with texts of its own.
        for (const TKody::TTyp &t : TKody::Typy()) {
            // The list is sorted by name, so a type's position is not its code; findData() turns
            // the code into the position.
            edytor.ETyp->setCurrentIndex(edytor.ETyp->findData(t.Kod()));
            edytor.ETypChange(true);
            BezPolskich(&edytor);
        }
        // The types are offered in the order of their English names.
        const QCollator angielski{QLocale(QLocale::English)};
        // Compares neighbours only, which is enough to prove the whole order. Equal names are
        // allowed.
        for (int i = 1; i < edytor.ETyp->count(); ++i)
            QVERIFY2(
                angielski.compare(edytor.ETyp->itemText(i - 1), edytor.ETyp->itemText(i)) <= 0,
                qPrintable(edytor.ETyp->itemText(i - 1) + QStringLiteral(" > ") + edytor.ETyp->itemText(i)));
        // The warning about a planned time already past, asked before saving.
        TMessageBoxHook::Wyczysc();
        edytor.ETyp->setCurrentIndex(edytor.ETyp->findData(static_cast<int>(TTypZadania::Nic)));
        edytor.ETypChange(true);
        edytor.ENazwa->setText(QStringLiteral("Past"));
        // Thirty days back is past whatever the time zone or the length of the test.
        edytor.EData->setDateTime(QDateTime::currentDateTime().addDays(-30));
        edytor.BtnOKClick();
        const QList<TPytanie> pytania = TMessageBoxHook::Pytania();
        // Must come before constLast(), which may not be called on an empty list.
        QVERIFY(!pytania.isEmpty());
        QCOMPARE(pytania.constLast().Title, QStringLiteral("Date in the past"));
        QVERIFY2(pytania.constLast().Text.startsWith(QStringLiteral("The planned date ")),
                 qPrintable(pytania.constLast().Text));
        // Earlier questions are checked as well as the last, each in its text, caption and title.
        for (const TPytanie &p : pytania)
            for (const QString &t : {p.Text, p.Caption, p.Title})
                QVERIFY2(!t.contains(QRegularExpression(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"))),
                         qPrintable(t));

        TfHaslo haslo(&okno);
        BezPolskich(&haslo);

        TfKomunikat komunikat(&okno);
        BezPolskich(&komunikat);

        TfUstawienia ustawienia(app, &okno);
        // The test loaded the language directly and saved no setting, so the window still offers
        // the automatic choice.
        QCOMPARE(ustawienia.EJezyk->currentText(), QStringLiteral("Automatic"));
        BezPolskich(&ustawienia);

        TfAbout oProgramie(QStringLiteral("https://www.example.org/"), &okno);
        BezPolskich(&oProgramie);

        TfRaporty historia(*app.BinDB, app.IDSYSTEMU, app._PATH_DATA, &okno);
        historia.show();
        BezPolskich(&historia);

        // Back in Polish, a new window takes the Polish texts again.
        QVERIFY(TJezyk::Wczytaj(TJezyk::jPolski));
        QVERIFY(!TJezyk::AngielskiWczytany());
        // A new window is made on purpose: the ones above were built in English and are not
        // expected to change.
        TfUstawienia polskie(app, &okno);
        QCOMPARE(polskie.windowTitle(), QStringLiteral("Ustawienia"));
    }

    // The chart's heading names the months in the program's language.
    void ChartMonthNames()
    {
        // Each row holds a language and the two headings expected in it: short month names for a
        // range, the full name for a single month.
        const struct
        {
            int jezyk;
            QString miesiace, dni;
        } przypadki[] = {
            {TJezyk::jPolski, QStringLiteral("gru 2026 – lut 2027"), QStringLiteral("luty 2027")},
            {TJezyk::jAngielski, QStringLiteral("Dec 2026 – Feb 2027"), QStringLiteral("February 2027")},
        };
        for (const auto &p : przypadki) {
            QVERIFY(TJezyk::Wczytaj(p.jezyk));
            TWykresHistorii wykres;
            // The range starts in the month of the given date, whatever its day, and has one month
            // for each number: three from December 2026 end in February 2027. Crossing the new
            // year shows that each end carries its own year.
            wykres.UstawMiesiace(QDate(2026, 12, 5), {1, 0, 2}, {0, 1, 0});
            QCOMPARE(wykres.Tytul(), p.miesiace);
            // The same chart object is used again, so this also checks that the heading of the
            // months is replaced by that of the days.
            wykres.UstawDane(QDate(2027, 2, 1), {QStringLiteral("2027-02-03 10:00:00")}, {true});
            QCOMPARE(wykres.Tytul(), p.dni);
        }
    }
};

QTEST_MAIN(JezykTest)
#include "JezykTest.moc"
