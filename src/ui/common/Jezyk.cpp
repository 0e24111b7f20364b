/*
 * Swaps the installed Qt translators between an English catalogue and Polish texts for Qt itself
 * and the code editor. The translators sit in one static object, because QCoreApplication keeps
 * only pointers to them and they must outlive their installation. Wczytaj removes the earlier ones
 * before it loads, and the flag it leaves decides the locale.
 */
#include "ui/common/Jezyk.h"

#include "platform/JezykSystemu.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// QScintilla ships no Polish translation: the few texts of the code editor's pop-up menu.
class TTlumaczenieEdytora : public QTranslator
{
public:
    // With no file loaded the base class would report empty, and installing an empty translator
    // sends no language change event.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !sourceText || qstrcmp(context, "QsciScintilla") != 0)
            return QString();
        static const char *const teksty[][2] = {{"&Undo", "&Cofnij"},
                                                {"&Redo", "&Ponów"},
                                                {"Cu&t", "W&ytnij"},
                                                {"&Copy", "&Kopiuj"},
                                                {"&Paste", "Wk&lej"},
                                                {"Delete", "Usuń"},
                                                {"Select All", "Zaznacz wszystko"}};
        for (const auto &t : teksty)
            if (qstrcmp(sourceText, t[0]) == 0)
                return QString::fromUtf8(t[1]);
        // A null string means "not found": Qt goes on to the other translators and at last to the
        // source text.
        return QString();
    }
};

struct TTlumaczenia
{
    QTranslator Program;
    QTranslator Qt;
    TTlumaczenieEdytora Edytor;
    bool Angielski = false;
};

TTlumaczenia &Tlumaczenia()
{
    static TTlumaczenia t;
    return t;
}
} // namespace

bool TJezyk::Wczytaj(int wybor)
{
    TTlumaczenia &t = Tlumaczenia();
    QCoreApplication::removeTranslator(&t.Program);
    QCoreApplication::removeTranslator(&t.Qt);
    QCoreApplication::removeTranslator(&t.Edytor);
    // Cleared before loading, so after a failed load Lokalizacja gives Polish, in step with the
    // texts.
    t.Angielski = false;
    if (TJezykSystemu::Angielski(wybor)) {
        if (!t.Program.load(QStringLiteral(":/i18n/tormelin_en.qm")))
            return false;
        QCoreApplication::installTranslator(&t.Program);
        t.Angielski = true;
        return true;
    }
    // A missing Qt catalogue is no failure: the editor's texts are still installed and the result
    // is true.
    if (t.Qt.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&t.Qt);
    QCoreApplication::installTranslator(&t.Edytor);
    return true;
}

bool TJezyk::AngielskiWczytany()
{
    return Tlumaczenia().Angielski;
}

QLocale TJezyk::Lokalizacja()
{
    return AngielskiWczytany() ? QLocale(QLocale::English, QLocale::UnitedStates)
                               : QLocale(QLocale::Polish, QLocale::Poland);
}
