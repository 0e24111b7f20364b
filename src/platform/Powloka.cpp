#include "platform/Powloka.h"

#include "platform/Foldery.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <stdexcept>

namespace {

QString StartOdlaczony(const QString &program, const QStringList &argumenty)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(argumenty);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!p.startDetached())
        return QStringLiteral("Nie można uruchomić %1").arg(program);
    return QString();
}

bool WygladaNaAdres(const QString &cel)
{
    static const QRegularExpression schemat(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return schemat.match(cel).hasMatch();
}

} // namespace

QString TPowloka::Otworz(const QString &cel)
{
    const QString t = cel.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Nie podano, co uruchomić");
    const QFileInfo plik(t);
    if (plik.isFile() && plik.isExecutable()) {
        const QString blad = StartOdlaczony(plik.absoluteFilePath(), {});
        return blad.isEmpty() ? blad : QStringLiteral("Nie można uruchomić: %1").arg(t);
    }
    if (!WygladaNaAdres(t) && !plik.exists())
        return QStringLiteral("Nie odnaleziono: %1").arg(t);
    const QString argument = WygladaNaAdres(t) ? t : plik.absoluteFilePath();
    if (!StartOdlaczony(QStringLiteral("xdg-open"), {argument}).isEmpty())
        return QStringLiteral("Nie można otworzyć: %1 (brak programu xdg-open)").arg(t);
    return QString();
}

QString TPowloka::SciezkaSkryptu(const QString &idZadania)
{
    return TFoldery::FolderTymczasowy() + QStringLiteral("asbac-%1.sh").arg(idZadania);
}

QString TPowloka::UruchomKodWsadowy(const QString &idZadania, const QString &kod)
{
    static const QRegularExpression id(QStringLiteral("^[0-9]+$"));
    if (!id.match(idZadania).hasMatch())
        return QStringLiteral("Niepoprawny identyfikator zadania: %1").arg(idZadania);
    QString sciezka;
    try {
        sciezka = SciezkaSkryptu(idZadania);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    QStringList linie = kod.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    // A new file replaces the old by rename: a previous run still reading it keeps its copy.
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, plik.errorString());
    plik.write(linie.join(QLatin1Char('\n')).toUtf8());
    plik.write("\n");
    if (!plik.commit())
        return QStringLiteral("Nie można zapisać pliku %1: %2").arg(sciezka, plik.errorString());
    QFile::setPermissions(sciezka, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString blad = StartOdlaczony(QStringLiteral("/bin/sh"), {sciezka});
    return blad;
}
