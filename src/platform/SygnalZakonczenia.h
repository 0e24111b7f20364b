#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM (how a desktop session or systemd ends a program), SIGINT (Ctrl+C) and SIGHUP (the
// terminal or session went away) delivered on the thread that created the object as the
// signal Zakonczenie(numer). Uses a self-pipe: the handler only writes the number. One
// object per process.
class TSygnalZakonczenia : public QObject
{
    Q_OBJECT
public:
    explicit TSygnalZakonczenia(QObject *parent = nullptr);
    ~TSygnalZakonczenia() override;

    bool Aktywny() const { return fNotifier != nullptr; }

    // The first of the signals above received while an object existed; 0 for none. Readable
    // where no event loop runs (a thread waiting for a locked database).
    static int Otrzymany();
    // "SIGTERM", "SIGINT", "SIGHUP", else "SIG" + the number.
    static QString Nazwa(int numer);

signals:
    void Zakonczenie(int numer);

private:
    void Odczytaj();

    QSocketNotifier *fNotifier = nullptr;
};
