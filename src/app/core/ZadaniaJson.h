#pragma once

#include "tasks/record/RekordHistorii.h"
#include "tasks/record/RekordZadania.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <vector>

// Tasks and history rows as JSON for scripts (--json) and for moving the task list to another
// computer (--export, --import). The keys are fixed: scripts rely on them.
class TZadaniaJson
{
public:
    // Every stored column, and what the list derives from them: next_run and
    // remaining_seconds (null unless the task waits), last_result and outcome.
    static QJsonObject Zadanie(const TRekordZadania &R, const QDateTime &Teraz);
    static QJsonObject Historia(const TRekordHistorii &H);
    // The same object written compactly on one line, without building it: --history prints
    // millions of them.
    static QByteArray HistoriaLinia(const TRekordHistorii &H);

    // Dodatki: keys added to a task's object ("encrypted" for encrypted archives).
    static QByteArray Eksport(const std::vector<TRekordZadania> &Zadania,
                              const std::function<QJsonObject(const TRekordZadania &)> &Dodatki = {});
    // The tasks of an exported file, ready to be saved as new tasks of this installation.
    // Blad names the first entry that cannot be taken and why; nothing is returned then.
    // Opcje, when given, receives each task's own settings (TOpcjeZadan keys) and its secrets:
    // "archive_password" under that key.
    static std::vector<TRekordZadania> Import(const QByteArray &Dane, QString &Blad,
                                              std::vector<std::map<QString, QString>> *Opcje = nullptr);

    // A compression task's "encrypted": true, from its settings (never the password); empty
    // when its archives are not encrypted.
    static QJsonObject Szyfrowanie(const std::map<QString, QString> &Opcje);
    static constexpr char HASLO_ARCHIWUM[] = "archive_password";

    static constexpr char FORMAT[] = "tormelin-backup-tasks";
};
