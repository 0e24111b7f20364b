#include "platform/StrefaCzasowa.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#include <ctime>

namespace {
void UstawTZ(const QByteArray &wartosc)
{
    // Qt takes the same lock for its own reads of TZ and its local-time conversions.
    qputenv("TZ", wartosc);
    QDateTime::currentDateTime(); // has Qt run tzset under that lock
    tzset();
}
} // namespace

TStrefaCzasowa::TStrefaCzasowa(const QString &plik, QObject *parent) : QObject(parent), fPlik(plik)
{
    if (!qEnvironmentVariableIsEmpty("TZ") || !QFileInfo::exists(fPlik))
        return;
    fAktywna = true;
    UstawTZ(":" + QFile::encodeName(fPlik));
    fStan = Stan();
    fObserwator = new QFileSystemWatcher(this);
    // The folder too: tools replace the link or file by a new one, which ends a watch on it.
    fObserwator->addPath(fPlik);
    fObserwator->addPath(QFileInfo(fPlik).absolutePath());
    connect(fObserwator, &QFileSystemWatcher::fileChanged, this, &TStrefaCzasowa::Sprawdz);
    connect(fObserwator, &QFileSystemWatcher::directoryChanged, this, &TStrefaCzasowa::Sprawdz);
}

QString TStrefaCzasowa::Stan() const
{
    const QFileInfo f(fPlik);
    return f.symLinkTarget() + QLatin1Char('|') + f.canonicalFilePath() + QLatin1Char('|')
           + QString::number(f.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
           + QString::number(f.size());
}

void TStrefaCzasowa::Sprawdz()
{
    if (!fObserwator->files().contains(fPlik) && QFileInfo::exists(fPlik))
        fObserwator->addPath(fPlik);
    const QString stan = Stan();
    if (stan == fStan)
        return;
    fStan = stan;
    // Another value first, so that the C library reads the file again.
    UstawTZ("UTC0");
    UstawTZ(":" + QFile::encodeName(fPlik));
    emit Zmieniona();
}
