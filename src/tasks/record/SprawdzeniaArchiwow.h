#pragma once

#include <QString>

#include <map>
#include <optional>

class TBinDatabase;

// What the last check of each archive of a compression task found: one row per archive file,
// in a table of our own beside the task tables. An archive counts as checked only while it is
// the same file (size and modification time as when checked). Every call raises TBinError
// with the backend's text.
class TSprawdzeniaArchiwow
{
public:
    static constexpr char TABELA[] = "dkt_backups_sprawdzenia";
    static constexpr char SCHEMAT[] = "ids;varchar;50;;0@idb;int;50;;1@archiwum;blob;1;;0@dt;datetime;50;;0"
                                      "@rozmiar;int;50;;0@czas;int;50;;0@wynik;int;50;;0@opis;blob;1;;0";

    struct TSprawdzenie
    {
        QString Archiwum; // the archive's path
        QString Kiedy;    // "yyyy-mm-dd hh:nn:ss"
        qint64 Rozmiar = 0;
        qint64 Czas = 0; // modification time, seconds since the epoch
        bool Dobre = false;
        QString Opis; // what was wrong: "<entry>: <reason>"; empty for a sound archive
    };

    TSprawdzeniaArchiwow(TBinDatabase &DB, const QString &Ids);

    // Keeps S as the last check of its archive, for task Id.
    void Zapisz(qint64 Id, const TSprawdzenie &S);
    // The last check of this archive file, when one was recorded and the file is still the
    // one that was checked.
    std::optional<TSprawdzenie> Ostatnie(const QString &Archiwum);
    // The last check of every archive of task Id that was recorded, by path (the file may have
    // changed or gone since).
    std::map<QString, TSprawdzenie> Zadania(qint64 Id);
    // The rows of archives that no longer exist go.
    void Uprzatnij(qint64 Id);
    // Every row of task Id goes (the task was deleted).
    void UsunZadanie(qint64 Id);

    // Whether the file at Archiwum is still the one S describes.
    static bool TenSamPlik(const TSprawdzenie &S);

private:
    TBinDatabase &fDB;
    QString fIds;
};
