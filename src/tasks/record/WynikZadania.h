#pragma once

#include <QString>
#include <QStringList>

// What one task's work came to: the one result of every task type's entry point.
struct TWynikZadania
{
    QString Blad;      // the task's error text; empty means success
    QStringList Uwagi; // notes for the log (files left out and why)
    bool Przerwano = false;

    [[nodiscard]] bool Ok() const { return Blad.isEmpty(); }

    static TWynikZadania Sukces() { return {}; }
    // The result of work that reports its outcome as an error text.
    static TWynikZadania ZBledu(const QString &Blad)
    {
        TWynikZadania w;
        w.Blad = Blad;
        return w;
    }
};
