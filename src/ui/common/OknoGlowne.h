#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class QMainWindow;
class TAplikacja;

// What the window libraries (task list, history, update notices) may ask of the main window
// `TfGlowny` without linking to it. The main window registers itself with UstawOknoGlowne
// (Wyglad.h) and is reached through OknoGlowneProgramu(). All calls on the window thread.
class TOknoGlowne
{
public:
    virtual ~TOknoGlowne() = default;

    virtual QMainWindow *Okno() = 0;
    // Folders, IDSYSTEMU, BinDB and the Opc... fields.
    virtual TAplikacja &Aplikacja() = 0;

    // True while a runner pass exists (`Zadanie` set).
    virtual bool ZadanieAktywne() const = 0;
    // Starts an on-demand pass for task id; false (nothing started) while a runner exists.
    virtual bool UruchomZadanie(const QString &id) = 0;
    // Switches the runner timer `Timer` on (after an editor save).
    virtual void WlaczTimer() = 0;
    // The earliest planned time of waiting tasks, set by the list refresh.
    virtual void UstawMinDate(const QDateTime &d) = 0;

    // "Zakończ program": Tag 5, then the close request decides (password).
    virtual void ZakonczProgram() = 0;
    // Ends the program without questions, saving its state (as at the end of a session).
    virtual void WymusZamkniecie() = 0;
    // "Przerwij zadanie": asks once, then stops the running pass.
    virtual void PrzerwijZadanie() {}
    virtual void UkryjDoZasobnika() = 0;
    virtual void PokazZZasobnika() = 0;

    // Help and about commands of the "Pomoc" menu and the brand picture.
    virtual void MnIndeksPomocyClick() = 0;
    virtual void Image1Click() = 0;
    virtual void MnOprogramieClick() = 0;

    // Lines received from the maker's server.
    virtual QStringList &DaneKontroli() = 0;
};

void UstawOknoGlowneProgramu(TOknoGlowne *okno);
// The main window, or null when none exists (tests of single dialogs).
TOknoGlowne *OknoGlowneProgramu();
