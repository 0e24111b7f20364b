/*
 * Asks what to do with one file that is already at the target and returns the answer as a
 * TOdpowiedz. Zapytaj first offers the question to TMessageBoxHook and builds the window only when
 * the hook gives no answer. In the window a button stores its decision and accepts; Zapytaj reads
 * the decision and the check box after exec returns.
 */
#include "ui/restore/fKonflikt.h"

#include "ui/common/MessageBox.h"
#include "ui/common/MessageBoxHook.h"
#include "ui/common/Wyglad.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfKonflikt::TfKonflikt(const QString &Sciezka, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fKonflikt"));
    setWindowTitle(tr("Plik już istnieje"));
    auto *u = new QVBoxLayout(this);
    auto *opis = new QLabel(tr("Plik %1 już istnieje. Co zrobić z plikiem z kopii?").arg(Sciezka), this);
    opis->setWordWrap(true);
    opis->setTextInteractionFlags(Qt::TextSelectableByMouse);
    u->addWidget(opis);
    CWszystkie = new QCheckBox(tr("Zastosuj do wszystkich"), this);
    CWszystkie->setObjectName(QStringLiteral("CWszystkie"));
    u->addWidget(CWszystkie);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    const auto przycisk = [&](const QString &nazwa, const QString &tekst, TPrzywracanie::TDecyzja d) {
        auto *b = new QPushButton(tekst, this);
        b->setObjectName(nazwa);
        // d is captured by value, since the parameter is gone by the time a click arrives.
        connect(b, &QPushButton::clicked, this, [this, d] {
            fDecyzja = d;
            accept();
        });
        przyciski->addWidget(b);
        return b;
    };
    BZastap = przycisk(QStringLiteral("BZastap"), tr("Zastąp"), TPrzywracanie::TDecyzja::Zastap);
    BObie = przycisk(QStringLiteral("BObie"), tr("Zachowaj oba"), TPrzywracanie::TDecyzja::ZachowajOba);
    BPomin = przycisk(QStringLiteral("BPomin"), tr("Pomiń"), TPrzywracanie::TDecyzja::Pomin);
    // Enter takes the answer that keeps both files, the same one fDecyzja starts with.
    BObie->setDefault(true);
    BObie->setFocus();
    u->addLayout(przyciski);
    setMinimumWidth(520);
    WczytajParametryOkna(this);
}

TPrzywracanie::TOdpowiedz TfKonflikt::Zapytaj(const QString &Sciezka, QWidget *parent)
{
    TPytanie p;
    p.Text = Sciezka;
    p.Caption = QStringLiteral("Plik już istnieje");
    p.Flags = MB_YESNOCANCEL;
    p.ShowKom = true; // "Zastosuj do wszystkich"
    bool wszystkie = false;
    if (const std::optional<int> kod = TMessageBoxHook::Przechwyc(p, OdpOK, &wszystkie)) {
        // The fallback matches the real window, where closing without a button leaves fDecyzja at
        // ZachowajOba.
        return {*kod == OdpTak   ? TPrzywracanie::TDecyzja::Zastap
                : *kod == OdpNie ? TPrzywracanie::TDecyzja::Pomin
                                 : TPrzywracanie::TDecyzja::ZachowajOba,
                wszystkie};
    }
    TfKonflikt okno(Sciezka, parent);
    // Closing the box keeps both: nothing is lost either way.
    okno.exec();
    return {okno.fDecyzja, okno.CWszystkie->isChecked()};
}
