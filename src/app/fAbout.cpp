/*
 * Builds a small fixed-size dialog in its constructor, with a picture, an address line and a close
 * button placed by hand instead of by a layout. The dialog filters the picture's events and turns
 * a left click into a signal, so the owner decides what opens.
 */
#include "app/fAbout.h"

#include "ui/common/Wyglad.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

TfAbout::TfAbout(const QString &adresDomowy, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(tr("O programie"));
    setFixedSize(490, 215);
    // The base colour of the palette: white under a light theme, dark under a dark one, with
    // the text colour that belongs to it.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Text));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *obraz = new QLabel(this);
    obraz->setObjectName(QStringLiteral("Image1"));
    // Integer division gives x = 44, and the picture ends at y = 73, so the text label below
    // shares its left edge and width and starts at y = 80.
    obraz->setGeometry((490 - 401) / 2, 16, 401, 57);
    obraz->setPixmap(QIcon(QStringLiteral(":/ikony/marka.svg")).pixmap(401, 57));
    obraz->setCursor(Qt::PointingHandCursor);
    obraz->installEventFilter(this);

    auto *opis = new QLabel(this);
    opis->setObjectName(QStringLiteral("HTMLabel1"));
    opis->setTextFormat(Qt::RichText);
    QFont f(QStringLiteral("Calibri"));
    f.setPointSize(10);
    opis->setFont(f);
    // The label renders rich text, so an unescaped & or < in the address would be read as markup.
    opis->setText(tr("<br /><br />Strona producenta: <b>%1</b>").arg(adresDomowy.toHtmlEscaped()));
    opis->setGeometry(44, 80, 401, 90);
    opis->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *zamknij = new QPushButton(tr("&Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("BtnZamknij"));
    zamknij->setToolTip(QStringLiteral("[ESC]"));
    zamknij->adjustSize();
    // Needs the size set by adjustSize, since the width depends on the translated caption.
    zamknij->move(490 - zamknij->width() - 12, 215 - zamknij->height() - 10);
    zamknij->setDefault(true);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
}

bool TfAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast is valid only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit KliknietoObraz();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfAbout::closeEvent(QCloseEvent *event)
{
    if (ZamkniecieDozwolone(this, event))
        QDialog::closeEvent(event);
}
