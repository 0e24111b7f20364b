#pragma once

#include <QDialog>
#include <QUrl>

#include <atomic>
#include <functional>

class QPushButton;
class TDokumentKomunikatu;
class QTextBrowser;
class QThread;

// A notice of the maker's server: the page at an http(s) address, fetched off the window
// thread and shown in `Podglad`. The caption follows the page's title; a page whose source
// contains "#closewindow#" (any letter case) closes the window once loaded. Links open in
// the user's browser. Images and style sheets of the page are fetched afterwards, within
// limits, and the page is shown again with them; nothing is loaded from local files.
class TfKomunikat : public QDialog
{
    Q_OBJECT
public:
    explicit TfKomunikat(QWidget *parent = nullptr);
    ~TfKomunikat() override;

    // Starts fetching the page; an address that cannot be fetched shows an error page.
    void Otworz(const QString &Adres);

    QUrl Adres() const { return fAdres; }
    bool Zaladowany() const { return fZaladowany; }

    QTextBrowser *Podglad = nullptr;
    QPushButton *BtnZamknij = nullptr;

    static bool ZawieraZamkniecie(const QByteArray &Zrodlo);
    static bool AdresStrony(const QUrl &Url);

    // Opens a link in the user's browser; tests replace it.
    static std::function<void(const QUrl &)> &OtworzLink();

    static constexpr int Szerokosc = 456;
    static constexpr int Wysokosc = 372;

signals:
    // The page (or the error page) is shown.
    void Zaladowano();
    // The page is shown again with the resources fetched for it.
    void ZaladowanoZasoby();

private:
    void Pokaz(const QByteArray &Zrodlo, const QString &Blad);
    void PobierzZasoby();
    void LinkKlikniety(const QUrl &Url);

    QUrl fAdres;
    bool fZaladowany = false;
    QThread *fWatek = nullptr;
    QThread *fWatekZasobow = nullptr;
    TDokumentKomunikatu *fDokument = nullptr;
    QString fHtml;
    std::atomic<bool> fStop{false};
};
