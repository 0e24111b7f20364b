#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// One file fetched over HTTP or anonymous FTP into target + ".download", renamed into
// place when complete. Widget-free: the download window runs it on a worker thread and
// receives the events from there.
class TPobieranie
{
public:
    enum class TWynik {
        Pobrano,   // fetched and renamed into place
        BladFtp,   // "Nie udało się dokonać pobrać pliku."
        BladHttp,  // "Nie udało się dokonać aktualizacji."
        BladPliku, // the temporary file could not be written or renamed
        Przerwano  // Abort was set
    };

    // Called on the transfer's thread.
    struct TZdarzenia
    {
        std::function<void(const QString &)> Krok; // step caption
        std::function<void(qint64)> Maksimum;      // announced size, only when above 0
        std::function<void(qint64)> Pozycja;       // bytes so far
    };

    // LOCAL, or when it is empty FolderDanych + the last part of URL after "/" or "\".
    static QString SciezkaDocelowa(const QString &URL, const QString &LOCAL, const QString &FolderDanych);

    // Blad receives the detail (for the log or a message); the user-facing text of a
    // result is Komunikat().
    static TWynik Uruchom(const QString &URL, const QString &Cel, const TZdarzenia &Zdarzenia,
                          const std::atomic<bool> &Abort, QString *Blad = nullptr);

    // A page (a server notice) or one of its resources over HTTP into memory, at most Limit
    // bytes; nothing
    // on any failure, with the reason in Blad.
    static std::optional<QByteArray> Strona(const QString &URL, const std::atomic<bool> &Abort,
                                            QString *Blad = nullptr, qsizetype Limit = MaksStrona);
    static constexpr qsizetype MaksStrona = 4 * 1024 * 1024;

    // The message for a failed result; empty for Pobrano and Przerwano.
    static QString Komunikat(TWynik Wynik, const QString &Cel);

    static constexpr const char *Rozszerzenie = ".download";
    static constexpr const char *UserAgent = "VirOridUdovez 1.0";
    static constexpr const char *UzytkownikFtp = "anonymous";
    // Anonymous FTP servers expect an e-mail address as the password.
    static constexpr const char *HasloFtp = "backup@tormelin-soft.pl";
};
