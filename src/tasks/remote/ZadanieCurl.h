#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class TLicznikPostepu;
class QIODevice;
typedef void CURL;
struct curl_slist;

// One libcurl transfer to a remote store: the options every protocol here shares (TLS always
// verified, time-outs for a silent server, the upload limit, stop and progress), and the
// outcome in words a user understands.
class TZadanieCurl
{
public:
    struct TOdpowiedz
    {
        int Kod = 0;     // CURLcode
        long Status = 0; // HTTP status
        QByteArray Tresc;
        QList<QPair<QByteArray, QByteArray>> Naglowki; // names in lower case
        QString Blad;       // empty on success (a transport that worked, whatever the status)
        bool Ponow = false; // a failure of the network, worth another attempt

        QByteArray Naglowek(const QByteArray &Nazwa) const;
    };

    // Uchwyt: a handle kept by the caller across transfers, so that the connection to the
    // server is used again (one SSH or TLS handshake per task instead of one per request).
    explicit TZadanieCurl(const QByteArray &Url, CURL *Uchwyt = nullptr);
    ~TZadanieCurl();
    TZadanieCurl(const TZadanieCurl &) = delete;
    TZadanieCurl &operator=(const TZadanieCurl &) = delete;

    CURL *Uchwyt() const { return fH; }
    void Naglowek(const QByteArray &Linia);
    void Metoda(const QByteArray &Nazwa);
    // The body comes from Zrodlo (Rozmiar bytes from its current position).
    void WyslijZ(QIODevice *Zrodlo, qint64 Rozmiar);
    void WyslijDane(const QByteArray &Dane);
    void BezTresci();
    void PlikCA(const QString &Plik);
    void Logowanie(const QString &Uzytkownik, const QString &Haslo);
    void Limit(qint64 KiBs);
    void Przerwanie(std::function<bool()> Przerwij, TLicznikPostepu *Postep = nullptr);

    TOdpowiedz Wykonaj();

    // The words for a failed transfer of libcurl's code.
    static QString Opis(int Kod, const QString &Szczegoly, bool &Ponow);

private:
    static size_t Czytaj(char *Bufor, size_t Rozmiar, size_t Ile, void *Ja);
    static size_t Pisz(char *Dane, size_t Rozmiar, size_t Ile, void *Ja);
    static size_t Naglowki(char *Dane, size_t Rozmiar, size_t Ile, void *Ja);
    static int Postep(void *Ja, long long, long long, long long, long long);
    static int Przewin(void *Ja, long long Pozycja, int Skad);

    CURL *fH = nullptr;
    bool fWlasny = true;
    curl_slist *fNaglowki = nullptr;
    QByteArray fUrl;
    QByteArray fMetoda;
    QByteArray fDane;
    qint64 fPozycjaDanych = 0;
    QIODevice *fZrodlo = nullptr;
    qint64 fDoWyslania = 0;
    qint64 fStart = 0;
    qint64 fRozmiar = 0;
    bool fBladOdczytu = false;
    std::function<bool()> fPrzerwij;
    TLicznikPostepu *fPostep = nullptr;
    qint64 fWyslane = 0;
    TOdpowiedz fOdp;
    char fBledy[256] = {};
    QByteArray fUzytkownik;
    QByteArray fHaslo;
    QByteArray fCA;
};
