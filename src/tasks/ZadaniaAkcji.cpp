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
    switch (r.Typ()) {
    case TTypZadania::Komunikat:
        if (host)
            host->PokazKomunikat(r.zrodlo);
        return TWynikZadania::Sukces();
    case TTypZadania::Uruchom:
        return TWynikZadania::ZBledu(TPowloka::Otworz(r.cel));
    case TTypZadania::KodWsadowy:
        return TWynikZadania::ZBledu(
            TPowloka::UruchomKodWsadowy(QString::number(r.id), r.kodbat, limitKoduMs, http.Przerwij));
    case TTypZadania::AdresUrl:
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
    const TKody::TTyp *t = TKody::Typ(typ);
    return t && t->Praca == TKody::TPraca::AkcjaSystemowa;
}

QString TZadaniaAkcji::WykonajAkcjeSystemowa(int typ)
{
    switch (static_cast<TTypZadania>(typ)) {
    case TTypZadania::Zamknij:
        return TZasilanie::Wykonaj(TZasilanie::Wylacz);
    case TTypZadania::Uspij:
        return TZasilanie::Wykonaj(TZasilanie::Uspij);
    case TTypZadania::Hibernuj:
        return TZasilanie::Wykonaj(TZasilanie::Hibernuj);
    case TTypZadania::Wyloguj:
        return TZasilanie::Wykonaj(TZasilanie::Wyloguj);
    case TTypZadania::UruchomPonownie:
        return TZasilanie::Wykonaj(TZasilanie::UruchomPonownie);
    default:
        return QString();
    }
}
