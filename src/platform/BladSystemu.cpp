/*
 * Turns operating-system error numbers into text for messages. The overload taking an int holds
 * the whole table and gives unlisted numbers a text built from number and symbol. The other two
 * lead back to it: the std::error_code overload when the code's value is an errno number, and the
 * byte variant by converting the result to UTF-8. No state is kept, and errno itself is not read
 * here, so a caller has to pass it on before another system call can change it.
 */
#include "platform/BladSystemu.h"

#include <cerrno>
#include <cstring>

// On Linux EWOULDBLOCK equals EAGAIN and EOPNOTSUPP equals ENOTSUP, so those numbers already land
// in the cases below; a label of their own would be a duplicate case and not compile.
QString TBladSystemu::Opis(int numer)
{
    switch (numer) {
    case 0:
        return QStringLiteral("brak błędu");
    case EPERM:
        return QStringLiteral("operacja niedozwolona");
    case ENOENT:
        return QStringLiteral("nie ma takiego pliku ani folderu");
    case EINTR:
        return QStringLiteral("przerwane wywołanie systemowe");
    case EIO:
        return QStringLiteral("błąd wejścia-wyjścia");
    case ENXIO:
        return QStringLiteral("nie ma takiego urządzenia");
    case EBADF:
        return QStringLiteral("nieprawidłowy deskryptor pliku");
    case EAGAIN:
        return QStringLiteral("zasób chwilowo niedostępny");
    case ENOMEM:
        return QStringLiteral("brak pamięci");
    case EACCES:
        return QStringLiteral("brak uprawnień");
    case EBUSY:
        return QStringLiteral("urządzenie lub zasób zajęty");
    case EEXIST:
        return QStringLiteral("plik już istnieje");
    case EXDEV:
        return QStringLiteral("dowiązanie między systemami plików");
    case ENODEV:
        return QStringLiteral("nie ma takiego urządzenia");
    case ENOTDIR:
        return QStringLiteral("to nie jest folder");
    case EISDIR:
        return QStringLiteral("to jest folder");
    case EINVAL:
        return QStringLiteral("nieprawidłowy argument");
    case ENFILE:
    case EMFILE:
        return QStringLiteral("za dużo otwartych plików");
    case ETXTBSY:
        return QStringLiteral("plik programu jest w użyciu");
    case EFBIG:
        return QStringLiteral("plik za duży");
    case ENOSPC:
        return QStringLiteral("brak miejsca na urządzeniu");
    case ESPIPE:
        return QStringLiteral("nie można przesunąć pozycji w pliku");
    case EROFS:
        return QStringLiteral("system plików tylko do odczytu");
    case EMLINK:
        return QStringLiteral("za dużo dowiązań");
    case EPIPE:
        return QStringLiteral("przerwany potok");
    case ENAMETOOLONG:
        return QStringLiteral("nazwa pliku za długa");
    case ENOTEMPTY:
        return QStringLiteral("folder nie jest pusty");
    case ELOOP:
        return QStringLiteral("za dużo poziomów dowiązań symbolicznych");
    case EDQUOT:
        return QStringLiteral("przekroczony przydział miejsca na dysku");
    case ESTALE:
        return QStringLiteral("nieaktualny uchwyt pliku sieciowego");
    case ENOTCONN:
        return QStringLiteral("brak połączenia");
    case ECONNREFUSED:
        return QStringLiteral("połączenie odrzucone");
    case ETIMEDOUT:
        return QStringLiteral("przekroczony czas połączenia");
    case EHOSTUNREACH:
        return QStringLiteral("komputer nieosiągalny");
    case ENOTSUP:
        return QStringLiteral("operacja nieobsługiwana");
    default:
        break;
    }
    // The symbol lookup gives null for a number it does not know: 33 becomes "błąd systemu 33
    // (EDOM)", while 99999 becomes "błąd systemu 99999 (?)".
    const char *symbol = ::strerrorname_np(numer);
    return QStringLiteral("błąd systemu %1 (%2)")
        .arg(numer)
        .arg(symbol ? QString::fromLatin1(symbol) : QStringLiteral("?"));
}

QString TBladSystemu::Opis(const std::error_code &ec)
{
    // Only these two categories count in errno numbers on Linux. A value of another category would
    // pick an unrelated text: std::io_errc::stream is 1 and would read as EPERM. Such a code keeps
    // the message of its own category.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return Opis(ec.value());
    return QString::fromLocal8Bit(ec.message().c_str());
}

std::string TBladSystemu::OpisBajty(int numer)
{
    return Opis(numer).toStdString();
}
