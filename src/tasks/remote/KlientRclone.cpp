/*
 * Runs the rclone program once for each step on the remote and turns its exit code, output and
 * JSON log into results. Uruchom starts the process, follows it to its end and can stop it; Wynik
 * maps the outcome to success or to a failure text. Wyslij chains several runs: copy under a
 * temporary name, list the folder, rename, with the temporary file removed when a step fails.
 * Codes 3 and 4, for a missing folder or file, are handled by the callers that accept them before
 * Wynik sees the result.
 */
#include "tasks/remote/KlientRclone.h"

#include "platform/LicznikPostepu.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

TKlientRclone::TKlientRclone(const TCelZdalny &Cel) : TKlientZdalny(Cel) {}

// A folder that is a bare remote takes the name directly: "onedrive:" gives "onedrive:a.zip",
// while "onedrive:Kopie" gives "onedrive:Kopie/a.zip". An empty name gives the folder itself.
QString TKlientRclone::Sciezka(const QString &Nazwa) const
{
    if (Nazwa.isEmpty() || fCel.Folder.endsWith(QLatin1Char(':')))
        return fCel.Folder + Nazwa;
    return fCel.Folder + QLatin1Char('/') + Nazwa;
}

TKlientRclone::TWynikProgramu TKlientRclone::Uruchom(const QStringList &Argumenty, const TWysylanie *W)
{
    TWynikProgramu R;
    QStringList A = Argumenty;
    // Index 1 is right behind the subcommand, so the options land before "--", after which
    // everything counts as a path. Argumenty must therefore start with the subcommand.
    A.insert(1, QStringLiteral("--use-json-log"));
    if (!fCel.PlikCA.isEmpty())
        A.insert(1, QStringLiteral("--ca-cert=") + fCel.PlikCA);
    QProcess P;
    // The arguments go as a list without a shell, so spaces and quotes in paths need no escaping.
    P.start(fCel.ProgramRclone, A);
    if (!P.waitForStarted(30000)) {
        R.Blad = QStringLiteral("Nie można uruchomić programu rclone (%1). Zainstaluj pakiet rclone.")
                     .arg(P.errorString());
        return R;
    }
    QByteArray Bledy;
    QString Ostatni;
    qint64 Zgloszone = 0;
    // Takes whole lines only; an unfinished one waits in Bledy for its rest. Ostatni ends up with
    // the last error message, and a line that is not JSON counts as one too.
    auto CzytajLog = [&] {
        Bledy += P.readAllStandardError();
        qsizetype Nl;
        while ((Nl = Bledy.indexOf('\n')) >= 0) {
            const QByteArray Linia = Bledy.left(Nl);
            Bledy.remove(0, Nl + 1);
            const QJsonObject O = QJsonDocument::fromJson(Linia).object();
            const QString Poziom = O.value(QLatin1String("level")).toString();
            if (Poziom == QLatin1String("error") || Poziom == QLatin1String("critical")
                || Poziom == QLatin1String("fatal"))
                Ostatni = O.value(QLatin1String("msg")).toString().trimmed();
            else if (O.isEmpty() && !Linia.trimmed().isEmpty())
                Ostatni = QString::fromUtf8(Linia).trimmed();
            const QJsonObject S = O.value(QLatin1String("stats")).toObject();
            if (W && W->Postep && S.contains(QLatin1String("bytes"))) {
                const qint64 B = S.value(QLatin1String("bytes")).toInteger();
                // The log carries a running total while the counter takes increments: totals of
                // 100 and then 250 add 100 and 150. A total that does not grow adds nothing.
                if (B > Zgloszone) {
                    W->Postep->DodajBajty(B - Zgloszone);
                    Zgloszone = B;
                }
            }
        }
    };
    // The wait of 200 ms sets how often the log is read and a stop request is noticed.
    while (!P.waitForFinished(200)) {
        R.Wyjscie += P.readAllStandardOutput();
        CzytajLog();
        if (W && W->Przerwij && W->Przerwij()) {
            // Asks the program to end and kills it only after 10 seconds. The wait after that lets
            // the process finish before P is destroyed.
            P.terminate();
            if (!P.waitForFinished(10000))
                P.kill();
            P.waitForFinished(10000);
            R.Przerwano = true;
            R.Blad = QStringLiteral("Przerwano");
            return R;
        }
        // waitForFinished also returns false for a process that has already ended; without this
        // test the loop would not stop then.
        if (P.state() == QProcess::NotRunning)
            break;
    }
    R.Wyjscie += P.readAllStandardOutput();
    // Closes a last line that came without a line end, so that CzytajLog does not leave it in the
    // buffer.
    Bledy += '\n';
    CzytajLog();
    // After a crash the exit code means nothing, so -1 makes the run count as failed.
    R.Kod = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    if (R.Kod != 0)
        R.Blad = Ostatni.isEmpty() ? QStringLiteral("rclone zakończył się kodem %1").arg(R.Kod) : Ostatni;
    return R;
}

TKlientZdalny::TWynik TKlientRclone::Wynik(const TWynikProgramu &P, const QString &Co) const
{
    if (P.Kod == 0)
        return TWynik();
    // Tested before the codes below, so a stop on request is passed on with its own text, without
    // Co in front.
    if (P.Przerwano)
        return TWynik::Porazka(P.Blad);
    // 5: a temporary error; 2 and 6: failures rclone does not sort further, network ones among
    // them. 1 (usage, an unknown remote) and the rest do not mend by themselves.
    return TWynik::Porazka(QStringLiteral("%1: %2").arg(Co, P.Blad), P.Kod == 5 || P.Kod == 2 || P.Kod == 6);
}

TKlientZdalny::TWynik TKlientRclone::Lista(std::vector<TPlik> &Pliki)
{
    // Cleared first, so a folder that does not exist yet comes out as a success with an empty
    // list.
    Pliki.clear();
    const TWynikProgramu P = Uruchom(
        {QStringLiteral("lsjson"), QStringLiteral("--files-only"), QStringLiteral("--"), Sciezka(QString())});
    // 3: the folder does not exist yet.
    if (P.Kod == 3)
        return TWynik();
    if (P.Kod != 0)
        return Wynik(P, QStringLiteral("Nie można odczytać zawartości folderu"));
    const QJsonArray Tablica = QJsonDocument::fromJson(P.Wyjscie).array();
    for (const QJsonValue &V : Tablica) {
        const QJsonObject O = V.toObject();
        if (O.value(QLatin1String("IsDir")).toBool())
            continue;
        // A missing size becomes -1, which tells it apart from an empty file.
        Pliki.push_back(
            {O.value(QLatin1String("Name")).toString(), O.value(QLatin1String("Size")).toInteger(-1)});
    }
    return TWynik();
}

TKlientZdalny::TWynik TKlientRclone::Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &,
                                            const TWysylanie &W)
{
    // The copy goes under a temporary name first, so a broken transfer leaves no partial file
    // under Nazwa.
    const QString Tymczasowa = NazwaTymczasowa(Nazwa);
    // The statistics are raised to NOTICE because rclone does not log them at its default level
    // otherwise, and CzytajLog takes the progress from them. With --retries=1 rclone makes a
    // single attempt.
    QStringList A{QStringLiteral("copyto"), QStringLiteral("--stats=1s"),
                  QStringLiteral("--stats-log-level=NOTICE"), QStringLiteral("--retries=1")};
    if (fCel.LimitKiBs > 0)
        A << QStringLiteral("--bwlimit=%1K").arg(fCel.LimitKiBs);
    A << QStringLiteral("--") << Lokalny << Sciezka(Tymczasowa);
    // Only this run gets W, so the copy alone reports progress and can be stopped midway; the
    // listing and the rename run to their end.
    TWynikProgramu P = Uruchom(A, &W);
    if (P.Kod != 0) {
        (void)Usun(Tymczasowa);
        return Wynik(P, QStringLiteral("Nie można wysłać pliku"));
    }
    // moveto would replace an existing file: the name must be free first.
    std::vector<TPlik> Pliki;
    TWynik L = Lista(Pliki);
    if (!L.Ok()) {
        (void)Usun(Tymczasowa);
        return L;
    }
    for (const TPlik &F : Pliki)
        if (F.Nazwa == Nazwa) {
            (void)Usun(Tymczasowa);
            return TWynik::Porazka(
                QStringLiteral("Plik %1 już jest na serwerze; niczego nie zastąpiono.").arg(Nazwa));
        }
    P = Uruchom({QStringLiteral("moveto"), QStringLiteral("--"), Sciezka(Tymczasowa), Sciezka(Nazwa)});
    if (P.Kod != 0) {
        (void)Usun(Tymczasowa);
        return Wynik(P, QStringLiteral("Nie można nadać kopii nazwy %1").arg(Nazwa));
    }
    return TWynik();
}

TKlientZdalny::TWynik TKlientRclone::Sprawdz(const QString &Nazwa, qint64 Rozmiar, const TSkrot &Skrot)
{
    // The base class checks first; the checksum is compared only when that passed and a SHA-256 is
    // known.
    TWynik R = TKlientZdalny::Sprawdz(Nazwa, Rozmiar, Skrot);
    if (!R.Ok() || Skrot.Sha256.isEmpty())
        return R;
    const TWynikProgramu P =
        Uruchom({QStringLiteral("hashsum"), QStringLiteral("sha256"), QStringLiteral("--"), Sciezka(Nazwa)});
    // A remote that keeps no SHA-256 has been checked by its size.
    if (P.Kod != 0)
        return TWynik();
    // The output starts with the checksum, followed by the file name, so the first field is
    // enough. 64 hex digits are the 32 bytes of a SHA-256; a field of another length is not
    // compared, and the earlier check stands.
    const QByteArray Hex = P.Wyjscie.trimmed().split(' ').value(0);
    if (Hex.size() == 64 && QByteArray::fromHex(Hex) != Skrot.Sha256)
        return TWynik::Porazka(
            QStringLiteral("Suma SHA-256 kopii %1 na serwerze różni się od archiwum.").arg(Nazwa));
    return TWynik();
}

TKlientZdalny::TWynik TKlientRclone::Pobierz(const QString &Nazwa, QByteArray &Dane)
{
    const TWynikProgramu P = Uruchom({QStringLiteral("cat"), QStringLiteral("--"), Sciezka(Nazwa)});
    // Filled even when the run failed, possibly with part of the file, so the result must be
    // looked at before Dane.
    Dane = P.Wyjscie;
    return Wynik(P, QStringLiteral("Nie można odczytać pliku %1").arg(Nazwa));
}

TKlientZdalny::TWynik TKlientRclone::Usun(const QString &Nazwa)
{
    const TWynikProgramu P = Uruchom({QStringLiteral("deletefile"), QStringLiteral("--"), Sciezka(Nazwa)});
    // A file or folder that is not there counts as deleted. Wyslij can thus call this after a copy
    // that failed before it created anything.
    if (P.Kod == 4 || P.Kod == 3)
        return TWynik();
    return Wynik(P, QStringLiteral("Nie można usunąć pliku %1").arg(Nazwa));
}
