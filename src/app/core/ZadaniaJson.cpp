/*
 * Turns tasks and history rows into JSON and reads task files back. Zadanie, Historia and
 * HistoriaLinia give one-way views, with ISO times from CzasIso. Files go both ways: ZapiszPlik
 * passes the stored tasks through Eksport and then DopiszOpcje, while WczytajPlik runs Import and
 * OpcjeImportu over the whole file before it writes a single row. Option maps travel beside the
 * tasks by position, so the n-th map belongs to the n-th task. Passwords are accepted on import,
 * kept apart from the other options and handed to TSekrety after the database commit.
 */
#include "app/core/ZadaniaJson.h"

#include "db/BinDatabase.h"
#include "storage/Sekrety.h"
#include "tasks/archive/Kompresja.h"
#include "tasks/record/AlarmCiszy.h"
#include "tasks/record/BazaZadan.h"
#include "tasks/record/CzasPozostaly.h"
#include "tasks/record/DataTekst.h"
#include "tasks/record/Kody.h"
#include "tasks/record/OpcjeZadan.h"
#include "tasks/record/OstatniWynik.h"
#include "tasks/record/Transakcja.h"
#include "tasks/remote/CelZdalny.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QTimeZone>

#include <algorithm>
#include <map>

namespace {

// The text fields that Eksport writes and Import reads. Each name needs an entry in the table of
// PoleTekstowe, because both callers dereference its answer directly.
const char *const kTekstowe[] = {"nazwa",  "dt",    "zrodlo",       "cel",          "statusurl",
                                 "kodbat", "pomin", "zrodlo_lista", "czas_waznosci"};

// Appends S as a quoted JSON string. It works on UTF-8 bytes: quotes, backslashes and control
// characters are escaped, and bytes from 0x80 up pass through unchanged, so Polish letters stay as
// they are.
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
                // Two hex digits are enough below 0x20: 0x1f gives b >> 4 = 1 and b & 15 = 15, so
                // the escape ends in 001f.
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

// Finds a field by its JSON name through a table of member pointers, so Eksport and Import share
// one mapping. The pointer leads into r and is valid only as long as r is; an unknown name gives
// null.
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

// Gives "2024-07-01T12:30:00+02:00" for "2024-07-01 12:30:00" in a zone two hours ahead of UTC. A
// text in the stored form takes a short path: its first 13 characters are the key of a cached
// offset. Other readable forms are parsed at each call, and what TDataTekst cannot read gives an
// empty text.
QString TZadaniaJson::CzasIso(const QString &Tekst)
{
    // --history writes millions of rows: the stored form "yyyy-mm-dd hh:nn:ss" is rewritten
    // in place, and its offset looked up once per hour of the clock.
    const auto cyfry = [&Tekst](std::initializer_list<int> pozycje) {
        for (const int i : pozycje)
            if (!Tekst.at(i).isDigit())
                return false;
        return true;
    };
    QString wynik;
    // The length is tested first because at() requires an index inside the text; && then stops
    // before a shorter text is touched.
    if (Tekst.size() == 19 && Tekst.at(4) == QLatin1Char('-') && Tekst.at(7) == QLatin1Char('-')
        && Tekst.at(10) == QLatin1Char(' ') && Tekst.at(13) == QLatin1Char(':')
        && Tekst.at(16) == QLatin1Char(':') && cyfry({0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})) {
        wynik = Tekst;
        wynik[10] = QLatin1Char('T');
    }
    // The rows come ordered by time: most share the hour of the one before.
    thread_local QString ostatniaGodzina;
    thread_local QString ostatniePrzesuniecie;
    // Per thread, so no lock is needed; entries last as long as the thread.
    thread_local QHash<QString, QString> przesuniecia;
    if (!wynik.isEmpty()) {
        const QStringView godzina = QStringView(wynik).left(13);
        if (!ostatniaGodzina.isEmpty() && godzina == ostatniaGodzina)
            return wynik + ostatniePrzesuniecie;
        // An hour seen before, but not the last one, becomes the last one again, so the following
        // rows of that hour skip the hash lookup.
        if (const auto it = przesuniecia.constFind(godzina.toString()); it != przesuniecia.constEnd()) {
            ostatniaGodzina = godzina.toString();
            ostatniePrzesuniecie = *it;
            return wynik + *it;
        }
    }
    const QString godzina = wynik.left(13);
    const std::optional<QDateTime> d = TDataTekst::Odczytaj(Tekst);
    if (!d)
        return QString();
    const QDateTime lokalny(d->date(), d->time(), Qt::LocalTime);
    // A wall-clock time in the spring gap names no instant: it keeps the offset in force before
    // the gap (a day earlier than the wall time read as UTC is before it in every zone).
    const int s = lokalny.isValid()
                      ? lokalny.offsetFromUtc()
                      : QDateTime(d->date(), d->time(), Qt::UTC).addDays(-1).toLocalTime().offsetFromUtc();
    // The sign is written on its own, so the division works on the absolute value: -12600 s gives
    // a = 12600, which is 3 hours and 1800 / 60 = 30 minutes, so "-03:30".
    const int a = std::abs(s);
    const QString przesuniecie = QString::asprintf("%c%02d:%02d", s < 0 ? '-' : '+', a / 3600, a % 3600 / 60);
    if (!godzina.isEmpty()) {
        // A bound on memory: once 100000 hours are held, new ones no longer enter the hash, yet
        // the last hour is still remembered, so rows in time order keep their short path.
        if (przesuniecia.size() < 100000)
            przesuniecia.insert(godzina, przesuniecie);
        ostatniaGodzina = godzina;
        ostatniePrzesuniecie = przesuniecie;
    }
    return d->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + przesuniecie;
}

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
    // A due time counts only for a task whose status waits and whose dt can be read; otherwise
    // next_run and remaining_seconds are both null.
    const bool czeka = TKody::StatusOczekuje(R.status) && termin.isValid();
    // The stored texts stay as they are; the *_iso values carry the local UTC offset.
    o.insert(QStringLiteral("next_run"), czeka ? QJsonValue(CzasIso(R.dt)) : QJsonValue(QJsonValue::Null));
    for (const auto &[klucz, tekst] : {std::pair{"dt_iso", &R.dt}, {"dts_iso", &R.dts}, {"dtk_iso", &R.dtk}})
        o.insert(QString::fromLatin1(klucz), TekstLubNull(CzasIso(*tekst)));
    // Negative once the time has passed: due at 10:00:00 and asked at 10:05:00 gives -300.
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

// Rodzaj() of a history row has a value in every case, so outcome is never null here, unlike in
// Zadanie. A key added here must also go into HistoriaLinia, at its sorted place.
QJsonObject TZadaniaJson::Historia(const TRekordHistorii &H)
{
    QJsonObject o{
        {QStringLiteral("id"), H.id},         {QStringLiteral("ids"), H.ids},
        {QStringLiteral("idb"), H.idb},       {QStringLiteral("nazwa"), H.nazwa},
        {QStringLiteral("dt"), H.dt},         {QStringLiteral("status"), H.status},
        {QStringLiteral("serror"), H.serror}, {QStringLiteral("outcome"), TOstatniWynik::Nazwa(H.Rodzaj())}};
    o.insert(QStringLiteral("dt_iso"), TekstLubNull(CzasIso(H.dt)));
    if (H.Rodzaj() == TRodzajWyniku::Ostrzezenia)
        o.insert(QStringLiteral("warnings"), QJsonArray::fromStringList(TOstatniWynik::Uwagi(H.serror)));
    return o;
}

// Writes by hand the object that Historia builds, without making a QJsonObject for each row, so
// the two must change together. The result is one line with no newline at its end, since
// DopiszTekst escapes line breaks inside the texts.
QByteArray TZadaniaJson::HistoriaLinia(const TRekordHistorii &H)
{
    // Keys in the order QJsonObject keeps them, so both forms read the same.
    QByteArray o;
    o.reserve(160 + H.nazwa.size() + H.serror.size());
    o += "{\"dt\":";
    DopiszTekst(o, H.dt);
    const QString iso = CzasIso(H.dt);
    if (iso.isEmpty())
        o += ",\"dt_iso\":null";
    else {
        o += ",\"dt_iso\":";
        DopiszTekst(o, iso);
    }
    o += ",\"id\":" + QByteArray::number(H.id) + ",\"idb\":" + QByteArray::number(H.idb) + ",\"ids\":";
    DopiszTekst(o, H.ids);
    o += ",\"nazwa\":";
    DopiszTekst(o, H.nazwa);
    const TRodzajWyniku rodzaj = H.Rodzaj();
    // The outcome name goes in unescaped, so TOstatniWynik::Nazwa must keep to plain ASCII without
    // quotes or backslashes.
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

// TOpcjeZadan keys of a task's copy off the machine and their names under "remote".
const std::vector<std::pair<QString, QString>> &KluczeZdalne()
{
    // Used in both directions, by Zdalna and ZdalnaDoOpcji, so a row added here is exported and
    // imported as text unless both get a branch for its type, as keep and path_style have. The
    // password is not in the table, so Zdalna cannot put it into a file.
    static const std::vector<std::pair<QString, QString>> k{
        {TCelZdalny::KluczAdres, QStringLiteral("url")},
        {TCelZdalny::KluczZachowaj, QStringLiteral("keep")},
        {TCelZdalny::KluczUzytkownik, QStringLiteral("user")},
        {TCelZdalny::KluczEndpoint, QStringLiteral("endpoint")},
        {TCelZdalny::KluczRegion, QStringLiteral("region")},
        {TCelZdalny::KluczStylSciezki, QStringLiteral("path_style")},
        {TCelZdalny::KluczPlikCA, QStringLiteral("ca_file")},
        {TCelZdalny::KluczOdcisk, QStringLiteral("host_key")}};
    return k;
}

// "encrypted" and "archive_password" of a task into its settings; the reason when they cannot be taken.
QString SzyfrowanieDoOpcji(const QJsonObject &o, int typ, std::map<QString, QString> &opcje)
{
    // Four cases pass: neither field, which stores nothing; encrypted false alone, which also
    // stores nothing; encrypted true, which sets the option; and a password without the encrypted
    // field, which counts as true. A null is treated as absent.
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
    // Checked only once encryption is really asked for, so other kinds of task may carry
    // "encrypted": false.
    const TKody::TTyp *rodzaj = TKody::Typ(typ);
    if (!rodzaj || rodzaj->Praca != TKody::TPraca::Kompresja)
        return QCoreApplication::translate("TZadaniaJson",
                                           "szyfrowanie archiwum jest tylko dla zadań kompresji");
    opcje[TKompresja::KluczSzyfrowania] = QStringLiteral("1");
    // The password shares the map only for the trip to WczytajPlik, which picks it out by this key
    // and sends it to the secret store.
    if (jestHaslo)
        opcje[QLatin1String(TZadaniaJson::HASLO_ARCHIWUM)] = haslo.toString();
    return QString();
}

QString ZdalnaDoOpcji(const QJsonObject &o, int typ, std::map<QString, QString> &opcje)
{
    const QJsonValue v = o.value(QStringLiteral("remote"));
    const QJsonValue haslo = o.value(QStringLiteral("remote_password"));
    // A remote_password alone gets beyond this test, but v is then not an object, so for a
    // compression task the missing remote is what gets reported.
    if ((v.isUndefined() || v.isNull()) && (haslo.isUndefined() || haslo.isNull()))
        return QString();
    const TKody::TTyp *rodzaj = TKody::Typ(typ);
    if (!rodzaj || rodzaj->Praca != TKody::TPraca::Kompresja)
        return QCoreApplication::translate("TZadaniaJson",
                                           "kopia poza komputerem jest tylko dla zadań kompresji");
    if (!v.isObject())
        return QCoreApplication::translate("TZadaniaJson", "pole remote musi być obiektem z polem url");
    const QJsonObject z = v.toObject();
    for (const auto &[klucz, nazwa] : KluczeZdalne()) {
        const QJsonValue w = z.value(nazwa);
        if (w.isUndefined() || w.isNull())
            continue;
        if (klucz == TCelZdalny::KluczZachowaj) {
            // toInt() gives 0 for a number that is not a whole int, so the comparison catches it:
            // 2.5 against 0 differs and is refused, 3.0 against 3 passes.
            if (!w.isDouble() || w.toDouble() != double(w.toInt()) || w.toInt() < 0)
                return QCoreApplication::translate("TZadaniaJson",
                                                   "remote.keep musi być liczbą całkowitą ≥ 0");
            opcje[klucz] = QString::number(w.toInt());
        } else if (klucz == TCelZdalny::KluczStylSciezki) {
            if (!w.isBool())
                return QCoreApplication::translate("TZadaniaJson",
                                                   "remote.path_style musi być true lub false");
            opcje[klucz] = w.toBool() ? QStringLiteral("1") : QString();
        } else {
            if (!w.isString() || w.toString().contains(QChar(0)))
                return QCoreApplication::translate("TZadaniaJson", "remote.%1 musi być tekstem").arg(nazwa);
            opcje[klucz] = w.toString();
        }
    }
    TCelZdalny cel;
    // operator[] creates missing keys, so from here on the map holds the address, user and
    // endpoint keys; those the file did not give are passed on as empty texts.
    cel.Adres = opcje[TCelZdalny::KluczAdres];
    cel.Uzytkownik = opcje[TCelZdalny::KluczUzytkownik];
    cel.Endpoint = opcje[TCelZdalny::KluczEndpoint];
    if (cel.Adres.trimmed().isEmpty())
        return QCoreApplication::translate("TZadaniaJson", "remote.url jest pusty");
    // Run on a temporary target only to check the address, so that a bad one refuses the import
    // before anything is saved.
    const QString blad = cel.Rozbierz();
    if (!blad.isEmpty())
        return QStringLiteral("remote.url: ") + blad;
    if (!haslo.isUndefined() && !haslo.isNull()) {
        if (!haslo.isString())
            return QCoreApplication::translate("TZadaniaJson", "remote_password musi być tekstem");
        opcje[QStringLiteral("remote_password")] = haslo.toString();
    }
    return QString();
}

} // namespace

// The reverse of ZdalnaDoOpcji. An empty object means the task has no copy off the machine:
// without an address the other settings are left out too.
QJsonObject TZadaniaJson::Zdalna(const std::map<QString, QString> &Opcje)
{
    QJsonObject o;
    const auto adres = Opcje.find(TCelZdalny::KluczAdres);
    if (adres == Opcje.end() || adres->second.isEmpty())
        return o;
    for (const auto &[klucz, nazwa] : KluczeZdalne()) {
        const auto it = Opcje.find(klucz);
        // An empty setting counts as none, so a path_style of false, which ZdalnaDoOpcji stores as
        // empty text, does not appear in the object at all.
        if (it == Opcje.end() || it->second.isEmpty())
            continue;
        if (klucz == TCelZdalny::KluczZachowaj)
            o.insert(nazwa, it->second.toInt());
        else if (klucz == TCelZdalny::KluczStylSciezki)
            o.insert(nazwa, it->second == QLatin1String("1"));
        else
            o.insert(nazwa, it->second);
    }
    return o;
}

// Writes more than Import takes back: id, ids, status, dts, dtk and serror are there for whoever
// reads the file, while Import ignores them and the new row gets an id of its own.
QByteArray TZadaniaJson::Eksport(const std::vector<TRekordZadania> &Zadania)
{
    QJsonArray lista;
    for (const TRekordZadania &r : Zadania) {
        QJsonObject o{{QStringLiteral("cykl"), r.cykl},     {QStringLiteral("typ"), r.typ},
                      {QStringLiteral("id"), r.id},         {QStringLiteral("ids"), r.ids},
                      {QStringLiteral("status"), r.status}, {QStringLiteral("dts"), r.dts},
                      {QStringLiteral("dtk"), r.dtk},       {QStringLiteral("serror"), r.serror}};
        // PoleTekstowe wants a non-const record because Import writes through it; here the field
        // is only read, so the cast changes nothing in r.
        for (const char *pole : kTekstowe)
            o.insert(QString::fromLatin1(pole),
                     *PoleTekstowe(const_cast<TRekordZadania &>(r), QString::fromLatin1(pole)));
        lista.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QString::fromLatin1(FORMAT)},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("tasks"), lista}})
        .toJson(QJsonDocument::Indented);
}

// Checks the entire file and gives all its tasks or none. Blad is what tells failure: a file with
// an empty tasks list also returns an empty vector but leaves Blad empty. On failure Opcje may
// hold the maps of the tasks before the bad one, so look at Blad before using it.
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
    // toInt() gives 0 for a missing or non-numeric version, which is refused like any number but
    // 1.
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
        // Names the task by its position counted from 1 and by its name, cut to 60 characters. It
        // returns the empty vector so that each check below can be a single return.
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
        // Missing or null leaves the field at the record's default; a blank nazwa or an unreadable
        // dt is caught after the loop.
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
            // A limit of 0 or less means no check. The length counts UTF-16 units, so a character
            // outside the basic plane, such as an emoji, counts as two.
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
            // Unlike the texts, typ and cykl are required: a missing one is undefined, and
            // isDouble() refuses it. The comparison also refuses a number too large for int, since
            // toInt() then gives 0.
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
        const QString bladZdalnej = ZdalnaDoOpcji(o, r.typ, opcje);
        if (!bladZdalnej.isEmpty())
            return zly(bladZdalnej);
        const QString bladSzyfrowania = SzyfrowanieDoOpcji(o, r.typ, opcje);
        if (!bladSzyfrowania.isEmpty())
            return zly(bladSzyfrowania);
        // Pushed even when empty, so that Opcje has one map per task and its index matches the one
        // in wynik.
        if (Opcje)
            Opcje->push_back(opcje);
        wynik.push_back(r);
    }
    return wynik;
}

namespace {

// The task's own settings that travel with it in an exported file.
const char *const kOpcjeEksportu[] = {"ping_url", "alarm_days"};

QByteArray DopiszOpcje(const QByteArray &dane, const std::vector<TRekordZadania> &zadania, TBinDatabase &db,
                       const QString &ids)
{
    // Adds the settings kept outside the task row to the finished export. The JSON is parsed back
    // because Eksport works from the records alone, without a database. Eksport keeps their order,
    // so entry i belongs to zadania[i].
    QJsonObject glowny = QJsonDocument::fromJson(dane).object();
    QJsonArray lista = glowny.value(QStringLiteral("tasks")).toArray();
    TOpcjeZadan opcje(db, ids);
    for (qsizetype i = 0; i < lista.size() && i < qsizetype(zadania.size()); ++i) {
        QJsonObject o = lista.at(i).toObject();
        const std::map<QString, QString> w = opcje.Wszystkie(zadania[size_t(i)].id);
        for (const char *k : kOpcjeEksportu) {
            const auto it = w.find(QString::fromLatin1(k));
            if (it == w.end())
                continue;
            // alarm_days is stored as text but leaves as a number, the form OpcjeImportu demands.
            if (QString::fromLatin1(k) == TAlarmCiszy::KluczDni)
                o.insert(QString::fromLatin1(k), it->second.toInt());
            else
                o.insert(QString::fromLatin1(k), it->second);
        }
        // Encrypted archives say so, never with their password.
        const auto szyfr = w.find(TKompresja::KluczSzyfrowania);
        // On import this sets the option again, and a password comes along only if
        // archive_password is added to the file.
        if (szyfr != w.end() && szyfr->second == QLatin1String("1"))
            o.insert(QStringLiteral("encrypted"), true);
        // The copy off the machine, never with its secret.
        const QJsonObject zdalna = TZadaniaJson::Zdalna(w);
        if (!zdalna.isEmpty())
            o.insert(QStringLiteral("remote"), zdalna);
        // o is a copy of the entry and lista a copy of the array: each must be written back to
        // reach the result.
        lista[i] = o;
    }
    glowny.insert(QStringLiteral("tasks"), lista);
    return QJsonDocument(glowny).toJson(QJsonDocument::Indented);
}

// The same settings of each task of an imported file, checked; Blad names the first bad one.
std::vector<std::map<QString, QString>> OpcjeImportu(const QByteArray &dane, QString &Blad)
{
    // Expects data that Import has already accepted, so a parse error is not reported here. Each
    // task gets a map, empty if it has neither setting, to keep the indexes in step with the
    // tasks.
    std::vector<std::map<QString, QString>> wynik;
    const QJsonArray lista = QJsonDocument::fromJson(dane).object().value(QStringLiteral("tasks")).toArray();
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QJsonObject o = lista.at(i).toObject();
        std::map<QString, QString> w;
        const QJsonValue ping = o.value(QStringLiteral("ping_url"));
        if (!ping.isUndefined() && !ping.isNull()) {
            const QString p = ping.toString();
            if (!ping.isString()
                || !(p.startsWith(QLatin1String("http://")) || p.startsWith(QLatin1String("https://")))
                || p.contains(QChar(0)) || p.size() > 2000) {
                Blad = QCoreApplication::translate(
                           "TrybKonsolowy", "Zadanie %1: ping_url musi być adresem http:// lub https://")
                           .arg(i + 1);
                return {};
            }
            w[QStringLiteral("ping_url")] = p;
        }
        const QJsonValue alarm = o.value(QStringLiteral("alarm_days"));
        if (!alarm.isUndefined() && !alarm.isNull()) {
            // 0 is accepted and stored as "0", which differs from a missing field: that one writes
            // no key.
            if (!alarm.isDouble() || alarm.toDouble() != double(alarm.toInt()) || alarm.toInt() < 0) {
                Blad = QCoreApplication::translate(
                           "TrybKonsolowy", "Zadanie %1: alarm_days musi być liczbą całkowitą nieujemną")
                           .arg(i + 1);
                return {};
            }
            w[TAlarmCiszy::KluczDni] = QString::number(alarm.toInt());
        }
        wynik.push_back(std::move(w));
    }
    return wynik;
}

// The same task as far as a user can tell: every field the editor and the export hold.
bool TakieSamo(const TRekordZadania &a, const TRekordZadania &b)
{
    // The running state is left out: id, status, dts, dtk and serror may differ and the tasks
    // still count as the same. Texts are compared character by character.
    return a.nazwa == b.nazwa && a.dt == b.dt && a.cykl == b.cykl && a.typ == b.typ && a.zrodlo == b.zrodlo
           && a.cel == b.cel && a.zrodlo_lista == b.zrodlo_lista && a.pomin == b.pomin && a.kodbat == b.kodbat
           && a.statusurl == b.statusurl && a.czas_waznosci == b.czas_waznosci;
}

} // namespace

QString TZadaniaJson::ZapiszPlik(TBinDatabase &Db, const QString &Ids, const QString &Plik)
{
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a failure
    // before that leaves an existing file at Plik as it was. The permissions are set before the
    // first byte is written.
    QSaveFile f(Plik);
    const std::vector<TRekordZadania> zadania = TBazaZadan(Db, Ids).Wszystkie();
    // One list of records goes to both functions, since DopiszOpcje matches by position; a second
    // read could differ from the first.
    const QByteArray dane = DopiszOpcje(Eksport(zadania), zadania, Db, Ids);
    // The file holds the tasks' paths and addresses: for the owner only, as the database is.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || f.write(dane) != dane.size() || !f.commit())
        return QCoreApplication::translate("TrybKonsolowy", "Nie można zapisać pliku %1: %2")
            .arg(Plik, f.errorString());
    return QString();
}

QString TZadaniaJson::WczytajPlik(TBinDatabase &Db, const QString &Ids, const QString &Plik,
                                  const QString &PlikUstawien, int &Dodane, QStringList *Pominiete)
{
    Dodane = 0;
    // A task list is a few hundred KiB at most; a bigger file is not one.
    constexpr qint64 kNajwiecej = 64 * 1024 * 1024;
    QFile f(Plik);
    // Tested before open, because a directory cannot be read as a file and opening a named pipe
    // could wait without end.
    if (!QFileInfo(Plik).isFile())
        return QCoreApplication::translate("TrybKonsolowy", "%1 nie jest zwykłym plikiem.").arg(Plik);
    if (!f.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("TrybKonsolowy", "Nie można odczytać pliku %1: %2")
            .arg(Plik, f.errorString());
    // One byte over the limit is asked for: getting 64 MiB + 1 byte proves that the file is too
    // big without reading the rest.
    const QByteArray dane = f.read(kNajwiecej + 1);
    if (dane.size() > kNajwiecej)
        return QCoreApplication::translate("TrybKonsolowy", "Plik %1 jest za duży na plik zadań.").arg(Plik);
    QString blad;
    std::vector<std::map<QString, QString>> zdalne;
    const std::vector<TRekordZadania> zadania = Import(dane, blad, &zdalne);
    std::vector<std::map<QString, QString>> opcje;
    // Both checks have to pass before the first write. Despite its name, zdalne holds the
    // encryption settings and the passwords too.
    if (blad.isEmpty())
        opcje = OpcjeImportu(dane, blad);
    if (!blad.isEmpty())
        return QCoreApplication::translate("TrybKonsolowy", "%1: %2\nNie dodano żadnego zadania.")
            .arg(Plik, blad);
    TBazaZadan baza(Db, Ids);
    TOpcjeZadan opcjeZadan(Db, Ids);
    std::vector<std::pair<qint64, QString>> hasla, haslaArchiwow;
    // One transaction covers the reading of the present tasks and all the new rows with their
    // options. Passwords are only collected meanwhile, since their keys need the ids that Zapisz
    // gives out.
    TTransakcja transakcja(Db);
    // Read once before the loop, so each task is compared with those already in the database, not
    // with the ones this import adds.
    const std::vector<TRekordZadania> istniejace = baza.Wszystkie();
    for (size_t i = 0; i < zadania.size(); ++i) {
        TRekordZadania r = zadania[i];
        // Importing the same file twice must not double every backup.
        const auto taki = std::find_if(istniejace.cbegin(), istniejace.cend(),
                                       [&r](const TRekordZadania &e) { return TakieSamo(e, r); });
        // A match is skipped together with its options and passwords, so the existing task keeps
        // its own settings.
        if (taki != istniejace.cend()) {
            if (Pominiete)
                *Pominiete << QCoreApplication::translate(
                                  "TrybKonsolowy", "Pominięto „%1”: takie samo zadanie już jest (ID %2)")
                                  .arg(r.nazwa)
                                  .arg(taki->id);
            continue;
        }
        ++Dodane;
        r.id = 0;
        // A day-first time that the store holds (older versions wrote it) is written in the
        // form the row builder takes; it is the same time.
        if (const std::optional<QDateTime> d = TDataTekst::Odczytaj(r.dt); d && r.dt != TDataTekst::Tekst(*d))
            r.dt = TDataTekst::Tekst(*d);
        // The id returned here ties the options and passwords to the new row.
        const qint64 id = baza.Zapisz(r, true);
        if (i < opcje.size())
            for (const auto &[klucz, wartosc] : opcje[i])
                opcjeZadan.Zapisz(id, klucz, wartosc);
        if (i < zdalne.size())
            for (const auto &[klucz, wartosc] : zdalne[i]) {
                // Both password keys are picked out here; another secret added to the map in
                // Import would be stored as a plain option unless it gets a branch of its own.
                if (klucz == QLatin1String("remote_password"))
                    hasla.emplace_back(id, wartosc);
                else if (klucz == QLatin1String(HASLO_ARCHIWUM))
                    haslaArchiwow.emplace_back(id, wartosc);
                else
                    opcjeZadan.Zapisz(id, klucz, wartosc);
            }
    }
    transakcja.Zatwierdz();
    // Secrets go to the secret store, never into data.db.
    TSekrety sekrety(PlikUstawien);
    // The tasks are committed by now: if a password cannot be saved, the message is returned while
    // the tasks stay in the database, Dodane counts them, and the remaining passwords are not
    // tried.
    for (const auto &[id, haslo] : hasla)
        if (!sekrety.Zapisz(TCelZdalny::KluczSekretu(Ids, id), haslo))
            return QCoreApplication::translate("TrybKonsolowy", "Zadanie %1: nie zapisano hasła serwera: %2")
                .arg(id)
                .arg(sekrety.Blad());
    for (const auto &[id, haslo] : haslaArchiwow)
        if (!sekrety.Zapisz(TKompresja::KluczHasla(Ids, id), haslo))
            return QCoreApplication::translate("TrybKonsolowy", "Zadanie %1: nie zapisano hasła archiwum: %2")
                .arg(id)
                .arg(sekrety.Blad());
    return QString();
}
