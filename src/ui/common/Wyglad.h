#pragma once

#include <QColor>
#include <QFont>

class QCloseEvent;
class QWidget;

// The look every window takes from the main window, and the shared close hook.

// The main window registers itself; dialogs take its colour. Null when none exists.
void UstawOknoGlowne(QWidget *okno);
QWidget *OknoGlowne();
// The main window's colour (the palette's window colour; the application's when none).
QColor KolorGlowny();

class QPalette;

// True when the palette is a dark one (light text on a dark base).
bool CiemnyMotyw(const QPalette &paleta);
// Placeholder texts that can be read: a palette whose placeholder colour lies too close to
// its base (some dark themes) gets one between its text and its base colours.
void CzytelnePodpowiedzi(QPalette &paleta);
// Keeps the application's palette so, now and whenever the desktop changes it.
void PilnujPodpowiedzi();
// A fixed colour chosen for a light theme, or its pair for a dark one.
QColor KolorMotywu(const QPalette &paleta, const QColor &jasny, const QColor &ciemny);

// The window a new box belongs to: the active modal dialog or window, else the main window.
QWidget *RodzicOkna();
// Centres a window over its parent when the parent is shown, else on the screen.
void Wysrodkuj(QWidget *okno);

// Gives dialog T the main window's look: its colour, and a header widget named "jvNaglowek"
// starts its gradient from that colour (property "kolorStartowy").
void WczytajParametryOkna(QWidget *T);
// The common close-query hook of all dialogs; it leaves CanClose as the toolkit proposed.
void CanCloseGlobal(QWidget *F, bool &CanClose);
// A dialog's close event asks CanCloseGlobal here: a refusal ignores the event and gives
// false; true means the dialog's own close handling goes on.
bool ZamkniecieDozwolone(QWidget *F, QCloseEvent *event);
// The desktop's icon-title font (the general system font on Linux desktops).
void UseIconTitleFont(QFont &Font);
// Gives a window the icon-title font.
void UseIconTitleFont(QWidget *okno);
// The bold black title line of the program's small windows (Tahoma, 19 pixels).
void UstawTytulowaEtykiete(QWidget *etykieta);
// Qt's own dialogs (file and print dialogs, edit menus) in Polish, where Qt's Polish
// translation is installed, and the code editor's pop-up menu (TJezyk chooses by language).
void WczytajTlumaczenieQt();
