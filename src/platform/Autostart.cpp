/*
 * Manages the desktop entry in the user's autostart folder that makes the session start the
 * program. Zapisz builds the Exec value in two layers, word quoting in WartoscExec and then string
 * escapes in KodujWartosc, and Odczytaj undoes them in reverse order through SlowaExec. Reading,
 * checking, writing and removing all take the path from SciezkaWpisu, so they act on the same
 * entry. Zapisz and Usun return an empty string on success and an error text otherwise.
 */
#include "platform/Autostart.h"

#include "WersjaProgramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString kNazwaPliku = QStringLiteral("RurozedeDudevo.desktop");

// Characters that make a word of an Exec value need double quotes.
bool WymagaCudzyslowu(const QString &s)
{
    // An empty argument has to be written as "", or it would vanish between the blanks.
    if (s.isEmpty())
        return true;
    static const QString zastrzezone = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (QChar c : s)
        if (zastrzezone.contains(c))
            return true;
    return false;
}

// String-value escapes of the entry format, applied on top of the Exec quoting.
QString KodujWartosc(const QString &s)
{
    // Backslashes added by the quoting are doubled here: the word a$b is "a\$b" after quoting and
    // "a\\$b" in the file.
    QString w;
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            w += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            w += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            w += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            w += QLatin1String("\\r");
        else
            w += c;
    }
    return w;
}

// Reverses KodujWartosc and also accepts \s for a blank. The single pass from left to right
// matters: in \\n the two backslashes are consumed together, leaving a backslash and the letter n,
// not a line break. An unknown escape gives its second character, and a lone backslash at the end
// is kept.
QString DekodujWartosc(const QString &s)
{
    QString w;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar n = s[++i];
            if (n == QLatin1Char('s'))
                w += QLatin1Char(' ');
            else if (n == QLatin1Char('n'))
                w += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                w += QLatin1Char('\t');
            else if (n == QLatin1Char('r'))
                w += QLatin1Char('\r');
            else
                w += n;
        } else {
            w += s[i];
        }
    }
    return w;
}
} // namespace

QString TAutostart::SciezkaWpisu()
{
    QString baza = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, as the XDG base directory rules
    // require.
    if (baza.isEmpty() || !QDir::isAbsolutePath(baza))
        baza = QDir::homePath() + QStringLiteral("/.config");
    return baza + QStringLiteral("/autostart/") + kNazwaPliku;
}

QString TAutostart::WartoscExec(const QStringList &slowa)
{
    QStringList czesci;
    for (QString s : slowa) {
        // A single % starts a field code in an Exec value, so a literal one is doubled; SlowaExec
        // halves it again.
        s.replace(QLatin1Char('%'), QLatin1String("%%"));
        if (WymagaCudzyslowu(s)) {
            QString q;
            for (QChar c : s) {
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                    || c == QLatin1Char('\\'))
                    q += QLatin1Char('\\');
                q += c;
            }
            s = QLatin1Char('"') + q + QLatin1Char('"');
        }
        czesci << s;
    }
    return KodujWartosc(czesci.join(QLatin1Char(' ')));
}

QStringList TAutostart::SlowaExec(const QString &wartosc)
{
    // The string escapes must come off before splitting, because only then do the backslashes and
    // quotes have their Exec meaning.
    const QString s = DekodujWartosc(wartosc);
    QStringList slowa;
    QString biezace;
    bool wSlowie = false;
    bool wCudzyslowie = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (wCudzyslowie) {
            if (c == QLatin1Char('\\') && i + 1 < s.size()) {
                biezace += s[++i];
            } else if (c == QLatin1Char('"')) {
                wCudzyslowie = false;
            } else {
                biezace += c;
            }
        } else if (c == QLatin1Char('"')) {
            wCudzyslowie = true;
            // Set at the opening quote, so that "" counts as a word although it adds no character.
            wSlowie = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            // A run of blanks yields no empty words, since wSlowie is already false at the second
            // one.
            if (wSlowie)
                slowa << biezace;
            biezace.clear();
            wSlowie = false;
        } else {
            biezace += c;
            wSlowie = true;
        }
    }
    if (wSlowie)
        slowa << biezace;
    for (QString &w : slowa)
        w.replace(QLatin1String("%%"), QLatin1String("%"));
    return slowa;
}

QString TAutostart::Polecenie(const QString &program, const QStringList &argumenty)
{
    // Joins with plain blanks and no quoting, just as Odczytaj joins the words it reads, so equal
    // words give equal texts.
    return (QStringList{program} + argumenty).join(QLatin1Char(' '));
}

std::optional<QString> TAutostart::Odczytaj()
{
    // There are three outcomes: no value when the file cannot be opened, an empty string when the
    // main group has no Exec line, and otherwise the words of its first Exec line.
    QFile f(SciezkaWpisu());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    bool wGrupie = false;
    while (!f.atEnd()) {
        const QString linia = QString::fromUtf8(f.readLine()).trimmed();
        if (linia.startsWith(QLatin1Char('['))) {
            // Other groups of an entry may carry Exec lines of their own, so only those under the
            // main header count.
            wGrupie = linia == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (wGrupie && linia.startsWith(QLatin1String("Exec="))) {
            return SlowaExec(linia.mid(5)).join(QLatin1Char(' '));
        }
    }
    return QString();
}

bool TAutostart::Istnieje()
{
    return QFileInfo::exists(SciezkaWpisu());
}

QString TAutostart::Zapisz(const QString &program, const QStringList &argumenty)
{
    const QString sciezka = SciezkaWpisu();
    if (!QDir().mkpath(QFileInfo(sciezka).absolutePath()))
        return QCoreApplication::translate("TAutostart", "Nie można utworzyć folderu %1")
            .arg(QFileInfo(sciezka).absolutePath());
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failure
    // leaves the previous entry in place.
    QSaveFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    // Both values go into one arg call, which fills the markers in a single pass; with chained
    // calls a %2 inside the Exec text would be taken for a marker.
    const QString tresc = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=" TORMELIN_TYTUL "\n"
                                         "Comment=Zaplanowane kopie zapasowe\n"
                                         "Exec=%1\n"
                                         "TryExec=%2\n"
                                         "Icon=RurozedeDudevo\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(WartoscExec(QStringList{program} + argumenty), KodujWartosc(program));
    // TryExec: once the program is removed, the session skips the entry instead of failing.
    f.write(tresc.toUtf8());
    // An earlier write error also makes commit fail, so the write itself needs no check.
    if (!f.commit())
        return f.errorString();
    return QString();
}

QString TAutostart::Usun()
{
    QFile f(SciezkaWpisu());
    // An entry that is already absent counts as removed, so repeated calls succeed.
    if (!f.exists())
        return QString();
    if (!f.remove())
        return f.errorString();
    return QString();
}
