/*
 * Brings folder paths to one comparable form and tests containment on it.
 */
#include "ui/list/Sciezki.h"

#include <QDir>
#include <QFileInfo>

QString TSciezki::Czysta(const QString &sciezka)
{
    const QString t = sciezka.trimmed();
    if (t.isEmpty())
        return QString();
    const QFileInfo fi(t);
    const QString kanoniczna = fi.canonicalFilePath();
    // A path that does not exist has no canonical form and is cleaned as text.
    return kanoniczna.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : kanoniczna;
}

bool TSciezki::CelWZrodle(const QString &zrodlo, const QString &cel)
{
    const QString z = Czysta(zrodlo);
    const QString c = Czysta(cel);
    if (z.isEmpty() || c.isEmpty())
        return false;
    if (c == z)
        return true;
    // The root already ends in a slash, and "//" would match nothing below it.
    return c.startsWith(z.endsWith(QLatin1Char('/')) ? z : z + QLatin1Char('/'));
}
