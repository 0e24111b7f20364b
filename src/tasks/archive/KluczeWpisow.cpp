#include "tasks/archive/KluczeWpisow.h"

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
    const unsigned N = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(N, 2u, 16u));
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
    L.unlock();
    fCvPracownik.notify_one();
    return K;
}

void TKluczeWpisow::Pracuj()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> L(fM);
            fCvPracownik.wait(
                L, [&] { return fKoniec || fBlad || (fPozostalo > 0 && fGotowe.size() + fWToku < ZAPAS); });
            if (fKoniec || fBlad)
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
