// The task editor: type layouts, saves of every kind of task, loading back and refusals.
#include "Srodowisko.h"

#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/Zegar.h"
#include "tasks/remote/CelZdalny.h"
#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/KopiaPozaKomputerem.h"
#include "ui/list/Naglowek.h"
#include "ui/list/SzyfrowanieArchiwum.h"
#include "ui/list/fRekord.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimeZone>
#include <QtTest>

// Drives the task editor dialog TfRekord the way a user would: picks a type, fills the fields,
// calls the save handler, and then compares the dialog, the recorded message boxes and the rows of
// dkt_backups. Qt Test runs init before each test and each data row, so every run begins with a
// new environment in S and an emptied message hook. Tag() tells how a save ended, 1 for saved and
// 0 for refused or cancelled. Answers to questions have to be queued before the save that asks
// them, because the hook replies instead of a person. Methods ending in _data supply the rows that
// their namesakes fetch by column name.
class TTestEdytor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void uklady_data();
    void uklady();
    void zapis_data();
    void zapis();
    void wczytanie_data();
    void wczytanie();
    void celWewnatrzZrodla_data();
    void celWewnatrzZrodla();
    void folderyNieistniejace();
    void wypelnianieFolderow();
    void akcjaSystemowa_data();
    void akcjaSystemowa();
    void tenSamFolderINazwa();
    void kolejnoscTypow();
    void bezTypuIDomyslnaNazwa();
    void dataWsteczna();
    void wynikSprawdzeniaWidoczny();
    void adresyPowiadomien_data();
    void adresyPowiadomien();
    void dlugosciPol_data();
    void dlugosciPol();
    void rozmiarZrodla();
    void listaFolderow();
    void klawisze();
    void szyfrowanie();
    void kopiaPozaKomputerem();

private:
    // Owns the environment of the current test. Dialogs hold a reference to its App, so they have
    // to be gone before init assigns the next one; as locals of the test methods they are.
    std::unique_ptr<TSrodowisko> S;
};

namespace {

// Selects by the type code kept as item data, because the list is sorted by name and a row number
// says nothing about the type. The handler is called by hand as well, so its work runs even when
// the index was already the right one and the combo box emits no change.
void WybierzTyp(TfRekord &r, int typ)
{
    r.ETyp->setCurrentIndex(r.ETyp->findData(typ));
    r.ETypChange(true);
}

// Finds the cycle by its code, not its position, since codes such as -17 and -1 cannot be row
// numbers. A code that is not in the list gives index -1 and so an empty selection, which the
// later comparison of the stored cycle would show.
void WybierzCykl(TfRekord &r, int cykl)
{
    r.ECykl->setCurrentIndex(r.ECykl->findData(cykl));
}

} // namespace

// Runs before every test and every data row. The hook is switched on before any dialog exists, so
// a message box is recorded and answered by the test and does not wait for a click. Clearing it
// matters because the tests count questions from zero.
void TTestEdytor::init()
{
    S = std::make_unique<TSrodowisko>();
    QVERIFY2(S->Blad.isEmpty(), qPrintable(S->Blad));
    TMessageBoxHook::Wlacz(true);
    TMessageBoxHook::Wyczysc();
}

// Each row is one task type with what its form must show. The names in the second column are
// compared as one string joined by single spaces, so they have to stand in the order of the table
// of fields in uklady, whatever their order here.
void TTestEdytor::uklady_data()
{
    QTest::addColumn<int>("typ");
    // Visible controls, in form order, and the labels shown.
    QTest::addColumn<QString>("widoczne");
    QTest::addColumn<QString>("etykietaZrodla");
    QTest::addColumn<bool>("stronaKod");
    QTest::newRow("0") << 0 << "EZrodlo ECel"
                       << "Katalog źródłowy:" << false;
    QTest::newRow("1") << 1 << "EZrodlo ListaPlikow EPomijaj ECel"
                       << "Katalog źródłowy:" << false;
    QTest::newRow("10") << 10 << "EZrodlo ECel"
                        << "Katalog źródłowy:" << false;
    QTest::newRow("11") << 11 << "EZrodlo ECel"
                        << "Katalog źródłowy:" << false;
    QTest::newRow("16") << 16 << "EOlderThan EExt CbPomin EZrodlo EPomijaj ECel"
                        << "Katalog źródłowy:" << false;
    // The code type shows none of the eight checked fields; its tab page takes their place. It is
    // the one row that expects that page.
    QTest::newRow("12") << 12 << ""
                        << "" << true;
    QTest::newRow("2") << 2 << "EZrodlo"
                       << "Komunikat:" << false;
    QTest::newRow("4") << 4 << "ECelFile"
                       << "" << false;
    QTest::newRow("15") << 15 << "EZrodlo"
                        << "Wywołaj adres WWW:" << false;
    // These types need no folder, text or program, so they share one expectation: no checked
    // field, no source label and no code page. addRow names each row after its number, which keeps
    // a failure traceable to its type.
    for (int t : {3, 5, 6, 7, 8, 9})
        QTest::addRow("%d", t) << t << ""
                               << "" << false;
}

// The dialog is never shown here, so isVisible would be false for everything. isVisibleTo(&r) asks
// instead whether the widget would appear if the dialog were shown, which is what the layout code
// decides.
void TTestEdytor::uklady()
{
    QFETCH(int, typ);
    QFETCH(QString, widoczne);
    QFETCH(QString, etykietaZrodla);
    QFETCH(bool, stronaKod);
    TfRekord r(*S->App);
    // Start from the code type: its page must not stay behind for another type.
    WybierzTyp(r, 12);
    WybierzTyp(r, typ);
    QStringList w;
    // The order of this table fixes the order of the names collected below, and with it the
    // spelling of the expected strings. A new field belongs at its place in the form, and in the
    // rows of every type that shows it.
    const std::pair<QWidget *, const char *> pola[] = {
        {r.EOlderThan, "EOlderThan"}, {r.EExt, "EExt"},         {r.CbPomin, "CbPomin"},
        {r.EZrodlo, "EZrodlo"},       {r.ECelFile, "ECelFile"}, {r.ListaPlikow, "ListaPlikow"},
        {r.EPomijaj, "EPomijaj"},     {r.ECel, "ECel"}};
    for (const auto &[pole, nazwa] : pola)
        if (pole->isVisibleTo(&r))
            w << nazwa;
    QCOMPARE(w.join(' '), widoczne);
    // A hidden label counts as an empty text, so a label left over from the code type or any
    // earlier type does not matter as long as it is not shown.
    QCOMPARE(r.LZrodlo->isVisibleTo(&r) ? r.LZrodlo->text() : QString(), etykietaZrodla);
    // Only a folder has something to browse for: not a message text or a web address.
    QCOMPARE(r.WZrodlo->findChild<QPushButton *>()->isVisibleTo(&r),
             etykietaZrodla == QStringLiteral("Katalog źródłowy:"));
    // Labels are tied to their fields and not to type numbers: whichever type shows the field must
    // show its label, and hiding one without the other fails. The same holds for the checks of
    // this form below.
    QCOMPARE(r.LbOlderThan->isVisibleTo(&r), r.EOlderThan->isVisibleTo(&r));
    // A new task's age limit shows what it is saved with.
    QCOMPARE(r.EOlderThan->currentText(), QStringLiteral("nieważne"));
    QCOMPARE(r.LExt->isVisibleTo(&r), r.EExt->isVisibleTo(&r));
    QCOMPARE(r.LCel->isVisibleTo(&r), r.ECel->isVisibleTo(&r));
    QCOMPARE(r.LSize->isVisibleTo(&r), r.ECel->isVisibleTo(&r));
    QCOMPARE(r.LSizeZ->isVisibleTo(&r), r.ECel->isVisibleTo(&r));
    if (typ == 4)
        QCOMPARE(r.LCelFile->text(), QStringLiteral("Uruchom program lub adres WWW:"));
    QCOMPARE(r.Strony->isTabVisible(r.Strony->indexOf(r.StronaKod)), stronaKod);
    // Choosing the code type opens its page.
    QCOMPARE(r.Strony->currentWidget(), stronaKod ? r.StronaKod : r.StronaPodstawowe);
    QCOMPARE(r.ECykl->width(), typ == 16 ? 222 : 332);
    QCOMPARE(r.LPomijaj->isVisibleTo(&r), r.EPomijaj->isVisibleTo(&r));
    // Asked relative to the page and not to the dialog, because for the code type the other page
    // is in front and nothing on this one would be visible to the dialog. The status address has
    // to be offered for every type.
    QVERIFY(r.EStatusURL->isVisibleTo(r.StronaPodstawowe));
}

// The first columns are what is put into the form, the last two what the row must then contain.
// The remaining stored values are not listed, since zapis derives them from the input, mostly by
// trimming it.
void TTestEdytor::zapis_data()
{
    // A type number selects the layout and also the field that receives the target text, so a row
    // for type 4 gives a program in the same column where the others give a folder.
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("cykl");
    QTest::addColumn<QString>("zrodlo"); // typed into EZrodlo
    QTest::addColumn<QString>("cel");    // typed into ECel or ECelFile
    QTest::addColumn<QString>("ext");    // type 16: extensions; "-" first ticks Pomijaj
    QTest::addColumn<QString>("kod");
    QTest::addColumn<QString>("wiek");
    QTest::addColumn<QString>("zrodloLista"); // expected stored text
    QTest::addColumn<QString>("czasWaznosci");
    // "@" stands for a temporary folder; "@/dane/a" exists.
    QTest::newRow("kopiuj") << 0 << 1 << " @/dane/a "
                            << "/kopie"
                            << ""
                            << ""
                            << ""
                            << ""
                            << "";
    QTest::newRow("kompresuj co 3 godziny") << 1 << -17 << "@/dane/a"
                                            << "/arch"
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "";
    QTest::newRow("przenies co 4 godziny") << 10 << -18 << "@/dane/a"
                                           << "/arch"
                                           << ""
                                           << ""
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("wg rozszerzenia") << 16 << 7 << "@/dane/a"
                                     << "/arch"
                                     << "*.doc;*.txt"
                                     << ""
                                     << "-60"
                                     << "*.doc;*.txt"
                                     << "-60";
    // The leading minus is the stored form of the tick box: the test ticks it, types only "*.tmp",
    // and expects "-*.tmp" back in the column. No age is chosen in this row, and the untouched
    // list is stored as "0", not as an empty text.
    QTest::newRow("wg rozszerzenia pomijaj") << 16 << 7 << "@/dane/a"
                                             << "/arch"
                                             << "-*.tmp"
                                             << ""
                                             << ""
                                             << "-*.tmp"
                                             << "0";
    // An empty extension list is a legal input for type 16 and is stored empty, while the chosen
    // age of 30 is still kept.
    QTest::newRow("wg rozszerzenia puste") << 16 << 0 << "@/dane/a"
                                           << "/arch"
                                           << ""
                                           << ""
                                           << "30"
                                           << ""
                                           << "30";
    // The script ends in a line break and an empty line. Both go when the value is trimmed, so
    // "echo a" and "echo b" remain, with the line break between them unchanged.
    QTest::newRow("kod") << 12 << 0 << ""
                         << ""
                         << ""
                         << "echo a\r\necho b\r\n\r\n"
                         << ""
                         << ""
                         << "";
    // The apostrophes are here on purpose: the message has to pass through the SQL of the save and
    // come back with both of them, neither doubled nor ending the value early.
    QTest::newRow("komunikat") << 2 << 0 << "Dzień dobry 'ty'"
                               << ""
                               << ""
                               << ""
                               << ""
                               << ""
                               << "";
    QTest::newRow("uruchom") << 4 << 0 << ""
                             << "/usr/bin/xterm"
                             << ""
                             << ""
                             << ""
                             << ""
                             << "";
    // The question mark and equals sign must be stored as typed. An address in the source field is
    // not a folder, so this row must also save without the question about a missing one.
    QTest::newRow("adres") << 15 << -10 << "http://127.0.0.1/x?a=1"
                           << ""
                           << ""
                           << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("zamknij") << 5 << 0 << ""
                             << ""
                             << ""
                             << ""
                             << ""
                             << ""
                             << "";
}

// One path for all types: fill every field, also those the type hides, save, read the single row
// back and compare it column by column.
void TTestEdytor::zapis()
{
    QFETCH(int, typ);
    QFETCH(int, cykl);
    QFETCH(QString, zrodlo);
    QFETCH(QString, cel);
    QFETCH(QString, ext);
    QFETCH(QString, kod);
    QFETCH(QString, wiek);
    QFETCH(QString, zrodloLista);
    QFETCH(QString, czasWaznosci);
    // The folder is really created, because a missing source would raise a question and the count
    // of questions below would be wrong. The path is trimmed for mkpath only; the form still gets
    // the surrounding spaces, as in " @/dane/a ", to show that saving removes them.
    if (zrodlo.contains('@')) {
        zrodlo.replace('@', S->Dir.path());
        QVERIFY(QDir().mkpath(zrodlo.trimmed()));
    }

    TfRekord r(*S->App);
    WybierzTyp(r, typ);
    WybierzCykl(r, cykl);
    // The padding is there to be removed: for type 0 the stored name must be "Zadanie 0".
    r.ENazwa->setText("  Zadanie " + QString::number(typ) + "  ");
    // Two days ahead of the program's own clock, so that the question about a past date cannot
    // appear. It is kept in a variable because the stored text is compared with it later.
    const QDateTime termin = TZegar::Teraz().addDays(2);
    r.EData->setDateTime(termin);
    r.EZrodlo->setText(zrodlo);
    (typ == 4 ? r.ECelFile : r.ECel)->setText(cel);
    // A minus in the test data is an instruction and not text to type: "-*.tmp" ticks the box and
    // leaves "*.tmp" for the field. The save has to put the minus back.
    if (ext.startsWith('-')) {
        r.CbPomin->setChecked(true);
        ext.remove(0, 1);
    }
    r.EExt->setText(ext);
    r.EEdytor->setText(kod);
    // An empty age means the list is left as the dialog set it, which is how the default value
    // gets tested.
    if (!wiek.isEmpty())
        r.EOlderThan->setCurrentIndex(r.EOlderThan->findData(wiek));
    // Typed with spaces at both ends, and for types that do not show the skip field too. The
    // expected "tmp, cache" is the same in every row, so the column is written whatever the type.
    r.EPomijaj->setText(" tmp, cache ");
    r.EStatusURL->setText(" http://127.0.0.1:1/status ");
    // A power action is saved only after one question.
    const bool akcja = typ == 5;
    // Queued before the click, since the question is asked and answered inside the save itself.
    if (akcja)
        TMessageBoxHook::DodajOdpowiedz(OdpTak);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    // An exact count, so an extra question for an ordinary task fails just as a missing one for
    // the power action does.
    QCOMPARE(TMessageBoxHook::Pytania().size(), akcja ? 1 : 0);

    QCOMPARE(S->LiczbaZadan(), qint64(1));
    // No condition is needed in the query: the count above has proved that the table holds this
    // one row.
    auto t = S->App->BinDB->GetTable("SELECT * FROM dkt_backups");
    const TRekordZadania w = TRekordZadania::Wczytaj(*t);
    QVERIFY(w.id > 0);
    QCOMPARE(w.ids, S->App->IDSYSTEMU);
    QCOMPARE(w.nazwa, "Zadanie " + QString::number(typ));
    QCOMPARE(w.dt, TDataTekst::Tekst(termin));
    QCOMPARE(w.cykl, cykl);
    QCOMPARE(w.typ, typ);
    QCOMPARE(w.status, 0);
    QCOMPARE(w.zrodlo, zrodlo.trimmed());
    QCOMPARE(w.cel, cel.trimmed());
    QCOMPARE(w.zrodlo_lista, zrodloLista);
    // The row builder trims varchar values.
    QCOMPARE(w.pomin, QStringLiteral("tmp, cache"));
    QCOMPARE(w.kodbat, kod.trimmed());
    QCOMPARE(w.statusurl, QStringLiteral("http://127.0.0.1:1/status"));
    QCOMPARE(w.czas_waznosci, czasWaznosci);
    QCOMPARE(w.dts, QString());
    QCOMPARE(w.serror, QString());
}

// Each row gives a stored list and the form it must be turned into. Type 16 reads the column as
// extensions with an optional minus, type 1 reads it as folders, one to a line.
void TTestEdytor::wczytanie_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("zrodloLista");
    QTest::addColumn<bool>("pomin");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("foldery");
    QTest::newRow("16 z minusem") << 16 << "-*.tmp" << true << "*.tmp" << QStringList();
    QTest::newRow("16 bez minusa") << 16 << "*.doc;*.txt" << false << "*.doc;*.txt" << QStringList();
    QTest::newRow("16 pusta") << 16 << "" << false << "" << QStringList();
    // A lone minus means the box is ticked with no extension. It must not be lost on the way,
    // because wczytanie saves the form again and expects "-" in the column.
    QTest::newRow("16 tylko minus") << 16 << "-" << true << "" << QStringList();
    // Both names contain a minus, yet for type 1 it is part of the name: the box stays clear and
    // the text is only split at the line break into two list entries.
    QTest::newRow("1 foldery z minusem")
        << 1 << "/moje-dane/\r\n/inne-dane/" << false << "" << QStringList{"/moje-dane/", "/inne-dane/"};
    QTest::newRow("4 uruchom zachowuje cel") << 4 << "" << false << "" << QStringList();
}

// A round trip: a task is written straight to the table, opened in the editor, compared field by
// field, and saved without a change. What comes back must equal what was stored, apart from the
// status, which returns to 0.
void TTestEdytor::wczytanie()
{
    QFETCH(int, typ);
    QFETCH(QString, zrodloLista);
    QFETCH(bool, pomin);
    QFETCH(QString, ext);
    QFETCH(QStringList, foldery);
    const QString id = S->DodajZadanie("Stare", "2030-01-02 03:04:05", typ, 2, "/cel");
    // The remaining columns are set by SQL so that the editor's own saving has no part in
    // preparing its input. The list is pasted into the statement as it is, so a row of the data
    // table must not contain an apostrophe.
    S->App->BinDB->ExecSQL("UPDATE dkt_backups SET zrodlo='/zrodlo', zrodlo_lista='" + zrodloLista
                           + "', czas_waznosci='7', cykl=-1, kodbat='ls' WHERE id=" + id);
    // Another task saved in between must not leak into this one.
    S->App->OpcFromFolder = "/inne-zrodlo";
    S->App->OpcToFolder = "/inny-cel";

    TfRekord r(*S->App);
    r.Wprowadz(id);
    QCOMPARE(r.ENazwa->text(), QStringLiteral("Stare"));
    // The stored text carries no time zone and is to be read as UTC; a local reading would shift
    // the time by the offset of the machine.
    QCOMPARE(r.EData->dateTime(), QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    QCOMPARE(r.WybranyTyp(), typ);
    QCOMPARE(r.WybranyCykl(), -1);
    QCOMPARE(r.EZrodlo->text(), QStringLiteral("/zrodlo"));
    // Checked for every row, type 4 included. That type shows ECelFile, but the other target field
    // is filled as well.
    QCOMPARE(r.ECel->text(), QStringLiteral("/cel"));
    QCOMPARE(r.CbPomin->isChecked(), pomin);
    QCOMPARE(r.EExt->text(), ext);
    QStringList lista;
    for (int i = 0; i < r.ListaPlikow->count(); ++i)
        lista << r.ListaPlikow->item(i)->text();
    QCOMPARE(lista, foldery);
    // The age is a setting of type 16, so only there is the stored 7 expected to be selected.
    if (typ == 16)
        QCOMPARE(r.EOlderThan->currentData().toString(), QStringLiteral("7"));

    // Saving it unchanged stores the same lists and makes the task wait again; the missing
    // source folder is asked about once.
    TMessageBoxHook::DodajOdpowiedz(OdpTak);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    const TRekordZadania w = S->Wiersz(id);
    QCOMPARE(w.zrodlo_lista, zrodloLista);
    QCOMPARE(w.status, 0);
    QCOMPARE(w.cel, QStringLiteral("/cel"));
    QCOMPARE(w.kodbat, QStringLiteral("ls"));
    QCOMPARE(S->LiczbaZadan(), qint64(1));
}

// The last column says whether the save must be refused. The third one reverses the order of
// typing, because the result must not depend on which of the two fields was changed last.
void TTestEdytor::celWewnatrzZrodla_data()
{
    // Paths below "@", a temporary folder holding Dane, Dane_stare and Kopie.
    QTest::addColumn<QString>("zrodlo");
    QTest::addColumn<QString>("cel");
    QTest::addColumn<bool>("celNajpierw");
    QTest::addColumn<bool>("odmowa");
    QTest::newRow("podfolder") << "@/Dane"
                               << "@/Dane/Kopie" << false << true;
    QTest::newRow("podfolder, cel wpisany najpierw") << "@/Dane"
                                                     << "@/Dane/Kopie" << true << true;
    QTest::newRow("ten sam") << "@/Dane"
                             << "@/Dane" << false << true;
    // Trailing and doubled slashes do not make a different folder: the target is still Kopie
    // inside Dane.
    QTest::newRow("ukosniki na koncu") << "@/Dane/"
                                       << "@/Dane//Kopie/" << false << true;
    // Both paths come down to "@/Dane", so this is the same folder twice. The folder x is never
    // created, so the dots have to be resolved in the text of the path.
    QTest::newRow("przez ..") << "@/Kopie/../Dane"
                              << "@/Dane/x/.." << true << true;
    // "@/Dane_stare" begins with the letters of "@/Dane" but is a folder beside it. A plain
    // comparison of beginnings would refuse this row.
    QTest::newRow("rodzenstwo") << "@/Dane"
                                << "@/Dane_stare" << false << false;
    QTest::newRow("rodzenstwo, cel najpierw") << "@/Dane"
                                              << "@/Dane_stare/2024" << true << false;
    // The opposite trap: the target begins with "@/Dane/", yet after the dots are resolved it is
    // "@/Kopie", outside the source, and has to be accepted.
    QTest::newRow("wyjscie przez ..") << "@/Dane"
                                      << "@/Dane/../Kopie" << false << false;
    QTest::newRow("obok") << "@/Dane"
                          << "@/Kopie" << false << false;
}

// Types both paths, checks that nothing happened during the typing, and only then saves. A refusal
// must leave the table empty and the dialog open, with exactly one message.
void TTestEdytor::celWewnatrzZrodla()
{
    QFETCH(QString, zrodlo);
    QFETCH(QString, cel);
    QFETCH(bool, celNajpierw);
    QFETCH(bool, odmowa);
    // The folders have to exist, or the accepted rows would be asked about a missing source and
    // the expected count of zero questions would fail.
    for (const char *f : {"Dane", "Dane_stare", "Kopie"})
        QVERIFY(QDir(S->Dir.path()).mkpath(f));
    zrodlo.replace('@', S->Dir.path());
    cel.replace('@', S->Dir.path());
    TfRekord r(*S->App);
    WybierzTyp(r, 0);
    r.EData->setDateTime(TZegar::Teraz().addDays(1));
    // Typed one key at a time, as the user does: nothing is asked or cut while typing.
    auto wpisz = [](QLineEdit *pole, const QString &tekst) {
        pole->clear();
        // Each key sets the text anew and so triggers the change handlers for every beginning of
        // the path. Typing a source goes through "/", which contains any target, so a check made
        // on each key would raise a false refusal here.
        for (const QChar c : tekst)
            pole->setText(pole->text() + c);
    };
    if (celNajpierw) {
        wpisz(r.ECel, cel);
        wpisz(r.EZrodlo, zrodlo);
    } else {
        wpisz(r.EZrodlo, zrodlo);
        wpisz(r.ECel, cel);
    }
    QCOMPARE(TMessageBoxHook::Pytania().size(), 0);
    QCOMPARE(r.ECel->text(), cel);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), odmowa ? 0 : 1);
    QCOMPARE(S->LiczbaZadan(), qint64(odmowa ? 0 : 1));
    const auto pytania = TMessageBoxHook::Pytania();
    QCOMPARE(pytania.size(), odmowa ? 1 : 0);
    if (odmowa) {
        QCOMPARE(pytania[0].Text,
                 QStringLiteral("Folder docelowy nie może być folderem źródłowym lub jego podfolderem."));
        // The refused path stays in the field for the user to correct.
        QCOMPARE(r.ECel->text(), cel);
    }
}

// What the size labels say about folders that are not there, and the one question at save.
void TTestEdytor::folderyNieistniejace()
{
    // The inner folder Pod gives the first check a half-typed name, Po, that matches the start of
    // a real folder but is none itself.
    QVERIFY(QDir(S->Dir.path()).mkpath("Dane/Pod"));
    const QString dane = S->Dir.path() + "/Dane";
    TfRekord r(*S->App);
    WybierzTyp(r, 0);
    r.EData->setDateTime(TZegar::Teraz().addDays(1));
    r.EZrodlo->setText(dane + "/Po");
    QCOMPARE(r.LSizeZ->text(), QStringLiteral("Folder nie istnieje"));
    r.EZrodlo->setText(dane);
    // The size arrives later than the text change, hence the waiting comparison, while a missing
    // folder is reported at once and is compared directly. Dane holds only an empty folder, so the
    // sum is 0 B.
    QTRY_COMPARE(r.LSizeZ->text(), QStringLiteral("0 B"));
    r.ECel->setText(S->Dir.path() + "/Brak");
    QCOMPARE(r.LSize->text(), QStringLiteral("Folder nie istnieje"));
    r.ECel->setText(S->Dir.path());
    // Only the beginning is compared, because the amount of free space differs from machine to
    // machine.
    QVERIFY2(r.LSize->text().startsWith("Wolne: "), qPrintable(r.LSize->text()));

    r.EZrodlo->setText(S->Dir.path() + "/Brak");
    QCOMPARE(r.LSizeZ->text(), QStringLiteral("Folder nie istnieje"));
    r.ECel->setText("/kopie");
    // Declining leaves the dialog usable with nothing written, so the same form can be saved again
    // with the other answer.
    TMessageBoxHook::DodajOdpowiedz(OdpNie);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(S->LiczbaZadan(), qint64(0));
    TMessageBoxHook::DodajOdpowiedz(OdpTak);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    const auto p = TMessageBoxHook::Pytania();
    // Two clicks, two questions: the earlier refusal is not remembered, and each attempt asks just
    // once.
    QCOMPARE(p.size(), 2);
    QCOMPARE(p[1].Text, QStringLiteral("Folder źródłowy nie istnieje. Zapisać mimo to?"));
    QCOMPARE(S->LiczbaZadan(), qint64(1));
}

// Picking a type fills the folders the user has not chosen: the last source (never for a
// move), the default target of the settings (else the last target).
void TTestEdytor::wypelnianieFolderow()
{
    S->App->OpcFromFolder = "/ostatnie-zrodlo";
    S->App->OpcToFolder = "/ostatni-cel";
    {
        TfRekord r(*S->App);
        WybierzTyp(r, 0);
        QCOMPARE(r.EZrodlo->text(), QStringLiteral("/ostatnie-zrodlo"));
        QCOMPARE(r.ECel->text(), QStringLiteral("/ostatni-cel"));
        // A move takes the pre-filled source away again.
        for (int t : {10, 11}) {
            WybierzTyp(r, t);
            QCOMPARE(r.EZrodlo->text(), QString());
            QCOMPARE(r.ECel->text(), QStringLiteral("/ostatni-cel"));
        }
        // What the user typed stays whatever type is picked.
        r.EZrodlo->setText("/moje");
        WybierzTyp(r, 0);
        WybierzTyp(r, 11);
        QCOMPARE(r.EZrodlo->text(), QStringLiteral("/moje"));
    }
    // The last target is still set from above, so this also proves that the default folder of the
    // settings goes first.
    S->App->OpcKatalog = "/domyslny";
    for (int t : {0, 1, 10, 11, 16}) {
        // A new dialog for each type, since a target filled for one type would otherwise still be
        // there for the next and prove nothing.
        TfRekord r(*S->App);
        WybierzTyp(r, t);
        QCOMPARE(r.ECel->text(), QStringLiteral("/domyslny"));
    }
    // An edited task keeps its own folders when the type changes.
    const QString id = S->DodajZadanie("Moje", "2030-01-01 00:00:00", 3, 0, "/jego-cel");
    TfRekord r(*S->App);
    QVERIFY(r.Wprowadz(id));
    WybierzTyp(r, 0);
    QCOMPARE(r.ECel->text(), QStringLiteral("/jego-cel"));
    QCOMPARE(r.EZrodlo->text(), QStringLiteral("/ostatnie-zrodlo"));
}

// The second column is the phrase placed in the middle of the question, so each type has to name
// its own action to the user.
void TTestEdytor::akcjaSystemowa_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("czynnosc");
    QTest::newRow("5") << 5 << "wyłączy komputer";
    QTest::newRow("6") << 6 << "uśpi komputer";
    QTest::newRow("7") << 7 << "zahibernuje komputer";
    QTest::newRow("8") << 8 << "wyloguje użytkownika";
    QTest::newRow("9") << 9 << "uruchomi ponownie komputer";
}

// Type-ahead and F10 must not plan a shutdown without a word.
void TTestEdytor::akcjaSystemowa()
{
    QFETCH(int, typ);
    QFETCH(QString, czynnosc);
    TfRekord r(*S->App);
    // The dialog must be a real, active window here: the key is sent to its window handle, and
    // shortcuts are matched only in the active window.
    r.show();
    r.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&r));
    WybierzTyp(r, typ);
    // A fixed date, unlike the relative ones elsewhere, because the question is compared word for
    // word with the date in it.
    const QDateTime termin(QDate(2031, 2, 3), QTime(22, 30), QTimeZone::utc());
    r.EData->setDateTime(termin);
    r.ENazwa->setFocus();
    // The button's shortcut clicks it after a short animation.
    QTest::keyClick(r.windowHandle(), Qt::Key_F10);
    // No answer has been queued for this first key press, and the checks that follow treat it as a
    // refusal: nothing saved and the dialog still open.
    QTRY_COMPARE(TMessageBoxHook::Pytania().size(), 1);
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(S->LiczbaZadan(), qint64(0));
    const auto p = TMessageBoxHook::Pytania();
    QCOMPARE(p[0].Text, QStringLiteral("Zadanie %1 o 2031-02-03 22:30. Zapisać?").arg(czynnosc));
    // The second button is the default, so pressing Enter by habit does not confirm a shutdown.
    // The question about a past date has the same flags without this one.
    QCOMPARE(p[0].Flags, 52 | MB_DEFBUTTON2);
    // Declined: the name made up for this type does not stay for another one.
    QCOMPARE(r.ENazwa->text(), QString());
    TMessageBoxHook::DodajOdpowiedz(OdpTak);
    QTest::keyClick(r.windowHandle(), Qt::Key_F10);
    QTRY_COMPARE(r.Tag(), 1);
    QCOMPARE(S->LiczbaZadan(), qint64(1));
}

// Two tasks with the same folder-safe name and target would overwrite each other's copies.
void TTestEdytor::tenSamFolderINazwa()
{
    // Everything differs on the surface: the colon against the underscore, the final slash, and
    // the type, 1 against 0. Once the colon is replaced for use in a file name and the slash is
    // ignored, both tasks would write to the same place.
    const QString inne = S->DodajZadanie("Kopia: dane", "2030-01-01 00:00:00", 1, 0, "/arch/");
    TfRekord r(*S->App);
    WybierzTyp(r, 0);
    r.EData->setDateTime(TZegar::Teraz().addDays(1));
    r.ENazwa->setText("Kopia_ dane");
    r.ECel->setText("/arch");
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    const auto p = TMessageBoxHook::Pytania();
    QCOMPARE(p.size(), 1);
    QVERIFY2(p[0].Text.startsWith("Inne zadanie zapisuje już do tego folderu pod tą samą nazwą"),
             qPrintable(p[0].Text));
    QCOMPARE(S->LiczbaZadan(), qint64(1));
    // Another name, or the task itself saved again, is fine.
    r.ENazwa->setText("Kopia dane 2");
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    // The search for a clash has to leave out the task being edited, otherwise no existing task
    // could be saved a second time.
    TfRekord tenSam(*S->App);
    QVERIFY(tenSam.Wprowadz(inne));
    tenSam.BtnOKClick();
    QCOMPARE(tenSam.Tag(), 1);
}

// The type list in Polish alphabetical order, as the user reads it.
void TTestEdytor::kolejnoscTypow()
{
    TfRekord r(*S->App);
    QStringList nazwy;
    for (int i = 0; i < r.ETyp->count(); ++i)
        nazwy << r.ETyp->itemText(i);
    // Positions are looked up by the visible text, so renaming a type in the list means changing
    // it here too; a text that is not found gives -1.
    const int zamknij = nazwy.indexOf("Zamknij system");
    const int zahibernuj = nazwy.indexOf("Zahibernuj system");
    const int uspij = nazwy.indexOf("Uśpij system");
    const int uruchom = nazwy.indexOf("Uruchom ponownie komputer");
    const int wywolaj = nazwy.indexOf("Wywołaj adres URL (w tle)");
    const int wyswietl = nazwy.indexOf("Wyświetl komunikat");
    // The lower bound on the first position also covers the second one, as it must be greater
    // still. Neither name can be missing unnoticed.
    QVERIFY(uruchom >= 0 && uspij > uruchom); // "Ur" before "Uś"
    QVERIFY(uspij < wywolaj);                 // "U" before "W"
    // This pair tells Polish order from a plain comparison of character codes: there "ś" comes
    // after "w", and the two entries would change places.
    QVERIFY(wyswietl < wywolaj);              // "Wyś" before "Wyw"
    QVERIFY(zahibernuj < zamknij && zamknij == nazwy.size() - 1);
    QCOMPARE(nazwy.first(), QStringLiteral("Kompresuj katalog"));
}

// Two stages with one dialog: a save without a type is refused, then the same form is completed
// and saved with its name still empty.
void TTestEdytor::bezTypuIDomyslnaNazwa()
{
    TfRekord r(*S->App);
    r.ENazwa->clear();
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(S->LiczbaZadan(), qint64(0));
    // One message only, about the type, although the name is empty too. A missing name is no
    // reason to refuse, as the second half shows.
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
    QCOMPARE(TMessageBoxHook::Pytania()[0].Text, QStringLiteral("Wybierz rodzaj zadania."));

    WybierzTyp(r, 0);
    WybierzCykl(r, 1);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    // Built from the texts of the type and of the cycle: "Kopiuj katalog", a dash, and
    // "Codziennie" for cycle 1. It is written to the field as well as to the table.
    QCOMPARE(r.ENazwa->text(), QStringLiteral("Kopiuj katalog - Codziennie"));
    auto t = S->App->BinDB->GetTable("SELECT nazwa FROM dkt_backups");
    QCOMPARE(t->GetFields(0), QStringLiteral("Kopiuj katalog - Codziennie"));
}

// Three past dates are declined and the last one is accepted, all in one dialog. Each refusal has
// to leave the form as it was, because the next attempt uses it again.
void TTestEdytor::dataWsteczna()
{
    TfRekord r(*S->App);
    WybierzTyp(r, 3);
    // One hour back is near enough for the task to be carried out at once, so the question
    // announces that.
    r.EData->setDateTime(TZegar::Teraz().addSecs(-3600));
    TMessageBoxHook::DodajOdpowiedz(OdpNie);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(S->LiczbaZadan(), qint64(0));
    {
        const auto p = TMessageBoxHook::Pytania();
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].Title, QStringLiteral("Data wsteczna"));
        QCOMPARE(p[0].Flags, 52);
        QVERIFY2(p[0].Text.contains("Zadanie zostanie wykonane natychmiast."), qPrintable(p[0].Text));
    }
    // Beyond the tolerance the question says what the setting will do instead.
    WybierzCykl(r, 1);
    r.EData->setDateTime(TZegar::Teraz().addDays(-2));
    TMessageBoxHook::DodajOdpowiedz(OdpNie);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    // Questions pile up in the hook during a test, so the newest one is read and not the first.
    QVERIFY2(TMessageBoxHook::Pytania().last().Text.contains("wykonane raz natychmiast"),
             qPrintable(TMessageBoxHook::Pytania().last().Text));
    S->App->OpcZalegle = TKody::ZALEGLE_PRZESUN;
    // The guard puts the setting back however the method ends; a failed comparison returns from
    // the middle of it and would skip an ordinary line at the end.
    const auto przywroc = qScopeGuard([this] { S->App->OpcZalegle = TKody::ZALEGLE_WYKONAJ_RAZ; });
    TMessageBoxHook::DodajOdpowiedz(OdpNie);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QVERIFY2(TMessageBoxHook::Pytania().last().Text.contains("termin przejdzie na "),
             qPrintable(TMessageBoxHook::Pytania().last().Text));
    TMessageBoxHook::DodajOdpowiedz(OdpTak);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    QCOMPARE(S->LiczbaZadan(), qint64(1));
}

// A value longer than its column is refused with a message instead of being cut on save;
// one of exactly the column's length is stored whole.
void TTestEdytor::dlugosciPol_data()
{
    // The field name serves three times in dlugosciPol: to find the input, to find its counter,
    // and to tell the rows apart from their database column, which is often named differently.
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("pole");
    QTest::addColumn<QString>("kolumna");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("etykieta");
    QTest::newRow("nazwa") << 0 << "ENazwa"
                           << "nazwa" << 200 << "Nazwa";
    QTest::newRow("źródło") << 0 << "EZrodlo"
                            << "zrodlo" << 250 << "Katalog źródłowy";
    QTest::newRow("cel") << 0 << "ECel"
                         << "cel" << 250 << "Katalog docelowy";
    QTest::newRow("pomijaj") << 1 << "EPomijaj"
                             << "pomin" << 250 << "Pomijaj pliki lub foldery";
    QTest::newRow("adres statusu") << 3 << "EStatusURL"
                                   << "statusurl" << 250 << "Adres URL wysłania statusu";
    // The label is left empty, so for this row the message is only checked for the limit and an
    // opening quotation mark.
    QTest::newRow("program do uruchomienia") << 4 << "ECelFile"
                                             << "cel" << 250 << "";
}

// The answer of "Sprawdź połączenie" is scrolled into sight and a failure is in red.
void TTestEdytor::wynikSprawdzeniaWidoczny()
{
    TfRekord r(*S->App);
    WybierzTyp(r, 1);
    // Small enough that the result label lies below the visible part of the page; at full height
    // there would be nothing to scroll.
    r.resize(700, 420);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    // The basic page is itself the scroll area, so its viewport is what the user can see of it.
    auto *przewijanie = qobject_cast<QScrollArea *>(r.StronaPodstawowe);
    QVERIFY(przewijanie);
    r.GbKopia->setChecked(true);
    // An address of this kind is refused at once, so the test gets a failure without a network or
    // an outside program.
    r.GbKopia->EAdres->setText("ftp://stary/serwer");
    przewijanie->verticalScrollBar()->setValue(0);
    // Maps the label into the coordinates of the viewport and requires the whole rectangle to lie
    // inside; a label cut by the edge does not count as visible.
    auto widoczny = [&] {
        const QRect w(r.GbKopia->LWynik->mapTo(przewijanie->viewport(), QPoint(0, 0)),
                      r.GbKopia->LWynik->size());
        return przewijanie->viewport()->rect().contains(w);
    };
    // Proves the starting point. Without it the test would pass on a page where the label had been
    // in sight all along.
    QVERIFY(!widoczny());
    r.GbKopia->BtnSprawdz->click();
    QVERIFY(!r.GbKopia->LWynik->text().isEmpty());
    QTRY_VERIFY(widoczny());
    // Still in sight once every pending layout has run.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    QVERIFY(widoczny());
    // Tested by ranges, so a change of shade does not break the test as long as the text is still
    // clearly red.
    const QColor kolor = r.GbKopia->LWynik->palette().color(QPalette::WindowText);
    QVERIFY2(kolor.red() > 150 && kolor.green() < 130, qPrintable(kolor.name()));
}

// An empty last column means the task is saved without a message. Otherwise it holds the beginning
// of the refusal, which quotes the address, so the two address fields cannot be confused.
void TTestEdytor::adresyPowiadomien_data()
{
    QTest::addColumn<QString>("ping");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("blad"); // the start of the refusal, empty when saved
    QTest::newRow("puste") << ""
                           << ""
                           << "";
    QTest::newRow("https") << " https://monitor.example/ping/1 "
                           << "http://127.0.0.1:1/s"
                           << "";
    QTest::newRow("ping bez adresu") << "nie adres"
                                     << ""
                                     << "Adres pingów „nie adres” nie jest";
    QTest::newRow("ping ftp") << "ftp://x"
                              << ""
                              << "Adres pingów „ftp://x” nie jest";
    // The scheme is right but no host follows, so a check of the beginning alone would not be
    // enough.
    QTest::newRow("ping bez hosta") << "http://"
                                    << ""
                                    << "Adres pingów „http://” nie jest";
    // The same address is refused as a ping address above and accepted as a status address here:
    // the two fields follow different rules.
    QTest::newRow("status ftp jak dawniej") << ""
                                            << "ftp://x"
                                            << "";
    QTest::newRow("status ze spacją") << ""
                                      << "nie adres"
                                      << "Adres URL wysłania statusu „nie adres”";
}

void TTestEdytor::adresyPowiadomien()
{
    QFETCH(QString, ping);
    QFETCH(QString, status);
    QFETCH(QString, blad);
    // Both folders exist, so the only message that can appear is the one about an address.
    for (const char *f : {"Dane", "Kopie"})
        QVERIFY(QDir(S->Dir.path()).mkpath(f));
    TfRekord r(*S->App);
    WybierzTyp(r, 0);
    r.EData->setDateTime(TZegar::Teraz().addDays(1));
    r.EZrodlo->setText(S->Dir.path() + "/Dane");
    r.ECel->setText(S->Dir.path() + "/Kopie");
    // Looked up by object name, which therefore has to stay "EPing"; the check after it stops the
    // test before a null pointer is used.
    auto *ePing = r.findChild<QLineEdit *>("EPing");
    QVERIFY(ePing);
    ePing->setText(ping);
    r.EStatusURL->setText(status);
    r.BtnOKClick();
    const auto pytania = TMessageBoxHook::Pytania();
    QCOMPARE(r.Tag(), blad.isEmpty() ? 1 : 0);
    QCOMPARE(S->LiczbaZadan(), qint64(blad.isEmpty() ? 1 : 0));
    QCOMPARE(pytania.size(), blad.isEmpty() ? 0 : 1);
    // The ping address is kept among the options of the task, under "ping_url", and not in its
    // row. With an empty input the option is expected to read as empty too.
    if (!blad.isEmpty())
        QVERIFY2(pytania[0].Text.startsWith(blad), qPrintable(pytania[0].Text));
    else
        QCOMPARE(
            TOpcjeZadan(*S->App->BinDB, S->App->IDSYSTEMU)
                .Czytaj(S->App->BinDB->GetValue("SELECT max(id) FROM dkt_backups").toLongLong(), "ping_url"),
            ping.trimmed());
}

// One field at a time is filled with one character too many, refused, shortened to the limit and
// saved. The counter beside the field is examined in between.
void TTestEdytor::dlugosciPol()
{
    QFETCH(int, typ);
    QFETCH(QString, pole);
    QFETCH(QString, kolumna);
    QFETCH(int, limit);
    QFETCH(QString, etykieta);
    TfRekord r(*S->App);
    WybierzTyp(r, typ);
    r.EData->setDateTime(TZegar::Teraz().addDays(1));
    auto *e = r.findChild<QLineEdit *>(pole);
    QVERIFY(e);
    // The limit is in sight while typing once the text comes near it.
    auto *licznik = e->findChild<QLabel *>(pole + "Licznik");
    QVERIFY(licznik);
    QVERIFY(licznik->isHidden());
    // The slash and then as many letters as the limit make one character too many: 251 for a limit
    // of 250. Each "ż" takes two bytes in UTF-8, so a limit counted in bytes would give another
    // number than the 251/250 expected here.
    const QString dlugi = "/" + QString(limit, QChar(u'ż'));
    e->setText(dlugi);
    QVERIFY(!licznik->isHidden());
    QCOMPARE(licznik->text(), QStringLiteral("%1/%2").arg(limit + 1).arg(limit));
    // The counter sits in a margin the text leaves free, and is red once over the limit.
    QVERIFY(e->textMargins().right() >= licznik->width());
    // The counter must begin no further left than the reserved margin, with two pixels allowed for
    // the frame, or it would cover the end of the text.
    QVERIFY(licznik->geometry().left() >= e->width() - e->textMargins().right() - 2);
    // The painted picture is examined, since a colour set on the widget does not prove that it is
    // drawn in it. One clearly red pixel is enough and ends both loops.
    const QImage obraz = licznik->grab().toImage();
    bool czerwony = false;
    for (int y = 0; y < obraz.height() && !czerwony; ++y)
        for (int x = 0; x < obraz.width() && !czerwony; ++x) {
            const QColor c = obraz.pixelColor(x, y);
            czerwony = c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    QVERIFY(czerwony);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(S->LiczbaZadan(), qint64(0));
    // The text is still whole after the refusal: nothing has been cut behind the user's back.
    QCOMPARE(e->text(), dlugi);
    const auto p = TMessageBoxHook::Pytania();
    QCOMPARE(p.size(), 1);
    QVERIFY2(p[0].Text.contains(QStringLiteral("najwyżej %1 znaków, a ma %2").arg(limit).arg(limit + 1))
                 && p[0].Text.contains("„" + etykieta),
             qPrintable(p[0].Text));

    // The boundary itself: for a limit of 250 this is the slash and 249 letters, and it must be
    // stored to the last one.
    e->setText(dlugi.left(limit));
    TMessageBoxHook::DodajOdpowiedz(OdpTak); // the long source folder does not exist
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    auto t = S->App->BinDB->GetTable("SELECT " + kolumna + " FROM dkt_backups");
    QCOMPARE(t->GetFields(0), dlugi.left(limit));
}

void TTestEdytor::rozmiarZrodla()
{
    QTemporaryDir zrodlo;
    QFile f(zrodlo.path() + "/plik");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 2048 bytes are two units of 1024, shown with two decimals and a comma as "2,00 KB".
    f.write(QByteArray(2048, 'a'));
    f.close();
    {
        // Held by a pointer so that the dialog can be destroyed at a chosen moment, while the size
        // of a large folder is still being computed.
        auto r = std::make_unique<TfRekord>(*S->App);
        WybierzTyp(*r, 0);
        r->EZrodlo->setText(zrodlo.path());
        QTRY_COMPARE(r->LSizeZ->text(), QStringLiteral("2,00 KB"));
        // A computation still running when the dialog goes away must not reach it.
        r->EZrodlo->setText("/usr");
        r.reset();
    }
    // Lets the event loop run on after the dialog is gone. A late result sent to it would be
    // delivered during this wait and break this test, not some later one.
    QTest::qWait(50);
}

// The three additions give one entry: the first is trimmed and gets a final slash, the second is
// then the same folder, and the blank one is ignored.
void TTestEdytor::listaFolderow()
{
    TfRekord r(*S->App);
    WybierzTyp(r, 1);
    r.EZrodlo->setText("  /Dane/Moje  ");
    r.BtnDodajClick();
    r.EZrodlo->setText("/Dane/Moje/");
    r.BtnDodajClick();
    QCOMPARE(r.EZrodlo->text(), QStringLiteral("/Dane/Moje/"));
    // The source stays blank from here on, so the refusal of the target further down can come only
    // from the folder in the list.
    r.EZrodlo->setText("   ");
    r.BtnDodajClick();
    QCOMPARE(r.ListaPlikow->count(), 1);
    QCOMPARE(r.ListaPlikow->item(0)->text(), QStringLiteral("/Dane/Moje/"));
    // A target inside one of the further folders is refused as for the source itself.
    r.ECel->setText("/Dane/Moje/Kopie");
    r.EData->setDateTime(TZegar::Teraz().addDays(1));
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
    QCOMPARE(TMessageBoxHook::Pytania()[0].Text,
             QStringLiteral("Folder docelowy nie może być folderem źródłowym lub jego podfolderem."));
    // Removal works on the selected row, so one has to be chosen first.
    r.ListaPlikow->setCurrentRow(0);
    r.BtnUsunClick();
    QCOMPARE(r.ListaPlikow->count(), 0);
}

// Provides main with an application object for widgets and runs the slots. Their definitions may
// stand after it, as the class is already declared above.
QTEST_MAIN(TTestEdytor)
void TTestEdytor::klawisze()
{
    // Enter moves on in the fields and is a new line in the code editor; Esc cancels from
    // anywhere, the code editor too.
    TfRekord r(*S->App);
    // Its header starts from the accent green, as its save button does.
    QCOMPARE(r.findChild<TNaglowek *>()->KolorStartowy(), QColor(173, 216, 95));
    WybierzTyp(r, 12);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    // The focus is set by hand, because moving on is only proved if the field had it before the
    // key was pressed.
    r.ENazwa->setFocus();
    QTest::keyClick(r.ENazwa, Qt::Key_Return);
    QVERIFY(!r.ENazwa->hasFocus());
    // Enter must do no more than change the focus; a default button would close the dialog or save
    // the task here.
    QVERIFY(r.isVisible());

    r.Strony->setCurrentWidget(r.StronaKod);
    r.EEdytor->setFocus();
    QTest::keyClicks(r.EEdytor, "echo a");
    QTest::keyClick(r.EEdytor, Qt::Key_Return);
    // The typed line and the new one after it, so here the key went to the editor as a line break.
    QCOMPARE(r.EEdytor->lines(), 2);
    QVERIFY(r.isVisible());
    QTest::keyClick(r.EEdytor, Qt::Key_Escape);
    QVERIFY(!r.isVisible());
    // Closed without saving, although a type had been chosen and a script typed.
    QCOMPARE(r.Tag(), 0);
}

// "Kopia poza komputerem" of a compression task: shown for types 1 and 16 only, checked with
// "Sprawdź połączenie" against a real rclone remote, saved as the task's own settings and a
// secret that data.db never holds; an unusable address is refused before anything is saved.
void TTestEdytor::kopiaPozaKomputerem()
{
    // The connection is tested with the real program, so without it the test is reported as
    // skipped and not as failed.
    if (QStandardPaths::findExecutable(QStringLiteral("rclone")).isEmpty())
        QSKIP("rclone is not installed");
    TSekrety::UzywajMagazynu(false);
    const QString konfig = S->Dir.path() + "/rclone.conf";
    QFile k(konfig);
    QVERIFY(k.open(QIODevice::WriteOnly));
    // An alias remote that points to a local folder: to rclone it is a remote like any other, but
    // it needs no server and no network.
    k.write("[biuro]\ntype = alias\nremote = " + (S->Dir.path() + "/serwer").toUtf8() + "\n");
    k.close();
    // rclone reads the path of its configuration from this variable and child processes inherit
    // it, so the remotes of the person running the tests are neither used nor changed.
    qputenv("RCLONE_CONFIG", konfig.toUtf8());
    QVERIFY(QDir().mkpath(S->Dir.path() + "/zrodlo"));

    TfRekord r(*S->App);
    WybierzTyp(r, 12);
    // isHidden is used because the dialog has not been shown: it reports what was set on the box
    // itself, whereas isVisible would be false in both cases.
    QVERIFY(r.GbKopia->isHidden());
    WybierzTyp(r, 1);
    QVERIFY(!r.GbKopia->isHidden());
    r.EZrodlo->setText(S->Dir.path() + "/zrodlo");
    r.ECel->setText(S->Dir.path() + "/kopie");
    r.GbKopia->setChecked(true);
    r.GbKopia->EAdres->setText("ftp://stary/serwer");
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 0);
    QCOMPARE(S->LiczbaZadan(), qint64(0));

    r.GbKopia->EAdres->setText("rclone:biuro:archiwa");
    // Created before the click, otherwise a quick answer could come before anyone was listening
    // for it.
    QSignalSpy sprawdzono(r.GbKopia, &TKopiaPozaKomputerem::Sprawdzono);
    r.GbKopia->BtnSprawdz->click();
    // Generous, because the answer comes from a separate program whose start may be slow; the wait
    // ends with the signal.
    QVERIFY(sprawdzono.wait(60000));
    QVERIFY2(r.GbKopia->LWynik->text().startsWith("Połączenie działa"),
             qPrintable(r.GbKopia->LWynik->text()));
    r.GbKopia->EHaslo->setText("Haslo-Serwera-77");
    // Zero is a value of its own and must be stored as "0", not treated as a setting that was
    // never made.
    r.GbKopia->EZachowaj->setValue(0);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);

    const qint64 id = S->App->BinDB->GetTable("SELECT id FROM dkt_backups")->FieldAsInteger(0);
    TOpcjeZadan opcje(*S->App->BinDB, S->App->IDSYSTEMU);
    QCOMPARE(opcje.Czytaj(id, TCelZdalny::KluczAdres), QString("rclone:biuro:archiwa"));
    QCOMPARE(opcje.Czytaj(id, TCelZdalny::KluczZachowaj), QString("0"));
    // The key is made from the system and the task number, so it can be computed only after the
    // save has given the task its number.
    QCOMPARE(TSekrety(S->App->SciezkaUstawien()).Czytaj(TCelZdalny::KluczSekretu(S->App->IDSYSTEMU, id)),
             std::optional<QString>("Haslo-Serwera-77"));
    QFile baza(S->App->SciezkaBazy());
    QVERIFY(baza.open(QIODevice::ReadOnly));
    // The raw bytes of the file are searched, so the password would be found in whichever table it
    // had been written to.
    QVERIFY(!baza.readAll().contains("Haslo-Serwera-77"));

    TfRekord e(*S->App);
    QVERIFY(e.Wprowadz(QString::number(id)));
    QVERIFY(e.GbKopia->isChecked());
    QCOMPARE(e.GbKopia->EAdres->text(), QString("rclone:biuro:archiwa"));
    // A stored password is never put back into the field; only the placeholder tells the user that
    // the field has something to say.
    QCOMPARE(e.GbKopia->EHaslo->text(), QString());
    QVERIFY(!e.GbKopia->EHaslo->placeholderText().isEmpty());
    // Switched off: the settings and the secret go.
    e.GbKopia->setChecked(false);
    e.BtnOKClick();
    QCOMPARE(e.Tag(), 1);
    // Both kinds of storage are checked: a removed option reads as an empty text, while a removed
    // secret gives no value at all, which differs from an empty password.
    QCOMPARE(opcje.Czytaj(id, TCelZdalny::KluczAdres), QString());
    QCOMPARE(TSekrety(S->App->SciezkaUstawien()).Czytaj(TCelZdalny::KluczSekretu(S->App->IDSYSTEMU, id)),
             std::nullopt);
    TSekrety::UzywajMagazynu(true);
}

#include "EdytorTest.moc"

// An encrypted archive's password is typed twice, warned about once, kept in the secret store
// (never in data.db), kept when the fields are left empty, and forgotten when encryption goes.
void TTestEdytor::szyfrowanie()
{
    TSekrety::UzywajMagazynu(false);
    QVERIFY(QDir().mkpath(S->Dir.path() + "/dane"));
    // Polish letters and a space show that the password survives being stored and read in whatever
    // encoding lies between.
    const QString haslo = QStringLiteral("Zażółć 42");
    TfRekord r(*S->App);
    WybierzTyp(r, 1);
    QVERIFY(!r.GbSzyfrowanie->isHidden());
    r.ENazwa->setText("Szyfr");
    r.EZrodlo->setText(S->Dir.path() + "/dane");
    r.ECel->setText("/arch");
    // click() is used and not setChecked(), since it acts like the user's mouse and also emits the
    // clicked signal. The first tick brings the warning about a lost password.
    r.GbSzyfrowanie->CbSzyfruj->click();
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
    QVERIFY(TMessageBoxHook::Pytania().first().Text.contains("utracone hasło"));
    // Off and on again, which leaves the box ticked for the steps below. The count stays at one,
    // so the warning is not repeated in the same dialog.
    r.GbSzyfrowanie->CbSzyfruj->click();
    r.GbSzyfrowanie->CbSzyfruj->click();
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);

    // Each entry is a pair of inputs with a part of the message it must cause: nothing typed at
    // all, and a repetition that does not match.
    const struct
    {
        const char *Haslo, *Powtorz, *Blad;
    } zle[] = {{"", "", "Wpisz hasło"}, {"abc", "abd", "różnią"}};
    for (const auto &z : zle) {
        // Cleared in every round, so that the count of one refers to this attempt and not to the
        // warning or the earlier round.
        TMessageBoxHook::Wyczysc();
        r.GbSzyfrowanie->EHaslo->setText(QString::fromUtf8(z.Haslo));
        r.GbSzyfrowanie->EPowtorz->setText(QString::fromUtf8(z.Powtorz));
        r.BtnOKClick();
        QCOMPARE(r.Tag(), 0);
        QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
        QVERIFY2(TMessageBoxHook::Pytania().first().Text.contains(QString::fromUtf8(z.Blad)),
                 qPrintable(TMessageBoxHook::Pytania().first().Text));
    }
    r.GbSzyfrowanie->EHaslo->setText(haslo);
    r.GbSzyfrowanie->EPowtorz->setText(haslo);
    r.BtnOKClick();
    QCOMPARE(r.Tag(), 1);
    const qint64 id = S->App->BinDB->GetValue("SELECT id FROM dkt_backups").toLongLong();
    TOpcjeZadan opcje(*S->App->BinDB, S->App->IDSYSTEMU);
    QCOMPARE(opcje.Czytaj(id, TKompresja::KluczSzyfrowania), QStringLiteral("1"));
    TSekrety sekrety(S->App->SciezkaUstawien());
    const QString klucz = TKompresja::KluczHasla(S->App->IDSYSTEMU, id);
    QCOMPARE(sekrety.Czytaj(klucz).value_or(QString()), haslo);
    QFile db(S->App->_PATH_DATA + "data.db");
    QVERIFY(db.open(QIODevice::ReadOnly));
    // Compared as UTF-8, because the file is read as raw bytes and the password contains letters
    // outside ASCII.
    QVERIFY(!db.readAll().contains(haslo.toUtf8()));

    // Opened again: the fields stay empty and, left so, keep the password.
    TMessageBoxHook::Wyczysc();
    TfRekord r2(*S->App);
    QVERIFY(r2.Wprowadz(QString::number(id)));
    QVERIFY(r2.GbSzyfrowanie->CbSzyfruj->isChecked());
    QCOMPARE(r2.GbSzyfrowanie->EHaslo->text(), QString());
    // Empty fields were refused for the new task, but here a password is already stored, so they
    // mean "no change" and the save goes through.
    r2.BtnOKClick();
    QCOMPARE(r2.Tag(), 1);
    QCOMPARE(sekrety.Czytaj(klucz).value_or(QString()), haslo);

    TfRekord r3(*S->App);
    QVERIFY(r3.Wprowadz(QString::number(id)));
    // The box was loaded ticked, so one click clears it. Saving then has to remove the option and
    // the secret together, or a password without use would stay behind.
    r3.GbSzyfrowanie->CbSzyfruj->click();
    r3.BtnOKClick();
    QCOMPARE(r3.Tag(), 1);
    QCOMPARE(opcje.Czytaj(id, TKompresja::KluczSzyfrowania), QString());
    QVERIFY(!sekrety.Czytaj(klucz));
    // Counted since the hook was cleared before the second dialog: neither reopening, nor saving
    // with empty fields, nor switching encryption off asks anything.
    QCOMPARE(TMessageBoxHook::Pytania().size(), 0);
}
