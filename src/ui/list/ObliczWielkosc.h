#pragma once

#include <QString>
#include <QThread>

// Sums the sizes of every file below a folder on a thread of its own. The result travels
// by a queued signal, so it reaches the editor only while the editor exists; a computation
// asked to stop ends its walk early and reports nothing.
class TObliczWielkosc : public QThread
{
    Q_OBJECT
public:
    TObliczWielkosc(const QString &katalog, int numer, QObject *parent = nullptr);

    // "--" for a negative size, else B / KB / MB / GB with two decimals and ".".
    static QString TekstRozmiaru(qint64 rozmiar);
    // Sum of file sizes below the folder; -1 when the folder cannot be read or the walk
    // was interrupted. Symbolic links are counted as links, never followed.
    static qint64 Rozmiar(const QString &katalog, const QThread *watek = nullptr);

signals:
    void Pokaz(int numer, const QString &tekst);

protected:
    void run() override;

private:
    QString FKatalog;
    int fNumer;
};
