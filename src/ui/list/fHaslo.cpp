#include "ui/list/fHaslo.h"

#include "ui/common/Wyglad.h"
#include "ui/list/Naglowek.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfHaslo::TfHaslo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fHaslo"));
    setWindowTitle(QStringLiteral("Zabezpieczenie programu"));
    UseIconTitleFont(this);

    auto *uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 8);
    uklad->addWidget(new TNaglowek(
        QStringLiteral("Wymagane hasło bezpieczeństwa"),
        QStringLiteral("Wprowadź hasło odblokowujące funkcje programu Tormelin Backup."),
        style()->standardIcon(QStyle::SP_MessageBoxWarning), this));

    auto *grupa = new QGroupBox(QStringLiteral(" Wprowadź hasło "), this);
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

    BtnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    BtnAnuluj->setToolTip(QStringLiteral("[ESC]"));
    BtnAnuluj->setAutoDefault(false);
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setAutoDefault(false);
    auto *przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(8, 0, 8, 0);
    przyciski->addStretch(1);
    przyciski->addWidget(BtnAnuluj);
    przyciski->addWidget(BtnOK);
    uklad->addLayout(przyciski);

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
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
    EHaslo->setFocus();
    QDialog::showEvent(event);
}

void TfHaslo::BtnOKClick()
{
    fTag = 1;
    accept();
}

void TfHaslo::BtnAnulujClick()
{
    EHaslo->clear();
    QDialog::reject();
}

void TfHaslo::reject()
{
    // Esc acts as "Anuluj"; the title bar's close keeps the text (closeEvent).
    BtnAnulujClick();
}

void TfHaslo::closeEvent(QCloseEvent *event)
{
    bool mozna = true;
    CanCloseGlobal(this, mozna);
    if (!mozna) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TfHaslo::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}
