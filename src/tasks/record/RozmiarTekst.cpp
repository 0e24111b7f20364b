/*
 * Formats a byte count by dividing by 1024 until the value drops below 1024 or the unit is GB.
 */
#include "tasks/record/RozmiarTekst.h"

QString TekstRozmiaru(qint64 Bajty, const QLocale &Lokalizacja)
{
    if (Bajty < 1024)
        return QString::number(Bajty) + QStringLiteral(" B");
    QLocale L = Lokalizacja;
    L.setNumberOptions(QLocale::OmitGroupSeparator);
    const char *const Jednostki[] = {"KB", "MB", "GB"};
    double W = double(Bajty) / 1024.0;
    int I = 0;
    // GB is the last unit: 1536 bytes give 1.5 KB, while 2048 GB stay in GB.
    while (W >= 1024.0 && I < 2) {
        W /= 1024.0;
        ++I;
    }
    return L.toString(W, 'f', 2) + QLatin1Char(' ') + QLatin1String(Jednostki[I]);
}
