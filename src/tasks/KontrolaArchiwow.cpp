/*
 * Reads a compression task's archives back from the disk and keeps the verdicts in a table, looked
 * up by archive path. Sprawdz does the reading and hands its verdict to Zapisz, where the records
 * made elsewhere through ZapiszDobre and ZapiszUszkodzone also end up. SprawdzStare uses the
 * stored verdicts to choose which archives are due and runs them through Sprawdz within a time
 * limit. The error text built by BladArchiwum is stored outside this class and recognised again by
 * BladKontroli, so the two share one wording.
 */
#include "tasks/KontrolaArchiwow.h"

#include "tasks/archive/Kompresja.h"
#include "tasks/archive/SprawdzenieZip.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordZadania.h"
#include "tasks/record/SprawdzeniaArchiwow.h"
#include "tasks/record/Zegar.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

TKontrolaArchiwow::TKontrolaArchiwow(TBinDatabase &DB, const QString &Ids) : fDB(DB), fIds(Ids) {}

bool TKontrolaArchiwow::Kompresja(const TRekordZadania &R)
{
    const TKody::TTyp *T = TKody::Typ(R.typ);
    // A type code with no entry gives a null T and counts as a task without archives.
    return T && T->Praca == TKody::TPraca::Kompresja;
}

QStringList TKontrolaArchiwow::Archiwa(const TRekordZadania &R)
{
    if (!Kompresja(R))
        return {};
    QStringList L = TKompresja::Archiwa(TKompresja::Prefiks(R.typ, R.cel, R.NazwaBezpieczna()));
    // The oldest archive must come first: SprawdzStare spends its limited time from the front of
    // this list.
    std::reverse(L.begin(), L.end());
    return L;
}

TKontrolaArchiwow::TWynikArchiwum TKontrolaArchiwow::Sprawdz(qint64 Id, const QString &Archiwum,
                                                             const std::function<bool()> &Przerwij,
                                                             const std::function<void(std::uint64_t)> &Postep)
{
    const QFileInfo Plik(Archiwum);
    // Size and time are taken before the reading starts, to be compared with a fresh QFileInfo
    // afterwards.
    const qint64 RozmiarPrzed = Plik.size();
    const QDateTime CzasPrzed = Plik.lastModified();
    TSprawdzenieZip::TOpcje O;
    O.Przerwij = Przerwij;
    O.Postep = Postep;
    const TSprawdzenieZip::TWynik S = TSprawdzenieZip::Sprawdz(QFile::encodeName(Archiwum).toStdString(), O);
    TWynikArchiwum W;
    W.Archiwum = Archiwum;
    W.Dobre = S.Dobre;
    W.Przerwano = S.Przerwano;
    W.Opis = QFile::decodeName(QByteArray::fromStdString(S.Opis()));
    W.Wpisy = S.Wpisy;
    W.Bajty = S.Bajty;
    // A file replaced while it was read is not recorded as the one checked.
    const QFileInfo Po(Archiwum);
    // The caller still gets the verdict in W here; just the table stays untouched.
    if (W.Przerwano || !Po.exists() || Po.size() != RozmiarPrzed || Po.lastModified() != CzasPrzed)
        return W;
    Zapisz(Id, Archiwum, W.Dobre, W.Dobre ? QString() : W.Opis);
    return W;
}

void TKontrolaArchiwow::ZapiszDobre(qint64 Id, const QString &Archiwum)
{
    Zapisz(Id, Archiwum, true, QString());
}

void TKontrolaArchiwow::ZapiszUszkodzone(qint64 Id, const QString &Archiwum, const QString &Opis)
{
    Zapisz(Id, Archiwum, false, Opis);
}

void TKontrolaArchiwow::Zapisz(qint64 Id, const QString &Archiwum, bool Dobre, const QString &Opis)
{
    const QFileInfo F(Archiwum);
    // An archive that has disappeared has no size or time to tie the verdict to, so nothing is
    // recorded.
    if (!F.exists())
        return;
    TSprawdzeniaArchiwow::TSprawdzenie Z;
    Z.Archiwum = Archiwum;
    Z.Kiedy = TDataTekst::Tekst(TZegar::Teraz());
    Z.Rozmiar = F.size();
    Z.Czas = F.lastModified().toSecsSinceEpoch();
    Z.Dobre = Dobre;
    Z.Opis = Opis;
    TSprawdzeniaArchiwow(fDB, fIds).Zapisz(Id, Z);
}

bool TKontrolaArchiwow::Uszkodzone(const QString &Archiwum)
{
    const auto S = TSprawdzeniaArchiwow(fDB, fIds).Ostatnie(Archiwum);
    // An archive with no record is not reported as damaged.
    return S && !S->Dobre;
}

QString TKontrolaArchiwow::SprawdzStare(const TRekordZadania &R, int Dni, qint64 LimitMs,
                                        const std::function<bool()> &Przerwij)
{
    if (Dni <= 0 || !Kompresja(R))
        return QString();
    TSprawdzeniaArchiwow Tabela(fDB, fIds);
    Tabela.Uprzatnij(R.id);
    const auto Sprawdzone = Tabela.Zadania(R.id);
    // With Dni = 30, a check made 29 days ago lies after Granica and spares the archive, while one
    // made 31 days ago makes it due. A missing record, a changed file or an unreadable date makes
    // it due as well.
    const QDateTime Granica = TZegar::Teraz().addDays(-Dni);
    QStringList Nalezne;
    for (const QString &A : Archiwa(R)) {
        const auto It = Sprawdzone.find(A);
        if (It != Sprawdzone.end() && TSprawdzeniaArchiwow::TenSamPlik(It->second)) {
            const auto Kiedy = TDataTekst::Odczytaj(It->second.Kiedy);
            if (Kiedy && *Kiedy > Granica)
                continue;
        }
        Nalezne << A;
    }
    QElapsedTimer Zegar;
    Zegar.start();
    QString Blad;
    int Uszkodzonych = 0;
    bool Pierwsze = true;
    for (const QString &A : Nalezne) {
        // The limit is not consulted before the first archive, so a run gets at least one done
        // even with a tiny LimitMs. Przerwij stops the first one too.
        if ((!Pierwsze && Zegar.elapsed() >= LimitMs) || (Przerwij && Przerwij()))
            break;
        const bool Calosc = Pierwsze;
        Pierwsze = false;
        // Later archives can also run out of time halfway. Sprawdz then returns Przerwano without
        // a record, so the archive is still due at the next run. Calosc is a separate copy because
        // Pierwsze is already false when the lambda runs.
        const TWynikArchiwum W = Sprawdz(
            R.id, A, [&] { return (Przerwij && Przerwij()) || (!Calosc && Zegar.elapsed() >= LimitMs); });
        if (W.Przerwano)
            break;
        // The post-increment lets just the first damaged archive set Blad; with three damaged, the
        // text names the first and ends with the count 3.
        if (!W.Dobre && Uszkodzonych++ == 0)
            Blad = BladArchiwum(W);
    }
    if (Uszkodzonych > 1)
        Blad += QStringLiteral(" (uszkodzone archiwa: %1)").arg(Uszkodzonych);
    return Blad;
}

QString TKontrolaArchiwow::BladArchiwum(const TWynikArchiwum &W)
{
    // BladKontroli looks for these exact words, so change both together.
    return QStringLiteral("Archiwum %1 nie przeszło sprawdzenia: %2")
        .arg(QFileInfo(W.Archiwum).fileName(), W.Opis);
}

bool TKontrolaArchiwow::BladKontroli(const QString &Serror)
{
    // The beginning and the middle are tested, not the end, so the count that SprawdzStare may
    // append does no harm.
    return Serror.startsWith(QStringLiteral("Archiwum "))
           && Serror.contains(QStringLiteral(" nie przeszło sprawdzenia: "));
}

QString TKontrolaArchiwow::Podsumowanie(const std::vector<TWynikArchiwum> &Wyniki, bool &Dobre)
{
    Dobre = true;
    QStringList Bledy;
    int Sprawdzone = 0;
    for (const TWynikArchiwum &W : Wyniki) {
        // Interrupted checks are left out of both counts: of three results with one interrupted
        // and one damaged, the text says 2 checked, 1 damaged.
        if (W.Przerwano)
            continue;
        ++Sprawdzone;
        if (!W.Dobre) {
            Dobre = false;
            Bledy << BladArchiwum(W);
        }
    }
    if (Dobre)
        return QStringLiteral("Sprawdzono archiwa: %1; wszystkie są poprawne").arg(Sprawdzone);
    return Bledy.join(QStringLiteral("; "))
           + QStringLiteral(" (sprawdzono archiwa: %1, uszkodzone: %2)").arg(Sprawdzone).arg(Bledy.size());
}
