#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (how a desktop session or systemd ends a program) and SIGHUP (the terminal or
// session went away) delivered on the thread that created the object as the signal
// Zakonczenie(). Uses a self-pipe: the handler only writes one byte. One object per process.
class TSygnalZakonczenia : public QObject
{
    Q_OBJECT
public:
    explicit TSygnalZakonczenia(QObject *parent = nullptr);
    ~TSygnalZakonczenia() override;

    bool Aktywny() const { return fNotifier != nullptr; }

signals:
    void Zakonczenie();

private:
    void Odczytaj();

    QSocketNotifier *fNotifier = nullptr;
};
