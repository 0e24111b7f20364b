#pragma once

#include "tasks/Zadanie.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <vector>

class TBinDatabase;

// The state of the tasks for a monitoring agent (Nagios, Icinga, Zabbix): one line and an
// exit code after the monitoring-plugin conventions.
class TSprawdzenie
{
public:
    enum TKod {
        kOk = 0,
        kOstrzezenie = 1, // a task overdue within its tolerance, or a run skipped
        kKrytyczny = 2,   // a failed last run, a silent task, a task no pass will run
        kNieznany = 3     // the database or the settings cannot be read
    };
    struct TStanZadania
    {
        qint64 Id = 0;
        QString Nazwa;
        QString Stan; // "ok", "failed", "silent", "missed", "overdue", "skipped"
        QString Opis; // why it is not ok; empty when it is
        int Kod = kOk;
        QString OstatniSukces;
        QString OstatnieWykonanie;
        int DniAlarmu = 0;
    };
    struct TWynik
    {
        int Kod = kOk;
        QString Linia;
        std::vector<TStanZadania> Zadania;
        QJsonObject Json() const;
    };

    static TWynik Sprawdz(TBinDatabase &DB, const TParametryZadania &P, const QDateTime &Teraz);
    static TWynik Nieznany(const QString &Powod);
    // A wall-clock text as ISO 8601 with the UTC offset the local zone has at that time; empty
    // stays empty.
    static QString CzasIso(const QString &Tekst);
};
