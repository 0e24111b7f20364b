/*
 * Carries out a task by its type code, handing the work to the host, the shell, the HTTP client or
 * the power functions, and passes their error text back. Wykonaj does not perform system actions:
 * they reach its default branch and count as success, so the caller has to detect them with
 * AkcjaSystemowa and run them through WykonajAkcjeSystemowa.
 */
#include "tasks/ZadaniaAkcji.h"

#include "platform/HttpGet.h"
#include "platform/Powloka.h"
#include "platform/Zasilanie.h"
#include "tasks/GospodarzZadania.h"
#include "tasks/RaportStatusu.h"
#include "tasks/record/Kody.h"
#include "tasks/record/RekordZadania.h"

TWynikZadania TZadaniaAkcji::Wykonaj(const TRekordZadania &r, TGospodarzZadania *host, const TOpcjeHttp &http,
                                     qint64 limitKoduMs)
{
    switch (r.typ) {
    case TKody::TYP_KOMUNIKAT:
        if (host)
            host->PokazKomunikat(r.zrodlo);
        // Without a host nothing is shown, yet the task still succeeds.
        return TWynikZadania::Sukces();
    case TKody::TYP_URUCHOM:
        return TWynikZadania::ZBledu(TPowloka::Otworz(r.cel));
    case TKody::TYP_KOD_WSADOWY:
        return TWynikZadania::ZBledu(
            TPowloka::UruchomKodWsadowy(QString::number(r.id), r.kodbat, limitKoduMs, http.Przerwij));
    case TKody::TYP_ADRES_URL:
        return TWynikZadania::ZBledu(WywolajAdres(TRaportStatusu::AdresZTekstu(r.zrodlo), http));
    default:
        return TWynikZadania::Sukces();
    }
}

QString TZadaniaAkcji::WywolajAdres(const QByteArray &adres, const TOpcjeHttp &http)
{
    THttpGet::TOpcje opcje;
    opcje.PolaczenieMs = http.PolaczenieMs;
    opcje.CaloscMs = http.CaloscMs;
    opcje.Przerwij = http.Przerwij;
    // Only the error text is kept.
    return THttpGet::Pobierz(adres, opcje).Blad;
}

bool TZadaniaAkcji::AkcjaSystemowa(int typ)
{
    // Relies on the five codes being consecutive: 5 and 9 pass, 10 does not.
    return typ >= TKody::TYP_ZAMKNIJ && typ <= TKody::TYP_URUCHOM_PONOWNIE;
}

QString TZadaniaAkcji::WykonajAkcjeSystemowa(int typ)
{
    switch (typ) {
    case TKody::TYP_ZAMKNIJ:
        return TZasilanie::Wykonaj(TZasilanie::Wylacz);
    case TKody::TYP_USPIJ:
        return TZasilanie::Wykonaj(TZasilanie::Uspij);
    case TKody::TYP_HIBERNUJ:
        return TZasilanie::Wykonaj(TZasilanie::Hibernuj);
    case TKody::TYP_WYLOGUJ:
        return TZasilanie::Wykonaj(TZasilanie::Wyloguj);
    case TKody::TYP_URUCHOM_PONOWNIE:
        return TZasilanie::Wykonaj(TZasilanie::UruchomPonownie);
    default:
        // An unknown type gives the same empty text as success.
        return QString();
    }
}
