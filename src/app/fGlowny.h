#pragma once

#include "app/OpisPostepu.h"
#include "app/core/TerminPrzebiegu.h"
#include "tasks/GospodarzZadania.h"
#include "tasks/Zadanie.h"
#include "ui/list/GospodarzListy.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QTreeView;
class TAktualizacje;
class TAplikacja;
class TListaZadan;
class TZadanie;
class TJednaInstancja;
class TZasobnik;

// The main window: owns the application core (folders, IDSYSTEMU, BinDB, options), the two
// timers, the tray (TZasobnik) and the runner; decides close requests and saves its state.
// Content of the window (task list, menus, history, update notices) comes from the window
// libraries through their entry points; the task list reaches it as its host.
class TfGlowny : public QMainWindow, public TGospodarzZadania, public TGospodarzListy
{
    Q_OBJECT
public:
    // exePath: the executable (empty: the running one). Does nothing that can fail;
    // FormCreate does the rest.
    explicit TfGlowny(const QString &exePath = QString(), QWidget *parent = nullptr);
    ~TfGlowny() override;

    // Creation order of the program. False when the program cannot go on: the reason was
    // shown, and KodWyjscia() tells the exit code. Nothing is saved at destruction then.
    [[nodiscard]] bool FormCreate();
    int KodWyjscia() const { return fKodWyjscia; }

    // Shows the window as the settings say (or hidden with "/min") and runs the first
    // activation: Argumenty() decides "/min".
    void Pokaz();
    // First activation: "/min" and the recovery question. Runs only while Tag is 0.
    void FormActivate();
    // Records the runs a program that died cut off, then asks whether to run those tasks again.
    void PytajONiezakonczonych();

    // The command line as the first activation sees it (the program's arguments by default).
    QStringList Argumenty;
    static bool StartUkryty(const QStringList &argumenty);

    // State of the window, as the program's fields.
    int Tag = 0;
    bool WymusZgode = false;
    const QDateTime &MinDate() const { return fTermin.MinDate(); }
    TZadanie *Zadanie = nullptr;
    bool LastNoShowKom() const;

    TAplikacja &Aplikacja() { return *fAplikacja; }

    // Password check of guarded commands; replaceable for tests.
    std::function<bool()> Weryfikacja;

    // The tray: hidden to the tray (or minimised where the desktop has no tray).
    void UkryjDoZasobnika();
    void PokazZZasobnika();
    bool Ukryty() const { return fUkryty; }
    // The tray; failed or missed runs stay marked on its icon until the history window is opened.
    TZasobnik *Zasobnik() const { return fZasobnik; }
    // Opens the history window; the failures count as seen.
    void PokazHistorie();

    // Runner.
    bool ZadanieAktywne() const { return Zadanie != nullptr; }
    // Starts an on-demand pass for task id; false (nothing started) while a runner exists.
    bool UruchomZadanie(const QString &id);
    // From the runner's last step (runner thread), and after a save in the task editor
    // (window thread), which also moves the general timer's count on to 181 when below 180.
    void WlaczTimer();
    QTimer *TimerOgolne = nullptr;
    QTimer *Timer = nullptr;
    int LicznikOgolny() const { return fLicznik; }
    // Whether the task list waits for the reload it skipped while the window was out of sight.
    bool ListaNieaktualna() const;

    // "Zakończ program": Tag 5, then the close request decides (password).
    void ZakonczProgram();
    // "Przerwij zadanie": asks once, then asks the running pass to stop.
    void PrzerwijZadanie();
    // Ends the program without questions, saving its state (as at the end of a session).
    void WymusZamkniecie();
    void MnIndeksPomocyClick();
    void Image1Click();
    void MnOprogramieClick();

    int AMessageBox(const QString &Text, const QString &Caption, int Flags);
    void OknoCzekaj(bool Pokaz, const QString &Kom = QString());

    // The task list, its view (whose columns the "Tree" settings describe) and the update check.
    TListaZadan *Lista() const { return fLista; }
    QTreeView *Drzewo() const { return fDrzewo; }
    TAktualizacje *Aktualizacje() const { return fAktualizacje; }
    QString TekstPanelu() const;
    // Progress of the running copy or archive, as the status bar and the tray show it.
    QString TekstPostepu() const;
    const TOpisPostepu &OpisPostepu() const { return fOpisPostepu; }

    // List host.
    bool RunnerAktywny() const override { return ZadanieAktywne(); }
    void WykonajNatychmiast(const QString &id) override { UruchomZadanie(id); }
    void PoZapisieZadania() override { WlaczTimer(); }
    // "Sprawdź archiwa" (list: the selected tasks; tray: "*", every compression task).
    void SprawdzArchiwa(const QString &ids) override;

    // Runner host: each call comes from the runner thread and returns once done; a message
    // returns at once and stays open without holding the runner.
    void OdswiezDrzewo() override;
    void StartAnimacji() override;
    void StopAnimacji() override;
    void PokazKomunikat(const QString &tekst) override;
    bool ChcePostepu() const override { return true; }
    // Queued to the window thread; the runner does not wait for it.
    void Postep(const TPostep &p) override;

    static const QString Tytul;  // TORMELIN_TYTUL
    static const QString Wersja; // TORMELIN_WERSJA

signals:
    // Every tick of TimerOgolne, with its count (1, 2, ...). Out of sight the ticks stop once
    // the update check is over; showing the window starts them again.
    void TikOgolny(int licznik);
    // The close request was allowed.
    void Zamknieto();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CzytajUstawienia();
    void ZapiszUstawienia();
    void TimerOgolneTimer();
    void TimerTimer();
    void SprawdzZmianyZadan();
    int OdstepTimera() const;
    // Sets the runner timer's interval from MinDate; a running timer starts over with it.
    void UzbrojTimer();
    // MinDate from the waiting tasks, as the periodic pass will see them.
    void UstalMinDate();
    bool ListaWidoczna() const;
    void PoPokazaniu();
    bool UruchomPrzebieg(const QString &id, bool sprawdzenie = false);
    void PrzebiegZakonczony();
    void UtworzTray();
    void UtworzListe();
    void NaWatkuOkna(const std::function<void()> &f);
    void ZatrzymajZadanie();
    void PrzerwijPrzyZamknieciu();
    void PokazPostep(const TPostep &p);
    void UstawAkcjePrzerwania();
    void OtworzAdres(const QString &adres);

    std::unique_ptr<TAplikacja> fAplikacja;
    // Held while a pass runs: a headless --run/--run-due pass holds the same lock, so two
    // runners never select the same tasks.
    std::unique_ptr<TJednaInstancja> fBlokadaPrzebiegu;
    QStringList fDaneKontroli;
    int fKodWyjscia = 0;
    bool fUtworzony = false;
    std::atomic<bool> fZamykanie{false};
    bool fUkryty = false;
    bool fMaksymalizowane = true;
    int fLicznik = 0;
    bool fListaNieaktualna = false;
    // Since when the list is out of sight (invalid while it is in sight).
    QElapsedTimer fUkrycie;
    TTerminPrzebiegu fTermin;
    TZasobnik *fZasobnik = nullptr;
    // Silent tasks are told once a day: the day each was last told of.
    QHash<qint64, QDate> fCiszaZgloszona;
    QDateTime fOstatniaCisza;
    void SprawdzCisze();
    QLabel *fPanel0 = nullptr;
    QLabel *fPanelPostepu = nullptr;
    bool fSprawdzenie = false; // the running pass checks archives
    TOpisPostepu fOpisPostepu;
    QElapsedTimer fZegarPostepu;
    QTreeView *fDrzewo = nullptr;
    TListaZadan *fLista = nullptr;
    TAktualizacje *fAktualizacje = nullptr;
    QString fHelpURL;
    QPointer<QWidget> fPomoc; // the manual's window while it is open
    QString fHomeURL;
};
