#pragma once

#include "tasks/remote/CelZdalny.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QFile;
class TLicznikPostepu;

// One remote store, spoken to in its own protocol. Names are plain file names inside the
// task's remote folder; nothing outside that folder is touched.
class TKlientZdalny
{
public:
    struct TWynik
    {
        QString Blad;       // in the user's words; empty on success
        bool Ponow = false; // the network failed: another attempt may succeed
        [[nodiscard]] bool Ok() const { return Blad.isEmpty(); }
        static TWynik Porazka(const QString &B, bool P = false) { return {B, P}; }
    };
    struct TPlik
    {
        QString Nazwa;
        qint64 Rozmiar = -1;
    };
    // Digests of the file, raw bytes.
    struct TSkrot
    {
        QByteArray Sha256;
        QByteArray Md5;
    };
    struct TWysylanie
    {
        std::function<bool()> Przerwij;
        TLicznikPostepu *Postep = nullptr;
    };

    explicit TKlientZdalny(const TCelZdalny &Cel) : fCel(Cel) {}
    virtual ~TKlientZdalny();
    TKlientZdalny(const TKlientZdalny &) = delete;
    TKlientZdalny &operator=(const TKlientZdalny &) = delete;

    // The files (not folders) in the remote folder; a folder that does not exist yet is empty.
    virtual TWynik Lista(std::vector<TPlik> &Pliki) = 0;
    // Sends the file so that Nazwa appears only complete: under a temporary name renamed at
    // the end, or as one request the store keeps whole or not at all. An existing Nazwa is
    // never replaced.
    virtual TWynik Wyslij(const QString &Lokalny, const QString &Nazwa, const TSkrot &Skrot,
                          const TWysylanie &W) = 0;
    // The copy's size and, where the store offers one, its digest against the file's. The
    // default looks the name up in Lista().
    virtual TWynik Sprawdz(const QString &Nazwa, qint64 Rozmiar, const TSkrot &Skrot);
    virtual TWynik Pobierz(const QString &Nazwa, QByteArray &Dane) = 0;
    // Whether Wyslij and Sprawdz use the file's SHA-256 (it costs a pass over the file first).
    virtual bool UzywaSkrotu() const { return false; }
    virtual TWynik Usun(const QString &Nazwa) = 0;

    // Null with Blad set when the address cannot be used.
    static std::unique_ptr<TKlientZdalny> Utworz(const TCelZdalny &Cel, QString &Blad);

    // The temporary name an upload of Nazwa goes under.
    static QString NazwaTymczasowa(const QString &Nazwa);

    // SSH: the server's host key as "SHA256:..." once a connection has seen it, and whether it
    // was refused only because nobody has confirmed it yet (the editor offers to accept it).
    QString OdciskSerwera;
    bool NieznanyKlucz = false;

protected:
    // Opens the archive to send; the failure in the user's words.
    static TWynik Otworz(QFile &Plik);
    // The libcurl handle the client's requests share (its connection stays open between them).
    void *Uchwyt();
    TCelZdalny fCel;

private:
    void *fUchwyt = nullptr;
};
