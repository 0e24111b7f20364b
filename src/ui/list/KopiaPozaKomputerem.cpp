/*
 * Form section for a task's remote backup copy, with a connection test. Wczytaj fills the fields
 * from the task's options and Opcje gives them back under the same keys, while a newly typed
 * password travels apart through NoweHaslo. Sprawdz validates with Blad, then connects on a worker
 * thread and reports through PokazWynik on the window thread. The server key's fingerprint has no
 * field of its own: fOdcisk carries it from loading, or from the user's consent during a test, to
 * saving.
 */
#include "ui/list/KopiaPozaKomputerem.h"

#include "WersjaProgramu.h"
#include "tasks/remote/CelZdalny.h"
#include "tasks/remote/KopiaZdalna.h"
#include "ui/common/MessageBox.h"
#include "ui/common/Wyglad.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

TKopiaPozaKomputerem::TKopiaPozaKomputerem(QWidget *parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GbKopiaPozaKomputerem"));
    setTitle(tr("Kopia poza komputerem"));
    // Unchecking the box disables all the fields but keeps their contents, so switching it on
    // again brings the typed values back.
    setCheckable(true);
    setChecked(false);
    auto *u = new QFormLayout(this);
    u->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    EAdres = new QLineEdit(this);
    EAdres->setObjectName(QStringLiteral("EAdresZdalny"));
    EAdres->setPlaceholderText(
        tr("sftp://kopie@nas/kopie, webdavs://chmura/…, s3://kubeł/prefiks, rclone:zdalny:ścieżka"));
    u->addRow(tr("Adres:"), EAdres);
    EUzytkownik = new QLineEdit(this);
    EUzytkownik->setObjectName(QStringLiteral("EUzytkownikZdalny"));
    EUzytkownik->setPlaceholderText(tr("login (WebDAV) lub klucz dostępu (S3)"));
    u->addRow(tr("Użytkownik:"), EUzytkownik);
    EHaslo = new QLineEdit(this);
    EHaslo->setObjectName(QStringLiteral("EHasloZdalne"));
    EHaslo->setEchoMode(QLineEdit::Password);
    u->addRow(tr("Hasło:"), EHaslo);

    // The S3 fields share one container, so AdresZmieniony can enable or disable them with a
    // single call.
    fS3 = new QWidget(this);
    auto *s3 = new QHBoxLayout(fS3);
    s3->setContentsMargins(0, 0, 0, 0);
    EEndpoint = new QLineEdit(fS3);
    EEndpoint->setObjectName(QStringLiteral("EEndpoint"));
    EEndpoint->setPlaceholderText(tr("adres usługi S3, np. https://minio.biuro:9000"));
    ERegion = new QLineEdit(fS3);
    ERegion->setObjectName(QStringLiteral("ERegion"));
    ERegion->setPlaceholderText(QStringLiteral("us-east-1"));
    ERegion->setMaximumWidth(120);
    CbStylSciezki = new QCheckBox(tr("Kubeł w ścieżce"), fS3);
    CbStylSciezki->setObjectName(QStringLiteral("CbStylSciezki"));
    s3->addWidget(EEndpoint, 1);
    s3->addWidget(ERegion);
    s3->addWidget(CbStylSciezki);
    u->addRow(tr("Usługa S3:"), fS3);

    EPlikCA = new QLineEdit(this);
    EPlikCA->setObjectName(QStringLiteral("EPlikCA"));
    EPlikCA->setPlaceholderText(tr("własny certyfikat CA (opcjonalnie)"));
    u->addRow(tr("Plik CA:"), EPlikCA);

    auto *dol = new QHBoxLayout;
    EZachowaj = new QSpinBox(this);
    EZachowaj->setObjectName(QStringLiteral("EZachowaj"));
    // -1 is the minimum and therefore shows the special text; Opcje stores it as an empty value. 0
    // is a real setting and is stored as "0".
    EZachowaj->setRange(-1, 9999);
    EZachowaj->setSpecialValueText(tr("jak na dysku"));
    EZachowaj->setToolTip(tr("0: nigdy nie usuwaj na serwerze (konto tylko do zapisu)"));
    dol->addWidget(EZachowaj);
    dol->addStretch(1);
    BtnSprawdz = new QPushButton(tr("Sprawdź połączenie"), this);
    BtnSprawdz->setObjectName(QStringLiteral("BtnSprawdzPolaczenie"));
    // In a dialog, a push button with auto-default on could be pressed by Enter typed in a field,
    // which would start a connection.
    BtnSprawdz->setAutoDefault(false);
    dol->addWidget(BtnSprawdz);
    u->addRow(tr("Zachowaj na serwerze:"), dol);
    LWynik = new QLabel(this);
    LWynik->setObjectName(QStringLiteral("LWynikPolaczenia"));
    LWynik->setWordWrap(true);
    LWynik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    u->addRow(LWynik);

    connect(EAdres, &QLineEdit::textChanged, this, &TKopiaPozaKomputerem::AdresZmieniony);
    connect(BtnSprawdz, &QPushButton::clicked, this, &TKopiaPozaKomputerem::Sprawdz);
    // No textChanged has come for the empty address yet, so the starting state is set by hand.
    AdresZmieniony();
}

void TKopiaPozaKomputerem::AdresZmieniony()
{
    const QString A = EAdres->text().trimmed();
    // Only the enabled state changes: text in a field switched off here stays and is still
    // returned by Opcje.
    fS3->setEnabled(A.startsWith(QLatin1String("s3:"), Qt::CaseInsensitive));
    EUzytkownik->setEnabled(!A.startsWith(QLatin1String("rclone:")));
    EHaslo->setEnabled(!A.startsWith(QLatin1String("rclone:")));
}

void TKopiaPozaKomputerem::Wczytaj(const std::map<QString, QString> &Opcje, bool ZapisaneHaslo,
                                   int LimitZadania)
{
    auto W = [&Opcje](const QString &K) {
        const auto It = Opcje.find(K);
        return It == Opcje.end() ? QString() : It->second;
    };
    EAdres->setText(W(TCelZdalny::KluczAdres));
    // The options hold no separate switch; a stored address is what marks the copy as on.
    setChecked(!EAdres->text().isEmpty());
    EUzytkownik->setText(W(TCelZdalny::KluczUzytkownik));
    EEndpoint->setText(W(TCelZdalny::KluczEndpoint));
    ERegion->setText(W(TCelZdalny::KluczRegion));
    CbStylSciezki->setChecked(W(TCelZdalny::KluczStylSciezki) == QLatin1String("1"));
    EPlikCA->setText(W(TCelZdalny::KluczPlikCA));
    fOdcisk = W(TCelZdalny::KluczOdcisk);
    bool Ok = false;
    // A missing or unreadable number leaves Ok false and gives -1, the same limit as on disk,
    // while "0" and "7" load as they are.
    const int Z = W(TCelZdalny::KluczZachowaj).toInt(&Ok);
    EZachowaj->setValue(Ok ? Z : -1);
    EZachowaj->setSpecialValueText(tr("jak na dysku (%1)").arg(LimitZadania));
    fMaHaslo = ZapisaneHaslo;
    EHaslo->clear();
    // The password itself is not shown; the placeholder only tells that one is stored, and an
    // empty field then means no change was typed.
    EHaslo->setPlaceholderText(ZapisaneHaslo ? tr("(zapisane; wpisz, aby zmienić)") : QString());
    LWynik->clear();
}

std::map<QString, QString> TKopiaPozaKomputerem::Opcje() const
{
    // With the copy off, every key is still returned but with an empty value, so old settings are
    // overwritten and not left behind.
    const bool W = Wlaczona();
    auto T = [W](QLineEdit *E) { return W ? E->text().trimmed() : QString(); };
    return {{TCelZdalny::KluczAdres, T(EAdres)},
            {TCelZdalny::KluczUzytkownik, T(EUzytkownik)},
            {TCelZdalny::KluczEndpoint, T(EEndpoint)},
            {TCelZdalny::KluczRegion, T(ERegion)},
            {TCelZdalny::KluczStylSciezki, W && CbStylSciezki->isChecked() ? QStringLiteral("1") : QString()},
            {TCelZdalny::KluczPlikCA, T(EPlikCA)},
            {TCelZdalny::KluczOdcisk, W ? fOdcisk : QString()},
            {TCelZdalny::KluczZachowaj,
             W && EZachowaj->value() >= 0 ? QString::number(EZachowaj->value()) : QString()}};
}

QString TKopiaPozaKomputerem::NoweHaslo() const
{
    // Not trimmed, unlike the other fields: spaces can be part of a password.
    return EHaslo->text();
}

bool TKopiaPozaKomputerem::Wlaczona() const
{
    return isChecked() && !EAdres->text().trimmed().isEmpty();
}

QString TKopiaPozaKomputerem::Blad() const
{
    // A section that is switched off is never an error, whatever its fields hold.
    if (!isChecked())
        return QString();
    if (EAdres->text().trimmed().isEmpty())
        return tr("Podaj adres serwera kopii poza komputerem albo wyłącz tę kopię.");
    TCelZdalny C;
    C.Adres = EAdres->text();
    C.Uzytkownik = EUzytkownik->text().trimmed();
    C.Endpoint = EEndpoint->text();
    // Rozbierz returns the message to show; Sprawdz takes an empty one as permission to connect.
    return C.Rozbierz();
}

void TKopiaPozaKomputerem::PokazWynik(const QString &Tekst, bool Blad)
{
    LWynik->setText(Tekst);
    QPalette P = LWynik->palette();
    // The normal colour is read from the section and not from the label, whose palette may still
    // hold the red of an earlier error.
    P.setColor(QPalette::WindowText, Blad ? KolorMotywu(palette(), QColor(200, 0, 0), QColor(255, 110, 110))
                                          : palette().color(QPalette::WindowText));
    LWynik->setPalette(P);
    // The answer sits under the section's last field, often below the visible part of the form;
    // the label has its new height only once the layout has run.
    QTimer::singleShot(0, this, [L = QPointer<QLabel>(LWynik)] {
        if (!L)
            return;
        // The wrapped text's height and the form's new size come with the pending layout requests.
        for (int I = 0; I < 3; ++I)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The section does not know what form it sits in, so the nearest scroll area above it is
        // looked up; without one nothing is scrolled.
        for (QWidget *W = L->parentWidget(); W; W = W->parentWidget())
            if (auto *Przewijanie = qobject_cast<QScrollArea *>(W)) {
                Przewijanie->ensureWidgetVisible(L, 0, 10);
                return;
            }
    });
}

void TKopiaPozaKomputerem::Sprawdz()
{
    // One test at a time: fTrwa stays set until the finished handler clears it.
    if (fTrwa)
        return;
    const QString B = Blad();
    if (!B.isEmpty()) {
        PokazWynik(B, true);
        return;
    }
    TCelZdalny C;
    C.Adres = EAdres->text().trimmed();
    C.Uzytkownik = EUzytkownik->text().trimmed();
    // An empty field means the stored password, so a test works without typing it again.
    C.Haslo = EHaslo->text().isEmpty() ? fZapisaneHaslo : EHaslo->text();
    C.Endpoint = EEndpoint->text().trimmed();
    C.Region = ERegion->text().trimmed();
    C.StylSciezki = CbStylSciezki->isChecked();
    C.PlikCA = EPlikCA->text().trimmed();
    // An already accepted fingerprint goes along, so the test can compare the server's key with
    // it.
    C.Odcisk = fOdcisk;
    fTrwa = true;
    BtnSprawdz->setEnabled(false);
    PokazWynik(tr("Łączenie z serwerem…"), false);
    auto *Wynik = new TKopiaZdalna::TProba;
    // The worker gets its own copy of the settings and touches no widget. It alone writes the
    // result until it ends, and the handler below reads it only afterwards, so no lock is needed.
    QThread *W = QThread::create([C, Wynik] { *Wynik = TKopiaZdalna::SprawdzPolaczenie(C); });
    // With this object as the context, the handler runs in the window thread, where labels and
    // message boxes may be used.
    connect(W, &QThread::finished, this, [this, W, Wynik] {
        W->deleteLater();
        const TKopiaZdalna::TProba P = *Wynik;
        delete Wynik;
        // Cleared before the question about the key, because the repeated Sprawdz below would
        // otherwise return at once.
        fTrwa = false;
        BtnSprawdz->setEnabled(true);
        if (P.NieznanyKlucz && !P.Odcisk.isEmpty()) {
            // The user confirms the key once; the task keeps it and headless runs trust only it.
            const int Odp =
                AMessageBox(tr("Serwer %1 przedstawił nieznany klucz:\n\n%2\n\nZaufać temu kluczowi? "
                               "Porównaj go z kluczem podanym przez administratora serwera.")
                                .arg(EAdres->text().trimmed(), P.Odcisk),
                            QStringLiteral(TORMELIN_TYTUL), MB_YESNO | MB_ICONQUESTION);
            if (Odp == OdpTak) {
                // The fingerprint is kept in this form only; it reaches the task when the caller
                // saves what Opcje returns.
                fOdcisk = P.Odcisk;
                PokazWynik(tr("Klucz serwera zapamiętany; sprawdzam ponownie…"), false);
                Sprawdz();
                // The repeated test reports for both, so Sprawdzono is not emitted for this first
                // round.
                return;
            }
        }
        // On failure the steps reached come before the error, so the text shows how far the
        // connection got; on success they follow the good news.
        QString T = P.Kroki.join(QLatin1Char(' '));
        if (!P.Blad.isEmpty())
            T = (T.isEmpty() ? QString() : T + QLatin1Char(' ')) + tr("Błąd: %1").arg(P.Blad);
        else
            T = tr("Połączenie działa. %1").arg(T);
        if (!P.Odcisk.isEmpty())
            T += QLatin1Char(' ') + tr("Klucz serwera: %1").arg(P.Odcisk);
        PokazWynik(T, !P.Blad.isEmpty());
        // Reached after a completed test, good or bad; input refused by Blad ends earlier without
        // this signal.
        emit Sprawdzono();
    });
    // Started only after the handler is connected, so even a very short test cannot finish
    // unheard.
    W->start();
}
