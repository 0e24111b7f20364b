/*
 * Runs a Python script as a child process that serves a temporary directory over HTTP or FTP. The
 * constructor passes it the directory and the log path, then reads the port from its first line of
 * output. From then on the two sides share only files: Plik changes what is served, and LinieLogu
 * and Zapytania read what the script logged.
 */
#include "SerwerTestowy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

TSerwerTestowy::TSerwerTestowy(TRodzaj Rodzaj) : fRodzaj(Rodzaj)
{
    const QString Skrypt =
        QStringLiteral(TORMELIN_SOURCE_DIR "/tests/update/")
        + (Rodzaj == Http ? QStringLiteral("serwer_http.py") : QStringLiteral("serwer_ftp.py"));
    fLog = fKatalog.filePath(QStringLiteral("log.txt"));
    QDir(fKatalog.path()).mkpath(QStringLiteral("files"));
    // Errors of the script show up in the test output, while standard output stays free for the
    // port line.
    fProces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The system interpreter has pyftpdlib; a user's own python may not.
    const QString Python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    fProces.start(Python, {Skrypt, fKatalog.path(), fLog});
    if (!fProces.waitForStarted(10000))
        return;
    // Waits for a whole line, and gives up after 10 s without output or when the script ends. The
    // port is then 0.
    while (!fProces.canReadLine() && fProces.waitForReadyRead(10000)) {
    }
    fPort = QString::fromLatin1(fProces.readLine()).trimmed().toInt();
}

TSerwerTestowy::~TSerwerTestowy()
{
    // The script is stopped before the members are destroyed; if it ignores the polite request for
    // 3 s, it is killed.
    if (fProces.state() != QProcess::NotRunning) {
        fProces.terminate();
        if (!fProces.waitForFinished(3000)) {
            fProces.kill();
            fProces.waitForFinished(3000);
        }
    }
}

QString TSerwerTestowy::Adres() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(fRodzaj == Http ? QStringLiteral("http") : QStringLiteral("ftp"), QString::number(fPort));
}

// Creates missing folders and replaces an existing file, so a test can change an answer while the
// server runs.
void TSerwerTestowy::Plik(const QString &Sciezka, const QByteArray &Dane) const
{
    const QString Pelna = fKatalog.filePath(Sciezka);
    QDir().mkpath(QFileInfo(Pelna).path());
    QFile F(Pelna);
    if (F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        F.write(Dane);
}

QStringList TSerwerTestowy::LinieLogu() const
{
    QFile F(fLog);
    if (!F.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Expects one JSON object per line, as the HTTP tests use it. A line that is not JSON becomes an
// empty object.
QList<QJsonObject> TSerwerTestowy::Zapytania() const
{
    QList<QJsonObject> Wynik;
    for (const QString &Linia : LinieLogu())
        Wynik << QJsonDocument::fromJson(Linia.toUtf8()).object();
    return Wynik;
}
