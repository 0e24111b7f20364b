/*
 * Keeps a settings file in memory as a list of text lines. The constructor loads the file and
 * decrypts it where needed, reads and writes scan or edit the lines, and `ZapiszPlik`, which the
 * destructor also calls, writes the whole list back. There is no index: a lookup walks from the
 * top, and lines nobody touches keep their text and order through a save. A file that would not
 * decrypt sets fIncorectPassoword, which blocks saving, so its content is not replaced by an empty
 * list.
 */
#include "storage/IniFile.h"

#include "platform/PlikZwykly.h"
#include "platform/VolumeSerial.h"
#include "storage/Encryption.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QThread>

#include <stdexcept>

namespace {

// Folds A to Z only; Polish capitals stay as they are, so names differing in the case of such a
// letter count as different.
QString MaleAscii(const QString &s)
{
    QString w = s;
    for (QChar &c : w) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + 32));
    }
    return w;
}

// Blanks and control characters, as the program's trimming knows them.
QString Przytnij(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// Only the first character counts, so an indented "[" does not start a section.
bool JestNaglowkiem(const QString &linia)
{
    return linia.startsWith(QLatin1Char('['));
}

// Callers compare this with the whole folded line, so a header followed by a blank or a comment
// does not match.
QString Naglowek(const QString &sekcja)
{
    return QLatin1Char('[') + MaleAscii(sekcja) + QLatin1Char(']');
}

// CR LF, CR and LF each end a line; a last line without a break counts when not empty.
QStringList PodzielLinie(const QString &tekst)
{
    QStringList linie;
    qsizetype poczatek = 0;
    const qsizetype n = tekst.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = tekst.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            linie.append(tekst.mid(poczatek, i - poczatek));
            // Takes CR LF as one break; otherwise the LF would add an empty line after each line.
            if (c == QLatin1Char('\r') && i + 1 < n && tekst.at(i + 1) == QLatin1Char('\n'))
                ++i;
            poczatek = i + 1;
        }
    }
    if (poczatek < n)
        linie.append(tekst.mid(poczatek));
    return linie;
}

// Each line gets CR LF, the last one too, so a file read with bare LF breaks is saved with CR LF.
// `PodzielLinie` adds no empty line for the final break, so repeated saves do not lengthen the
// file.
QByteArray Tekst(const QStringList &linie)
{
    QString t;
    for (const QString &l : linie) {
        t += l;
        t += QLatin1String("\r\n");
    }
    return t.toUtf8();
}

// The bytes a plain settings file may start with: line breaks, blank, "-" to "9", capital
// letters and "[\]", "_", small letters, and the small Polish letters both in Windows-1250
// and as the bytes of their UTF-8 form (the file is UTF-8 here).
bool BajtTekstu(unsigned char b)
{
    if (b == 0x0A || b == 0x0D || b == 0x20 || b == 0x5F)
        return true;
    if ((b >= 0x2D && b <= 0x39) || (b >= 0x41 && b <= 0x5D) || (b >= 0x61 && b <= 0x7A))
        return true;
    switch (b) {
    case 0x9C:
    case 0xB3:
    case 0xB9:
    case 0xBF:
    case 0xE6:
    case 0xEA:
    case 0xF1:
    case 0xF3: // Windows-1250
    case 0xC3:
    case 0xC4:
    case 0xC5: // UTF-8 lead bytes
    case 0x82:
    case 0x84:
    case 0x85:
    case 0x87:
    case 0x99:
    case 0x9B:
    case 0xBC: // and their seconds
        return true;
    default:
        return false;
    }
}

// One byte outside the text set among the first six is enough. Shorter input is judged by what
// there is, and empty input counts as text.
bool WygladaNaSzyfr(const QByteArray &poczatek)
{
    for (int i = 0; i < qMin<qsizetype>(6, poczatek.size()); ++i)
        if (!BajtTekstu(static_cast<unsigned char>(poczatek.at(i))))
            return true;
    return false;
}

// The key is the volume prefix followed by the password, in UTF-8. The same password therefore
// gives another key where the prefix differs, and the byte length, in which a Polish letter counts
// as two, also picks the AES mode in TCrypt.
QByteArray Klucz(const QString &plik, const QString &haslo)
{
    return (TIniFile::VolumeKeyPrefix(plik) + haslo).toUtf8();
}

// Replaces the file as a whole: a temporary file in the same folder renamed over it, so a
// crash or a full disk leaves the old file intact. Mode 0600: the file may hold secrets.
bool ZapiszAtomowo(const QString &plik, const QByteArray &dane)
{
    QSaveFile f(plik);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The mode is set before any data is written, so the content is never in a temporary file with
    // wider access.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    // After cancelWriting the target keeps its old content.
    if (f.write(dane) != dane.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace

TIniFile::TIniFile(const QString &lFileName, const QString &Pass, TTryb Tryb)
    : fFileName(lFileName), fPassword(Pass), fTryb(Tryb)
{
    // Without a name the object works in memory only, as `ZapiszPlik` refuses to write.
    if (fFileName.isEmpty())
        return;
    QByteArray dane;
    QString blad;
    switch (TPlikZwykly::Wczytaj(fFileName, dane, blad)) {
    case TPlikZwykly::TWynik::Brak:
        // A link whose target is gone is a settings file that cannot be read, not a missing
        // one: its defaults could prune archives the user's own limit keeps.
        if (const QFileInfo link(fFileName); link.isSymLink())
            throw std::runtime_error(QCoreApplication::translate("TIniFile",
                                                                 "Nie można odczytać pliku %1: to dowiązanie "
                                                                 "symboliczne do %2, którego nie ma")
                                         .arg(fFileName, link.symLinkTarget())
                                         .toStdString());
        return;
    // Throwing from the constructor also means the destructor does not run, so an unreadable file
    // is not overwritten with empty settings.
    case TPlikZwykly::TWynik::Blad:
        throw std::runtime_error(blad.toStdString());
    case TPlikZwykly::TWynik::Wczytany:
        break;
    }

    const QByteArray poczatek = dane.left(10);
    // A file that is empty or starts with ten zero bytes is taken as having no settings. A shorter
    // one counts when all of it is zero: 3 zeros in 3 bytes match.
    if (poczatek.isEmpty() || poczatek.count('\0') == poczatek.size())
        return;

    QByteArray tekst;
    if (WygladaNaSzyfr(dane.left(6))) {
        if (!TEncryption::DecryptBuffer(dane, Klucz(fFileName, fPassword), tekst)) {
            // The list stays empty, so reads return their defaults; `BladOdczytu` supplies the
            // message for the user.
            fIncorectPassoword = true;
            return;
        }
    } else if (fPassword.isEmpty() || !TEncryption::DecryptBuffer(dane, Klucz(fFileName, fPassword), tekst)) {
        // An encrypted file whose salt happens to start with text bytes still opens with
        // its password; otherwise the file is plain text.
        tekst = dane;
        if (tekst.size() > 5 && tekst.left(5).count('\0') == 5)
            return;
    }
    fText = PodzielLinie(QString::fromUtf8(tekst));
}

// Saves even when nothing was changed, and drops the result. A caller that must know whether the
// save worked calls `ZapiszPlik` itself beforehand.
TIniFile::~TIniFile()
{
    (void)ZapiszPlik();
}

bool TIniFile::ZapiszPlik()
{
    if (fIncorectPassoword || fFileName.isEmpty() || fTryb == TylkoOdczyt)
        return false;
    QByteArray tekst = Tekst(fText);
    if (fPassword.isEmpty()) {
        // The reader takes a file for encrypted by its first six bytes; plain text that starts
        // otherwise (a byte-order mark, ";", a replaced invalid byte) gets three empty lines
        // ahead of it, which no reading notices.
        if (WygladaNaSzyfr(tekst.left(6)))
            tekst.prepend("\r\n\r\n\r\n");
        if (ZapiszAtomowo(fFileName, tekst))
            return true;
        // One more try after a short pause gets past a failure that lasts only a moment.
        QThread::msleep(5);
        return ZapiszAtomowo(fFileName, tekst);
    }
    const QByteArray klucz = Klucz(fFileName, fPassword);
    // TCrypt refuses longer keys. The limit covers the prefix too: if that takes 20 bytes, 108
    // remain for the password.
    if (klucz.size() > TCrypt::MaxPasswordLength)
        return false;
    // The reader tells an encrypted file by its first bytes; draw a new salt until they
    // cannot be taken for text.
    QByteArray szyfr;
    // The salt comes first and has at least 8 bytes, so the six bytes tested are random. 90 of the
    // 256 byte values pass for text, so all six do in about one draw of 530, and 64 draws in a row
    // practically never fail.
    for (int proba = 0; proba < 64; ++proba) {
        if (!TEncryption::EncryptBuffer(tekst, klucz, szyfr))
            return false;
        if (WygladaNaSzyfr(szyfr.left(6)))
            return ZapiszAtomowo(fFileName, szyfr);
    }
    return false;
}

// Returns the first matching key's value, and Default only when no line matches: a key with
// nothing after "=" gives an empty string.
QString TIniFile::Szukaj(const QString &Sekcja, const QString &Nazwa, const QString &Default) const
{
    const QString naglowek = Naglowek(Sekcja);
    const QString klucz = MaleAscii(Nazwa);
    bool wSekcji = false;
    for (const QString &linia : fText) {
        if (linia.isEmpty())
            continue;
        if (JestNaglowkiem(linia)) {
            // Set anew at each header, so several sections with the same name are searched as if
            // they were one.
            wSekcji = MaleAscii(linia) == naglowek;
            continue;
        }
        if (!wSekcji)
            continue;
        // The first "=" divides the line: "a=b=c" is key "a" with value "b=c".
        const qsizetype rowna = linia.indexOf(QLatin1Char('='));
        if (rowna < 0)
            continue;
        if (MaleAscii(Przytnij(linia.left(rowna))) != klucz)
            continue;
        QString wartosc = linia.mid(rowna + 1, MaxValueLength);
        // The length limit can fall between the two halves of a surrogate pair. The lone first
        // half is dropped, but only when the line really went on past the cut.
        if (!wartosc.isEmpty() && wartosc.back().isHighSurrogate()
            && linia.size() > rowna + 1 + MaxValueLength)
            wartosc.chop(1);
        return Przytnij(wartosc);
    }
    return Default;
}

// Matches lines the way `Szukaj` does, so it replaces the very line a later read will find. The
// whole line is replaced, so the key takes the spelling given in Nazwa.
void TIniFile::Zapisz(const QString &Sekcja, const QString &Nazwa, const QString &W)
{
    const QString naglowek = Naglowek(Sekcja);
    const QString klucz = MaleAscii(Nazwa);
    const QString nowa = Nazwa + QLatin1Char('=') + W;
    bool wSekcji = false;
    qsizetype pierwszyNaglowek = -1;
    for (qsizetype i = 0; i < fText.size(); ++i) {
        const QString &linia = fText.at(i);
        if (linia.isEmpty())
            continue;
        if (JestNaglowkiem(linia)) {
            wSekcji = MaleAscii(linia) == naglowek;
            if (wSekcji && pierwszyNaglowek < 0)
                pierwszyNaglowek = i;
            continue;
        }
        if (!wSekcji)
            continue;
        const qsizetype rowna = linia.indexOf(QLatin1Char('='));
        if (rowna >= 0 && MaleAscii(Przytnij(linia.left(rowna))) == klucz) {
            fText[i] = nowa;
            return;
        }
    }
    if (pierwszyNaglowek >= 0) {
        // New keys go directly below the first header of that name: writing "a" and then "b"
        // leaves "b" above "a".
        fText.insert(pierwszyNaglowek + 1, nowa);
    } else {
        fText.append(QLatin1Char('[') + Sekcja + QLatin1Char(']'));
        fText.append(nowa);
    }
}

QString TIniFile::ReadString(const QString &Sekcja, const QString &Nazwa, const QString &Default) const
{
    return Szukaj(Sekcja, Nazwa, Default);
}

// The whole value must be a decimal number that fits an int; "12abc", an empty value or one out of
// range gives Default.
int TIniFile::ReadInteger(const QString &Sekcja, const QString &Nazwa, int Default) const
{
    bool ok = false;
    const int w = Szukaj(Sekcja, Nazwa, QString::number(Default)).toInt(&ok, 10);
    return ok ? w : Default;
}

// Default counts only when the key is missing. A value that is present but empty, or neither a
// known word nor a number, reads as false even if Default is true.
bool TIniFile::ReadBool(const QString &Sekcja, const QString &Nazwa, bool Default) const
{
    const QString w = MaleAscii(Szukaj(Sekcja, Nazwa, QLatin1String(Default ? "-1" : "0")));
    if (w.isEmpty() || w == QLatin1String("false") || w == QLatin1String("no"))
        return false;
    if (w == QLatin1String("true") || w == QLatin1String("yes"))
        return true;
    bool ok = false;
    const qlonglong calkowita = w.toLongLong(&ok, 10);
    if (ok)
        return calkowita != 0;
    // Reached for values that are not whole numbers: "0.5" is true, "0.0" is false.
    const double rzeczywista = QLocale::c().toDouble(w, &ok);
    return ok && rzeczywista != 0.0;
}

double TIniFile::ReadFloat(const QString &Sekcja, const QString &Nazwa, double Default) const
{
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the system language. Default passes
    // through 15-digit text here, so a missing key can return it slightly rounded.
    const double w = QLocale::c().toDouble(Szukaj(Sekcja, Nazwa, QString::number(Default, 'g', 15)), &ok);
    return ok ? w : Default;
}

void TIniFile::WriteString(const QString &Sekcja, const QString &Nazwa, const QString &W)
{
    Zapisz(Sekcja, Nazwa, W);
}

void TIniFile::WriteInteger(const QString &Sekcja, const QString &Nazwa, int W)
{
    Zapisz(Sekcja, Nazwa, QString::number(W));
}

void TIniFile::WriteBool(const QString &Sekcja, const QString &Nazwa, bool W)
{
    // True is stored as -1, so `ReadInteger` on the same key gives -1, not 1.
    Zapisz(Sekcja, Nazwa, QLatin1String(W ? "-1" : "0"));
}

void TIniFile::WriteFloat(const QString &Sekcja, const QString &Nazwa, double W)
{
    // 15 significant digits may not bring back the last bits of a double.
    Zapisz(Sekcja, Nazwa, QString::number(W, 'g', 15));
}

// Removes each section of that name, from its header up to the next header, with the comments and
// blank lines between. Lines ahead of the first header are kept.
void TIniFile::EraseSection(const QString &Sekcja)
{
    const QString naglowek = Naglowek(Sekcja);
    QStringList zostaja;
    bool usuwam = false;
    for (const QString &linia : std::as_const(fText)) {
        if (JestNaglowkiem(linia))
            usuwam = MaleAscii(linia) == naglowek;
        if (!usuwam)
            zostaja.append(linia);
    }
    fText = zostaja;
}

// Removes the first match only. If the key occurs again in that section, the next occurrence is
// what `Szukaj` then returns.
void TIniFile::DeleteKey(const QString &Sekcja, const QString &Nazwa)
{
    const QString naglowek = Naglowek(Sekcja);
    const QString klucz = MaleAscii(Nazwa);
    bool wSekcji = false;
    for (qsizetype i = 0; i < fText.size(); ++i) {
        const QString &linia = fText.at(i);
        if (JestNaglowkiem(linia)) {
            wSekcji = MaleAscii(linia) == naglowek;
            continue;
        }
        const qsizetype rowna = linia.indexOf(QLatin1Char('='));
        if (wSekcji && rowna >= 0 && MaleAscii(Przytnij(linia.left(rowna))) == klucz) {
            fText.removeAt(i);
            // Leaving at once matters: `linia` refers to the element just removed.
            return;
        }
    }
}

// Names come in file order and as spelled there, and a section that occurs twice is listed twice.
// The header's last character is cut off as the closing bracket.
void TIniFile::ReadSections(QStringList &L) const
{
    L.clear();
    for (const QString &linia : fText)
        if (JestNaglowkiem(linia))
            L.append(linia.mid(1, linia.size() - 2));
}

// Lists keys of the first section with that name only, unlike `Szukaj`, which goes through all of
// them.
void TIniFile::ReadFields(const QString &Sekcja, QStringList &L) const
{
    L.clear();
    const QString naglowek = Naglowek(Sekcja);
    qsizetype i = 0;
    while (i < fText.size() && !(JestNaglowkiem(fText.at(i)) && MaleAscii(fText.at(i)) == naglowek))
        ++i;
    // The first step moves past the header. If the section was not found, i is already at the end
    // and the list stays empty.
    for (++i; i < fText.size() && !JestNaglowkiem(fText.at(i)); ++i) {
        const qsizetype rowna = fText.at(i).indexOf(QLatin1Char('='));
        // Names are not trimmed: "a =1" is listed as "a " with the blank.
        if (rowna >= 0)
            L.append(fText.at(i).left(rowna));
    }
}

// The decimal number is repeated: 123 gives "123123". Changing this form would make existing
// encrypted files unreadable.
QString TIniFile::VolumeKeyPrefix(const QString &path)
{
    const QString s = TVolumeSerial::Dziesietnie(path);
    return s + s;
}

// Applies the constructor's test to the first ten bytes only. An empty file passes, as 0 equals 0;
// a missing or unreadable one gives false.
bool TIniFile::IsZeroFilledFile(const QString &path)
{
    QByteArray dane;
    QString blad;
    if (TPlikZwykly::Wczytaj(path, dane, blad) != TPlikZwykly::TWynik::Wczytany)
        return false;
    const QByteArray b = dane.left(10);
    return b.count('\0') == b.size();
}

// Judges by the first bytes, without a password, so an encrypted file whose salt starts with six
// text bytes gives false here although the constructor can open it.
bool TIniFile::LooksEncrypted(const QString &path)
{
    QByteArray dane;
    QString blad;
    if (TPlikZwykly::Wczytaj(path, dane, blad) != TPlikZwykly::TWynik::Wczytany)
        return false;
    return WygladaNaSzyfr(dane.left(6));
}

// Covers failed decryption only, since other read errors are thrown by the constructor. An empty
// string means there was no such failure.
QString TIniFile::BladOdczytu() const
{
    if (!fIncorectPassoword)
        return QString();
    return QCoreApplication::translate("TIniFile",
                                       "Nie można odczytać pliku %1: jego początek wygląda na zaszyfrowany, "
                                       "a pliku nie da się odszyfrować (pierwsze znaki pliku tekstowego nie "
                                       "mogą być np. znacznikiem BOM ani średnikiem)")
        .arg(fFileName);
}
