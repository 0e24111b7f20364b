/*
 * Sends task results to the systemd journal as structured entries and tells whether standard error
 * already leads there. The two methods are independent: Zapisz does not ask Dostepny first, so
 * that choice lies with the caller.
 */
#include "platform/Dziennik.h"

#include <QByteArrayList>

#include <systemd/sd-journal.h>

#include <sys/stat.h>

#include <cstdio>

bool TDziennik::Dostepny()
{
    const QByteArray strumien = qgetenv("JOURNAL_STREAM");
    if (strumien.isEmpty())
        return false;
    // The variable is inherited by children whose output goes elsewhere: it holds only while
    // standard error is still the stream systemd handed over.
    struct stat s
    {
    };
    if (fstat(fileno(stderr), &s) != 0)
        return false;
    // The variable has the form device:inode, so "8:1234" matches only when standard error has
    // device 8 and inode 1234.
    const QList<QByteArray> czesci = strumien.split(':');
    return czesci.size() == 2 && czesci[0].toULongLong() == quint64(s.st_dev)
           && czesci[1].toULongLong() == quint64(s.st_ino);
}

bool TDziennik::Zapisz(TPriorytet Priorytet, const QString &Wiadomosc, qint64 IdZadania,
                       const QString &NazwaZadania, const QString &Wynik)
{
    // These arrays own the bytes that constData() points to and must live until the send returns.
    const QByteArray wiadomosc = Wiadomosc.toUtf8();
    const QByteArray nazwa = NazwaZadania.toUtf8();
    const QByteArray wynik = Wynik.toUtf8();
    return sd_journal_send("MESSAGE=%s", wiadomosc.constData(), "PRIORITY=%i", int(Priorytet),
                           "SYSLOG_IDENTIFIER=tormelin-backup", "TASK_ID=%lld",
                           static_cast<long long>(IdZadania), "TASK_NAME=%s", nazwa.constData(), "OUTCOME=%s",
                           wynik.constData(), nullptr)
           == 0;
}
