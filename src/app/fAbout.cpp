#include "app/fAbout.h"

#include "ui/common/Wyglad.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

TfAbout::TfAbout(const QString &adresDomowy, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("O programie"));
    setFixedSize(490, 189);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *obraz = new QLabel(this);
    obraz->setObjectName(QStringLiteral("Image1"));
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
    opis->setText(QStringLiteral("<br /><br />Strona producenta: <b>%1</b>").arg(adresDomowy.toHtmlEscaped()));
    opis->setGeometry(44, 80, 401, 90);
    opis->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

bool TfAbout::eventFilter(QObject *watched, QEvent *event)
{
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
