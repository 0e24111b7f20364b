/*
 * Shows a web page in a text browser and decides itself what each clicked link may do. Otworz
 * fetches the page on one thread and Pokaz displays it, or an error page, on the window thread.
 * Pokaz then has PobierzZasoby fetch on a second thread what the document reported missing, after
 * which the same HTML is set again. Results come back through queued calls, and fStop tells both
 * threads to give up.
 */
#include "ui/update/fKomunikat.h"

#include "ui/common/Wyglad.h"
#include "ui/update/DokumentKomunikatu.h"
#include "update/Pobieranie.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

TfKomunikat::TfKomunikat(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fKomunikat"));
    setWindowTitle(tr("Komunikat"));
    UseIconTitleFont(this);

    Podglad = new QTextBrowser(this);
    Podglad->setObjectName(QStringLiteral("Podglad"));
    // With both settings off the browser follows no link itself; a click only emits anchorClicked,
    // and LinkKlikniety chooses.
    Podglad->setOpenLinks(false);
    Podglad->setOpenExternalLinks(false);
    // Installed before any HTML is set, so that the page's resource requests go through its
    // loadResource. The browser owns it as parent.
    fDokument = new TDokumentKomunikatu(Podglad);
    Podglad->setDocument(fDokument);
    connect(Podglad, &QTextBrowser::anchorClicked, this, &TfKomunikat::LinkKlikniety);

    BtnZamknij = new QPushButton(tr("&Zamknij"), this);
    BtnZamknij->setObjectName(QStringLiteral("BtnZamknij"));
    connect(BtnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    auto *Pasek = new QHBoxLayout;
    Pasek->addStretch();
    Pasek->addWidget(BtnZamknij);
    auto *Uklad = new QVBoxLayout(this);
    Uklad->setContentsMargins(0, 0, 0, 6);
    Uklad->addWidget(Podglad, 1);
    Pasek->setContentsMargins(6, 0, 6, 0);
    Uklad->addLayout(Pasek);
    resize(Szerokosc, Wysokosc);
    WczytajParametryOkna(this);
}

TfKomunikat::~TfKomunikat()
{
    // Both workers capture this and read fStop, so each is awaited before the members are
    // destroyed; a thread that was never started is null and skipped.
    fStop = true;
    for (QThread *W : {fWatek, fWatekZasobow}) {
        if (W) {
            W->wait();
            delete W;
        }
    }
}

// Returns a reference to one shared function, so an assignment affects every window of the
// process.
std::function<void(const QUrl &)> &TfKomunikat::OtworzLink()
{
    static std::function<void(const QUrl &)> F = [](const QUrl &Url) { QDesktopServices::openUrl(Url); };
    return F;
}

bool TfKomunikat::ZawieraZamkniecie(const QByteArray &Zrodlo)
{
    // toLower of a byte array lowers ASCII letters only.
    return Zrodlo.toLower().contains("#closewindow#");
}

bool TfKomunikat::AdresStrony(const QUrl &Url)
{
    const QString Schemat = Url.scheme().toLower();
    return Url.isValid() && !Url.host().isEmpty()
           && (Schemat == QLatin1String("http") || Schemat == QLatin1String("https"));
}

void TfKomunikat::Otworz(const QString &Adres)
{
    fAdres = QUrl(Adres.trimmed());
    fZaladowany = false;
    // The address comes from the server's answer: only a web page is fetched.
    if (!AdresStrony(fAdres)) {
        // This path runs synchronously: Zaladowano is emitted before Otworz returns, so listeners
        // must be connected beforehand.
        Pokaz(QByteArray(), tr("To nie jest adres strony internetowej."));
        return;
    }
    const QString Url = QString::fromLatin1(fAdres.toEncoded());
    fWatek = QThread::create([this, Url] {
        QString Blad;
        const std::optional<QByteArray> Strona = TPobieranie::Strona(Url, fStop, &Blad);
        if (fStop)
            return;
        // The optional tells a fetched but empty page, shown as it is, from a failed fetch, which
        // brings its error text.
        QMetaObject::invokeMethod(
            this, [this, Strona, Blad] { Pokaz(Strona.value_or(QByteArray()), Strona ? QString() : Blad); },
            Qt::QueuedConnection);
    });
    fWatek->start();
}

void TfKomunikat::Pokaz(const QByteArray &Zrodlo, const QString &Blad)
{
    // Must precede setHtml, because loadResource resolves relative addresses against it.
    fDokument->setBaseUrl(fAdres);
    if (!Blad.isEmpty()) {
        // The four-argument arg() replaces all markers in one pass, so a "%20" in the address
        // isn't taken for a marker. Address and error are escaped to appear as plain text.
        Podglad->setHtml(QStringLiteral("<html><head><title>%1</title></head><body>"
                                        "<h3>%2</h3><p>%3</p><p>%4</p></body></html>")
                             .arg(tr("Komunikat"), tr("Nie można wyświetlić strony"),
                                  fAdres.toString().toHtmlEscaped(), Blad.toHtmlEscaped()));
    } else {
        // The encoding comes from the page's own bytes; UTF-8 steps in when no decoder exists for
        // the one it declares.
        QStringDecoder Dekoder = QStringDecoder::decoderForHtml(Zrodlo);
        if (!Dekoder.isValid())
            Dekoder = QStringDecoder(QStringDecoder::Utf8);
        fHtml = Dekoder.decode(Zrodlo);
        Podglad->setHtml(fHtml);
    }
    const QString Tytul = Podglad->documentTitle().trimmed();
    setWindowTitle(Tytul.isEmpty() ? tr("Komunikat") : Tytul);
    fZaladowany = true;
    emit Zaladowano();
    // Zaladowano has gone out by now, so listeners learn of the page before it closes the window.
    // An error page neither closes it nor fetches resources.
    if (Blad.isEmpty() && ZawieraZamkniecie(Zrodlo))
        reject();
    else if (Blad.isEmpty())
        PobierzZasoby();
}

// Fetches, once, the http(s) resources the page named, each within MaksZasob and all within
// MaksZasobyRazem, off the window thread; then shows the page again with them.
void TfKomunikat::PobierzZasoby()
{
    const QList<QUrl> Brakujace = fDokument->Brakujace();
    if (Brakujace.isEmpty() || fWatekZasobow)
        return;
    fWatekZasobow = QThread::create([this, Brakujace] {
        QHash<QUrl, QByteArray> Zasoby;
        qsizetype Zostalo = TDokumentKomunikatu::MaksZasobyRazem;
        for (const QUrl &U : Brakujace) {
            if (fStop)
                return;
            // With 3.5 MiB of the 4 MiB used, 0.5 MiB is left and the next resource may take only
            // that. At zero the remaining addresses get no request.
            const qsizetype Limit = std::min(Zostalo, TDokumentKomunikatu::MaksZasob);
            const std::optional<QByteArray> Dane =
                Limit > 0 ? TPobieranie::Strona(QString::fromLatin1(U.toEncoded()), fStop, nullptr, Limit)
                          : std::nullopt;
            // A failure is stored as empty data, which takes the address off the missing list and
            // makes an image a transparent pixel.
            Zasoby.insert(U, Dane.value_or(QByteArray()));
            if (Dane)
                Zostalo -= Dane->size();
        }
        QMetaObject::invokeMethod(
            this,
            [this, Zasoby] {
                // The data must be in the document before setHtml, which makes the page ask for
                // its resources anew.
                fDokument->DodajZasoby(Zasoby);
                Podglad->setHtml(fHtml);
                emit ZaladowanoZasoby();
            },
            Qt::QueuedConnection);
    });
    fWatekZasobow->start();
}

void TfKomunikat::LinkKlikniety(const QUrl &Url)
{
    if (Url.toString().toLower().contains(QLatin1String("#closewindow"))) {
        reject();
        return;
    }
    // A bare "#part" scrolls within the page; "other.html#part" has a path and is resolved against
    // the page's address below.
    if (Url.isRelative() && Url.path().isEmpty() && Url.hasFragment()) {
        Podglad->scrollToAnchor(Url.fragment());
        return;
    }
    const QUrl Pelny = fAdres.resolved(Url);
    const QString Schemat = Pelny.scheme().toLower();
    // Other schemes, such as file:, are ignored without a message.
    if (AdresStrony(Pelny) || Schemat == QLatin1String("mailto"))
        OtworzLink()(Pelny);
}
