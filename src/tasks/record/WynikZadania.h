#pragma once

#include <QString>
#include <QStringList>

// How one run of a task ended.
enum class TRodzajWyniku {
    Sukces,
    Ostrzezenia, // done, but something was left out (Uwagi says what)
    Blad,
    Przerwano, // stopped on request
    Pominieto  // not run: its time was missed beyond the tolerance
};

// What one task's work came to: the one result of every task type's entry point, and what the
// runner stores (TBazaZadan::Zakoncz), prints and reports.
struct TWynikZadania
{
    QString Blad;      // the failure's text (or the reason of a stop or skip); empty when none
    QStringList Uwagi; // warnings: entries left out and why; the work still counts as done
    bool Przerwano = false;
    bool Pominieto = false;

    // How many warnings the stored text names; the rest are only counted.
    static constexpr int NAJWIECEJ_UWAG = 20;

    [[nodiscard]] TRodzajWyniku Rodzaj() const
    {
        if (Przerwano)
            return TRodzajWyniku::Przerwano;
        if (Pominieto)
            return TRodzajWyniku::Pominieto;
        if (!Blad.isEmpty())
            return TRodzajWyniku::Blad;
        return Uwagi.isEmpty() ? TRodzajWyniku::Sukces : TRodzajWyniku::Ostrzezenia;
    }
    // Nothing failed, was stopped or skipped (warnings allowed).
    [[nodiscard]] bool Ok() const
    {
        const TRodzajWyniku r = Rodzaj();
        return r == TRodzajWyniku::Sukces || r == TRodzajWyniku::Ostrzezenia;
    }
    // The text stored as the run's serror: empty for a plain success; for warnings
    // POCZATEK_OSTRZEZEN with their count, then the first NAJWIECEJ_UWAG of them, one a line.
    // A NUL character (which would cut the text short on its way out) is shown as "\0".
    [[nodiscard]] QString Tekst() const;

    static const QString POCZATEK_OSTRZEZEN; // "Wykonano z ostrzeżeniami"
    // The reasons of a stop on request: the user's command, and a signal (followed by its name).
    static const QString POWOD_UZYTKOWNIKA;
    static const QString POCZATEK_SYGNALU;

    static TWynikZadania Sukces() { return {}; }
    // The result of work that reports its outcome as an error text.
    static TWynikZadania ZBledu(const QString &Blad)
    {
        TWynikZadania w;
        w.Blad = Blad;
        return w;
    }
    static TWynikZadania Przerwanie(const QString &Powod)
    {
        TWynikZadania w;
        w.Blad = Powod;
        w.Przerwano = true;
        return w;
    }
    static TWynikZadania Pominiecie(const QString &Powod)
    {
        TWynikZadania w;
        w.Blad = Powod;
        w.Pominieto = true;
        return w;
    }
};
