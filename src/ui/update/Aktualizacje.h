#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;
class TWatek;

// The update check, the server's notices and the automatic update, as the main window
// drives them from its general timer.
//
// The main window owns one (created after the settings and folders are known):
//     fAktualizacje = new TAktualizacje(this, fDaneKontroli, fAplikacja->SciezkaUstawien(),
//                                       fAplikacja->FolderZapisu() + "data/", this);
//     connect(this, &TfGlowny::TikOgolny, fAktualizacje, &TAktualizacje::Tik);
// and calls Tik with the general timer's count on every tick (1, 2, ...): tick 4 starts the
// check when the computer is online, ticks 6 to 19 act on the answer once it is there.
// Tik may show modal windows; calls that arrive while one of them is open do nothing.
// The answer lines are kept in the DaneKontroli list given here (the main window's).
class TAktualizacje : public QObject
{
    Q_OBJECT
public:
    TAktualizacje(QWidget *Glowny, QStringList &DaneKontroli, const QString &PlikUstawien,
                  const QString &FolderDanych, QObject *parent = nullptr);
    ~TAktualizacje() override;

    // Returns the count the timer goes on from: 20 once the answer has been handled.
    int Tik(int Tag);

    // Shows a notice window for the parameters: address; width; height; "true" for
    // maximised; "false" for modeless.
    void PokazKomunikat(const QStringList &L);
    // Downloads the installer, checks its signature and starts it, then ends the process.
    void AutoPobieranie(const QString &URL);
    // S: address "#" target (absolute, or relative to the data folder). True only when this
    // call fetched the file; with Run the file is opened afterwards when it exists.
    bool DownloadAndExecute(const QString &S, bool Run);

    QString PobranyIP;
    QString PobranyVersion;
    QString PobranyLink;
    QPointer<TWatek> Watek;

    // Hooks, so tests see what would reach the desktop and keep their process.
    struct THaki
    {
        std::function<bool()> IsConnect;
        std::function<void(const QUrl &)> OtworzAdres;   // web pages and folders
        std::function<QString(const QString &)> Uruchom; // the installer; empty text on success
        std::function<void()> ZakonczProces;
    };
    static THaki &Haki();

signals:
    // The answer reached DaneKontroli (for tests).
    void OdpowiedzOdebrana();

private:
    void Odpowiedz(const QString &S);
    void ObsluzOdpowiedz();
    void Sprawdz();
    QString Ustawienie(bool Klucz) const;
    void Informacja(const QString &Tekst) const;

    QWidget *fGlowny;
    QStringList &fDaneKontroli;
    QString fPlikUstawien;
    QString fFolderDanych;
    bool fSprawdzono = false;
    bool fWObsludze = false;
    bool fObsluzona = false;
};
