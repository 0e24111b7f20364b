/*
 * Answers message boxes from a queue instead of showing them. A test queues answers, each box
 * hands its question to Przechwyc, and the test reads the recorded questions back. Every method
 * takes the one shared mutex, so the calls may come from different threads.
 */
#include "ui/common/MessageBoxHook.h"

#include <QMutex>
#include <QMutexLocker>
#include <QQueue>

namespace {
struct THookState
{
    QMutex lock;
    bool on = false;
    QQueue<QPair<int, bool>> odpowiedzi;
    QList<TPytanie> pytania;
};

THookState &State()
{
    static THookState s;
    return s;
}
} // namespace

void TMessageBoxHook::Wlacz(bool on)
{
    QMutexLocker l(&State().lock);
    State().on = on;
}

bool TMessageBoxHook::Wlaczony()
{
    QMutexLocker l(&State().lock);
    return State().on;
}

void TMessageBoxHook::DodajOdpowiedz(int kod, bool NoShow)
{
    QMutexLocker l(&State().lock);
    State().odpowiedzi.enqueue({kod, NoShow});
}

QList<TPytanie> TMessageBoxHook::Pytania()
{
    QMutexLocker l(&State().lock);
    return State().pytania;
}

void TMessageBoxHook::Wyczysc()
{
    QMutexLocker l(&State().lock);
    State().pytania.clear();
    State().odpowiedzi.clear();
}

std::optional<int> TMessageBoxHook::Przechwyc(const TPytanie &pytanie, int domyslna, bool *NoShow)
{
    QMutexLocker l(&State().lock);
    THookState &s = State();
    if (!s.on)
        return std::nullopt;
    s.pytania.append(pytanie);
    int kod = domyslna;
    bool noShow = false;
    // With one answer {6, true} queued, the first box gets 6 and the next one its own domyslna.
    if (!s.odpowiedzi.isEmpty()) {
        const auto o = s.odpowiedzi.dequeue();
        kod = o.first;
        noShow = o.second;
    }
    // A queued check mark is reported only for a question with ShowKom set.
    if (NoShow)
        *NoShow = noShow && pytanie.ShowKom;
    return kod;
}
