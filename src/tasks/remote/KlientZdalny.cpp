/*
 * Chooses the client for a destination's protocol and supplies what the clients have in common: a
 * shared libcurl handle, the opening of the archive, the temporary upload name and a check of the
 * copy's size. The kind of store is looked at only after the address has been parsed without an
 * error.
 */
#include "tasks/remote/KlientZdalny.h"

#include "tasks/remote/KlientRclone.h"
#include "tasks/remote/KlientS3.h"
#include "tasks/remote/KlientSftp.h"
#include "tasks/remote/KlientWebDav.h"

#include <QFile>

#include <curl/curl.h>

std::unique_ptr<TKlientZdalny> TKlientZdalny::Utworz(const TCelZdalny &Cel0, QString &Blad)
{
    // Rozbierz() works on a copy, as Cel0 is const, and the client is built from that parsed copy.
    TCelZdalny Cel = Cel0;
    Blad = Cel.Rozbierz();
    if (!Blad.isEmpty())
        return nullptr;
    switch (Cel.Rodzaj) {
    case TCelZdalny::Sftp:
        return std::make_unique<TKlientSftp>(Cel);
    case TCelZdalny::WebDav:
        return std::make_unique<TKlientWebDav>(Cel);
    case TCelZdalny::S3:
        return std::make_unique<TKlientS3>(Cel);
    case TCelZdalny::Rclone:
        return std::make_unique<TKlientRclone>(Cel);
    case TCelZdalny::Brak:
        break;
    }
    Blad = QStringLiteral("Nie podano adresu serwera.");
    return nullptr;
}

TKlientZdalny::~TKlientZdalny()
{
    if (fUchwyt)
        curl_easy_cleanup(fUchwyt);
}

void *TKlientZdalny::Uchwyt()
{
    // Made on first use; after a failed init the next call tries again.
    if (!fUchwyt)
        fUchwyt = curl_easy_init();
    return fUchwyt;
}

TKlientZdalny::TWynik TKlientZdalny::Otworz(QFile &Plik)
{
    if (Plik.open(QIODevice::ReadOnly))
        return TWynik();
    return TWynik::Porazka(
        QStringLiteral("Nie można otworzyć archiwum %1: %2").arg(Plik.fileName(), Plik.errorString()));
}

QString TKlientZdalny::NazwaTymczasowa(const QString &Nazwa)
{
    // The cleanup in TKopiaZdalna::Wykonaj() strips this dot and the five-character ending, so
    // both must change together.
    return QLatin1Char('.') + Nazwa + QStringLiteral(".part");
}

TKlientZdalny::TWynik TKlientZdalny::Sprawdz(const QString &Nazwa, qint64 Rozmiar, const TSkrot &)
{
    std::vector<TPlik> Pliki;
    TWynik R = Lista(Pliki);
    if (!R.Ok())
        return R;
    for (const TPlik &P : Pliki)
        if (P.Nazwa == Nazwa) {
            // A size the listing did not give stays -1 and fails here.
            if (P.Rozmiar == Rozmiar)
                return TWynik();
            return TWynik::Porazka(QStringLiteral("Kopia %1 na serwerze ma %2 bajtów zamiast %3.")
                                       .arg(Nazwa)
                                       .arg(P.Rozmiar)
                                       .arg(Rozmiar));
        }
    return TWynik::Porazka(QStringLiteral("Po wysłaniu nie ma na serwerze pliku %1.").arg(Nazwa));
}
