#pragma once

#include <QString>
#include <QThread>

#include <optional>

// The update check: one POST to the maker's server, once per program run. The answer
// body reaches the window thread through Odpowiedz (queued); failures are swallowed and
// nothing is sent. The thread deletes itself when it ends; an owner that goes away
// first calls Zatrzymaj().
class TWatek : public QThread
{
    Q_OBJECT
public:
    TWatek(const QString &AdresSerwera, const QString &Wersja, QObject *parent = nullptr);

    // The request address: the server address with "exeversion", "modid" and "seria".
    static QString AdresZapytania(const QString &AdresSerwera, const QString &Wersja,
                                  const QString &ModId = QString::fromLatin1(ModulId));
    // Sends the request and returns the body decoded as UTF-8, or nothing on any failure.
    static std::optional<QString> Wyslij(const QString &Adres, const std::atomic<bool> *Stop);

    // Asks the request to stop and waits for the thread.
    void Zatrzymaj();

    static constexpr const char *ModulId = "8";
    static constexpr const char *UserAgent = "Tormelin";
    // Nothing the server says legitimately comes near this.
    static constexpr qsizetype MaksOdpowiedz = 1024 * 1024;

signals:
    void Odpowiedz(const QString &S);

protected:
    void run() override;

private:
    QString fAdres;
    std::atomic<bool> fStop{false};
};
