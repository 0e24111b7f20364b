// The access password and the settings dialog.
#include "Srodowisko.h"

#include "platform/Autostart.h"
#include "storage/HasloHash.h"
#include "storage/IniFile.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/list/Dostep.h"
#include "ui/list/ListaZadan.h"
#include "ui/list/fHaslo.h"
#include "ui/list/fUstawienia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// Drives the password prompt and the settings dialog through their widgets and click handlers,
// then checks the options held in memory, the settings file and the recorded message boxes. init()
// gives every test, and every data row, a new environment, an empty message record and a zero
// prompt count. S->Uruchom() plays a restart: options are read again from the file and an accepted
// password is forgotten, which separates what was saved from what was merely in memory. A modal
// prompt blocks its caller, so the answer has to be queued before the check that opens it.
class TTestHaslo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void bezHaslaNiePyta();
    void ustawienieIPonownyStart();
    void dwaRozneHaslaIUsuniecie();
    void stareJawneHaslo();
    void klawiszeIZamkniecieZPaska();
    void ustawieniaZapisIAnuluj();
    void zalegleZadania_data();
    void zalegleZadania();
    void plikUstawienNieczytelny();
    void autostart();

private:
    // Answers the next prompt: the text, then OK (or "Anuluj"); counts the prompts.
    void Odpowiedz(const QString &tekst, bool ok);
    // Returns an empty string when the file cannot be opened, so a "does not contain" check proves
    // something only beside one that finds expected text.
    QString Plik();

    std::unique_ptr<TSrodowisko> S;
    // Prompts answered since init(). S->Uruchom() does not reset it, so the expected counts add up
    // across restarts within one test.
    int Zapytania = 0;
};

void TTestHaslo::init()
{
    S = std::make_unique<TSrodowisko>();
    // A failure in init() makes Qt Test skip the test function, so no test runs on a half-built
    // environment.
    QVERIFY2(S->Blad.isEmpty(), qPrintable(S->Blad));
    // The message record is static and outlives S, so it must be emptied here or a test would see
    // the texts of the one before.
    TMessageBoxHook::Wlacz(true);
    TMessageBoxHook::Wyczysc();
    Zapytania = 0;
}

void TTestHaslo::Odpowiedz(const QString &tekst, bool ok)
{
    // The callback runs later, from inside the call that opens the prompt, when this function has
    // already returned. The text and the flag are therefore captured by value.
    NaOknieModalnym<TfHaslo>([this, tekst, ok](TfHaslo *d) {
        ++Zapytania;
        d->EHaslo->setText(tekst);
        (ok ? d->BtnOK : d->BtnAnuluj)->click();
    });
}

QString TTestHaslo::Plik()
{
    QFile f(S->App->SciezkaUstawien());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void TTestHaslo::bezHaslaNiePyta()
{
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(Zapytania, 0);
}

void TTestHaslo::ustawienieIPonownyStart()
{
    {
        TfUstawienia u(*S->App);
        u.EHaslo1->setText("Tajne Hasło");
        u.EHaslo2->setText("Tajne Hasło");
        // The handler is called directly, so the dialog never has to be shown or run modally.
        u.BtnUstawHasloClick();
    }
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
    QCOMPARE(TMessageBoxHook::Pytania()[0].Text, QStringLiteral("Hasło zostało ustawione!"));
    QVERIFY(!Plik().contains("Tajne"));
    // Also proves that the file was really read, which the check above cannot tell from an empty
    // result.
    QVERIFY(Plik().contains("Password=pbkdf2-sha256$"));
    // The user who just set it is not asked for it in this run.
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(Zapytania, 0);

    // Without the restart the password set above would still count as entered and no prompt would
    // open.
    S->Uruchom();
    TMessageBoxHook::Wyczysc();
    // Differs from the password in letter case alone, so the comparison has to be case sensitive.
    Odpowiedz("tajne hasło", true);
    QVERIFY(!TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(Zapytania, 1);
    QCOMPARE(TMessageBoxHook::Pytania().size(), 1);
    QCOMPARE(TMessageBoxHook::Pytania()[0].Text, QStringLiteral("Wprowadzone hasło jest nieprawidłowe!"));

    TMessageBoxHook::Wyczysc();
    // The text is right but the prompt is cancelled: access is refused, and without the
    // wrong-password message.
    Odpowiedz("Tajne Hasło", false);
    QVERIFY(!TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(TMessageBoxHook::Pytania().size(), 0);

    Odpowiedz("Tajne Hasło", true);
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    // Three prompts so far: wrong, cancelled, right. The next check leaves the count at 3 because
    // an accepted password holds until the restart.
    QCOMPARE(Zapytania, 3);
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(Zapytania, 3);
    QVERIFY(!S->App->OpcHasloWprowadzone.contains("Tajne"));

    // The list's guarded commands go through the same check.
    S->Uruchom();
    // Declared in this order so that the list is destroyed before the host and the window it
    // points to.
    QMainWindow okno;
    TGospodarzTestowy host;
    TListaZadan lista(&okno, *S->App, &host);
    Odpowiedz("zle", false);
    QVERIFY(!lista.Weryfikacja());
    QCOMPARE(Zapytania, 4);
}

void TTestHaslo::dwaRozneHaslaIUsuniecie()
{
    TfUstawienia u(*S->App);
    u.EHaslo1->setText("a");
    u.EHaslo2->setText("b");
    u.BtnUstawHasloClick();
    QCOMPARE(TMessageBoxHook::Pytania()[0].Text, QStringLiteral("Podano dwa różne hasła!"));
    QVERIFY(S->App->OpcHasloUstawione.isEmpty());

    u.EHaslo1->setText("a");
    u.EHaslo2->setText("a");
    u.BtnUstawHasloClick();
    QVERIFY(THasloHash::CzyHash(S->App->OpcHasloUstawione));
    // Two empty fields are equal, so they pass the comparison, and an empty password means that
    // none is set.
    u.EHaslo1->clear();
    u.EHaslo2->clear();
    u.BtnUstawHasloClick();
    QVERIFY(S->App->OpcHasloUstawione.isEmpty());
    S->Uruchom();
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(Zapytania, 0);
}

void TTestHaslo::stareJawneHaslo()
{
    {
        // Puts a plain-text password into the file. The block ends the TIniFile's life before the
        // restart reads the file.
        TIniFile ini(S->App->SciezkaUstawien());
        ini.WriteString("Ustawienia", "Password", "stare haslo");
    }
    S->Uruchom();
    QCOMPARE(S->App->OpcHasloUstawione, QStringLiteral("stare haslo"));
    // Loading alone keeps the old text as it is; this call replaces it with a hash, in memory and
    // in the file. The old password must still open the list afterwards.
    QVERIFY(S->App->ZamienStareHaslo());
    QMainWindow okno;
    TGospodarzTestowy host;
    TListaZadan lista(&okno, *S->App, &host);
    QVERIFY(!Plik().contains("stare haslo"));
    QVERIFY(THasloHash::CzyHash(S->App->OpcHasloUstawione));
    Odpowiedz("stare haslo", true);
    QVERIFY(lista.Weryfikacja());
    QCOMPARE(Zapytania, 1);
}

void TTestHaslo::klawiszeIZamkniecieZPaska()
{
    QVERIFY(TDostep::UstawHaslo(*S->App, "abc"));
    S->Uruchom();
    auto zamknij = [this](const QString &tekst) {
        NaOknieModalnym<TfHaslo>([this, tekst](TfHaslo *d) {
            ++Zapytania;
            d->EHaslo->setText(tekst);
            d->close();
        });
    };
    // The title bar's close keeps the text: a wrong one is refused without a message...
    zamknij("zle");
    QVERIFY(!TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(TMessageBoxHook::Pytania().size(), 0);
    // ...Esc empties it...
    NaOknieModalnym<TfHaslo>([this](TfHaslo *d) {
        ++Zapytania;
        // The right password is typed on purpose: the refusal then shows that Esc discarded it,
        // since a plain close would have been accepted.
        d->EHaslo->setText("abc");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QVERIFY(!TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(TMessageBoxHook::Pytania().size(), 0);
    // ...and a right one is accepted; Enter in the field acts as OK.
    zamknij("abc");
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    // The password was just accepted, so only a restart makes the prompt appear again for the
    // Enter case.
    S->Uruchom();
    NaOknieModalnym<TfHaslo>([this](TfHaslo *d) {
        ++Zapytania;
        QTest::keyClicks(d->EHaslo, "abc");
        QTest::keyClick(d->EHaslo, Qt::Key_Return);
    });
    QVERIFY(TDostep::Weryfikacja(*S->App, nullptr));
    QCOMPARE(Zapytania, 4);
}

void TTestHaslo::ustawieniaZapisIAnuluj()
{
    {
        TfUstawienia u(*S->App);
        QCOMPARE(u.ETolerancja->value(), 3);
        QCOMPARE(u.ELimit->value(), 30);
        QVERIFY(u.OpcAutoMinimize->isChecked());
        QVERIFY(u.OpcPonowneUzycie->isChecked());
        QCOMPARE(u.ETolerancja->maximum(), 24);
        QCOMPARE(u.ELimit->maximum(), 100);
        // The spin box limits the value to its range, so 30 becomes 24. Cancel must then drop this
        // and all the other edits.
        u.ETolerancja->setValue(30);
        u.ELimit->setValue(-5);
        u.OpcAutoMinimize->setChecked(false);
        u.EKatalog->setText("/kopie");
        u.OpcAutoUruchamianie->setChecked(false);
        u.BtnAnulujClick();
    }
    QCOMPARE(S->App->OpcTolerancja.load(), 3);
    QVERIFY(S->App->OpcAutoMinimize);
    // Either there is no file yet or it lacks the key; both mean that Cancel wrote nothing.
    QVERIFY(!QFile::exists(S->App->SciezkaUstawien()) || !Plik().contains("Tolerance"));
    {
        TfUstawienia u(*S->App);
        u.ETolerancja->setValue(30);
        u.ELimit->setValue(0);
        u.OpcAutoMinimize->setChecked(false);
        u.OpcPonowneUzycie->setChecked(false);
        u.EKatalog->setText("/kopie");
        // OK ignores the password fields; a password is set only through its own button, so the
        // option stays empty below.
        u.EHaslo1->setText("nie zapisywane");
        u.EHaslo2->setText("nie zapisywane");
        u.BtnOKClick();
    }
    QCOMPARE(S->App->OpcTolerancja.load(), 24);
    // Zero is a valid limit and must not be mistaken for a missing value and turned into the
    // default 30.
    QCOMPARE(S->App->OpcLimit.load(), 0);
    QVERIFY(!S->App->OpcAutoMinimize);
    QVERIFY(S->App->OpcHasloUstawione.isEmpty());
    S->Uruchom();
    QCOMPARE(S->App->OpcTolerancja.load(), 24);
    QCOMPARE(S->App->OpcLimit.load(), 0);
    QCOMPARE(S->App->OpcKatalog, QStringLiteral("/kopie"));
    QVERIFY(!S->App->OpcAutoMinimize);
    QVERIFY(!S->App->OpcPonowneUzycie.load());
    QVERIFY(!S->App->ParametryZadania().OpcPonowneUzycie);
}

void TTestHaslo::zalegleZadania_data()
{
    // Each row pairs the text shown in the list with the number stored under MissedRuns.
    QTest::addColumn<QString>("wybor");
    QTest::addColumn<int>("wartosc");
    QTest::newRow("Przesuń termin") << "Przesuń termin" << 1;
    QTest::newRow("Wykonaj raz") << "Wykonaj raz" << 2;
    QTest::newRow("Nie zmieniaj") << "Nie zmieniaj" << 0;
}

void TTestHaslo::zalegleZadania()
{
    QFETCH(QString, wybor);
    QFETCH(int, wartosc);
    {
        TfUstawienia u(*S->App);
        // An installation that never chose catches missed tasks up once.
        QCOMPARE(u.EZalegle->currentText(), QStringLiteral("Wykonaj raz"));
        QCOMPARE(u.EZalegle->count(), 3);
        QVERIFY(u.LZalegle->text().contains(QStringLiteral("raz")));
        u.EZalegle->setCurrentText(wybor);
        u.BtnOKClick();
    }
    QCOMPARE(S->App->OpcZalegle.load(), wartosc);
    QVERIFY2(Plik().contains(QStringLiteral("MissedRuns=%1").arg(wartosc)), qPrintable(Plik()));
    S->Uruchom();
    QCOMPARE(S->App->OpcZalegle.load(), wartosc);
    QCOMPARE(S->App->ParametryZadania().OpcZalegle, wartosc);
    {
        TfUstawienia u(*S->App);
        // The reverse direction: the number read from the file must select the same text again.
        QCOMPARE(u.EZalegle->currentText(), wybor);
        QVERIFY(!u.LZalegle->text().isEmpty());
    }
    // A value this version does not know takes the default.
    {
        TIniFile ini(S->App->SciezkaUstawien(), QString());
        ini.WriteInteger("Ustawienia", "MissedRuns", 7);
        // The write is checked because in the row that stores 2 the final comparison would pass
        // even if the 7 never reached the file.
        QVERIFY(ini.ZapiszPlik());
    }
    S->Uruchom();
    QCOMPARE(S->App->OpcZalegle.load(), 2);
}

void TTestHaslo::plikUstawienNieczytelny()
{
    // config.ini that cannot be read (here a folder in its place): saving says so and
    // the program goes on, the values stay in force for this run.
    QFile::remove(S->App->SciezkaUstawien());
    // mkpath() cannot create a folder where a file already has that name, hence the removal first.
    QVERIFY(QDir().mkpath(S->App->SciezkaUstawien()));
    {
        TfUstawienia u(*S->App);
        u.ELimit->setValue(12);
        u.BtnOKClick();
        u.EHaslo1->setText("nowe");
        u.EHaslo2->setText("nowe");
        u.BtnUstawHasloClick();
    }
    QCOMPARE(S->App->OpcLimit.load(), 12);
    QVERIFY(!S->App->OpcHasloUstawione.isEmpty());
    const QList<TPytanie> p = TMessageBoxHook::Pytania();
    // One message for each failed save, first from OK and then from the password button. Both must
    // report the failure, so the usual "password set" text may not appear.
    QCOMPARE(p.size(), 2);
    for (const TPytanie &q : p)
        QVERIFY2(q.Text.startsWith(QStringLiteral("Nie można zapisać pliku ustawień")), qPrintable(q.Text));
}

void TTestHaslo::autostart()
{
    const QString program = TfUstawienia::ProgramAutostartu(*S->App);
    QVERIFY(program.endsWith("/RurozedeDudevo"));
    {
        TfUstawienia u(*S->App);
        QVERIFY(!u.OpcAutoUruchamianie->isChecked());
        u.OpcAutoUruchamianie->setChecked(true);
        u.BtnOKClick();
    }
    // value_or() turns a missing entry into an empty string, which fails the comparison instead of
    // reading an empty optional.
    QCOMPARE(TAutostart::Odczytaj().value_or(QString()), TAutostart::Polecenie(program, {"/min"}));
    // An entry pointing elsewhere is replaced.
    QVERIFY(TAutostart::Zapisz("/inny/program", {"/min"}).isEmpty());
    {
        TfUstawienia u(*S->App);
        // The box is ticked for an entry that starts another program too, and OK without any edit
        // rewrites it to this one.
        QVERIFY(u.OpcAutoUruchamianie->isChecked());
        u.BtnOKClick();
    }
    QCOMPARE(TAutostart::Odczytaj().value_or(QString()), TAutostart::Polecenie(program, {"/min"}));
    {
        TfUstawienia u(*S->App);
        u.OpcAutoUruchamianie->setChecked(false);
        u.BtnAnulujClick();
    }
    // Cancel leaves the entry in place although the box was cleared; only OK removes it.
    QVERIFY(TAutostart::Istnieje());
    {
        TfUstawienia u(*S->App);
        u.OpcAutoUruchamianie->setChecked(false);
        u.BtnOKClick();
    }
    QVERIFY(!TAutostart::Istnieje());
}

// Supplies the QApplication that the widgets need. The .moc include must follow because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TTestHaslo)
#include "HasloTest.moc"
