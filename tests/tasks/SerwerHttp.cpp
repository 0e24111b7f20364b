/*
 * Starts the Python test server as a child process, takes its port from the first line it prints,
 * and reads the received request paths from a log in its own temporary folder. Uruchom must
 * succeed before Adres gives a usable address, since fPort is 0 until then.
 */
#include "SerwerHttp.h"

#include <QFile>

TSerwerHttp::~TSerwerHttp()
{
    // The child is ended here because fFolder, which holds its log, is removed after this body.
    if (fProces.state() != QProcess::NotRunning) {
        fProces.kill();
        fProces.waitForFinished(5000);
    }
}

bool TSerwerHttp::Uruchom()
{
    fProces.setProgram(QStringLiteral("python3"));
    fProces.setArguments({QStringLiteral(TORMELIN_SOURCE_DIR "/tests/tasks/serwer_http.py"),
                          fFolder.filePath(QStringLiteral("zadania.log"))});
    fProces.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fProces.start();
    if (!fProces.waitForStarted(10000))
        return false;
    // Part of a line is not enough: a cut port number would still parse.
    while (!fProces.canReadLine())
        if (!fProces.waitForReadyRead(10000))
            return false;
    fPort = fProces.readLine().trimmed().toInt();
    return fPort > 0;
}

QByteArray TSerwerHttp::Adres(const QByteArray &sciezka) const
{
    return "http://127.0.0.1:" + QByteArray::number(fPort) + sciezka;
}

QStringList TSerwerHttp::Zadania() const
{
    QFile f(fFolder.filePath(QStringLiteral("zadania.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
