#include "tasks/archive/KluczeWpisow.h"

#include "platform/Procesory.h"

#include <algorithm>

TKluczeWpisow::TKluczeWpisow(std::string Haslo, std::size_t Potrzebne, int Watki)
    : fHaslo(std::move(Haslo)), fPozostalo(Potrzebne)
{
    const auto N = static_cast<std::size_t>(std::max(1, Watki));
    for (std::size_t i = 0; i < std::min(N, Potrzebne); ++i)
        fWatki.emplace_back([this] { Pracuj(); });
}

TKluczeWpisow::~TKluczeWpisow()
{
    {
        std::lock_guard<std::mutex> L(fM);
        fKoniec = true;
    }
    fCvPracownik.notify_all();
    for (auto &W : fWatki)
        W.join();
}

int TKluczeWpisow::Watki()
{
    return std::clamp(TProcesory::Dostepne(), 2, 16);
}

std::size_t TKluczeWpisow::Gotowe()
{
    std::lock_guard<std::mutex> L(fM);
    return fGotowe.size();
}

std::unique_ptr<TSzyfrWpisu::TKlucze> TKluczeWpisow::Wez(std::string &Blad)
{
    std::unique_lock<std::mutex> L(fM);
    fCvPisarz.wait(L, [&] { return !fGotowe.empty() || fBlad || (fPozostalo == 0 && fWToku == 0); });
    if (fGotowe.empty()) {
        Blad = fBlad ? "szyfrowanie: nie można wyprowadzić klucza (OpenSSL)" : "szyfrowanie: zabrakło kluczy";
        return nullptr;
    }
    auto K = std::move(fGotowe.front());
    fGotowe.pop_front();
    const bool Obudz = fGotowe.size() + fWToku == ZAPAS / 2;
    L.unlock();
    if (Obudz)
        fCvPracownik.notify_all();
    return K;
}

void TKluczeWpisow::Pracuj()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> L(fM);
            // A thread that finds the queue full sleeps until the writer has taken half of it:
            // waking one thread for each key taken cost the writer more than its own work.
            if (fGotowe.size() + fWToku >= ZAPAS)
                fCvPracownik.wait(L,
                                  [&] { return fKoniec || fBlad || fGotowe.size() + fWToku <= ZAPAS / 2; });
            if (fKoniec || fBlad || fPozostalo == 0)
                return;
            --fPozostalo;
            ++fWToku;
        }
        auto K = std::make_unique<TSzyfrWpisu::TKlucze>();
        const bool Ok = TSzyfrWpisu::Wyprowadz(fHaslo, *K);
        {
            std::lock_guard<std::mutex> L(fM);
            --fWToku;
            if (Ok)
                fGotowe.push_back(std::move(K));
            else
                fBlad = true;
        }
        fCvPisarz.notify_one();
        if (!Ok)
            fCvPracownik.notify_all();
        // A thread that has nothing left to make ends; the writer may be waiting for the last.
        std::lock_guard<std::mutex> L(fM);
        if (fPozostalo == 0) {
            fCvPisarz.notify_all();
            return;
        }
    }
}
