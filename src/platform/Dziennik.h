#pragma once

#include <QString>

// The systemd journal: one structured entry per task of a headless run, so that
// `journalctl -t tormelin-backup OUTCOME=failed` and `journalctl -p err` find them.
class TDziennik
{
public:
    enum TPriorytet {
        pBlad = 3,        // err
        pOstrzezenie = 4, // warning
        pInformacja = 6   // info
    };
    // Whether standard error is connected to the journal (systemd says so in JOURNAL_STREAM).
    static bool Dostepny();
    // False when the journal did not take it.
    static bool Zapisz(TPriorytet Priorytet, const QString &Wiadomosc, qint64 IdZadania,
                       const QString &NazwaZadania, const QString &Wynik);
};
