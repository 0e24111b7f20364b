/*
 * Runs each read, write or delete of a secret as a QtKeychain job in one worker thread and hands
 * the result back to the caller, who waits for it. The public methods differ only in the operation
 * they pass to Zlec, which picks up the service name and the worker's context object under a lock
 * and then blocks until Wykonaj has run there. The thread starts with the first request and is
 * stopped by a routine that Qt runs when the application object is destroyed.
 */
#include "platform/MagazynSekretow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// A locked store may ask the user to unlock it; past this the store counts as unavailable.
constexpr int kCzasOdpowiedziMs = 60000;

enum class TOperacja {
    Czytaj,
    Zapisz,
    Usun
};

QMutex &Blokada()
{
    static QMutex m;
    return m;
}

QString &Usluga()
{
    static QString nazwa = QStringLiteral("Rurozededudevo");
    return nazwa;
}

QThread *gWatek = nullptr;
QObject *gKontekst = nullptr;

// Clears both pointers at the end, so a later request would start a new thread instead of using a
// dead one.
void ZatrzymajWatek()
{
    QMutexLocker l(&Blokada());
    if (!gWatek)
        return;
    // The context object lives in the worker thread, so its deletion is queued there, not done
    // here.
    QMetaObject::invokeMethod(gKontekst, &QObject::deleteLater, Qt::QueuedConnection);
    gWatek->quit();
    gWatek->wait();
    delete gWatek;
    gWatek = nullptr;
    gKontekst = nullptr;
}

// Called with the lock held.
QObject *Kontekst()
{
    if (gWatek)
        return gKontekst;
    gWatek = new QThread;
    gWatek->setObjectName(QStringLiteral("sekrety"));
    gKontekst = new QObject;
    gKontekst->moveToThread(gWatek);
    gWatek->start();
    qAddPostRoutine(ZatrzymajWatek);
    return gKontekst;
}

TMagazynSekretow::TWynik Wykonaj(TOperacja op, const QString &usluga, const QString &klucz,
                                 const QString &wartosc)
{
    std::unique_ptr<QKeychain::Job> zadanie;
    switch (op) {
    case TOperacja::Czytaj:
        zadanie = std::make_unique<QKeychain::ReadPasswordJob>(usluga);
        break;
    case TOperacja::Zapisz: {
        auto z = std::make_unique<QKeychain::WritePasswordJob>(usluga);
        z->setTextData(wartosc);
        zadanie = std::move(z);
        break;
    }
    case TOperacja::Usun:
        zadanie = std::make_unique<QKeychain::DeletePasswordJob>(usluga);
        break;
    }
    zadanie->setAutoDelete(false);
    zadanie->setInsecureFallback(false);
    zadanie->setKey(klucz);

    QEventLoop petla;
    // Tells an answer from a timeout, since both end the loop.
    bool skonczone = false;
    // With the loop as context, the connection ends with it: an answer after the timeout cannot
    // touch these locals.
    QObject::connect(zadanie.get(), &QKeychain::Job::finished, &petla, [&] {
        skonczone = true;
        petla.quit();
    });
    QTimer::singleShot(kCzasOdpowiedziMs, &petla, &QEventLoop::quit);
    zadanie->start();
    petla.exec();

    // Starts as Niedostepny, which the timeout and the default case below leave in place.
    TMagazynSekretow::TWynik w;
    if (!skonczone) {
        w.Blad = QStringLiteral("no answer from the secret store");
        // The job may still finish later; it must not be destroyed under the library.
        zadanie->setAutoDelete(true);
        (void)zadanie.release();
        return w;
    }
    switch (zadanie->error()) {
    case QKeychain::NoError:
        w.Stan = TMagazynSekretow::Gotowe;
        if (op == TOperacja::Czytaj)
            w.Wartosc = static_cast<QKeychain::ReadPasswordJob *>(zadanie.get())->textData();
        break;
    case QKeychain::EntryNotFound:
        w.Stan = TMagazynSekretow::BrakWpisu;
        break;
    default:
        w.Blad = zadanie->errorString();
        break;
    }
    return w;
}

TMagazynSekretow::TWynik Zlec(TOperacja op, const QString &klucz, const QString &wartosc)
{
    TMagazynSekretow::TWynik w;
    if (!QCoreApplication::instance()) {
        w.Blad = QStringLiteral("no application object");
        return w;
    }
    QObject *kontekst;
    QString usluga;
    {
        // Held only while the name is copied, so a slow store does not block UstawUsluge.
        QMutexLocker l(&Blokada());
        kontekst = Kontekst();
        usluga = Usluga();
    }
    // A blocking queued call to the caller's own thread would deadlock, so here the work runs
    // directly.
    if (QThread::currentThread() == kontekst->thread())
        return Wykonaj(op, usluga, klucz, wartosc);
    // Capturing locals by reference works because this call returns only after the lambda has
    // finished.
    QMetaObject::invokeMethod(
        kontekst, [&] { w = Wykonaj(op, usluga, klucz, wartosc); }, Qt::BlockingQueuedConnection);
    return w;
}

} // namespace

void TMagazynSekretow::UstawUsluge(const QString &nazwa)
{
    QMutexLocker l(&Blokada());
    Usluga() = nazwa;
}

TMagazynSekretow::TWynik TMagazynSekretow::Czytaj(const QString &klucz)
{
    return Zlec(TOperacja::Czytaj, klucz, QString());
}

TMagazynSekretow::TWynik TMagazynSekretow::Zapisz(const QString &klucz, const QString &wartosc)
{
    return Zlec(TOperacja::Zapisz, klucz, wartosc);
}

TMagazynSekretow::TWynik TMagazynSekretow::Usun(const QString &klucz)
{
    return Zlec(TOperacja::Usun, klucz, QString());
}
