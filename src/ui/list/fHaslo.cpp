/*
 * Asks for a password and hands the typed text to the caller without judging it here. OK and Enter
 * set the tag and accept; "Anuluj" and Esc clear the field and reject; closing from the title bar
 * rejects but leaves the text. A caller has to read Tag() to recognise a confirmation, since
 * Haslo() can still hold text after a plain close.
 */
#include "ui/list/fHaslo.h"

#include "WersjaProgramu.h"
#include "ui/common/Wyglad.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfHaslo::TfHaslo(QWidget *parent) : TDialogListy(parent)
{
    setObjectName(QStringLiteral("fHaslo"));
    setWindowTitle(tr("Zabezpieczenie programu"));
    QVBoxLayout *uklad = UtworzUklad(
        tr("Wymagane hasło bezpieczeństwa"),
        tr("Wprowadź hasło odblokowujące funkcje programu %1.").arg(QStringLiteral(TORMELIN_TYTUL)),
        style()->standardIcon(QStyle::SP_MessageBoxWarning));

    auto *grupa = new QGroupBox(tr(" Wprowadź hasło "), this);
    auto *ug = new QVBoxLayout(grupa);
    EHaslo = new QLineEdit(grupa);
    EHaslo->setObjectName(QStringLiteral("EHaslo"));
    EHaslo->setEchoMode(QLineEdit::Password);
    ug->addWidget(EHaslo);
    auto *srodek = new QVBoxLayout;
    srodek->setContentsMargins(8, 0, 8, 0);
    srodek->addWidget(grupa);
    uklad->addLayout(srodek);
    uklad->addStretch(1);

    UtworzPrzyciski(QStringLiteral("&OK"), false);

    connect(BtnOK, &QPushButton::clicked, this, &TfHaslo::BtnOKClick);
    connect(BtnAnuluj, &QPushButton::clicked, this, &TfHaslo::BtnAnulujClick);
    // Enter in the password field acts as OK.
    connect(EHaslo, &QLineEdit::returnPressed, this, &TfHaslo::BtnOKClick);

    WczytajParametryOkna(this);
    resize(435, 177);
    setMinimumSize(435, 177);
}

QString TfHaslo::Haslo() const
{
    return EHaslo->text();
}

void TfHaslo::showEvent(QShowEvent *event)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, KolorMotywu(p, QColor(192, 192, 192), p.color(QPalette::Window)));
    setPalette(p);
    EHaslo->setFocus();
    QDialog::showEvent(event);
}

void TfHaslo::BtnOKClick()
{
    // Set before accept(), so the tag is already 1 when the code waiting on the dialog resumes.
    fTag = 1;
    accept();
}

void TfHaslo::BtnAnulujClick()
{
    EHaslo->clear();
    // The base version is named explicitly: the override calls this method, and a plain reject()
    // would recurse without end.
    QDialog::reject();
}

void TfHaslo::reject()
{
    // Esc acts as "Anuluj"; the title bar's close keeps the text (closeEvent).
    BtnAnulujClick();
}

void TfHaslo::ZamknijZPaska(QCloseEvent *event)
{
    // Unlike "Anuluj", the title bar's close keeps the typed text.
    event->accept();
    // done() is used because the reject() override would clear the field.
    QDialog::done(QDialog::Rejected);
}
