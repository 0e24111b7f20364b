#include "platform/Powiadomienia.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString Usluga = QStringLiteral("org.freedesktop.Notifications");
const QString Sciezka = QStringLiteral("/org/freedesktop/Notifications");
const QString Interfejs = QStringLiteral("org.freedesktop.Notifications");
} // namespace

TPowiadomienia::TPowiadomienia(const QString &nazwaProgramu, QObject *parent)
    : QObject(parent), fNazwaProgramu(nazwaProgramu)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(Usluga, Sciezka, Interfejs, QStringLiteral("ActionInvoked"), this,
                SLOT(ActionInvoked(uint, QString)));
    bus.connect(Usluga, Sciezka, Interfejs, QStringLiteral("NotificationClosed"), this,
                SLOT(NotificationClosed(uint, uint)));
}

void TPowiadomienia::Pokaz(const QString &tytul, const QString &tresc, const QString &akcja,
                           const QString &etykieta, bool pilne)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit Niedostepne(tytul, tresc, pilne);
        return;
    }
    QStringList akcje;
    if (!akcja.isEmpty())
        akcje << akcja << etykieta;
    QVariantMap wskazowki;
    wskazowki.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(pilne ? 2 : 1)));
    QDBusMessage m = QDBusMessage::createMethodCall(Usluga, Sciezka, Interfejs, QStringLiteral("Notify"));
    // The body is markup for many servers: the error text must not be taken as tags.
    QString cialo = tresc.toHtmlEscaped();
    m << fNazwaProgramu << uint(0)
      << (pilne ? QStringLiteral("dialog-error") : QStringLiteral("dialog-warning")) << tytul << cialo
      << akcje << wskazowki << int(-1);
    auto *w = new QDBusPendingCallWatcher(bus.asyncCall(m, 10000), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, w, tytul, tresc, pilne] {
        const QDBusPendingReply<uint> odp = *w;
        w->deleteLater();
        if (odp.isError()) {
            emit Niedostepne(tytul, tresc, pilne);
            return;
        }
        fWyslane.insert(odp.value());
    });
}

void TPowiadomienia::ActionInvoked(uint id, const QString &akcja)
{
    // The signal is broadcast: other programs' notices share the id space.
    if (fWyslane.contains(id))
        emit AkcjaWybrana(akcja);
}

void TPowiadomienia::NotificationClosed(uint id, uint)
{
    fWyslane.remove(id);
}
