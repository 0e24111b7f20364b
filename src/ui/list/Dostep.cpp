/*
 * Asks for the access password and sets it. Both ways of unlocking end by copying
 * OpcHasloUstawione into OpcHasloWprowadzone, the pair that Odblokowane compares.
 */
#include "ui/list/Dostep.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "storage/HasloHash.h"
#include "ui/common/MessageBox.h"
#include "ui/list/fHaslo.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <memory>

bool TDostep::Odblokowane(const TAplikacja &app)
{
    return app.OpcHasloUstawione == app.OpcHasloWprowadzone;
}

bool TDostep::Weryfikacja(TAplikacja &app, QWidget *parent)
{
    if (Odblokowane(app))
        return true;
    auto prompt = std::make_unique<TfHaslo>(parent);
    prompt->exec();
    const QString wpisane = prompt->Haslo();
    prompt->EHaslo->clear();
    // An empty entry counts as wrong without being checked against the stored value.
    const bool zgodne = !wpisane.isEmpty() && THasloHash::Sprawdz(app.OpcHasloUstawione, wpisane);
    if (!zgodne) {
        app.OpcHasloWprowadzone.clear();
        // Only a dialog left with Tag 1 brings the warning; otherwise the refusal is silent.
        if (prompt->Tag() == 1)
            AMessageBox(QCoreApplication::translate("TDostep", "Wprowadzone hasło jest nieprawidłowe!"),
                        QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONWARNING);
        return false;
    }
    // A stored value not yet in hash form is replaced by a hash of the text just verified. This
    // must precede the copy below, or the two fields would differ.
    if (!THasloHash::CzyHash(app.OpcHasloUstawione)) {
        app.OpcHasloUstawione = THasloHash::Utworz(wpisane);
        (void)app.ZapiszHaslo();
    }
    app.OpcHasloWprowadzone = app.OpcHasloUstawione;
    return true;
}

bool TDostep::UstawHaslo(TAplikacja &app, const QString &haslo)
{
    app.OpcHasloUstawione = THasloHash::Utworz(haslo);
    app.OpcHasloWprowadzone = app.OpcHasloUstawione;
    return app.ZapiszHaslo();
}
