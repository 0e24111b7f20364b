/*
 * Answers history queries from a worker thread and lets only the newest answer through. Szukaj
 * takes the next number from fPokolenie, publishes it in fNajnowsze and queues a job on
 * fPracownik; the job gives up once fNajnowsze holds another number, and otherwise queues its
 * result back to this object's thread, where the number is compared again before Gotowe is
 * emitted. CzytajHistorie is the reading step itself and uses only its arguments, so it serves
 * other connections too.
 */
#include "reports/WyszukiwarkaHistorii.h"

#include <QThread>

#include <exception>

bool CzytajHistorie(TOdczytHistorii &Odczyt, const TZapytanieHistorii &Z, const QDate &MiesiacWykresu,
                    TWynikHistorii &Wynik)
{
    const TWarunekHistorii w = Z.Warunek();
    Wynik.Miesiecznie = !MiesiacWykresu.isValid();
    return Odczyt.Lista(w, Z.PorzadekOdczytu(), MiesiacWykresu, Wynik.Id, Wynik.Sukcesy, Wynik.Bledy,
                        &Wynik.PoczatekWykresu, &Wynik.Ostrzezenia);
}

TWyszukiwarkaHistorii::TWyszukiwarkaHistorii(const QString &PlikBazy, const QString &Ids, QObject *parent)
    : QObject(parent), fPlik(PlikBazy), fIds(Ids), fNajnowsze(std::make_shared<std::atomic<quint64>>(0)),
      fOdczyt(std::make_shared<std::unique_ptr<TOdczytHistorii>>())
{
    fWatek = new QThread(this);
    fWatek->setObjectName(QStringLiteral("Historia"));
    // Made without a parent because moveToThread refuses an object that has one; the end of the
    // thread deletes it instead.
    fPracownik = new QObject;
    fPracownik->moveToThread(fWatek);
    connect(fWatek, &QThread::finished, fPracownik, &QObject::deleteLater);
    fWatek->start();
}

TWyszukiwarkaHistorii::~TWyszukiwarkaHistorii()
{
    // Stops a running query at its next progress check.
    fNajnowsze->store(~quint64(0));
    fWatek->quit();
    fWatek->wait();
}

void TWyszukiwarkaHistorii::Anuluj()
{
    // No job carries this number, so a late result fails its checks, and Zajeta is false at once.
    fOdebrane = ++fPokolenie;
    fNajnowsze->store(fOdebrane);
}

quint64 TWyszukiwarkaHistorii::Szukaj(const TZapytanieHistorii &Z, const QDate &MiesiacWykresu)
{
    const quint64 numer = ++fPokolenie;
    fNajnowsze->store(numer);
    QMetaObject::invokeMethod(
        fPracownik,
        [this, numer, Z, MiesiacWykresu, najnowsze = fNajnowsze, odczyt = fOdczyt, plik = fPlik, ids = fIds] {
            if (najnowsze->load() != numer)
                return;
            auto wynik = std::make_shared<TWynikHistorii>();
            bool pelny = true;
            try {
                // If opening throws, the pointer stays empty and the next query tries again.
                if (!*odczyt)
                    *odczyt = std::make_unique<TOdczytHistorii>(plik, ids);
                (*odczyt)->UstawPrzerwij([najnowsze, numer] { return najnowsze->load() != numer; });
                pelny = CzytajHistorie(**odczyt, Z, MiesiacWykresu, *wynik);
            } catch (const std::exception &e) {
                wynik->Blad = QString::fromUtf8(e.what());
            }
            // After an exception pelny is still true, so the message in Blad is delivered like a
            // result.
            if (!pelny || najnowsze->load() != numer)
                return;
            // Delivered on the window's thread; dropped there if a newer query has started.
            QMetaObject::invokeMethod(
                this,
                [this, numer, wynik] {
                    if (numer != fPokolenie.load())
                        return;
                    fOdebrane = numer;
                    emit Gotowe(numer, wynik);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return numer;
}
