#pragma once

#include "tasks/Zadanie.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;
class TOpisPostepu;
class TPowiadomienia;

// The program in the notification area: the icon (turning while a pass runs, with a red mark
// while failed runs are unseen), its tooltip and menu, and the desktop notice of a failed pass.
// What its menu and notices ask for comes out as signals; the main window acts on them.
class TZasobnik : public QObject
{
    Q_OBJECT
public:
    // postep: the running task's progress for the tooltip; it outlives the tray. The icon and
    // the menu belong to okno.
    TZasobnik(const TOpisPostepu &postep, QWidget *okno);

    QSystemTrayIcon *Ikona() const { return fIkona; }
    // Shown only where the desktop has a notification area.
    void Pokaz();
    void Ukryj();

    void StartAnimacji();
    void StopAnimacji();
    bool AnimacjaAktywna() const;
    int IndeksIkony() const { return fIndeksIkony; }

    // Failed or missed runs not yet seen.
    bool Ostrzezenie() const { return !fNiepowodzenia.isEmpty(); }
    // The program's name with the running task's progress, then the unseen failures.
    QString Podpowiedz() const;
    // After a progress step.
    void OdswiezPodpowiedz();
    // The failures and the runs with warnings of a pass: the icon and tooltip show the failures
    // until seen; one notice for the whole pass when `powiadomienie`.
    void ZglosNiepowodzenia(const QList<TNiepowodzenie> &lista, const QList<TNiepowodzenie> &ostrzezenia,
                            bool powiadomienie);
    // The history window was opened.
    void NiepowodzeniaObejrzane();

    // "… i 4 inne", "… i 5 innych": the rest of a list cut short.
    static QString IInne(int n);

    // "Przerwij zadanie" in the menu, and "Sprawdź archiwa" when it is not.
    void UstawPrzerwanie(bool wolno);

signals:
    // A click on the icon, "Przywróć program", or the notice's action (before HistoriaWybrana).
    void PrzywrocenieWybrane();
    void PrzerwanieWybrane();
    void SprawdzenieWybrane(); // "Sprawdź archiwa": of every compression task
    // "Przywróć…": the restore window.
    void PrzywracanieWybrane();
    void ZakonczenieWybrane();
    // The notice or its balloon was clicked.
    void HistoriaWybrana();
    // The menu is about to open: its items are brought up to date.
    void MenuOtwierane();

private:
    void KrokAnimacji();
    void Odswiez();

    const TOpisPostepu &fPostep;
    QSystemTrayIcon *fIkona = nullptr;
    QMenu *fMenu = nullptr;
    QAction *fPrzerwij = nullptr;
    QAction *fSprawdz = nullptr;
    TPowiadomienia *fPowiadomienia = nullptr;
    QTimer *fAnimacja = nullptr;
    int fIndeksIkony = 0;
    QIcon fIkony[4];
    QIcon fIkonyOstrzezenia[4];
    QList<TNiepowodzenie> fNiepowodzenia;
};
