/*
 * Builds the common frame of the list's dialogs and handles Enter and closing. A derived dialog
 * calls UtworzUklad first, adds its content to the returned layout and calls UtworzPrzyciski last,
 * since that one appends the button row to fUklad. A close request passes ZamkniecieDozwolone
 * before the virtual ZamknijZPaska sees it.
 */
#include "ui/list/DialogListy.h"

#include "ui/common/Wyglad.h"
#include "ui/list/Naglowek.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TDialogListy::TDialogListy(QWidget *parent) : QDialog(parent)
{
    UseIconTitleFont(this);
}

QVBoxLayout *TDialogListy::UtworzUklad(const QString &tytul, const QString &komentarz, const QIcon &obraz)
{
    fUklad = new QVBoxLayout(this);
    fUklad->setContentsMargins(0, 0, 0, 8);
    fUklad->addWidget(new TNaglowek(tytul, komentarz, obraz, this));
    return fUklad;
}

void TDialogListy::UtworzPrzyciski(const QString &tekstOK, bool zapisz)
{
    BtnAnuluj = new QPushButton(tr("&Anuluj"), this);
    BtnAnuluj->setObjectName(QStringLiteral("BtnAnuluj"));
    BtnAnuluj->setToolTip(QStringLiteral("[ESC]"));
    // QDialog presses an auto-default button on Enter; with this off on both buttons, Enter does
    // not close the dialog through them.
    BtnAnuluj->setAutoDefault(false);
    BtnOK = new QPushButton(tekstOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setAutoDefault(false);
    if (zapisz) {
        BtnOK->setToolTip(QStringLiteral("[F10]"));
        // This replaces the Alt shortcut made from an ampersand in the text. A later setText would
        // overwrite F10 in turn.
        BtnOK->setShortcut(QKeySequence(Qt::Key_F10));
        // Green with black text under any theme; the light text of a dark theme would not
        // read on it.
        QPalette p = BtnOK->palette();
        p.setColor(QPalette::Button, QColor(173, 216, 95));
        p.setColor(QPalette::ButtonText, Qt::black);
        // The ampersand only marks the shortcut letter and is not drawn, so it is left out of the
        // measured width.
        BtnOK->setPalette(p);
        // The text needs air at its sides, as the other buttons have from their minimum width.
        BtnOK->setMinimumWidth(BtnOK->fontMetrics().horizontalAdvance(BtnOK->text().remove(QLatin1Char('&')))
                               + 32);
    }
    auto *przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(8, 0, 8, 0);
    przyciski->addStretch(1);
    przyciski->addWidget(BtnAnuluj);
    przyciski->addWidget(BtnOK);
    fUklad->addLayout(przyciski);
}

void TDialogListy::keyPressEvent(QKeyEvent *event)
{
    // The key arrives here only when the focused control did not use it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && EnterPrzechodzi()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDialogListy::closeEvent(QCloseEvent *event)
{
    if (ZamkniecieDozwolone(this, event))
        ZamknijZPaska(event);
}

void TDialogListy::ZamknijZPaska(QCloseEvent *event)
{
    QDialog::closeEvent(event);
}
