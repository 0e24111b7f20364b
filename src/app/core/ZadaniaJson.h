#pragma once

#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class TBinDatabase;

// Tasks and history rows as JSON for scripts (--json) and for moving the task list to another
// computer (--export, --import). The keys are fixed: scripts rely on them.
class TZadaniaJson
{
public:
    // Every stored column, and what the list derives from them: next_run and
    // remaining_seconds (null unless the task waits), last_result and outcome.
    static QJsonObject Zadanie(const TRekordZadania &R, const QDateTime &Teraz);
    static QJsonObject Historia(const TRekordHistorii &H);
    // A stored wall-clock text as ISO 8601 with the UTC offset the local zone has then
    // ("2027-01-04T22:00:00+01:00"); empty when the text is no time.
    static QString CzasIso(const QString &Tekst);
    // The same object written compactly on one line, without building it: --history prints
    // millions of them.
    static QByteArray HistoriaLinia(const TRekordHistorii &H);

    static QByteArray Eksport(const std::vector<TRekordZadania> &Zadania);
    // The tasks of an exported file, ready to be saved as new tasks of this installation.
    // Blad names the first entry that cannot be taken and why; nothing is returned then.
    // Opcje, when given, receives each task's own settings from "remote" (TOpcjeZadan keys) and
    // the secret from "remote_password" under the key "remote_password".
    static std::vector<TRekordZadania> Import(const QByteArray &Dane, QString &Blad,
                                              std::vector<std::map<QString, QString>> *Opcje = nullptr);

    // The key of an encrypted task's archive password in an imported file ("encrypted": true
    // says the archives are encrypted; an export never holds the password).
    static constexpr char HASLO_ARCHIWUM[] = "archive_password";

    // A task's copy off the machine as "remote" writes it (never the secret); empty when none.
    static QJsonObject Zdalna(const std::map<QString, QString> &Opcje);

    // The tasks of this installation written to Plik, whole or not at all; the error text,
    // empty on success.
    static QString ZapiszPlik(TBinDatabase &Db, const QString &Ids, const QString &Plik);
    // The tasks of Plik added as new tasks of installation Ids, all or none; the error text,
    // empty on success. Dodane: how many were added; a task the same as one already there is
    // passed over and named in Pominiete. Passwords of the file go to the secret store beside
    // the settings file PlikUstawien.
    static QString WczytajPlik(TBinDatabase &Db, const QString &Ids, const QString &Plik,
                               const QString &PlikUstawien, int &Dodane, QStringList *Pominiete = nullptr);

    static constexpr char FORMAT[] = "tormelin-backup-tasks";
};
