#pragma once

#include "tasks/remote/KlientZdalny.h"

class TZadanieCurl;
class QIODevice;

// S3-compatible stores (AWS, MinIO, Ceph, Garage, …), requests signed with AWS Signature v4 by
// libcurl. An object appears only whole: one PUT, or a multipart upload above the threshold.
class TKlientS3 : public TKlientZdalny
{
public:
    explicit TKlientS3(const TCelZdalny &Cel);

    TWynik Lista(std::vector<TPlik> &Pliki) override;
    TWynik Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &Skrot,
                  const TWysylanie &W) override;
    TWynik Sprawdz(const QString &Nazwa, qint64 Rozmiar, const TSkrot &Skrot) override;
    TWynik Pobierz(const QString &Nazwa, QByteArray &Dane) override;
    TWynik Usun(const QString &Nazwa) override;
    bool UzywaSkrotu() const override { return true; }

private:
    // Zapytanie: the query already in canonical form (names sorted, values encoded).
    QByteArray Url(const QString &Klucz, const QByteArray &Zapytanie = QByteArray()) const;
    QString Klucz(const QString &Nazwa) const;
    void Ustaw(TZadanieCurl &Z, const QByteArray &SkrotTresci = "UNSIGNED-PAYLOAD") const;
    TWynik Blad(const QString &Co, const QByteArray &Tresc, long Status) const;
    TWynik WyslijWCzesciach(QIODevice &Plik, const QString &Nazwa, const TWysylanie &W);

    QByteArray fSigV4;
};
