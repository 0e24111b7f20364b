#pragma once

#include <QString>

#include <functional>

class QWidget;
class TAplikacja;

// Entry points of the history and report windows for the main window.

// Shows the history window "Raporty" modally over `owner` for the installation and database
// of `app`, and frees it when it closes. The main window's "Raporty" button and its menu
// item "Historia operacji" call this.
// With `przywroc`, a row of a run that made a backup offers "Przywróć z tej kopii", which calls
// it with the window to open over, the task's id and the run's stamp.
void PokazRaporty(TAplikacja &app, QWidget *owner,
                  const std::function<void(QWidget *, qint64, const QString &)> &przywroc = {});

// The main window's Wydruki: wraps the HTML fragment L into the report page, writes it as
// "preview.htm" in the data folder `pathData` (with trailing "/"), shows it in the print
// preview window modally over `owner` and returns the preview's outcome: 0 nothing done,
// 1 printed or previewed, 2 saved. A page that cannot be written is reported to the user
// and gives 0. Kodowac is accepted and has no effect.
int Wydruki(const QString &pathData, const QString &L, bool Kodowac = false, QWidget *owner = nullptr);
