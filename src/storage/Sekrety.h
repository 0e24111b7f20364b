#pragma once

#include <QString>
#include <functional>
#include <optional>

class TIniFile;

// Passwords and secret keys of tasks and settings. They go to the desktop's secret store when
// one answers; otherwise into config.ini (section "Sekrety"), each value encrypted with the
// program's stream under a random key kept in a file of its own beside config.ini (mode
// 0600), so config.ini alone, copied or shown, gives nothing away. Never in the clear.
class TSekrety
{
public:
    explicit TSekrety(const QString &plikUstawien);

    // False when neither the store nor the file could keep it; Blad() says why.
    [[nodiscard]] bool Zapisz(const QString &klucz, const QString &wartosc);
    // Empty when there is no such secret, or when a stored copy cannot be read (Blad() is then set).
    std::optional<QString> Czytaj(const QString &klucz);
    // The store is asked to forget it; false when the file's copy could not be removed.
    [[nodiscard]] bool Usun(const QString &klucz);

    QString Blad() const { return fBlad; }

    // Off: only the file is used (a machine whose store must not be asked, and tests).
    static void UzywajMagazynu(bool tak);

    // The longest value the file can hold.
    static constexpr int MaxDlugosc = 512;

private:
    QString SciezkaKlucza() const;
    std::optional<QByteArray> KluczPliku(bool utworz);
    std::optional<QString> CzytajZPliku(const QString &klucz);
    bool ZapiszWPliku(const QString &klucz, const QString &wartosc);
    bool UsunZPliku(const QString &klucz);
    // Reads config.ini, applies Zmiana and writes it back; false with fBlad set on a failure.
    bool ZmienPlik(const std::function<void(TIniFile &)> &Zmiana);

    QString fPlik;
    QString fBlad;
};
