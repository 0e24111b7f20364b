#include "platform/Zasilanie.h"

QString TZasilanie::Wykonaj(Akcja)
{
    return QStringLiteral("Akcje zasilania nie są jeszcze dostępne");
}
