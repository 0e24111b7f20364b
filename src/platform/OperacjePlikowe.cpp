#include "platform/OperacjePlikowe.h"

QString TOperacjePlikowe::KopiujFolder(const QString &, const QString &, const std::atomic<bool> *)
{
    return QStringLiteral("Kopiowanie folderów nie jest jeszcze dostępne");
}

QString TOperacjePlikowe::PrzeniesFolder(const QString &, const QString &, const std::atomic<bool> *)
{
    return QStringLiteral("Przenoszenie folderów nie jest jeszcze dostępne");
}

QString TOperacjePlikowe::UtworzFolder(const QString &)
{
    return QStringLiteral("Tworzenie folderów nie jest jeszcze dostępne");
}

QString TOperacjePlikowe::UsunPustyFolder(const QString &)
{
    return QStringLiteral("Usuwanie folderów nie jest jeszcze dostępne");
}
