#pragma once

#include <QByteArray>
#include <QString>

// Reads small files the user may have replaced by anything: a FIFO, a device or a link to
// one must neither block the program nor fill its memory. Only a regular file (a link is
// followed to it) of at most Limit bytes is read.
class TPlikZwykly
{
public:
    static constexpr qint64 Limit = 1024 * 1024;

    enum class TWynik {
        Wczytany,
        Brak,
        Blad
    };

    // The whole file into Dane. Brak: nothing at that path (also a dangling link); Blad: Opis
    // says why it was not read (not a regular file, too large, an I/O error).
    static TWynik Wczytaj(const QString &Sciezka, QByteArray &Dane, QString &Opis,
                          qint64 LimitBajtow = Limit);
};
