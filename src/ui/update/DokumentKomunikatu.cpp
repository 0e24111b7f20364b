#include "ui/update/DokumentKomunikatu.h"

#include <QImage>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QVariant>

namespace {

// Given for every image not loaded: for a null answer the image handler would try the name
// as a local file on its own.
QImage Zastepczy()
{
    QImage Obraz(1, 1, QImage::Format_ARGB32);
    Obraz.fill(Qt::transparent);
    return Obraz;
}

QVariant Odpowiedz(int Typ, const QByteArray &Dane)
{
    if (Typ != QTextDocument::ImageResource)
        return Dane.isEmpty() ? QVariant() : QVariant(Dane);
    const QImage Obraz = Dane.isEmpty() ? QImage() : QImage::fromData(Dane);
    return Obraz.isNull() ? Zastepczy() : Obraz;
}

} // namespace

void TDokumentKomunikatu::DodajZasoby(const QHash<QUrl, QByteArray> &Zasoby)
{
    for (auto It = Zasoby.cbegin(); It != Zasoby.cend(); ++It) {
        fZasoby.insert(It.key(), It.value());
        fBrakujace.removeAll(It.key());
    }
}

QList<QUrl> TDokumentKomunikatu::Brakujace()
{
    // Images are asked for at layout time; the page's images are asked for here, so that
    // their addresses are known before the page is laid out.
    for (QTextBlock B = begin(); B.isValid(); B = B.next())
        for (auto It = B.begin(); !It.atEnd(); ++It)
            if (It.fragment().charFormat().isImageFormat())
                (void)resource(ImageResource, QUrl(It.fragment().charFormat().toImageFormat().name()));
    return fBrakujace;
}

QVariant TDokumentKomunikatu::loadResource(int type, const QUrl &name)
{
    const QUrl Pelny = name.isRelative() ? baseUrl().resolved(name) : name;
    const QString Schemat = Pelny.scheme().toLower();
    if (Schemat == QLatin1String("data")) {
        // "data:[type][;base64],payload"
        const QByteArray Tekst = Pelny.toEncoded().mid(5);
        const qsizetype Przecinek = Tekst.indexOf(',');
        if (Przecinek < 0 || Tekst.size() > 2 * MaksZasob)
            return Odpowiedz(type, QByteArray());
        const QByteArray Opis = Tekst.left(Przecinek);
        const QByteArray Tresc = QByteArray::fromPercentEncoding(Tekst.mid(Przecinek + 1));
        const QByteArray Dane = Opis.endsWith(";base64") ? QByteArray::fromBase64(Tresc) : Tresc;
        return Odpowiedz(type, Dane.size() > MaksZasob ? QByteArray() : Dane);
    }
    if (Schemat != QLatin1String("http") && Schemat != QLatin1String("https"))
        return Odpowiedz(type, QByteArray());
    const auto It = fZasoby.constFind(Pelny);
    if (It != fZasoby.cend())
        return Odpowiedz(type, *It);
    if (!fBrakujace.contains(Pelny) && fBrakujace.size() + fZasoby.size() < MaksLiczbaZasobow)
        fBrakujace.append(Pelny);
    return Odpowiedz(type, QByteArray());
}
