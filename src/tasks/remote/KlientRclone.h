#pragma once

#include "tasks/remote/KlientZdalny.h"

#include <QStringList>

// Any remote rclone reaches (OneDrive, Google Drive, Dropbox, B2, …), through the rclone
// program as an external engine: its JSON log read for progress and errors, its exit status
// honoured. The remote itself is configured in rclone ("rclone config").
class TKlientRclone : public TKlientZdalny
{
public:
    explicit TKlientRclone(const TCelZdalny &Cel);

    TWynik Lista(std::vector<TPlik> &Pliki) override;
    TWynik Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &Skrot,
                  const TWysylanie &W) override;
    TWynik Sprawdz(const QString &Nazwa, qint64 Rozmiar, const TSkrot &Skrot) override;
    TWynik Pobierz(const QString &Nazwa, QByteArray &Dane) override;
    TWynik Usun(const QString &Nazwa) override;
    bool UzywaSkrotu() const override { return true; }

private:
    struct TWynikProgramu
    {
        int Kod = -1;
        QByteArray Wyjscie;
        QString Blad;
        bool Przerwano = false;
    };
    QString Sciezka(const QString &Nazwa) const;
    TWynikProgramu Uruchom(const QStringList &Argumenty, const TWysylanie *W = nullptr);
    TWynik Wynik(const TWynikProgramu &P, const QString &Co) const;
};
