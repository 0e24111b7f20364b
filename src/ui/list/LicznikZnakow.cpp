#include "ui/list/LicznikZnakow.h"

#include "ui/common/Wyglad.h"

#include <QEvent>
#include <QLineEdit>

TLicznikZnakow::TLicznikZnakow(QLineEdit *pole, int limit) : QLabel(pole), fPole(pole), fLimit(limit)
{
    setObjectName(pole->objectName() + QStringLiteral("Licznik"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    fPole->installEventFilter(this);
    connect(fPole, &QLineEdit::textChanged, this, &TLicznikZnakow::Odswiez);
    Odswiez();
}

void TLicznikZnakow::Odswiez()
{
    const qsizetype dlugosc = fPole->text().trimmed().size();
    // Out of the way until a tenth of the room is left.
    if (fLimit <= 0 || dlugosc * 10 < fLimit * 9) {
        hide();
        fPole->setTextMargins(0, 0, 0, 0);
        return;
    }
    setText(QStringLiteral("%1/%2").arg(dlugosc).arg(fLimit));
    QPalette p = palette();
    // Inside a line edit a label paints with the field's text role, not its own.
    const QColor kolor = dlugosc > fLimit
                             ? KolorMotywu(fPole->palette(), QColor(200, 0, 0), QColor(255, 110, 110))
                             : fPole->palette().color(QPalette::PlaceholderText);
    p.setColor(QPalette::WindowText, kolor);
    p.setColor(QPalette::Text, kolor);
    setPalette(p);
    Uloz();
    show();
}

void TLicznikZnakow::Uloz()
{
    adjustSize();
    move(fPole->width() - width() - 6, (fPole->height() - height()) / 2);
    // The text ends before the counter instead of running under it.
    fPole->setTextMargins(0, 0, width() + 6, 0);
}

bool TLicznikZnakow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fPole && event->type() == QEvent::Resize)
        Uloz();
    return QLabel::eventFilter(watched, event);
}
