/*
 * Runs the restore window modally and returns once it is closed.
 */
#include "ui/restore/Przywracanie.h"

#include "ui/restore/fPrzywracanie.h"

void PokazPrzywracanie(TAplikacja &app, QWidget *owner, qint64 Id, const QString &Stempel)
{
    TfPrzywracanie okno(app, Id, Stempel, owner);
    okno.exec();
}
