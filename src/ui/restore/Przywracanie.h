#pragma once

#include <QString>

class QWidget;
class TAplikacja;

// Shows the restore window modally over `owner` for task Id (0: the first task with
// backups); with Stempel, the backup of that run is chosen.
void PokazPrzywracanie(TAplikacja &app, QWidget *owner, qint64 Id, const QString &Stempel = QString());
