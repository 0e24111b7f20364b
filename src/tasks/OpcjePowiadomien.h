#pragma once

#include <QString>
#include <QStringList>

// How the outcome of the runs reaches a person who is not at this computer: e-mail, the
// silence alarm's default, pings and the metrics file. Copied into each runner pass.
struct TOpcjePowiadomien
{
    enum TBezpieczenstwo {
        bBrak = 0,
        bStartTls = 1,
        bTls = 2
    };
    enum TKiedy {
        kNigdy = 0,
        kBledy = 1,
        kKazde = 2,
        kDzienne = 3
    };

    int DniCiszy = 0; // default silence alarm of repeated tasks; 0 off
    QString SerwerSmtp;
    int PortSmtp = 587;
    int Bezpieczenstwo = bStartTls;
    QString Uzytkownik;
    QString Haslo; // held in memory only
    QString Nadawca;
    QStringList Odbiorcy;
    int Kiedy = kBledy;
    int GodzinaPodsumowania = 8;
    QString FolderMetryk;
    QString PodstawaPingow;
    QString FolderDanych;  // the data folder: unsent mails wait in its "poczta" folder
    bool Dziennik = false; // a headless run under systemd: one journal entry per task

    bool PocztaUstawiona() const { return !SerwerSmtp.trimmed().isEmpty() && !Odbiorcy.isEmpty(); }
};
