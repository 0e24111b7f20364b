/*
 * Builds the task editor, loads a stored task into it and writes it back. The constructor lays out
 * the pages; Wprowadz fills them from the database, the task's options and the secret store, and
 * ETypChange shows just the fields the chosen type uses. Folder sizes are counted in worker
 * threads, whose results are matched to the source field by a running number. BtnOKClick runs the
 * checks one after another, saves the row with its options in one transaction, and only then
 * touches the stored passwords, because their keys need the id that the save returns.
 */
#include "ui/list/fRekord.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/Transakcja.h"
#include "tasks/record/Zegar.h"
#include "tasks/remote/CelZdalny.h"
#include "ui/common/Jezyk.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"
#include "ui/list/KopiaPozaKomputerem.h"
#include "ui/list/LicznikZnakow.h"
#include "ui/list/Naglowek.h"
#include "ui/list/ObliczWielkosc.h"
#include "ui/list/Sciezki.h"
#include "ui/list/SzyfrowanieArchiwum.h"
#include "ui/list/UkladTypu.h"

#include <Qsci/qscilexerbash.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStorageInfo>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace {

// Line break that ZrodloLista puts between folders; Wprowadz also accepts a lone CR or LF when it
// splits the list again.
const QString KodowanieWierszy = QStringLiteral("\r\n");

void Komunikat(const QString &tekst)
{
    AMessageBox(tekst, QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONWARNING);
}

// Builds a text field with a "..." button beside it and returns the container, so that hiding the
// container hides both. The field itself comes back through the reference parameter; the container
// is the parent of both widgets and deletes them.
QWidget *PoleZPrzyciskiem(QWidget *rodzic, QLineEdit *&pole, const QString &nazwa,
                          std::function<void()> przegladaj)
{
    auto *w = new QWidget(rodzic);
    auto *u = new QHBoxLayout(w);
    u->setContentsMargins(0, 0, 0, 0);
    pole = new QLineEdit(w);
    pole->setObjectName(nazwa);
    auto *b = new QPushButton(QStringLiteral("..."), w);
    // Without this the button could become the dialog's default one, and Enter in a field would
    // open the picker.
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    u->addWidget(pole, 1);
    u->addWidget(b);
    // The container is the context object, so the connection ends together with it.
    QObject::connect(b, &QPushButton::clicked, w, std::move(przegladaj));
    return w;
}

// Decides by the kind of work in the type's table row, not by comparing codes, so a further
// compression type needs no change here. A code outside the table, -1 included, gives false.
bool Kompresja(int typ)
{
    const TKody::TTyp *rodzaj = TKody::Typ(typ);
    return rodzaj && rodzaj->Praca == TKody::TPraca::Kompresja;
}

// Only marked for translation here; tr() looks the text up at the moment a label shows it, once
// for the source and once for the target.
const char *const kFolderNieIstnieje = QT_TRANSLATE_NOOP("TfRekord", "Folder nie istnieje");

} // namespace

// The order matters: the pages must exist before the length counters attach to their fields, and
// the starting values are set after that. The result is an editor for a new task; Wprowadz is
// called on top of it to edit a stored one.
TfRekord::TfRekord(TAplikacja &app, QWidget *parent) : TDialogListy(parent), fApp(app)
{
    setObjectName(QStringLiteral("fRekord"));
    setWindowTitle(tr("Zaplanowane zadanie"));
    QVBoxLayout *uklad =
        UtworzUklad(tr("Edycja zaplanowanego zadania"), tr("Dodaj lub modyfikuj zaplanowane zadanie."),
                    style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Strony = new QTabWidget(this);
    ZbudujStronePodstawowe();
    ZbudujStroneKod();
    // The limits of the task columns, in sight while typing rather than only at save.
    for (const auto &[pole, kolumna] : {std::pair<QLineEdit *, const char *>{ENazwa, "nazwa"},
                                        {EZrodlo, "zrodlo"},
                                        {EPomijaj, "pomin"},
                                        {ECel, "cel"},
                                        {ECelFile, "cel"},
                                        {EStatusURL, "statusurl"}})
        new TLicznikZnakow(pole, TRekordZadania::DlugoscPola(QString::fromLatin1(kolumna)));
    auto *srodek = new QVBoxLayout;
    srodek->setContentsMargins(8, 6, 8, 0);
    srodek->addWidget(Strony, 1);
    uklad->addLayout(srodek, 1);

    UtworzPrzyciski(tr("&Zapisz i zamknij"), true);
    connect(BtnOK, &QPushButton::clicked, this, &TfRekord::BtnOKClick);
    connect(BtnAnuluj, &QPushButton::clicked, this, &TfRekord::BtnAnulujClick);

    WczytajParametryOkna(this);
    // Unlike the other dialogs, the editor's header starts from the accent green, as its
    // save button does.
    if (auto *naglowek = findChild<TNaglowek *>())
        naglowek->UstawKolorStartowy(QColor(173, 216, 95));
    Strony->setCurrentWidget(StronaPodstawowe);
    // A new task is proposed 900 seconds, a quarter of an hour, ahead, so that the date is not
    // already in the past when the form is saved.
    EData->setDateTime(TZegar::Teraz().addSecs(900));
    ECykl->setCurrentIndex(0);
    // No type is preselected: WybranyTyp then gives -1 and BtnOKClick asks for a choice.
    // ETypChange does not run here, so the layout set while building the page stays.
    ETyp->setCurrentIndex(-1);
    // "nieważne", as a new task of type 16 is saved when nothing is chosen.
    EOlderThan->setCurrentIndex(EOlderThan->findData(QStringLiteral("0")));
    // The tab is hidden, not removed, so indexOf still finds the page when ETypChange has to show
    // it.
    Strony->setTabVisible(Strony->indexOf(StronaKod), false);
    resize(720, 640);
}

TfRekord::~TfRekord()
{
    // The stop request goes out to the whole list before the first wait, so the threads wind down
    // side by side instead of one after another. After the loop no counting thread is still
    // running.
    Zatrzymaj();
    for (auto &o : fObliczenia)
        if (o)
            o->wait();
}

// Creates the fields of the basic page from top to bottom, then hides those that depend on the
// type, and connects the change signals last, so that nothing reacts while the form is half built.
void TfRekord::ZbudujStronePodstawowe()
{
    // The fields scroll when the screen is too low for the whole form.
    auto *przewijanie = new QScrollArea(Strony);
    // The inner form is resized with the scroll area, and only the vertical bar may appear, so the
    // fields always take the width of the page.
    przewijanie->setFrameShape(QFrame::NoFrame);
    przewijanie->setWidgetResizable(true);
    przewijanie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StronaPodstawowe = przewijanie;
    auto *formularz = new QWidget;
    formularz->setObjectName(QStringLiteral("Formularz"));
    przewijanie->setWidget(formularz);
    // A field reached with Tab or Enter scrolls into view.
    connect(qApp, &QApplication::focusChanged, przewijanie,
            [przewijanie, formularz](QWidget *, QWidget *nowy) {
                // focusChanged reports the whole application's focus, so widgets outside this form
                // have to be filtered out; the new widget is null when focus leaves the program.
                if (nowy && formularz->isAncestorOf(nowy))
                    przewijanie->ensureWidgetVisible(nowy);
            });
    auto *u = new QVBoxLayout(formularz);
    u->setSpacing(3);
    auto etykieta = [formularz](const QString &t) { return new QLabel(t, formularz); };

    u->addWidget(etykieta(tr("Nazwa:")));
    ENazwa = new QLineEdit(formularz);
    ENazwa->setObjectName(QStringLiteral("ENazwa"));
    u->addWidget(ENazwa);

    auto *wiersz = new QHBoxLayout;
    auto *kolData = new QVBoxLayout;
    kolData->addWidget(etykieta(tr("Termin zadania:")));
    EData = new QDateTimeEdit(formularz);
    EData->setObjectName(QStringLiteral("EData"));
    EData->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The planned time is a wall-clock value: held as UTC so that no daylight-saving rule
    // moves it or refuses a time in the skipped spring hour.
    EData->setTimeSpec(Qt::UTC);
    EData->setCalendarPopup(true);
    // The program's default locale is C for its number and date texts; the calendar speaks Polish.
    EData->setLocale(TJezyk::Lokalizacja());
    kolData->addWidget(EData);
    auto *kolCykl = new QVBoxLayout;
    kolCykl->addWidget(etykieta(tr("Typ cyklu:")));
    ECykl = new QComboBox(formularz);
    ECykl->setObjectName(QStringLiteral("ECykl"));
    // The code travels as item data beside the translated text, so reading and finding a choice
    // depends neither on the language nor on the position in the list.
    for (const auto &c : TKody::Cykle())
        ECykl->addItem(TKody::Wyswietlana(c.Nazwa), c.Kod);
    ECykl->setFixedWidth(332);
    kolCykl->addWidget(ECykl);
    auto *kolWiek = new QVBoxLayout;
    LbOlderThan = etykieta(tr("Nie starsze niż:"));
    kolWiek->addWidget(LbOlderThan);
    EOlderThan = new QComboBox(formularz);
    EOlderThan->setObjectName(QStringLiteral("EOlderThan"));
    for (const auto &c : TKody::CzasyWaznosci())
        EOlderThan->addItem(TKody::Wyswietlana(c.Etykieta), c.Kod);
    EOlderThan->setMinimumWidth(120);
    kolWiek->addWidget(EOlderThan);
    wiersz->addLayout(kolData);
    wiersz->addLayout(kolCykl);
    wiersz->addLayout(kolWiek);
    wiersz->addStretch(1);
    u->addLayout(wiersz);

    u->addWidget(etykieta(tr("Rodzaj zadania:")));
    ETyp = new QComboBox(formularz);
    ETyp->setObjectName(QStringLiteral("ETyp"));
    std::vector<TKody::TTyp> typy = TKody::Typy();
    // The program's locale is C; the names sort as words of the language they are shown in.
    QCollator jezyk{TJezyk::Lokalizacja()};
    // Sorting a copy leaves the shared table in its own order, and a stable sort keeps that order
    // for names that compare equal. An item's position therefore says nothing about its type; only
    // the item data does.
    std::stable_sort(typy.begin(), typy.end(), [&jezyk](const TKody::TTyp &a, const TKody::TTyp &b) {
        return jezyk.compare(TKody::Wyswietlana(a.NazwaEdytora), TKody::Wyswietlana(b.NazwaEdytora)) < 0;
    });
    for (const auto &t : typy)
        ETyp->addItem(TKody::Wyswietlana(t.NazwaEdytora), t.Kod());
    u->addWidget(ETyp);

    LExt = etykieta(tr("Wybrane rozszerzenia plików (np: *.doc;*.txt;*.html)"));
    u->addWidget(LExt);
    auto *wierszExt = new QHBoxLayout;
    EExt = new QLineEdit(formularz);
    EExt->setObjectName(QStringLiteral("EExt"));
    EExt->setFixedWidth(332);
    CbPomin = new QCheckBox(tr("Pomijaj wybrane"), formularz);
    CbPomin->setObjectName(QStringLiteral("CbPomin"));
    wierszExt->addWidget(EExt);
    wierszExt->addWidget(CbPomin);
    wierszExt->addStretch(1);
    u->addLayout(wierszExt);

    auto *wierszLZ = new QHBoxLayout;
    LZrodlo = etykieta(tr("Katalog źródłowy:"));
    LSizeZ = etykieta(QString());
    LSizeZ->setObjectName(QStringLiteral("LSizeZ"));
    LSizeZ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wierszLZ->addWidget(LZrodlo);
    wierszLZ->addStretch(1);
    wierszLZ->addWidget(LSizeZ);
    u->addLayout(wierszLZ);
    // The picker returns an empty text when it is cancelled, and the field then keeps its value.
    // The lambda reads EZrodlo through this at the moment of the click, when the field already
    // exists.
    WZrodlo = PoleZPrzyciskiem(formularz, EZrodlo, QStringLiteral("EZrodlo"), [this] {
        const QString k = QFileDialog::getExistingDirectory(this, TytulOkna(LZrodlo), EZrodlo->text());
        if (!k.isEmpty()) {
            EZrodlo->setText(k);
            OstrzezCelWZrodle();
        }
    });
    u->addWidget(WZrodlo);
    LCelFile = etykieta(TUkladTypu().TytulCelFile);
    u->addWidget(LCelFile);
    // The picker opens in the folder of the file chosen last time, kept in the user's settings
    // apart from the source and target folders that BtnOKClick remembers. Cancelling changes
    // neither the field nor the setting.
    WCelFile = PoleZPrzyciskiem(formularz, ECelFile, QStringLiteral("ECelFile"), [this] {
        QSettings s(QStringLiteral("Rurozededudevo"), QStringLiteral("Rurozededudevo"));
        s.beginGroup(QStringLiteral("LastSourcePath"));
        const QString ostatni = s.value(QStringLiteral("Path")).toString();
        const QString p = QFileDialog::getOpenFileName(this, TytulOkna(LCelFile), ostatni);
        if (!p.isEmpty()) {
            ECelFile->setText(p);
            s.setValue(QStringLiteral("Path"), QFileInfo(p).absolutePath());
        }
    });
    u->addWidget(WCelFile);

    // Like the fields with a picker, the list and its buttons sit in one container, so a single
    // setVisible switches them together.
    WLista = new QWidget(formularz);
    auto *ul = new QHBoxLayout(WLista);
    ul->setContentsMargins(0, 0, 0, 0);
    ListaPlikow = new QListWidget(WLista);
    ListaPlikow->setObjectName(QStringLiteral("ListaPlikow"));
    ListaPlikow->setMaximumHeight(90);
    auto *kolPrzyciskow = new QVBoxLayout;
    BtnDodaj = new QPushButton(tr("Dodaj"), WLista);
    BtnDodaj->setAutoDefault(false);
    BtnUsun = new QPushButton(tr("Usuń"), WLista);
    BtnUsun->setAutoDefault(false);
    kolPrzyciskow->addWidget(BtnDodaj);
    kolPrzyciskow->addWidget(BtnUsun);
    kolPrzyciskow->addStretch(1);
    ul->addWidget(ListaPlikow, 1);
    ul->addLayout(kolPrzyciskow);
    u->addWidget(WLista);
    connect(BtnDodaj, &QPushButton::clicked, this, &TfRekord::BtnDodajClick);
    connect(BtnUsun, &QPushButton::clicked, this, &TfRekord::BtnUsunClick);

    // A default TUkladTypu has an empty skip label, so the first text is taken from the plain
    // compression type. ETypChange replaces it for a type that uses the field.
    LPomijaj = etykieta(TUkladTypu::DlaTypu(static_cast<int>(TTypZadania::Kompresuj)).TytulPomijania);
    LPomijaj->setObjectName(QStringLiteral("LPomijaj"));
    u->addWidget(LPomijaj);
    EPomijaj = new QLineEdit(formularz);
    EPomijaj->setObjectName(QStringLiteral("EPomijaj"));
    u->addWidget(EPomijaj);

    auto *wierszLC = new QHBoxLayout;
    LCel = etykieta(tr("Katalog docelowy:"));
    LSize = etykieta(QStringLiteral("--"));
    LSize->setObjectName(QStringLiteral("LSize"));
    LSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    wierszLC->addWidget(LCel);
    wierszLC->addStretch(1);
    wierszLC->addWidget(LSize);
    u->addLayout(wierszLC);
    WCel = PoleZPrzyciskiem(formularz, ECel, QStringLiteral("ECel"), [this] {
        const QString k = QFileDialog::getExistingDirectory(this, TytulOkna(LCel), ECel->text());
        if (!k.isEmpty()) {
            ECel->setText(k);
            OstrzezCelWZrodle();
        }
    });
    u->addWidget(WCel);

    GbSzyfrowanie = new TSzyfrowanieArchiwum(formularz);
    u->addWidget(GbSzyfrowanie);

    u->addWidget(etykieta(tr("Adres URL wysłania statusu:")));
    EStatusURL = new QLineEdit(formularz);
    EStatusURL->setObjectName(QStringLiteral("EStatusURL"));
    u->addWidget(EStatusURL);

    u->addWidget(etykieta(tr("Adres pingów (np. monitor Healthchecks lub Uptime Kuma):")));
    EPing = new QLineEdit(formularz);
    EPing->setObjectName(QStringLiteral("EPing"));
    EPing->setToolTip(tr("Program wywołuje <adres>/start przy starcie zadania, <adres> po udanym "
                         "wykonaniu i <adres>/fail po nieudanym."));
    u->addWidget(EPing);
    auto *wierszAlarmu = new QHBoxLayout;
    CbAlarm = new QCheckBox(tr("Alarm, gdy brak udanego wykonania od"), formularz);
    CbAlarm->setObjectName(QStringLiteral("CbAlarm"));
    EAlarmDni = new QSpinBox(formularz);
    EAlarmDni->setObjectName(QStringLiteral("EAlarmDni"));
    // Zero cannot be entered here: "no alarm" is expressed by the unticked box, which
    // ZapiszOpcjeZadania stores as "0" where the default would otherwise raise one.
    EAlarmDni->setRange(1, 3650);
    wierszAlarmu->addWidget(CbAlarm);
    wierszAlarmu->addWidget(EAlarmDni);
    wierszAlarmu->addWidget(etykieta(tr("dni")));
    wierszAlarmu->addStretch(1);
    u->addLayout(wierszAlarmu);
    connect(CbAlarm, &QCheckBox::toggled, EAlarmDni, &QWidget::setEnabled);
    GbKopia = new TKopiaPozaKomputerem(formularz);
    GbKopia->setVisible(false);
    u->addWidget(GbKopia);
    u->addStretch(1);

    // The design layout, until a type is chosen.
    EOlderThan->setVisible(false);
    LbOlderThan->setVisible(false);
    LExt->setVisible(false);
    EExt->setVisible(false);
    CbPomin->setVisible(false);
    LCelFile->setVisible(false);
    WCelFile->setVisible(false);
    WLista->setVisible(false);
    LPomijaj->setVisible(false);
    EPomijaj->setVisible(false);
    GbSzyfrowanie->setVisible(false);

    // The activated signal comes only from a choice made by the user, not from setCurrentIndex.
    // That is why the folders are filled in here, and why Wprowadz has to call ETypChange itself.
    connect(ETyp, &QComboBox::activated, this, [this] { ETypChange(true); });
    // textChanged also fires for setText, so a folder set by the picker or loaded by Wprowadz
    // updates the size labels just like typing does.
    connect(EZrodlo, &QLineEdit::textChanged, this, &TfRekord::EZrodloChange);
    connect(ECel, &QLineEdit::textChanged, this, &TfRekord::ECelChange);
    Strony->addTab(StronaPodstawowe, tr("Podstawowe"));
    // Run once here so that an editor opened for a new task shows the alarm default; Wprowadz
    // repeats it with the task's own value.
    PokazOpcjeZadania();
}

// An empty fAlarmZadania does not parse as a number, and the program's default then applies. With
// a default of 14, an empty value shows a ticked box and 14, "30" shows 30, and "0" shows an
// unticked box with 14 ready beside it. With no default either, the box is unticked and the number
// is 7.
void TfRekord::PokazOpcjeZadania()
{
    const int domyslne = fApp.OpcPowiadomien.DniCiszy;
    bool ok = false;
    const int wlasne = fAlarmZadania.toInt(&ok);
    CbAlarm->setChecked(ok ? wlasne > 0 : domyslne > 0);
    EAlarmDni->setValue(ok && wlasne > 0 ? wlasne : domyslne > 0 ? domyslne : 7);
    // Set directly as well, because toggled is not emitted when setChecked leaves the state as it
    // was, and the spin box would then stay enabled beside an unticked box.
    EAlarmDni->setEnabled(CbAlarm->isChecked());
}

// The counterpart of PokazOpcjeZadania: an empty text means "follow the default". With a default
// of 14 and no own value, leaving 14 stores an empty text, 30 stores "30" and unticking stores
// "0". A task that already had its own number keeps one, even when it equals the default.
// BtnOKClick calls this inside its transaction, with the id the save returned.
void TfRekord::ZapiszOpcjeZadania(qint64 Id)
{
    const int domyslne = fApp.OpcPowiadomien.DniCiszy;
    QString alarm;
    // A task left as the default follows the default when it changes later.
    if (CbAlarm->isChecked())
        alarm = fAlarmZadania.isEmpty() && EAlarmDni->value() == domyslne
                    ? QString()
                    : QString::number(EAlarmDni->value());
    else
        alarm = fAlarmZadania.isEmpty() && domyslne <= 0 ? QString() : QStringLiteral("0");
    TOpcjeZadan opcje(*fApp.BinDB, fApp.IDSYSTEMU);
    opcje.Zapisz(Id, TAlarmCiszy::KluczDni, alarm);
    opcje.Zapisz(Id, QStringLiteral("ping_url"), EPing->text().trimmed());
}

// Builds the code page. The lexer gets its fonts before it is attached, and KoloryEdytora runs
// last because it works on the attached lexer.
void TfRekord::ZbudujStroneKod()
{
    StronaKod = new QWidget(Strony);
    auto *u = new QVBoxLayout(StronaKod);
    EEdytor = new QsciScintilla(StronaKod);
    EEdytor->setObjectName(QStringLiteral("EEdytor"));
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    // 13 pixels; QScintilla sizes its styles in points only.
    f.setPointSize(10);
    // The editor does not take ownership in setLexer; the lexer is deleted because the editor is
    // its parent.
    auto *lekser = new QsciLexerBash(EEdytor);
    lekser->setDefaultFont(f);
    lekser->setFont(f);
    EEdytor->setLexer(lekser);
    EEdytor->setFont(f);
    EEdytor->setMarginType(0, QsciScintilla::NumberMargin);
    EEdytor->setMarginLineNumbers(0, true);
    EEdytor->setMarginsFont(f);
    // The text is only a measure: the margin becomes wide enough for five digits in the font set
    // just above.
    EEdytor->setMarginWidth(0, QStringLiteral("00000"));
    // Line ends typed here are CRLF; this sets the mode for new lines and does not convert text
    // that is loaded.
    EEdytor->setEolMode(QsciScintilla::EolWindows);
    EEdytor->setUtf8(true);
    // The code editor would take Esc for itself; in this dialog Esc is "Anuluj".
    EEdytor->installEventFilter(this);
    // The horizontal scroll bar follows the longest line instead of a fixed 2000 pixels.
    EEdytor->setScrollWidth(1);
    EEdytor->setScrollWidthTracking(true);
    KoloryEdytora();
    u->addWidget(EEdytor);
    Strony->addTab(StronaKod, tr("Kod"));
}

// Gives -1 while nothing is chosen. Without the test the missing item data would turn into 0, and
// the callers that check for a negative value would take it for a chosen type.
int TfRekord::WybranyTyp() const
{
    return ETyp->currentIndex() < 0 ? -1 : ETyp->currentData().toInt();
}

int TfRekord::WybranyCykl() const
{
    return ECykl->currentIndex() < 0 ? 0 : ECykl->currentData().toInt();
}

// Asks isHidden, not isVisible: the latter is also false before the dialog is shown and while the
// other tab is in front, though the field belongs to the type. Wprowadz, SprawdzDlugosci and
// BtnOKClick use the answer to pick between ECelFile and ECel.
bool TfRekord::PoleCelFilePokazane() const
{
    return !WCelFile->isHidden();
}

// Applies the layout of the chosen type to the widgets. The argument separates a user's pick,
// which may also fill in folders, from loading a task, which must not change them.
void TfRekord::ETypChange(bool wybranyPrzezUzytkownika)
{
    const int typ = WybranyTyp();
    if (typ < 0)
        return;
    const TUkladTypu u = TUkladTypu::DlaTypu(typ);
    if (u.StronaKod != TUkladTypu::TStronaKod::BezZmian)
        Strony->setTabVisible(Strony->indexOf(StronaKod), u.StronaKod == TUkladTypu::TStronaKod::Pokaz);
    // A type with code opens straight on its code page; for the others the basic page comes back
    // to the front.
    Strony->setCurrentWidget(u.StronaKod == TUkladTypu::TStronaKod::Pokaz ? StronaKod : StronaPodstawowe);
    EExt->setFixedWidth(u.SzerokoscPol);
    ECykl->setFixedWidth(u.SzerokoscPol);
    WLista->setVisible(u.ListaFolderow);
    WZrodlo->setVisible(u.Zrodlo);
    LZrodlo->setVisible(u.Zrodlo);
    LZrodlo->setText(u.TytulZrodla);
    // A message text or a web address has no folder to pick.
    if (auto *przegladaj = WZrodlo->findChild<QPushButton *>())
        przegladaj->setVisible(u.ZrodloFolder);
    WCel->setVisible(u.Cel);
    LCel->setVisible(u.Cel);
    LSize->setVisible(u.Cel);
    // The source's size label follows the target, not the source, so a type that has a source but
    // no target shows no size at all.
    LSizeZ->setVisible(u.Cel);
    WCelFile->setVisible(u.CelFile);
    LCelFile->setVisible(u.CelFile);
    LCelFile->setText(u.TytulCelFile);
    EExt->setVisible(u.Rozszerzenia);
    LExt->setVisible(u.Rozszerzenia);
    CbPomin->setVisible(u.Rozszerzenia);
    EOlderThan->setVisible(u.Wiek);
    LbOlderThan->setVisible(u.Wiek);
    EPomijaj->setVisible(u.Pomijaj);
    LPomijaj->setVisible(u.Pomijaj);
    const TKody::TTyp *rodzaj = TKody::Typ(typ);
    // The hidden state of this group has a second use: BtnOKClick reads it to decide whether the
    // copy settings count.
    GbKopia->setVisible(rodzaj && rodzaj->Praca == TKody::TPraca::Kompresja);
    if (u.Pomijaj)
        LPomijaj->setText(u.TytulPomijania);
    GbSzyfrowanie->setVisible(Kompresja(typ));
    if (!wybranyPrzezUzytkownika)
        return;
    // A pick fills only an empty field or one it filled itself: what the user typed, or the
    // folders of the task being edited, stay.
    auto wypelnij = [](QLineEdit *pole, QString &wypelnione, bool czy, const QString &wartosc) {
        // The field is free when it is empty or still holds what the last pick put there. For
        // example, one type fills in "/a"; the next one may replace or clear it, but once the user
        // changes it to "/b" it is left alone.
        const bool wolne = pole->text().isEmpty() || (!wypelnione.isEmpty() && pole->text() == wypelnione);
        if (!wolne)
            return;
        // A type that fills nothing clears both the field and the memory, so a folder offered for
        // the previous type does not stay behind.
        wypelnione = czy ? wartosc : QString();
        pole->setText(wypelnione);
    };
    wypelnij(EZrodlo, fZrodloWypelnione, u.WypelnijZrodlo, fApp.OpcFromFolder);
    // An id of "0" means a task not saved yet: it gets the target folder from the settings when
    // there is one. An existing task, or an empty setting, gets the last target used.
    const QString cel = fID == QLatin1String("0") && !fApp.OpcKatalog.trimmed().isEmpty()
                            ? fApp.OpcKatalog.trimmed()
                            : fApp.OpcToFolder;
    wypelnij(ECel, fCelWypelniony, u.WypelnijCel, cel);
}

// Loads a stored task into the form. It returns false for an id that is not a number, for a
// missing database and for a task that is not found, in each case before any control is changed.
bool TfRekord::Wprowadz(const QString &W)
{
    // The id goes into SQL text: anything but a number is not a task of ours.
    bool liczba = false;
    W.trimmed().toLongLong(&liczba);
    if (!liczba)
        return false;
    fID = W.trimmed();
    if (!fApp.BinDB)
        return false;
    const std::optional<TRekordZadania> zadanie =
        TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Zadanie(fID.toLongLong());
    if (!zadanie)
        return false;
    const TRekordZadania &r = *zadanie;

    ENazwa->setText(r.nazwa);
    // A date that cannot be read leaves the one proposed by the constructor.
    if (auto d = TDataTekst::Odczytaj(r.dt))
        EData->setDateTime(*d);
    EZrodlo->setText(r.zrodlo);
    EPomijaj->setText(r.pomin);
    ECel->setText(r.cel);
    EStatusURL->setText(r.statusurl);
    EEdytor->setText(r.kodbat);
    {
        TOpcjeZadan opcje(*fApp.BinDB, fApp.IDSYSTEMU);
        // The raw option is kept, not just shown, because ZapiszOpcjeZadania must know later
        // whether the task had a value of its own.
        fAlarmZadania = opcje.Czytaj(r.id, TAlarmCiszy::KluczDni);
        EPing->setText(opcje.Czytaj(r.id, QStringLiteral("ping_url")));
        PokazOpcjeZadania();
    }

    ListaPlikow->clear();
    EExt->clear();
    CbPomin->setChecked(false);
    // One column holds two formats: for compression by extension an encoded list with its exclude
    // switch, otherwise folders, one per line. ZrodloLista writes them by the same rule.
    if (r.Typ() == TTypZadania::KompresujWgRozszerzenia) {
        const TRekordZadania::TRozszerzenia e = r.Rozszerzenia();
        CbPomin->setChecked(e.Wykluczenie);
        EExt->setText(e.Lista);
    } else if (!r.zrodlo_lista.isEmpty()) {
        // CRLF stands first in the pattern so that it counts as one break: "/a/", CRLF, "/b/"
        // gives two rows, where matching CR and LF apart would put an empty row between them.
        ListaPlikow->addItems(r.zrodlo_lista.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
    }

    // A code the list does not offer gives -1 from findData, and the box then keeps its current
    // choice instead of losing it. The same holds for the type and the age below.
    const int c = ECykl->findData(r.cykl);
    if (c >= 0)
        ECykl->setCurrentIndex(c);
    const int ty = ETyp->findData(r.typ);
    if (ty >= 0)
        ETyp->setCurrentIndex(ty);
    const int w = EOlderThan->findData(r.czas_waznosci);
    if (w >= 0)
        EOlderThan->setCurrentIndex(w);

    // A failure while reading the options or the secrets is reported, but loading goes on: the
    // fields above are already filled, and the layout below still has to be applied.
    try {
        // Only compression tasks have encrypted archives; others leave the secret store alone.
        const bool szyfr =
            Kompresja(r.typ)
            && TOpcjeZadan(*fApp.BinDB, fApp.IDSYSTEMU).Czytaj(r.id, TKompresja::KluczSzyfrowania)
                   == QLatin1String("1");
        // The group only learns that a password is stored, not what it is. The store is not asked
        // at all when encryption is off.
        const bool zapisane =
            szyfr && TSekrety(fApp.SciezkaUstawien()).Czytaj(TKompresja::KluczHasla(fApp.IDSYSTEMU, r.id));
        GbSzyfrowanie->Wczytaj(szyfr, zapisane);
        // Only compression tasks have a copy off the machine; others leave the secret store alone.
        const TKody::TTyp *rodzaj = TKody::Typ(r.typ);
        const bool kompresja = rodzaj && rodzaj->Praca == TKody::TPraca::Kompresja;
        const auto haslo =
            kompresja
                ? TSekrety(fApp.SciezkaUstawien()).Czytaj(TCelZdalny::KluczSekretu(fApp.IDSYSTEMU, r.id))
                : std::nullopt;
        // The copy group needs more than the archive group: all options of the task, whether a
        // password is stored and, in the next call, the password itself.
        GbKopia->Wczytaj(TOpcjeZadan(*fApp.BinDB, fApp.IDSYSTEMU).Wszystkie(r.id), haslo.has_value(),
                         fApp.OpcLimit.load());
        GbKopia->UstawZapisaneHaslo(haslo.value_or(QString()));
    } catch (const std::exception &e) {
        Komunikat(QString::fromUtf8(e.what()));
    }
    // Must come after the type is selected and before the file field is tested, since this call
    // decides whether that field is shown.
    ETypChange(false);
    // A task that opens a program keeps its target in the file field, which is the one
    // saved for it; without this an edit would save it empty.
    if (PoleCelFilePokazane())
        ECelFile->setText(r.cel);
    // Forgetting the last text gets a non-empty source past the first test in EZrodloChange, so
    // its size is counted anew even if setText above has already started a count.
    LastZrodlo.clear();
    EZrodloChange();
    return true;
}

// Moves the typed folder to the list. The closing slash is added before the search, so "/dane" and
// "/dane/" count as one entry; a folder already listed is not added again and stays in the field.
void TfRekord::BtnDodajClick()
{
    QString t = EZrodlo->text().trimmed();
    if (t.isEmpty())
        return;
    // Paths keep their letter case: this file system tells "Dane" from "dane".
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    if (!ListaPlikow->findItems(t, Qt::MatchExactly).isEmpty())
        return;
    ListaPlikow->addItem(t);
    EZrodlo->clear();
}

void TfRekord::BtnUsunClick()
{
    // Deleting an item also takes it out of the list, and with no current item the pointer is
    // null, which delete accepts.
    delete ListaPlikow->currentItem();
}

// Starts a new size count for the typed folder and makes any earlier one worthless. The work is
// done in a thread, so typing is not held up by a large folder.
void TfRekord::EZrodloChange()
{
    const QString t = EZrodlo->text();
    if (t == LastZrodlo)
        return;
    // Whatever a running computation finds now belongs to a text no longer in the field.
    Zatrzymaj();
    // The number goes up even when no new count starts below. If count 4 has a result waiting in
    // the queue when the text changes, the number is 5 by the time it arrives, and PokazRozmiar
    // drops it.
    ++fNumerObliczenia;
    LastZrodlo.clear();
    // A text of one or two characters, such as "/", starts no scan, so typing an absolute path
    // does not begin by counting the whole disk.
    if (t.trimmed().isEmpty() || t.size() < 3) {
        LSizeZ->clear();
        return;
    }
    if (!QFileInfo(t).isDir()) {
        LSizeZ->setText(tr(kFolderNieIstnieje));
        return;
    }
    // A finished thread deletes itself and its QPointer turns null; such entries are dropped here
    // so that the list does not grow with every change.
    fObliczenia.erase(std::remove_if(fObliczenia.begin(), fObliczenia.end(),
                                     [](const QPointer<TObliczWielkosc> &o) { return o.isNull(); }),
                      fObliczenia.end());
    // The thread has no parent and is removed by the finished signal below. The number it is given
    // comes back with its results.
    auto *o = new TObliczWielkosc(t, fNumerObliczenia);
    // The queued connection makes PokazRozmiar run in the dialog's thread, the only one allowed to
    // touch the label.
    connect(o, &TObliczWielkosc::Pokaz, this, &TfRekord::PokazRozmiar, Qt::QueuedConnection);
    connect(o, &QThread::finished, o, &QObject::deleteLater);
    fObliczenia.emplace_back(o);
    // Remembered only when a count really starts, so a folder that did not exist before is looked
    // up again the next time this runs with the same text.
    LastZrodlo = t;
    o->start();
}

// Takes a result only from the latest count; older ones describe a folder that is no longer in the
// field.
void TfRekord::PokazRozmiar(int numer, const QString &tekst)
{
    if (numer == fNumerObliczenia)
        LSizeZ->setText(tekst);
}

// Only asks the threads to stop and returns at once; the destructor is the place that waits for
// them.
void TfRekord::Zatrzymaj()
{
    for (auto &o : fObliczenia)
        if (o)
            o->requestInterruption();
}

// Counts threads that still run, including those already asked to stop but not yet finished.
// Deleted ones are skipped through their null pointers.
int TfRekord::AktywneObliczenia() const
{
    int n = 0;
    for (const auto &o : fObliczenia)
        if (o && o->isRunning())
            ++n;
    return n;
}

void TfRekord::ECelChange()
{
    // Only the free space here: whether the target lies inside the source is asked once the
    // folder is chosen or the task saved, never halfway through typing.
    const QString cel = ECel->text().trimmed();
    if (cel.isEmpty()) {
        LSize->setText(QStringLiteral("--"));
        return;
    }
    if (!QFileInfo(cel).isDir()) {
        LSize->setText(tr(kFolderNieIstnieje));
        return;
    }
    // When the volume gives no valid data, -1 is passed in place of a byte count, so that the case
    // is not taken for a full disk with 0 bytes free.
    QStorageInfo s(cel);
    LSize->setText(tr("Wolne: ") + TObliczWielkosc::TekstRozmiaru(s.isValid() ? s.bytesAvailable() : -1));
}

// Gives a picker the same name as its field: "Katalog docelowy:" becomes "Katalog docelowy". It
// reads the label at the time of the click, because ETypChange may have changed the text.
QString TfRekord::TytulOkna(const QLabel *etykieta) const
{
    QString t = etykieta->text().trimmed();
    if (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t;
}

// Only a warning after a folder is picked: the choice stays in the field, and SprawdzFoldery
// refuses it at save. Before a type is chosen the check still runs, since the type may turn out to
// have a target.
void TfRekord::OstrzezCelWZrodle()
{
    if (WybranyTyp() >= 0 && !TUkladTypu::DlaTypu(WybranyTyp()).Cel)
        return;
    if (TSciezki::CelWZrodle(EZrodlo->text(), ECel->text()))
        Komunikat(tr("Folder docelowy nie może być folderem źródłowym lub jego podfolderem."));
}

// Packs the extensions or the folder rows into the one column they share, in the form Wprowadz
// reads back. Rows "/a/" and "/b/" become "/a/", CRLF, "/b/"; an empty list gives an empty text.
QString TfRekord::ZrodloLista() const
{
    if (WybranyTyp() == static_cast<int>(TTypZadania::KompresujWgRozszerzenia))
        return TRekordZadania::ZapisRozszerzen(EExt->text(), CbPomin->isChecked());
    QStringList wiersze;
    for (int i = 0; i < ListaPlikow->count(); ++i)
        wiersze << ListaPlikow->item(i)->text();
    return wiersze.join(KodowanieWierszy).trimmed();
}

// A value longer than its column would be cut by the row builder without a word, and a cut
// address or path runs a different request or folder than the one typed.
bool TfRekord::SprawdzDlugosci()
{
    auto bezDwukropka = [](const QString &t) {
        QString s = t.trimmed();
        if (s.endsWith(QLatin1Char(':')))
            s.chop(1);
        return s;
    };
    // Only the target field that will be saved is measured; a long text left in the other one must
    // not block the save.
    QLineEdit *cel = PoleCelFilePokazane() ? ECelFile : ECel;
    const struct
    {
        QLineEdit *Pole;
        const char *Kolumna;
        QString Nazwa;
    } pola[] = {
        {ENazwa, "nazwa", tr("Nazwa")},
        {EZrodlo, "zrodlo", bezDwukropka(LZrodlo->text())},
        {EPomijaj, "pomin", tr("Pomijaj pliki lub foldery")},
        {cel, "cel", bezDwukropka((cel == ECelFile ? LCelFile : LCel)->text())},
        {EStatusURL, "statusurl", tr("Adres URL wysłania statusu")},
    };
    for (const auto &p : pola) {
        const int limit = TRekordZadania::DlugoscPola(QString::fromLatin1(p.Kolumna));
        const qsizetype dlugosc = p.Pole->text().trimmed().size();
        // A limit of 0 or less switches the check off for that column.
        if (limit > 0 && dlugosc > limit) {
            Komunikat(tr("Pole „%1” może mieć najwyżej %2 znaków, a ma %3. Skróć je: dłuższa "
                         "wartość nie zmieści się w bazie zadań.")
                          .arg(p.Nazwa)
                          .arg(limit)
                          .arg(dlugosc));
            // The fields are on the basic page, which may be behind the code page, so it comes to
            // the front before the focus moves.
            Strony->setCurrentWidget(StronaPodstawowe);
            p.Pole->setFocus();
            // The cursor lands at the limit: with 50 allowed and 53 typed it stands after the 50th
            // character, and the last three are what must go.
            p.Pole->setCursorPosition(limit);
            return false;
        }
    }
    return true;
}

// The pings are sent over HTTP only; the status address is kept as typed unless it cannot
// be an address at all.
bool TfRekord::SprawdzAdresy()
{
    static const QRegularExpression odstep(QStringLiteral("\\s"));
    const QString ping = EPing->text().trimmed();
    const QUrl url(ping, QUrl::StrictMode);
    const QString schemat = url.scheme().toLower();
    const bool pingDobry = ping.isEmpty()
                           || (url.isValid() && !url.host().isEmpty() && !ping.contains(odstep)
                               && (schemat == QLatin1String("http") || schemat == QLatin1String("https")));
    const QString status = EStatusURL->text().trimmed();
    QLineEdit *pole = nullptr;
    if (!pingDobry) {
        Komunikat(tr("Adres pingów „%1” nie jest adresem http:// ani https://. Wpisz pełny adres, "
                     "np. https://monitor.example/ping/kopia, albo zostaw pole puste.")
                      .arg(ping));
        // One pointer serves both checks: it tells which field to select below, and null means
        // both passed. The ping comes first, so a bad status address is reported only once the
        // ping is right.
        pole = EPing;
    } else if (status.contains(odstep)) {
        Komunikat(tr("Adres URL wysłania statusu „%1” nie jest adresem: adres nie zawiera spacji. "
                     "Wpisz pełny adres, np. https://serwer.example/status, albo zostaw pole puste.")
                      .arg(status));
        pole = EStatusURL;
    }
    if (!pole)
        return true;
    Strony->setCurrentWidget(StronaPodstawowe);
    pole->setFocus();
    pole->selectAll();
    return false;
}

// Applies two rules of different weight: a target inside a source is refused, while a missing
// source folder is only a question, and the user may save anyway. Types whose source is not a
// folder pass at once.
bool TfRekord::SprawdzFoldery()
{
    const TUkladTypu u = TUkladTypu::DlaTypu(WybranyTyp());
    if (!u.Zrodlo || !u.ZrodloFolder)
        return true;
    if (u.Cel) {
        // The source field counts beside the listed folders, because a folder typed there but not
        // added is saved with the task as well.
        QStringList zrodla{EZrodlo->text()};
        if (u.ListaFolderow)
            for (int i = 0; i < ListaPlikow->count(); ++i)
                zrodla << ListaPlikow->item(i)->text();
        for (const QString &z : zrodla) {
            if (TSciezki::CelWZrodle(z, ECel->text())) {
                Komunikat(tr("Folder docelowy nie może być folderem źródłowym lub jego podfolderem."));
                Strony->setCurrentWidget(StronaPodstawowe);
                ECel->setFocus();
                return false;
            }
        }
    }
    // Only the field is tested for existence, not the rows of the list, and an empty field raises
    // no question.
    const QString zrodlo = EZrodlo->text().trimmed();
    if (!zrodlo.isEmpty() && !QFileInfo(zrodlo).isDir()) {
        const int odp = BinMessageBox(tr("Folder źródłowy nie istnieje. Zapisać mimo to?"), tr("Uwaga"), 52,
                                      tr("Brak folderu"), false, false);
        // Any answer other than yes keeps the dialog open, with the focus on the source.
        if (odp != OdpTak) {
            Strony->setCurrentWidget(StronaPodstawowe);
            EZrodlo->setFocus();
            return false;
        }
    }
    return true;
}

// Two tasks that write under the same name into the same folder overwrite (or, with the
// archive limit, delete) each other's copies.
bool TfRekord::SprawdzInneZadania(int typ)
{
    const TUkladTypu u = TUkladTypu::DlaTypu(typ);
    // Both sides are compared in cleaned form, paths through Czysta and names through
    // NazwaBezpieczna, so two spellings that these reduce to the same text count as a clash.
    const QString cel = TSciezki::Czysta(ECel->text());
    if (!u.Cel || cel.isEmpty())
        return true;
    const QString nazwa = TRekordZadania::NazwaBezpieczna(ENazwa->text().trimmed());
    std::vector<TBazaZadan::TWierszListy> lista;
    // If the list cannot be read, a clash cannot be ruled out, so the save is refused after the
    // message.
    try {
        lista = TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Lista();
    } catch (const std::exception &e) {
        Komunikat(QString::fromUtf8(e.what()));
        return false;
    }
    for (const TBazaZadan::TWierszListy &w : lista) {
        // Without the id test an edited task would clash with its own stored row. Tasks of types
        // without a target write to no folder of this kind and are left out.
        if (w.id == fID || !TUkladTypu::DlaTypu(w.typ).Cel)
            continue;
        if (TRekordZadania::NazwaBezpieczna(w.nazwa.trimmed()) == nazwa && TSciezki::Czysta(w.cel) == cel) {
            Komunikat(tr("Inne zadanie zapisuje już do tego folderu pod tą samą nazwą (%1, ID %2). "
                         "Zmień nazwę albo folder docelowy.")
                          .arg(w.nazwa.trimmed(), w.id));
            Strony->setCurrentWidget(StronaPodstawowe);
            ENazwa->setFocus();
            return false;
        }
    }
    return true;
}

// Asks for a confirmation, with the action and its time, when the type's row names a system
// action; the other types pass without a question. The second button is the default, so a quick
// Enter does not take the first one.
bool TfRekord::PotwierdzAkcjeSystemowa(int typ)
{
    const TKody::TTyp *t = TKody::Typ(typ);
    if (!t || !t->Czynnosc)
        return true;
    const QString czynnosc = tr(t->Czynnosc);
    const QString kiedy = EData->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const int odp = BinMessageBox(tr("Zadanie %1 o %2. Zapisać?").arg(czynnosc, kiedy), tr("Uwaga"),
                                  52 | MB_DEFBUTTON2, tr("Akcja systemowa"), false, false);
    return odp == OdpTak;
}

// Checks, saves and closes. Each failed check returns with the dialog open and the focus on a
// field to correct; fTag becomes 1 only on the path that reaches accept().
void TfRekord::BtnOKClick()
{
    if (!fApp.BinDB)
        return;
    // Remembered before the checks, so the folders are offered for the next task even when this
    // save is refused.
    fApp.OpcFromFolder = EZrodlo->text();
    fApp.OpcToFolder = ECel->text();
    const int typ = WybranyTyp();
    if (typ < 0) {
        Komunikat(tr("Wybierz rodzaj zadania."));
        ETyp->setFocus();
        return;
    }
    // A generated name that was not saved goes again, so a type chosen next gets a name of its own.
    bool zapisano = false;
    const bool nazwaWygenerowana = ENazwa->text().trimmed().isEmpty();
    // The guard runs on each return below and sees the final value of zapisano through its
    // reference. A name typed by the user is never cleared by it.
    const auto cofnijNazwe = qScopeGuard([&] {
        if (nazwaWygenerowana && !zapisano)
            ENazwa->clear();
    });
    if (nazwaWygenerowana)
        ENazwa->setText(TKody::Wyswietlana(TKody::TypNazwaEdytora(typ)) + QStringLiteral(" - ")
                        + ECykl->currentText());
    // The conditions stop at the first failure, so one message appears at a time, and the question
    // about a system action comes last, once the fields have passed. A generated name is already
    // in its field here and is checked like a typed one.
    if (!SprawdzDlugosci() || !SprawdzAdresy() || !SprawdzFoldery() || !SprawdzInneZadania(typ)
        || !PotwierdzAkcjeSystemowa(typ))
        return;
    // Both conditions are needed: the switch may still be on in a group hidden after the type was
    // changed, and it must not count then.
    const bool szyfr = Kompresja(typ) && GbSzyfrowanie->Wlaczone();
    if (szyfr && !GbSzyfrowanie->Blad().isEmpty()) {
        Komunikat(GbSzyfrowanie->Blad());
        GbSzyfrowanie->EHaslo->setFocus();
        return;
    }
    const bool kopia = !GbKopia->isHidden();
    if (kopia && !GbKopia->Blad().isEmpty()) {
        Komunikat(GbKopia->Blad());
        GbKopia->EAdres->setFocus();
        return;
    }
    // An empty description means that the date needs no question; whether a past date does depends
    // on the cycle, the tolerance and the rule for overdue tasks.
    const QString wsteczna =
        TZadanie::OpisDatyWstecznej(EData->dateTime(), WybranyCykl(), fApp.OpcTolerancja.load(),
                                    TZadanie::RegulaZaleglych(fApp.OpcZalegle.load(), typ));
    if (!wsteczna.isEmpty()) {
        const int odp = BinMessageBox(wsteczna + tr(" Jesteś pewien?"), tr("Uwaga"), 52, tr("Data wsteczna"),
                                      true, false);
        if (odp == OdpNie)
            return;
    }
    TRekordZadania r;
    r.id = fID.toLongLong();
    r.nazwa = ENazwa->text().trimmed();
    r.dt = TDataTekst::Tekst(EData->dateTime());
    r.cykl = WybranyCykl();
    r.typ = typ;
    r.zrodlo = EZrodlo->text().trimmed();
    // Same choice of field as in SprawdzDlugosci, so the text that was measured is the one saved.
    r.cel = (PoleCelFilePokazane() ? ECelFile : ECel)->text().trimmed();
    r.zrodlo_lista = ZrodloLista();
    r.pomin = EPomijaj->text();
    r.kodbat = EEdytor->text().trimmed();
    r.statusurl = EStatusURL->text().trimmed();
    r.czas_waznosci =
        EOlderThan->currentIndex() < 0 ? QStringLiteral("0") : EOlderThan->currentData().toString().trimmed();
    try {
        // The row and its options belong to one transaction, which is confirmed only after the
        // last option, so a failure on the way does not confirm a task with half its settings.
        TTransakcja transakcja(*fApp.BinDB);
        // The returned id must be used from here on: for a new task r.id is 0, and options or
        // secrets stored under it would belong to no task.
        const qint64 id = TBazaZadan(*fApp.BinDB, fApp.IDSYSTEMU).Zapisz(r);
        ZapiszOpcjeZadania(id);
        TOpcjeZadan opcje(*fApp.BinDB, fApp.IDSYSTEMU);
        // When the task has no copy group, the options of a fresh, untouched group are written in
        // its place, so settings from an earlier compression type do not stay with the task.
        const std::map<QString, QString> zdalne = kopia ? GbKopia->Opcje() : TKopiaPozaKomputerem().Opcje();
        for (const auto &[klucz, wartosc] : zdalne)
            opcje.Zapisz(id, klucz, wartosc);
        // Off is stored as an empty text; Wprowadz treats only "1" as on.
        opcje.Zapisz(id, TKompresja::KluczSzyfrowania, szyfr ? QStringLiteral("1") : QString());
        transakcja.Zatwierdz();
        // The secret store is outside the database transaction, so it changes only after the
        // commit. If it refuses, the user is told, but the task stays saved and the dialog closes.
        TSekrety sekrety(fApp.SciezkaUstawien());
        const QString klucz = TCelZdalny::KluczSekretu(fApp.IDSYSTEMU, id);
        // Three cases: with the copy off, a stored password is removed, if there was one; with it
        // on and the field empty, the stored one stays; with a new one typed, it is written. The
        // first and last can fail, and Blad() then gives the reason.
        const bool zapisane = !kopia || !GbKopia->Wlaczona()
                                  ? !GbKopia->MaZapisaneHaslo() || sekrety.Usun(klucz)
                              : GbKopia->NoweHaslo().isEmpty() ? true
                                                               : sekrety.Zapisz(klucz, GbKopia->NoweHaslo());
        if (!zapisane)
            Komunikat(tr("Zadanie zapisano, ale nie hasło serwera: %1").arg(sekrety.Blad()));
        // The archive password goes to the secret store, never into data.db.
        const QString kluczArchiwum = TKompresja::KluczHasla(fApp.IDSYSTEMU, id);
        // The same three cases for the archive password, under its own key. Usun is not called
        // when the task had no stored password.
        const bool hasloZapisane = !szyfr ? !GbSzyfrowanie->MaZapisaneHaslo() || sekrety.Usun(kluczArchiwum)
                                   : GbSzyfrowanie->NoweHaslo().isEmpty()
                                       ? true
                                       : sekrety.Zapisz(kluczArchiwum, GbSzyfrowanie->NoweHaslo());
        if (!hasloZapisane)
            Komunikat(tr("Zadanie zapisano, ale nie hasło archiwum: %1").arg(sekrety.Blad()));
    } catch (const std::exception &e) {
        // The dialog stays open with everything the user typed.
        Komunikat(QString::fromUtf8(e.what()));
        return;
    }
    // Set before the function ends, so the guard above leaves a generated name in place.
    zapisano = true;
    fTag = 1;
    accept();
}

void TfRekord::BtnAnulujClick()
{
    fTag = 0;
    reject();
}

// Recolours the code editor from the current palette. It runs once when the page is built and
// again from eventFilter when the palette changes, so it must give the same result however often
// it is called.
void TfRekord::KoloryEdytora()
{
    QsciLexer *lekser = EEdytor->lexer();
    if (!lekser)
        return;
    const QPalette p = EEdytor->palette();
    const QColor tlo = p.color(QPalette::Base);
    const bool ciemna = tlo.lightness() < 128;
    lekser->setDefaultPaper(tlo);
    lekser->setDefaultColor(p.color(QPalette::Text));
    lekser->setPaper(tlo, -1);
    for (int styl = 0; styl < 128; ++styl) {
        // A style without a description is not used by this lexer.
        if (lekser->description(styl).isEmpty())
            continue;
        // It starts from the lexer's built-in colour, not the one set last time, or each palette
        // change would mirror an already mirrored colour. In a dark palette lightness 0 becomes
        // 255 and is held to 240, 127 becomes 179, and 255 becomes 102 and is raised to 150, so
        // the text stays bright on a dark ground.
        QColor c = lekser->defaultColor(styl);
        // In a dark palette a colour keeps its hue and takes the mirrored lightness.
        if (ciemna)
            c = QColor::fromHsl(c.hslHue(), c.hslSaturation(),
                                std::clamp(255 - c.lightness() * 6 / 10, 150, 240));
        // Style 0 is plain text and follows the palette's text colour directly.
        lekser->setColor(styl == 0 ? p.color(QPalette::Text) : c, styl);
    }
    EEdytor->setMarginsBackgroundColor(p.color(QPalette::Window));
    EEdytor->setMarginsForegroundColor(p.color(QPalette::WindowText));
    EEdytor->setCaretForegroundColor(p.color(QPalette::Text));
    EEdytor->setSelectionBackgroundColor(p.color(QPalette::Highlight));
    EEdytor->setSelectionForegroundColor(p.color(QPalette::HighlightedText));
}

// Watches the code editor only. A palette change recolours it and is then passed on, while Esc is
// used up here by returning true, so the editor does not see the key.
bool TfRekord::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EEdytor && event->type() == QEvent::PaletteChange)
        KoloryEdytora();
    if (watched == EEdytor && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        BtnAnulujClick();
        return true;
    }
    return TDialogListy::eventFilter(watched, event);
}

// While the code editor has the focus Enter has to start a new line there, so it must not move on
// to the next field.
bool TfRekord::EnterPrzechodzi() const
{
    return !EEdytor->hasFocus();
}
