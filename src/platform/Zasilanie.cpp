/*
 * Carries out power actions and logout by blocking calls to logind on the system bus. Wykonaj()
 * sends logout to ZakonczSesje(), which looks up the session and terminates it; the other actions
 * ask for permission first and then call the method of the same name. Each step stops at the first
 * reply that is not a normal one and returns its error as text.
 */
#include "platform/Zasilanie.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <unistd.h>

namespace {

const QString Usluga = QStringLiteral("org.freedesktop.login1");
const QString SciezkaManagera = QStringLiteral("/org/freedesktop/login1");
const QString Manager = QStringLiteral("org.freedesktop.login1.Manager");
constexpr int CzasOdpowiedziMs = 10000;

QDBusMessage Wywolaj(const QString &sciezka, const QString &interfejs, const QString &metoda,
                     const QVariantList &argumenty = {})
{
    QDBusMessage m = QDBusMessage::createMethodCall(Usluga, sciezka, interfejs, metoda);
    m.setArguments(argumenty);
    // Blocks the calling thread for up to 10 s. A failed call comes back as an error message, not
    // an exception, so callers must check the reply's type.
    return QDBusConnection::systemBus().call(m, QDBus::Block, CzasOdpowiedziMs);
}

QString Blad(const QDBusMessage &odp)
{
    return QStringLiteral("%1: %2").arg(odp.errorName(), odp.errorMessage());
}

QString ZakonczSesje()
{
    // The method expects an unsigned 32-bit argument; pid_t is signed and would be sent with
    // another D-Bus type.
    QDBusMessage odp = Wywolaj(SciezkaManagera, Manager, QStringLiteral("GetSessionByPID"),
                               {QVariant::fromValue(static_cast<uint>(::getpid()))});
    if (odp.type() != QDBusMessage::ReplyMessage) {
        // A process may run outside any session that logind can find by its pid, so the
        // environment's session id is tried next. Without one, the error of the first lookup is
        // returned.
        const QString id = qEnvironmentVariable("XDG_SESSION_ID");
        if (id.isEmpty())
            return Blad(odp);
        odp = Wywolaj(SciezkaManagera, Manager, QStringLiteral("GetSession"), {id});
        if (odp.type() != QDBusMessage::ReplyMessage)
            return Blad(odp);
    }
    // A reply with no argument or another type gives an empty path here, which the next check
    // catches.
    const QString sesja = odp.arguments().value(0).value<QDBusObjectPath>().path();
    if (sesja.isEmpty())
        return QStringLiteral("Nie odnaleziono sesji użytkownika");
    odp = Wywolaj(sesja, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Terminate"));
    return odp.type() == QDBusMessage::ReplyMessage ? QString() : Blad(odp);
}

} // namespace

QString TZasilanie::Wykonaj(Akcja akcja)
{
    if (!QDBusConnection::systemBus().isConnected())
        return QStringLiteral("Brak połączenia z magistralą systemową D-Bus");
    if (akcja == Wyloguj)
        return ZakonczSesje();
    QString metoda;
    switch (akcja) {
    case Wylacz:
        metoda = QStringLiteral("PowerOff");
        break;
    case Uspij:
        metoda = QStringLiteral("Suspend");
        break;
    case Hibernuj:
        metoda = QStringLiteral("Hibernate");
        break;
    case UruchomPonownie:
        metoda = QStringLiteral("Reboot");
        break;
    // Handled before the switch; listed so that every value of the enum has a case.
    case Wyloguj:
        break;
    }
    // The method name serves twice: "PowerOff" is asked about as "CanPowerOff" and then called as
    // it is.
    const QDBusMessage moze = Wywolaj(SciezkaManagera, Manager, QStringLiteral("Can") + metoda);
    if (moze.type() != QDBusMessage::ReplyMessage)
        return Blad(moze);
    const QString odpowiedz = moze.arguments().value(0).toString();
    if (odpowiedz != QLatin1String("yes") && odpowiedz != QLatin1String("challenge"))
        return QStringLiteral("%1 niedozwolone (%2)").arg(metoda, odpowiedz);
    // False forbids an interactive password prompt, so after "challenge" this call can still be
    // refused, and the refusal is returned as text.
    const QDBusMessage odp = Wywolaj(SciezkaManagera, Manager, metoda, {false});
    return odp.type() == QDBusMessage::ReplyMessage ? QString() : Blad(odp);
}
