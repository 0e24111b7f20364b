#pragma once

#include "tasks/remote/KlientZdalny.h"

class TZadanieCurl;

// WebDAV (Nextcloud, ownCloud, Apache mod_dav, …): PUT under a temporary name, MOVE with
// "Overwrite: F", PROPFIND for the listing, MKCOL for missing folders, DELETE.
class TKlientWebDav : public TKlientZdalny
{
public:
    explicit TKlientWebDav(const TCelZdalny &Cel);

    TWynik Lista(std::vector<TPlik> &Pliki) override;
    TWynik Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &Skrot,
                  const TWysylanie &W) override;
    TWynik Pobierz(const QString &Nazwa, QByteArray &Dane) override;
    TWynik Usun(const QString &Nazwa) override;

    // The files of a PROPFIND answer (multistatus) directly inside FolderUrlPath.
    static std::vector<TPlik> RozbierzMultistatus(const QByteArray &Xml, const QString &FolderUrlPath);

private:
    QByteArray Url(const QString &Nazwa) const;
    void Ustaw(TZadanieCurl &Z) const;
    TWynik Status(const QString &Co, long Status) const;
    TWynik UtworzFoldery();
};
