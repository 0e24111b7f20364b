#include "ui/list/Dostep.h"

#include "WersjaProgramu.h"
#include "app/core/Aplikacja.h"
#include "storage/IniFile.h"
#include "storage/Ustawienia.h"
#include "ui/common/MessageBox.h"
#include "ui/list/HasloHash.h"
#include "ui/list/fHaslo.h"

#include <QLineEdit>

#include <exception>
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
    const bool zgodne = !wpisane.isEmpty() && THasloHash::Sprawdz(app.OpcHasloUstawione, wpisane);
    if (!zgodne) {
        app.OpcHasloWprowadzone.clear();
        if (prompt->Tag() == 1)
            AMessageBox(QStringLiteral("Wprowadzone hasło jest nieprawidłowe!"),
                        QStringLiteral(TORMELIN_TYTUL), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!THasloHash::CzyHash(app.OpcHasloUstawione)) {
        app.OpcHasloUstawione = THasloHash::Utworz(wpisane);
        (void)ZapiszHaslo(app);
    }
    app.OpcHasloWprowadzone = app.OpcHasloUstawione;
    return true;
}

bool TDostep::UstawHaslo(TAplikacja &app, const QString &haslo)
{
    app.OpcHasloUstawione = THasloHash::Utworz(haslo);
    app.OpcHasloWprowadzone = app.OpcHasloUstawione;
    return ZapiszHaslo(app);
}

bool TDostep::ZamienStareHaslo(TAplikacja &app)
{
    const QString zapis = app.OpcHasloUstawione;
    if (zapis.isEmpty() || THasloHash::CzyHash(zapis))
        return true;
    const bool byloOdblokowane = Odblokowane(app);
    app.OpcHasloUstawione = THasloHash::Utworz(zapis);
    if (byloOdblokowane)
        app.OpcHasloWprowadzone = app.OpcHasloUstawione;
    return ZapiszHaslo(app);
}

bool TDostep::ZapiszHaslo(TAplikacja &app)
{
    try {
        TIniFile ini(app.SciezkaUstawien(), QString());
        TUstawienia::Zapisz(ini, TUstawienia::Password, app.OpcHasloUstawione);
        return ini.ZapiszPlik();
    } catch (const std::exception &) {
        // An unreadable config.ini: reported to the caller as not written.
        return false;
    }
}
