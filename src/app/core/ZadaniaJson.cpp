#include "app/core/ZadaniaJson.h"

#include "tasks/archive/Kompresja.h"

#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OstatniWynik.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const char *const kTekstowe[] = {"nazwa",  "dt",    "zrodlo",       "cel",          "statusurl",
                                 "kodbat", "pomin", "zrodlo_lista", "czas_waznosci"};

void DopiszTekst(QByteArray &Do, const QString &S)
{
    static const char kHex[] = "0123456789abcdef";
    Do += '"';
    for (const char c : S.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            Do += "\\\"";
            break;
        case '\\':
            Do += "\\\\";
            break;
        case '\n':
            Do += "\\n";
            break;
        case '\r':
            Do += "\\r";
            break;
        case '\t':
            Do += "\\t";
            break;
        case '\b':
            Do += "\\b";
            break;
        case '\f':
            Do += "\\f";
            break;
        default:
            if (b < 0x20) {
                Do += "\\u00";
                Do += kHex[b >> 4];
                Do += kHex[b & 15];
            } else {
                Do += c;
            }
        }
    }
    Do += '"';
}

QJsonValue TekstLubNull(const QString &s)
{
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

QString *PoleTekstowe(TRekordZadania &r, const QString &nazwa)
{
    static const std::pair<const char *, QString TRekordZadania::*> pola[] = {
        {"nazwa", &TRekordZadania::nazwa},
        {"dt", &TRekordZadania::dt},
        {"zrodlo", &TRekordZadania::zrodlo},
        {"cel", &TRekordZadania::cel},
        {"statusurl", &TRekordZadania::statusurl},
        {"kodbat", &TRekordZadania::kodbat},
        {"pomin", &TRekordZadania::pomin},
        {"zrodlo_lista", &TRekordZadania::zrodlo_lista},
        {"czas_waznosci", &TRekordZadania::czas_waznosci}};
    for (const auto &p : pola)
        if (nazwa == QLatin1String(p.first))
            return &(r.*(p.second));
    return nullptr;
}

} // namespace

QJsonObject TZadaniaJson::Zadanie(const TRekordZadania &R, const QDateTime &Teraz)
{
    QJsonObject o{{QStringLiteral("id"), R.id},
                  {QStringLiteral("ids"), R.ids},
                  {QStringLiteral("nazwa"), R.nazwa},
                  {QStringLiteral("dt"), R.dt},
                  {QStringLiteral("cykl"), R.cykl},
                  {QStringLiteral("zrodlo"), R.zrodlo},
                  {QStringLiteral("cel"), R.cel},
                  {QStringLiteral("typ"), R.typ},
                  {QStringLiteral("status"), R.status},
                  {QStringLiteral("dts"), R.dts},
                  {QStringLiteral("dtk"), R.dtk},
                  {QStringLiteral("serror"), R.serror},
                  {QStringLiteral("statusurl"), R.statusurl},
                  {QStringLiteral("kodbat"), R.kodbat},
                  {QStringLiteral("pomin"), R.pomin},
                  {QStringLiteral("zrodlo_lista"), R.zrodlo_lista},
                  {QStringLiteral("czas_waznosci"), R.czas_waznosci}};
    o.insert(QStringLiteral("type_name"), TKody::TypNazwaEdytora(R.typ));
    o.insert(QStringLiteral("cycle_name"), TKody::CyklNazwa(R.cykl));
    o.insert(QStringLiteral("status_name"), TKody::StatusNazwa(R.status));
    const QDateTime termin = TCzasPozostaly::ParsujDate(R.dt);
    const bool czeka = TKody::StatusOczekuje(R.status) && termin.isValid();
    o.insert(QStringLiteral("next_run"), czeka ? QJsonValue(R.dt) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("remaining_seconds"),
             czeka ? QJsonValue(static_cast<qint64>(Teraz.secsTo(termin))) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("last_result"), TekstLubNull(TOstatniWynik::Tekst(R.serror, R.dtk)));
    const std::optional<TRodzajWyniku> rodzaj = TOstatniWynik::Rodzaj(R.serror, R.dtk);
    const QJsonValue wynik =
        rodzaj ? QJsonValue(TOstatniWynik::Nazwa(*rodzaj)) : QJsonValue(QJsonValue::Null);
    if (rodzaj == TRodzajWyniku::Ostrzezenia)
        o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(TOstatniWynik::Uwagi(R.serror)));
    o.insert(QStringLiteral("outcome"), wynik);
    return o;
}

QJsonObject TZadaniaJson::Historia(const TRekordHistorii &H)
{
    QJsonObject o{
        {QStringLiteral("id"), H.id},         {QStringLiteral("ids"), H.ids},
        {QStringLiteral("idb"), H.idb},       {QStringLiteral("nazwa"), H.nazwa},
        {QStringLiteral("dt"), H.dt},         {QStringLiteral("status"), H.status},
        {QStringLiteral("serror"), H.serror}, {QStringLiteral("outcome"), TOstatniWynik::Nazwa(H.Rodzaj())}};
    if (H.Rodzaj() == TRodzajWyniku::Ostrzezenia)
        o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(TOstatniWynik::Uwagi(H.serror)));
    return o;
}

QByteArray TZadaniaJson::HistoriaLinia(const TRekordHistorii &H)
{
    // Keys in the order QJsonObject keeps them, so both forms read the same.
    QByteArray o;
    o.reserve(160 + H.nazwa.size() + H.serror.size());
    o += "{\"dt\":";
    DopiszTekst(o, H.dt);
    o += ",\"id\":" + QByteArray::number(H.id) + ",\"idb\":" + QByteArray::number(H.idb) + ",\"ids\":";
    DopiszTekst(o, H.ids);
    o += ",\"nazwa\":";
    DopiszTekst(o, H.nazwa);
    const TRodzajWyniku rodzaj = H.Rodzaj();
    o += ",\"outcome\":\"" + TOstatniWynik::Nazwa(rodzaj).toLatin1() + "\",\"serror\":";
    DopiszTekst(o, H.serror);
    o += ",\"status\":" + QByteArray::number(H.status);
    if (rodzaj == TRodzajWyniku::Ostrzezenia) {
        o += ",\"warnings\":[";
        const QStringList uwagi = TOstatniWynik::Uwagi(H.serror);
        for (qsizetype i = 0; i < uwagi.size(); ++i) {
            if (i)
                o += ',';
            DopiszTekst(o, uwagi.at(i));
        }
        o += ']';
    }
    o += '}';
    return o;
}

namespace {

// "encrypted" and "archive_password" of a task into its settings; the reason when they cannot be taken.
QString SzyfrowanieDoOpcji(const QJsonObject &o, int typ, std::map<QString, QString> &opcje)
{
    const QJsonValue wl = o.value(QStringLiteral("encrypted"));
    const QJsonValue haslo = o.value(QLatin1String(TZadaniaJson::HASLO_ARCHIWUM));
    const bool jestWl = !wl.isUndefined() && !wl.isNull();
    const bool jestHaslo = !haslo.isUndefined() && !haslo.isNull();
    if (!jestWl && !jestHaslo)
        return QString();
    if (jestWl && !wl.isBool())
        return QCoreApplication::translate("TZadaniaJson", "pole encrypted musi być true lub false");
    if (jestHaslo && (!haslo.isString() || haslo.toString().isEmpty() || haslo.toString().contains(QChar(0))))
        return QCoreApplication::translate("TZadaniaJson",
                                           "pole archive_password musi być niepustym tekstem");
    const bool szyfruj = jestWl ? wl.toBool() : true;
    if (!szyfruj) {
        if (jestHaslo)
            return QCoreApplication::translate("TZadaniaJson", "archive_password przy \"encrypted\": false");
        return QString();
    }
    const TKody::TTyp *rodzaj = TKody::Typ(typ);
    if (!rodzaj || rodzaj->Praca != TKody::TPraca::Kompresja)
        return QCoreApplication::translate("TZadaniaJson",
                                           "szyfrowanie archiwum jest tylko dla zadań kompresji");
    opcje[TKompresja::KluczSzyfrowania] = QStringLiteral("1");
    if (jestHaslo)
        opcje[QLatin1String(TZadaniaJson::HASLO_ARCHIWUM)] = haslo.toString();
    return QString();
}

} // namespace

QJsonObject TZadaniaJson::Szyfrowanie(const std::map<QString, QString> &Opcje)
{
    const auto it = Opcje.find(TKompresja::KluczSzyfrowania);
    if (it == Opcje.end() || it->second != QLatin1String("1"))
        return QJsonObject();
    return QJsonObject{{QStringLiteral("encrypted"), true}};
}

QByteArray TZadaniaJson::Eksport(const std::vector<TRekordZadania> &Zadania,
                                 const std::function<QJsonObject(const TRekordZadania &)> &Dodatki)
{
    QJsonArray lista;
    for (const TRekordZadania &r : Zadania) {
        QJsonObject o{{QStringLiteral("cykl"), r.cykl},     {QStringLiteral("typ"), r.typ},
                      {QStringLiteral("id"), r.id},         {QStringLiteral("ids"), r.ids},
                      {QStringLiteral("status"), r.status}, {QStringLiteral("dts"), r.dts},
                      {QStringLiteral("dtk"), r.dtk},       {QStringLiteral("serror"), r.serror}};
        for (const char *pole : kTekstowe)
            o.insert(QString::fromLatin1(pole),
                     *PoleTekstowe(const_cast<TRekordZadania &>(r), QString::fromLatin1(pole)));
        if (Dodatki) {
            const QJsonObject d = Dodatki(r);
            for (auto it = d.begin(); it != d.end(); ++it)
                o.insert(it.key(), it.value());
        }
        lista.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QString::fromLatin1(FORMAT)},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("tasks"), lista}})
        .toJson(QJsonDocument::Indented);
}

std::vector<TRekordZadania> TZadaniaJson::Import(const QByteArray &Dane, QString &Blad,
                                                 std::vector<std::map<QString, QString>> *Opcje)
{
    if (Opcje)
        Opcje->clear();
    Blad.clear();
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(Dane, &e);
    if (e.error != QJsonParseError::NoError) {
        Blad = QCoreApplication::translate("TZadaniaJson", "To nie jest poprawny plik JSON (bajt %1): %2")
                   .arg(e.offset)
                   .arg(e.errorString());
        return {};
    }
    const QJsonObject glowny = d.object();
    if (!d.isObject() || glowny.value(QStringLiteral("format")).toString() != QLatin1String(FORMAT)
        || !glowny.value(QStringLiteral("tasks")).isArray()) {
        Blad = QCoreApplication::translate(
                   "TZadaniaJson",
                   "To nie jest plik zadań programu (brak \"format\": \"%1\" i listy \"tasks\").")
                   .arg(QString::fromLatin1(FORMAT));
        return {};
    }
    if (glowny.value(QStringLiteral("version")).toInt() != 1) {
        Blad = QCoreApplication::translate("TZadaniaJson", "Nieznana wersja pliku zadań: %1")
                   .arg(glowny.value(QStringLiteral("version")).toVariant().toString());
        return {};
    }
    std::vector<TRekordZadania> wynik;
    const QJsonArray lista = glowny.value(QStringLiteral("tasks")).toArray();
    for (int i = 0; i < lista.size(); ++i) {
        const QJsonObject o = lista.at(i).toObject();
        const QString nazwa = o.value(QStringLiteral("nazwa")).toString();
        const auto zly = [&](const QString &powod) {
            Blad =
                QCoreApplication::translate("TZadaniaJson", "Zadanie %1%2: %3")
                    .arg(i + 1)
                    .arg(nazwa.isEmpty() ? QString() : QStringLiteral(" („%1”)").arg(nazwa.left(60)), powod);
            return std::vector<TRekordZadania>{};
        };
        if (!lista.at(i).isObject())
            return zly(QCoreApplication::translate("TZadaniaJson", "wpis nie jest obiektem"));
        TRekordZadania r;
        for (const char *p : kTekstowe) {
            const QString pole = QString::fromLatin1(p);
            const QJsonValue v = o.value(pole);
            if (v.isUndefined() || v.isNull())
                continue;
            if (!v.isString())
                return zly(QCoreApplication::translate("TZadaniaJson", "pole %1 musi być tekstem").arg(pole));
            const QString s = v.toString();
            if (s.contains(QChar(0)))
                return zly(QCoreApplication::translate("TZadaniaJson", "pole %1 zawiera znak NUL").arg(pole));
            const int dlugosc = TRekordZadania::DlugoscPola(pole);
            if (dlugosc > 0 && s.size() > dlugosc)
                return zly(QCoreApplication::translate(
                               "TZadaniaJson", "pole %1 ma %2 znaków, a kolumna przyjmuje najwyżej %3")
                               .arg(pole)
                               .arg(s.size())
                               .arg(dlugosc));
            *PoleTekstowe(r, pole) = s;
        }
        for (const char *p : {"typ", "cykl"}) {
            const QJsonValue v = o.value(QString::fromLatin1(p));
            if (!v.isDouble() || v.toDouble() != double(v.toInt()))
                return zly(QCoreApplication::translate("TZadaniaJson", "pole %1 musi być liczbą całkowitą")
                               .arg(QString::fromLatin1(p)));
        }
        r.typ = o.value(QStringLiteral("typ")).toInt();
        r.cykl = o.value(QStringLiteral("cykl")).toInt();
        if (r.nazwa.trimmed().isEmpty())
            return zly(QCoreApplication::translate("TZadaniaJson", "brak nazwy"));
        if (!TKody::TypZnany(r.typ))
            return zly(QCoreApplication::translate("TZadaniaJson", "nieznany typ %1").arg(r.typ));
        if (!TKody::CyklZnany(r.cykl))
            return zly(QCoreApplication::translate("TZadaniaJson", "nieznany cykl %1").arg(r.cykl));
        if (!TCzasPozostaly::ParsujDate(r.dt).isValid())
            return zly(QCoreApplication::translate("TZadaniaJson", "niepoprawna data dt: „%1”").arg(r.dt));
        std::map<QString, QString> opcje;
        const QString bladSzyfrowania = SzyfrowanieDoOpcji(o, r.typ, opcje);
        if (!bladSzyfrowania.isEmpty())
            return zly(bladSzyfrowania);
        if (Opcje)
            Opcje->push_back(opcje);
        wynik.push_back(r);
    }
    return wynik;
}
