/*
 * Runs the update check from start to finish on the caller's timer. Tik starts a worker thread,
 * whose answer returns through a queued signal and is stored as lines in the caller's list; a
 * later tick turns those lines into actions and carries them out one by one. Notices and questions
 * open modal windows, so timer ticks can re-enter while an action is still running, and a flag
 * turns them away. An accepted automatic update goes through DownloadAndExecute twice, for the
 * installer and for its signature, and ends by replacing the running process.
 */
#include "ui/update/Aktualizacje.h"

#include "WersjaProgramu.h"
#include "platform/Polaczenie.h"
#include "platform/Powloka.h"
#include "platform/Wersja.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"
#include "ui/common/MessageBox.h"
#include "ui/update/fAutoPobieranie.h"
#include "ui/update/fKomunikat.h"
#include "update/Instalator.h"
#include "update/OdpowiedzSerwera.h"
#include "update/PodpisCyfrowy.h"
#include "update/Watek.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <exception>

namespace {

const QString TytulProgramu = QStringLiteral(TORMELIN_TYTUL);

// A flag that is set for the life of a scope.
struct TFlaga
{
    explicit TFlaga(bool &F) : fF(F) { fF = true; }
    // Clears the flag on every way out of the scope, an early return or an exception included. It
    // writes false rather than the earlier value, so two of these on the same flag must not be
    // nested.
    ~TFlaga() { fF = false; }
    bool &fF;
};

} // namespace

TAktualizacje::THaki &TAktualizacje::Haki()
{
    // Built on the first call and returned by reference, so a hook assigned by a caller stays
    // replaced for the whole process. The initialisers are positional and must keep the field
    // order of THaki.
    static THaki H{
        [] { return IsConnect(); },
        [](const QUrl &Url) { QDesktopServices::openUrl(Url); },
        [](const QString &Plik) { return TPowloka::Otworz(Plik); },
        [] { std::_Exit(0); },
    };
    return H;
}

TAktualizacje::TAktualizacje(QWidget *Glowny, QStringList &DaneKontroli, const QString &PlikUstawien,
                             const QString &FolderDanych, QObject *parent)
    : QObject(parent), fGlowny(Glowny), fDaneKontroli(DaneKontroli), fPlikUstawien(PlikUstawien),
      fFolderDanych(FolderDanych)
{
    // The folder is later joined to relative targets by plain concatenation, so it has to end with
    // a slash; an empty one stays empty.
    if (!fFolderDanych.isEmpty() && !fFolderDanych.endsWith(QLatin1Char('/')))
        fFolderDanych += QLatin1Char('/');
}

TAktualizacje::~TAktualizacje()
{
    // The QPointer is null before the first check and after the thread object has been deleted, so
    // it has to be tested first.
    if (Watek)
        Watek->Zatrzymaj();
}

QString TAktualizacje::Ustawienie(bool Klucz) const
{
    // The file is read anew on each call. If reading throws, the address falls back to its
    // default, so the check still runs, while the key becomes empty, which makes AutoPobieranie
    // leave the installation to the user.
    try {
        const TIniFile Ini(fPlikUstawien, QString(), TIniFile::TylkoOdczyt);
        return TUstawienia::Czytaj(Ini, Klucz ? TUstawienia::UpdatePublicKey : TUstawienia::UpdateURL)
            .trimmed();
    } catch (const std::exception &) {
        return Klucz ? QString() : TUstawienia::UpdateURL.Domyslna;
    }
}

void TAktualizacje::Informacja(const QString &Tekst) const
{
    AMessageBox(Tekst, TytulProgramu, MB_OK | MB_ICONWARNING);
}

int TAktualizacje::Tik(int Tag)
{
    if (fWObsludze)
        return Tag;
    if (Tag == 4 && !fSprawdzono) {
        // Set before the connection test, so a computer that is offline at tick 4 gets no second
        // attempt from this object.
        fSprawdzono = true;
        // An empty UpdateURL (a distribution's package, an administrator's file) switches it off.
        if (Haki().IsConnect() && !Ustawienie(false).isEmpty())
            Sprawdz();
    }
    if (Tag >= 6 && Tag <= 19 && !fObsluzona && !fDaneKontroli.isEmpty()) {
        // Set before the work starts, so an answer whose handling fails is not tried again on the
        // next tick.
        fObsluzona = true;
        ObsluzOdpowiedz();
        return 20;
    }
    return Tag;
}

void TAktualizacje::Sprawdz()
{
    auto *W = new TWatek(Ustawienie(false), __Wersja(false), this);
    // The queued connection makes the slot run in this object's thread, where the list is also
    // read. It is made before start, so no answer can be missed.
    connect(W, &TWatek::Odpowiedz, this, &TAktualizacje::Odpowiedz, Qt::QueuedConnection);
    Watek = W;
    W->start();
}

void TAktualizacje::Odpowiedz(const QString &S)
{
    fDaneKontroli = TOdpowiedzSerwera::DaneKontroli(S);
    emit OdpowiedzOdebrana();
}

void TAktualizacje::ObsluzOdpowiedz()
{
    const TFlaga WObsludze(fWObsludze);
    try {
        for (const TAkcjaSerwera &A : TOdpowiedzSerwera::Interpretuj(fDaneKontroli)) {
            switch (A.Typ) {
            case TAkcjaSerwera::UstawIP:
                PobranyIP = A.Tekst;
                break;
            case TAkcjaSerwera::UstawWersje:
                PobranyVersion = A.Tekst;
                break;
            case TAkcjaSerwera::UstawLink:
                PobranyLink = A.Tekst;
                break;
            case TAkcjaSerwera::NowaWersja:
                if (AMessageBox(tr("Dostępna jest nowa (") + A.Tekst
                                    + tr(") wersja programu. \r\nCzy chcesz ją pobrać?"),
                                tr("Nowe aktualizacje"), MB_YESNO | MB_ICONWARNING)
                    == OdpTak) {
                    // The link comes from the network: only a web page is opened, never a
                    // local program.
                    const QUrl Link(A.Adres.trimmed());
                    if (TfKomunikat::AdresStrony(Link))
                        Haki().OtworzAdres(Link);
                }
                break;
            case TAkcjaSerwera::AutoAktualizacja:
                if (BinMessageBox(A.Tekst, A.Tytul, MB_YESNO, A.Tytul, true, false) == OdpTak) {
                    AutoPobieranie(A.Adres);
                    // Accepting the update drops the actions still waiting; after a refusal the
                    // loop goes on to the next one.
                    return;
                }
                break;
            case TAkcjaSerwera::Komunikat:
                PokazKomunikat(A.Parametry);
                break;
            }
        }
    } catch (const std::exception &E) {
        AMessageBox(QString::fromUtf8(E.what()), TytulProgramu, MB_OK | MB_ICONERROR);
    }
}

void TAktualizacje::PokazKomunikat(const QStringList &L)
{
    if (L.isEmpty())
        return;
    auto *K = new TfKomunikat(fGlowny);
    K->Otworz(L.at(0));
    // Gives 0 for a missing, non-numeric, zero or negative entry, and 0 means the window keeps its
    // current size. With "800" at index 1 and nothing after it, the width becomes 800 and the
    // height stays.
    const auto Liczba = [&L](int I) {
        bool Ok = false;
        const int N = L.size() > I ? L.at(I).trimmed().toInt(&Ok) : 0;
        return Ok && N > 0 ? N : 0;
    };
    const int Szer = Liczba(1);
    const int Wys = Liczba(2);
    K->resize(Szer > 0 ? Szer : K->width(), Wys > 0 ? Wys : K->height());
    const bool Maks = L.size() > 3 && L.at(3) == QLatin1String("true");
    // Modal is the default: only the exact text "false" turns it off, just as only the exact
    // "true" maximises.
    const bool Modalne = !(L.size() > 4 && L.at(4) == QLatin1String("false"));
    if (Maks)
        K->setWindowState(K->windowState() | Qt::WindowMaximized);
    if (Modalne) {
        K->exec();
        // A modal window is deleted here once exec returns; a modeless one outlives this call and
        // deletes itself on close.
        delete K;
    } else {
        K->setAttribute(Qt::WA_DeleteOnClose);
        K->show();
    }
}

bool TAktualizacje::DownloadAndExecute(const QString &S, bool Run)
{
    // The split is at the first "#", so the address part cannot contain one. With the data folder
    // "/d/", "A#x.bin" downloads A to "/d/x.bin".
    const qsizetype Hash = S.indexOf(QLatin1Char('#'));
    if (Hash < 0)
        return false;
    const QString Adres = S.left(Hash);
    QString Cel = S.mid(Hash + 1);
    if (!QDir::isAbsolutePath(Cel))
        Cel = fFolderDanych + Cel;
    bool Wynik = false;
    if (!QFileInfo::exists(Cel)) {
        TfAutoPobieranie Okno(fFolderDanych, fGlowny);
        const QString Opis = tr("Pobieranie pliku: ") + QFileInfo(Cel).fileName();
        Okno.setWindowTitle(Opis);
        Okno.UstawKomentarz(Opis);
        Okno.URL = Adres;
        Okno.LOCAL = Cel;
        Okno.exec();
        Wynik = Okno.Tag() == 1;
    }
    // Independent of Wynik: a file that was already there is opened too, although the result stays
    // false.
    if (Run && QFileInfo::exists(Cel)) {
        const QString Blad = Haki().Uruchom(Cel);
        if (!Blad.isEmpty())
            Informacja(Blad);
    }
    return Wynik;
}

void TAktualizacje::AutoPobieranie(const QString &URL)
{
    const QString Folder = TInstalator::FolderAktualizacji();
    QDir().mkpath(Folder);
    const QString Instalator = TInstalator::Sciezka(Folder, URL);
    const QString Podpis = Instalator + QStringLiteral(".sig");
    // Leftovers must go first, because DownloadAndExecute skips a target that exists and returns
    // false, which would end the update here or reject it at the signature step.
    QFile::remove(Instalator);
    QFile::remove(Podpis);

    if (!DownloadAndExecute(URL + QLatin1Char('#') + Instalator, false) || !QFileInfo::exists(Instalator))
        return;

    // Downloaded code runs only with the maker's signature; without a key to check it
    // against, the user installs the file by hand.
    const QString Klucz = Ustawienie(true);
    if (Klucz.isEmpty()) {
        Informacja(tr("Nowa wersja programu została pobrana do folderu:\r\n")
                   + QDir::toNativeSeparators(Folder)
                   + tr("\r\nProgram nie ma klucza do sprawdzenia jej podpisu, dlatego nie uruchomi "
                        "jej sam. Zainstaluj ją ręcznie."));
        // Without a key the installer is kept and its folder shown, unlike the rejections below,
        // which delete it.
        Haki().OtworzAdres(QUrl::fromLocalFile(Folder));
        return;
    }
    const auto Odrzuc = [&](const QString &Powod) {
        QFile::remove(Instalator);
        QFile::remove(Podpis);
        Informacja(Powod + tr("\r\nPobrany plik został usunięty i nie zostanie uruchomiony."));
    };
    if (!DownloadAndExecute(TInstalator::AdresPodpisu(URL) + QLatin1Char('#') + Podpis, false)) {
        Odrzuc(tr("Nie udało się pobrać podpisu aktualizacji."));
        return;
    }
    QByteArray Sig;
    QFile F(Podpis);
    // If the file cannot be opened, Sig stays empty and the check below decides; at most 4096
    // bytes are read.
    if (F.open(QIODevice::ReadOnly))
        Sig = F.read(4096);
    // Closed before the removals below, since Windows may refuse to delete an open file.
    F.close();
    switch (TPodpisCyfrowy::Sprawdz(Instalator, Sig, Klucz)) {
    case TPodpisCyfrowy::TWynik::Poprawny:
        break;
    case TPodpisCyfrowy::TWynik::ZlyKlucz:
        Odrzuc(tr("Klucz publiczny aktualizacji (UpdatePublicKey w config.ini) jest nieprawidłowy."));
        return;
    case TPodpisCyfrowy::TWynik::BladPliku:
        Odrzuc(tr("Nie można odczytać pobranego pliku."));
        return;
    // Any result not named above is a rejection, so a value added to the enum later cannot lead to
    // a start by accident.
    default:
        Odrzuc(tr("Podpis pobranej aktualizacji jest nieprawidłowy."));
        return;
    }
    QFile::remove(Podpis);
    if (!TInstalator::UstawUruchamialny(Instalator)) {
        Informacja(tr("Nie można uruchomić pliku:\r\n") + Instalator);
        return;
    }
    const QString Blad = Haki().Uruchom(Instalator);
    if (!Blad.isEmpty()) {
        Informacja(Blad);
        return;
    }
    // Reached only when the start reported no error. The default hook calls _Exit, which skips
    // destructors and exit handlers, so anything to be saved must be written before this point.
    Haki().ZakonczProces();
}
