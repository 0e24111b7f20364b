/*
 * Opens the history window and the report preview modally, so control returns to the caller only
 * after the window has closed. Wydruki writes the page first and then shows that file; a failed
 * write gives a message instead of a preview.
 */
#include "reports/Raporty.h"

#include "app/core/Aplikacja.h"
#include "reports/RaportHtml.h"
#include "reports/fPodglad.h"
#include "reports/fRaporty.h"
#include "ui/common/MessageBox.h"

#include <QCoreApplication>
#include <QWidget>

void PokazRaporty(TAplikacja &app, QWidget *owner,
                  const std::function<void(QWidget *, qint64, const QString &)> &przywroc)
{
    // Without a database object no window appears.
    if (!app.BinDB)
        return;
    TfRaporty okno(*app.BinDB, app.IDSYSTEMU, app._PATH_DATA, owner);
    if (przywroc) {
        okno.MnPrzywroc->setVisible(true);
        // przywroc is copied into the lambda and okno only referenced; okno is also the
        // connection's context, so the reference cannot outlive it.
        QObject::connect(
            &okno, &TfRaporty::PrzywrocZKopii, &okno,
            [&okno, przywroc](qint64 id, const QString &stempel) { przywroc(&okno, id, stempel); });
    }
    okno.exec();
}

int Wydruki(const QString &pathData, const QString &L, bool Kodowac, QWidget *owner)
{
    (void)Kodowac;
    const QString blad = TRaportHtml::ZapiszPodglad(pathData, L);
    if (!blad.isEmpty()) {
        BinInfoBox(QCoreApplication::translate("Raporty", "Nie można zapisać raportu %1:\r\n%2")
                       .arg(TRaportHtml::PlikPodgladu(pathData), blad),
                   QCoreApplication::translate("Raporty", "Raporty"), QString(), false);
        return 0;
    }
    TfPodglad podglad(owner);
    podglad.Otworz(TRaportHtml::PlikPodgladu(pathData));
    podglad.exec();
    const int kod = podglad.Tag();
    if (owner) {
        QWidget *okno = owner->window();
        okno->raise();
        okno->activateWindow();
    }
    return kod;
}
