#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QFileSystemWatcher;

// The system's time zone read once, and again only when it changes. With TZ unset the C
// library looks at /etc/localtime on every local-time conversion (dozens a second for the
// task list); pointing TZ at that file stops the looks, and a watch on the file reads the
// zone anew when the administrator changes it. A TZ already set is left as it is.
class TStrefaCzasowa : public QObject
{
    Q_OBJECT
public:
    explicit TStrefaCzasowa(const QString &plik = QStringLiteral("/etc/localtime"),
                            QObject *parent = nullptr);

    // True when TZ now names the file (it was unset and the file exists).
    bool Aktywna() const { return fAktywna; }

signals:
    void Zmieniona();

private:
    void Sprawdz();
    QString Stan() const;

    QString fPlik;
    QString fStan;
    bool fAktywna = false;
    QFileSystemWatcher *fObserwator = nullptr;
};
