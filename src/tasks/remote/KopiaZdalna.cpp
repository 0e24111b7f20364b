/*
 * Brings a task's remote folder in line with its local archives, and tries out a destination with
 * a small file. A run lists the server, sends and checks the missing archives, then deletes the
 * oldest ones beyond the limit; a failed listing or upload ends it before that last stage. Network
 * steps of a run go through one retry helper, whose notes collect in Uwagi. The destination itself
 * is put together from the task's options and the secret store.
 */
#include "tasks/remote/KopiaZdalna.h"

#include "platform/LicznikPostepu.h"
#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/remote/KlientZdalny.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <memory>

#include <openssl/evp.h>

namespace {

using TWynikKroku = TKlientZdalny::TWynik;

// Waits Ms unless a stop is asked for meanwhile; false then.
bool Czekaj(int Ms, const std::function<bool()> &Przerwij)
{
    QDeadlineTimer Koniec(Ms);
    while (!Koniec.hasExpired()) {
        if (Przerwij && Przerwij())
            return false;
        // Sleeping in slices of at most 100 ms keeps a stop from waiting out a long pause; 250 ms
        // become about 100, 100 and 50. The lower bound of 1 covers a deadline that passes between
        // the loop's test and this line.
        QThread::msleep(static_cast<unsigned long>(std::clamp<qint64>(Koniec.remainingTime(), 1, 100)));
    }
    // Asked once more for a stop that came during the last slice, or when Ms is 0.
    return !(Przerwij && Przerwij());
}

// Runs Krok, again after each pause while it fails for the network's sake.
TWynikKroku ZPonowieniem(const TKopiaZdalna::TDane &D, const std::function<TWynikKroku()> &Krok,
                         QStringList &Uwagi, const QString &Co)
{
    TWynikKroku R = Krok();
    // Each pause allows one more attempt: two pauses mean at most three calls of Krok, an empty
    // list means one. A failure without Ponow leaves the loop at once.
    for (std::size_t i = 0; !R.Ok() && R.Ponow && i < D.Cel.PauzyMs.size(); ++i) {
        Uwagi << QStringLiteral("%1: %2 Ponowna próba %3 z %4.")
                     .arg(Co, R.Blad)
                     .arg(i + 1)
                     .arg(D.Cel.PauzyMs.size());
        // The result given for a stop has Ponow unset and replaces the network error.
        if (!Czekaj(D.Cel.PauzyMs[i], D.Przerwij))
            return TWynikKroku::Porazka(QStringLiteral("Przerwano"));
        R = Krok();
    }
    return R;
}

// SHA-256 through libcrypto, which uses the processor's SHA instructions where there are any.
bool Skroty(const QString &Plik, TKlientZdalny::TSkrot &S, const std::function<bool()> &Przerwij,
            QString &Blad)
{
    // Fills only Sha256; Md5 stays empty. S is written after the whole file has been read, so a
    // failure leaves it as it was.
    QFile F(Plik);
    if (!F.open(QIODevice::ReadOnly)) {
        Blad = QStringLiteral("Nie można otworzyć archiwum %1: %2").arg(Plik, F.errorString());
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!Ctx || EVP_DigestInit_ex(Ctx.get(), EVP_sha256(), nullptr) != 1) {
        Blad = QStringLiteral("Nie można obliczyć sumy SHA-256.");
        return false;
    }
    QByteArray Bufor(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 N = F.read(Bufor.data(), Bufor.size());
        // Kept apart from the end of file (0), or a read error would yield a digest of only part
        // of the archive.
        if (N < 0) {
            Blad = QStringLiteral("Nie można odczytać archiwum %1: %2").arg(Plik, F.errorString());
            return false;
        }
        if (N == 0)
            break;
        EVP_DigestUpdate(Ctx.get(), Bufor.constData(), static_cast<size_t>(N));
        if (Przerwij && Przerwij()) {
            Blad = QStringLiteral("Przerwano");
            return false;
        }
    }
    unsigned char Wynik[EVP_MAX_MD_SIZE];
    unsigned int Dlugosc = 0;
    EVP_DigestFinal_ex(Ctx.get(), Wynik, &Dlugosc);
    // Raw bytes, 32 of them for SHA-256, not hex text.
    S.Sha256 = QByteArray(reinterpret_cast<const char *>(Wynik), static_cast<qsizetype>(Dlugosc));
    return true;
}

} // namespace

TKopiaZdalna::TWynik TKopiaZdalna::Wykonaj(const TDane &D)
{
    // On a failure or a stop W still carries the names already sent and deleted, so Blad does not
    // mean that nothing was done.
    TKopiaZdalna::TWynik W;
    const QString Przedrostek = QStringLiteral("Kopia poza komputerem (%1): ").arg(D.Cel.Opis());
    QString Blad;
    const auto Klient = TKlientZdalny::Utworz(D.Cel, Blad);
    if (!Klient) {
        W.Blad = Przedrostek + Blad;
        return W;
    }
    // Only the file-name part: a prefix of /kopie/dom- gives dom-, by which CzasArchiwum() is
    // asked about names on the server.
    const QString Poczatek = QFileInfo(D.Prefiks).fileName();
    // Called after a retried listing or upload and before R is examined, so that an interrupted
    // step is reported as a stop and not as a server error.
    auto Stop = [&] {
        if (D.Przerwij && D.Przerwij()) {
            W.Przerwano = true;
            W.Blad = QStringLiteral("Przerwano");
            return true;
        }
        return false;
    };

    std::vector<TKlientZdalny::TPlik> Zdalne;
    TWynikKroku R = ZPonowieniem(
        D, [&] { return Klient->Lista(Zdalne); }, W.Uwagi, QStringLiteral("Odczyt listy plików na serwerze"));
    if (Stop())
        return W;
    if (!R.Ok()) {
        W.Blad = Przedrostek + R.Blad;
        return W;
    }
    QSet<QString> NaSerwerze;
    for (const auto &P : Zdalne) {
        // A temporary file of this task's earlier upload that a stop or a cut line left there
        // (some servers keep the part of an interrupted PUT).
        if (P.Nazwa.startsWith(QLatin1Char('.')) && P.Nazwa.endsWith(QLatin1String(".part"))
            && TKompresja::CzasArchiwum(P.Nazwa.mid(1).chopped(5), Poczatek)) {
            // The test above drops the dot and the five characters of the ending, so .X.part is
            // judged as X. A leftover that cannot be deleted does not fail the run; its name just
            // stays in the set.
            if (Klient->Usun(P.Nazwa).Ok())
                continue;
        }
        NaSerwerze.insert(P.Nazwa);
    }

    // Only the archives the server is to keep are worth sending.
    QStringList Lokalne = TKompresja::Archiwa(D.Prefiks);
    // The cut relies on the list being newest first: with ten local archives and a limit of 3,
    // only the first three are considered. A limit of 0 sends them all.
    if (D.Cel.Zachowaj > 0 && Lokalne.size() > D.Cel.Zachowaj)
        Lokalne = Lokalne.mid(0, D.Cel.Zachowaj);
    QStringList Brakujace;
    // Missing is decided by file name alone, which is why an archive left unsent by an earlier
    // failure is picked up by the next run.
    for (const QString &L : std::as_const(Lokalne))
        if (!NaSerwerze.contains(QFileInfo(L).fileName()))
            Brakujace << L;
    if (D.Postep && !Brakujace.isEmpty()) {
        qint64 Razem = 0;
        for (const QString &L : std::as_const(Brakujace))
            Razem += QFileInfo(L).size();
        // The counter may already hold totals from earlier work, so these are added to them.
        const TLicznikPostepu::TStan S = D.Postep->Stan();
        D.Postep->UstawRazem(S.BajtyRazem + Razem, S.PlikiRazem + Brakujace.size());
    }

    for (const QString &L : std::as_const(Brakujace)) {
        const QString Nazwa = QFileInfo(L).fileName();
        const qint64 Rozmiar = QFileInfo(L).size();
        if (D.Postep)
            D.Postep->Plik(QStringLiteral("%1 → %2").arg(L, D.Cel.Opis()).toStdString());
        TKlientZdalny::TSkrot Skrot;
        // Computed once per archive, outside the retries, because it reads the whole file; clients
        // that do not use the digest skip that pass.
        if (Klient->UzywaSkrotu() && !Skroty(L, Skrot, D.Przerwij, Blad)) {
            if (Stop())
                return W;
            W.Blad = Przedrostek + Blad;
            return W;
        }
        TKlientZdalny::TWysylanie Wys;
        Wys.Przerwij = D.Przerwij;
        Wys.Postep = D.Postep;
        // Lives outside the lambda so that it survives from one attempt to the next.
        int Proba = 0;
        R = ZPonowieniem(
            D,
            [&] {
                // A retry sends the whole file again: the total grows by what the last try sent.
                if (Proba++ > 0 && D.Postep) {
                    const TLicznikPostepu::TStan S = D.Postep->Stan();
                    D.Postep->UstawRazem(S.BajtyRazem + Rozmiar, S.PlikiRazem);
                }
                // Sending and checking form one step, so a check that fails with Ponow set repeats
                // both.
                TWynikKroku U = Klient->Wyslij(L, Nazwa, Skrot, Wys);
                if (U.Ok())
                    U = Klient->Sprawdz(Nazwa, Rozmiar, Skrot);
                return U;
            },
            W.Uwagi, QStringLiteral("Wysyłanie %1").arg(Nazwa));
        if (Stop())
            return W;
        // The first archive that fails ends the run: later ones are not tried and no old archive
        // is deleted.
        if (!R.Ok()) {
            W.Blad = Przedrostek
                     + QStringLiteral("%1: %2 Archiwum zostało na dysku; następne wykonanie wyśle je "
                                      "ponownie.")
                           .arg(Nazwa, R.Blad);
            return W;
        }
        if (D.Postep)
            D.Postep->PlikGotowy();
        W.Wyslane << Nazwa;
        // Lets the deletion below count the new archives without listing the server again.
        NaSerwerze.insert(Nazwa);
    }

    if (D.Cel.Zachowaj <= 0)
        return W;
    struct TZdalne
    {
        QString Nazwa;
        qint64 Czas;
    };
    std::vector<TZdalne> Zadania;
    // Names that CzasArchiwum() does not recognise are left out here and so cannot be deleted
    // below.
    for (const QString &N : std::as_const(NaSerwerze))
        if (const auto Czas = TKompresja::CzasArchiwum(N, Poczatek))
            Zadania.push_back({N, *Czas});
    std::sort(Zadania.begin(), Zadania.end(), [](const TZdalne &A, const TZdalne &B) {
        // Newest first. The name settles equal times, since a QSet gives its elements in no fixed
        // order.
        return A.Czas != B.Czas ? A.Czas > B.Czas : A.Nazwa > B.Nazwa;
    });
    // Starts just past the archives to keep: with a limit of 3 and five archives, indexes 3 and 4,
    // the two oldest, are deleted.
    for (std::size_t i = static_cast<std::size_t>(D.Cel.Zachowaj); i < Zadania.size(); ++i) {
        if (Stop())
            return W;
        R = ZPonowieniem(
            D, [&] { return Klient->Usun(Zadania[i].Nazwa); }, W.Uwagi,
            QStringLiteral("Usuwanie %1").arg(Zadania[i].Nazwa));
        if (!R.Ok()) {
            W.Blad =
                Przedrostek
                + QStringLiteral("nie można usunąć starego archiwum %1: %2").arg(Zadania[i].Nazwa, R.Blad);
            return W;
        }
        W.Usuniete << Zadania[i].Nazwa;
    }
    return W;
}

TCelZdalny TKopiaZdalna::CelZadania(TBinDatabase &DB, const TUstawieniaZadania &U, QString &Blad)
{
    Blad.clear();
    TCelZdalny C;
    TOpcjeZadan Opcje(DB, U.Ids);
    const std::map<QString, QString> O = Opcje.Wszystkie(U.Id);
    auto Wartosc = [&O](const QString &K) {
        const auto It = O.find(K);
        return It == O.end() ? QString() : It->second;
    };
    C.Adres = Wartosc(TCelZdalny::KluczAdres).trimmed();
    // No address means the task has no remote copy; the secret store is then not opened and Blad
    // stays empty.
    if (C.Adres.isEmpty())
        return C;
    C.Uzytkownik = Wartosc(TCelZdalny::KluczUzytkownik);
    bool Ok = false;
    const int Zachowaj = Wartosc(TCelZdalny::KluczZachowaj).toInt(&Ok);
    // A missing, non-numeric or negative value falls back to the task's own limit, while 0 is
    // accepted and turns deletion off.
    C.Zachowaj = Ok && Zachowaj >= 0 ? Zachowaj : U.LimitZadania;
    C.Endpoint = Wartosc(TCelZdalny::KluczEndpoint);
    C.Region = Wartosc(TCelZdalny::KluczRegion);
    C.StylSciezki = Wartosc(TCelZdalny::KluczStylSciezki) == QLatin1String("1");
    C.PlikCA = Wartosc(TCelZdalny::KluczPlikCA);
    C.Odcisk = Wartosc(TCelZdalny::KluczOdcisk);
    C.LimitKiBs = U.LimitKiBs;
    TSekrety Sekrety(U.PlikUstawien);
    // A password that is absent without a store error is no failure, and C is returned in either
    // case.
    if (const auto Haslo = Sekrety.Czytaj(TCelZdalny::KluczSekretu(U.Ids, U.Id)))
        C.Haslo = *Haslo;
    else if (!Sekrety.Blad().isEmpty())
        Blad = Sekrety.Blad();
    return C;
}

TKopiaZdalna::TProba TKopiaZdalna::SprawdzPolaczenie(const TCelZdalny &Cel)
{
    TProba P;
    QString Blad;
    const auto Klient = TKlientZdalny::Utworz(Cel, Blad);
    if (!Klient) {
        P.Blad = Blad;
        return P;
    }
    auto Koniec = [&](const QString &Co, const TWynikKroku &R) {
        // Copied before the result is looked at, because a connection refused over an unknown key
        // is just when the editor needs the key.
        P.Odcisk = Klient->OdciskSerwera;
        P.NieznanyKlucz = Klient->NieznanyKlucz;
        if (!R.Ok())
            P.Blad = Co + R.Blad;
        return P;
    };
    std::vector<TKlientZdalny::TPlik> Pliki;
    TWynikKroku R = Klient->Lista(Pliki);
    if (!R.Ok())
        return Koniec(QStringLiteral("Nie można połączyć się z serwerem ani odczytać folderu. "), R);
    P.Kroki << QStringLiteral("Połączono; w folderze jest plików: %1.").arg(Pliki.size());

    QTemporaryDir Folder;
    // 64 random bits as 16 hex digits, zero-padded, keep the name apart from files already there,
    // which Wyslij() would not replace.
    const QString Nazwa = QStringLiteral("polaczenie-%1.txt")
                              .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    const QByteArray Tresc = "Tormelin: próba połączenia " + Nazwa.toUtf8() + '\n';
    QFile F(Folder.filePath(Nazwa));
    if (!Folder.isValid() || !F.open(QIODevice::WriteOnly) || F.write(Tresc) != Tresc.size()) {
        P.Blad = QStringLiteral("Nie można przygotować pliku próbnego na tym komputerze.");
        return P;
    }
    // Flushes the text to disk before Wyslij() opens the file by its path. The temporary folder
    // must live until then and is removed on return.
    F.close();
    TKlientZdalny::TSkrot Skrot;
    Skrot.Sha256 = QCryptographicHash::hash(Tresc, QCryptographicHash::Sha256);
    Skrot.Md5 = QCryptographicHash::hash(Tresc, QCryptographicHash::Md5);
    // No stop callback and no progress counter; the steps of this test are not retried.
    R = Klient->Wyslij(F.fileName(), Nazwa, Skrot, {});
    if (R.Ok())
        R = Klient->Sprawdz(Nazwa, Tresc.size(), Skrot);
    if (!R.Ok())
        return Koniec(QStringLiteral("Połączono, ale nie można zapisać pliku na serwerze. "), R);
    P.Kroki << QStringLiteral("Zapisano plik próbny %1.").arg(Nazwa);
    QByteArray Odczyt;
    R = Klient->Pobierz(Nazwa, Odczyt);
    if (R.Ok() && Odczyt != Tresc)
        R = TWynikKroku::Porazka(QStringLiteral("Odczytana treść różni się od zapisanej."));
    // The test file is removed if possible, but the outcome is dropped so that the read error is
    // the one reported.
    if (!R.Ok()) {
        (void)Klient->Usun(Nazwa);
        return Koniec(QStringLiteral("Zapisano plik próbny, ale nie można go odczytać. "), R);
    }
    P.Kroki << QStringLiteral("Odczytano go z powrotem bez zmian.");
    R = Klient->Usun(Nazwa);
    if (!R.Ok())
        return Koniec(
            QStringLiteral("Zapisano i odczytano plik próbny, ale nie można go usunąć (usuwanie starych "
                           "archiwów nie zadziała; przy koncie tylko do zapisu ustaw „Zachowaj na "
                           "serwerze” na 0). "),
            R);
    P.Kroki << QStringLiteral("Usunięto go.");
    return Koniec(QString(), R);
}
