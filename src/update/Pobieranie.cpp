/*
 * Fetches one address through libcurl, into a file or into memory, and reports progress through
 * the caller's callbacks. Uruchom writes to the target name plus ".download"; while curl runs,
 * ZapiszDoPliku, Postep and, for FTP, DebugFtp work on one shared TKontekst. Once the file is
 * flushed and closed without error it is renamed to the target. Strona makes the same kind of HTTP
 * request but takes the body from the TCurl object. Both block the calling thread until the
 * transfer ends or the stop flag cuts it short.
 */
#include "update/Pobieranie.h"

#include "platform/BladSystemu.h"
#include "update/Curl.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// State shared by the curl callbacks of one Uruchom call. The pointers are borrowed, so the file
// and the events have to outlive the transfer.
struct TKontekst
{
    QFile *Plik = nullptr;
    const TPobieranie::TZdarzenia *Zdarzenia = nullptr;
    // Tells a disk failure from a network one afterwards: curl reports both as a failed request.
    bool BladZapisu = false;
    qint64 Maksimum = 0;
    // -1 means nothing was reported yet, so the first call gets past the 50 ms throttle even at 0
    // bytes.
    qint64 Pozycja = -1;
    QElapsedTimer Ostatnio;
};

size_t ZapiszDoPliku(char *Dane, size_t Rozmiar, size_t Ile, void *P)
{
    auto *K = static_cast<TKontekst *>(P);
    const qint64 N = static_cast<qint64>(Rozmiar * Ile);
    // A returned count that differs from the one offered makes curl end the transfer, so a short
    // write returns 0.
    if (K->Plik->write(Dane, N) != N) {
        K->BladZapisu = true;
        return 0;
    }
    return static_cast<size_t>(N);
}

void Postep(void *P, qint64 Teraz, qint64 Calosc)
{
    auto *K = static_cast<TKontekst *>(P);
    // An unknown total arrives as 0 and is not announced; a total that changes during the transfer
    // is announced again.
    if (Calosc > 0 && Calosc != K->Maksimum) {
        K->Maksimum = Calosc;
        if (K->Zdarzenia->Maksimum)
            K->Zdarzenia->Maksimum(Calosc);
    }
    // The transfer reports far more often than a progress bar can show.
    if (Teraz == K->Pozycja || (K->Pozycja >= 0 && K->Ostatnio.elapsed() < 50 && Teraz != K->Maksimum))
        return;
    // The end is exempt from the throttle: with Maksimum at 1000, position 1000 is passed on even
    // 5 ms after 990, so the bar gets to its end.
    K->Pozycja = Teraz;
    K->Ostatnio.restart();
    if (K->Zdarzenia->Pozycja)
        K->Zdarzenia->Pozycja(Teraz);
}

// The FTP step captions follow the commands the client sends.
int DebugFtp(CURL *, curl_infotype Typ, char *Dane, size_t Rozmiar, void *P)
{
    // Looks at outgoing commands alone; five bytes are a four-letter verb and its space, the
    // length compared below.
    if (Typ != CURLINFO_HEADER_OUT || Rozmiar < 5)
        return 0;
    const auto *K = static_cast<TKontekst *>(P);
    if (!K->Zdarzenia->Krok)
        return 0;
    const QByteArray Polecenie = QByteArray(Dane, 5).toUpper();
    if (Polecenie == "SIZE ")
        K->Zdarzenia->Krok(QCoreApplication::translate("TPobieranie", "Sprawdzanie pliku..."));
    else if (Polecenie == "RETR ")
        K->Zdarzenia->Krok(QCoreApplication::translate("TPobieranie", "Pobieranie pliku..."));
    return 0;
}

// The settings of an HTTP GET of this area: redirects, headers, user agent.
void UstawHttp(TCurl &C)
{
    curl_easy_setopt(C.h(), CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a list of their own, so a server cannot send the request on to another
    // scheme.
    curl_easy_setopt(C.h(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(C.h(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(C.h(), CURLOPT_MAXREDIRS, 20L);
    // Turns an HTTP error status into a failed request, so that the server's error page is not
    // taken for the wanted content.
    curl_easy_setopt(C.h(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(C.h(), CURLOPT_USERAGENT, TPobieranie::UserAgent);
    C.Naglowek("Accept: text/html, */*");
}

} // namespace

// With folder "data/" and an address ending in "/a/b.exe" the result is "data/b.exe". No separator
// is added, so FolderDanych has to end in one. Without any slash lastIndexOf() gives -1 and the
// whole text becomes the name.
QString TPobieranie::SciezkaDocelowa(const QString &URL, const QString &LOCAL, const QString &FolderDanych)
{
    if (!LOCAL.isEmpty())
        return LOCAL;
    const qsizetype Ostatni = std::max(URL.lastIndexOf(QLatin1Char('/')), URL.lastIndexOf(QLatin1Char('\\')));
    return FolderDanych + URL.mid(Ostatni + 1);
}

// Blad is written for the failed results alone; Pobrano and Przerwano leave it as it was.
TPobieranie::TWynik TPobieranie::Uruchom(const QString &URL, const QString &Cel, const TZdarzenia &Zdarzenia,
                                         const std::atomic<bool> &Abort, QString *Blad)
{
    const auto Ustaw = [Blad](const QString &T) {
        if (Blad)
            *Blad = T;
    };
    const QString Tymczasowy = Cel + QLatin1String(Rozszerzenie);
    QFile Plik(Tymczasowy);
    // A file left by an earlier attempt keeps its own mode through an open: it goes first, so
    // that the new one is made for the owner alone.
    QFile::remove(Tymczasowy);
    // NewOnly fails if the name has come back since the removal, instead of writing into a file
    // made by someone else.
    if (!Plik.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        Ustaw(Plik.errorString());
        return TWynik::BladPliku;
    }
    // Whatever ends the transfer short of the rename, no partial file stays behind.
    struct TSprzatanie
    {
        // The guard is declared after Plik and so destroyed before it, while the reference is
        // still valid.
        QFile &Plik;
        bool Zachowaj = false;
        ~TSprzatanie()
        {
            if (!Zachowaj) {
                Plik.close();
                Plik.remove();
            }
        }
    } Sprzatanie{Plik};

    TKontekst K;
    K.Plik = &Plik;
    K.Zdarzenia = &Zdarzenia;
    K.Ostatnio.start();
    TCurl C(&Abort);
    C.UstawPostep(&Postep, &K);
    curl_easy_setopt(C.h(), CURLOPT_WRITEFUNCTION, &ZapiszDoPliku);
    curl_easy_setopt(C.h(), CURLOPT_WRITEDATA, &K);
    if (Zdarzenia.Pozycja)
        Zdarzenia.Pozycja(0);

    const bool Ftp = URL.startsWith(QLatin1String("ftp://"));
    QByteArray Adres;
    if (Ftp) {
        const QString Reszta = URL.mid(6);
        // "host/a/b" splits into "host" and "a/b"; without a slash the path is empty and the
        // address ends right after the host's slash.
        const qsizetype Ukosnik = Reszta.indexOf(QLatin1Char('/'));
        const QString Host = Ukosnik < 0 ? Reszta : Reszta.left(Ukosnik);
        const QString Sciezka = Ukosnik < 0 ? QString() : Reszta.mid(Ukosnik + 1);
        Adres = QByteArray("ftp://") + Host.toUtf8() + '/' + Sciezka.toUtf8();
        if (Zdarzenia.Krok)
            Zdarzenia.Krok(QCoreApplication::translate("TPobieranie", "Nawiązywanie połączenia..."));
        curl_easy_setopt(C.h(), CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(C.h(), CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
        curl_easy_setopt(C.h(), CURLOPT_USERNAME, UzytkownikFtp);
        curl_easy_setopt(C.h(), CURLOPT_PASSWORD, HasloFtp);
        curl_easy_setopt(C.h(), CURLOPT_DEBUGFUNCTION, &DebugFtp);
        curl_easy_setopt(C.h(), CURLOPT_DEBUGDATA, &K);
        // curl calls the debug function only in verbose mode, so the step captions depend on this.
        curl_easy_setopt(C.h(), CURLOPT_VERBOSE, 1L);
    } else {
        Adres = URL.toUtf8();
        if (Zdarzenia.Krok)
            Zdarzenia.Krok(QCoreApplication::translate("TPobieranie", "Pobieranie pliku..."));
        UstawHttp(C);
    }
    curl_easy_setopt(C.h(), CURLOPT_URL, Adres.constData());

    const bool Ok = C.Wykonaj();
    // Buffered bytes may fail to reach the disk only now, so the flush and the close both count
    // towards success.
    const bool Zamkniety = Plik.flush() && (Plik.close(), Plik.error() == QFileDevice::NoError);
    // Asked before the outcome: a stop that arrives as the last byte does still returns Przerwano,
    // and the guard removes the file.
    if (Abort || C.Przerwano())
        return TWynik::Przerwano;
    if (!Ok) {
        // After a failed write the file knows the reason; curl knows only that the callback gave
        // up.
        Ustaw(K.BladZapisu ? Plik.errorString() : C.Blad());
        if (K.BladZapisu)
            return TWynik::BladPliku;
        return Ftp ? TWynik::BladFtp : TWynik::BladHttp;
    }
    if (!Zamkniety) {
        Ustaw(Plik.errorString());
        return TWynik::BladPliku;
    }
    if (Zdarzenia.Krok)
        Zdarzenia.Krok(QCoreApplication::translate("TPobieranie", "Analiza pliku..."));
    // rename() replaces an existing target in one step; a failure is a failure.
    if (std::rename(QFile::encodeName(Tymczasowy).constData(), QFile::encodeName(Cel).constData()) != 0) {
        Ustaw(TBladSystemu::Opis(errno));
        return TWynik::BladPliku;
    }
    // Set after the rename and not earlier, so that a failed rename still removes the temporary
    // file.
    Sprzatanie.Zachowaj = true;
    return TWynik::Pobrano;
}

std::optional<QByteArray> TPobieranie::Strona(const QString &URL, const std::atomic<bool> &Abort,
                                              QString *Blad, qsizetype Limit)
{
    TCurl C(&Abort);
    const QByteArray Adres = URL.toUtf8();
    UstawHttp(C);
    curl_easy_setopt(C.h(), CURLOPT_URL, Adres.constData());
    C.DoPamieci(Limit);
    if (!C.Wykonaj()) {
        // The size limit gets its own text, because the user can make nothing of curl's text for
        // an aborted body.
        if (Blad)
            *Blad =
                C.ZaDuzo() ? QCoreApplication::translate("TPobieranie", "Strona jest za duża.") : C.Blad();
        return std::nullopt;
    }
    return C.Tresc();
}

QString TPobieranie::Komunikat(TWynik Wynik, const QString &Cel)
{
    // There is no default branch, so a compiler can warn when a new TWynik value has no text here.
    switch (Wynik) {
    case TWynik::BladFtp:
        return QCoreApplication::translate("TPobieranie", "Nie udało się dokonać pobrać pliku.");
    case TWynik::BladHttp:
        return QCoreApplication::translate("TPobieranie", "Nie udało się dokonać aktualizacji.");
    case TWynik::BladPliku:
        return QCoreApplication::translate("TPobieranie", "Nie udało się zapisać pliku:\r\n%1").arg(Cel);
    case TWynik::Pobrano:
    case TWynik::Przerwano:
        break;
    }
    return QString();
}
