#pragma once

#include "tasks/archive/SzyfrWpisu.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Keys of encrypted entries derived ahead of the writer. A key depends only on the password and
// a fresh random salt, not on the entry, so threads keep a small queue of ready keys filled and
// the writer takes the next one for each entry it encrypts. Each key goes to one entry only.
class TKluczeWpisow
{
public:
    static constexpr std::size_t ZAPAS = 512; // ready keys held at most (a key is about 100 bytes)

    // At most `Potrzebne` keys are made in all, on `Watki` threads.
    TKluczeWpisow(std::string Haslo, std::size_t Potrzebne, int Watki);
    ~TKluczeWpisow();
    TKluczeWpisow(const TKluczeWpisow &) = delete;
    TKluczeWpisow &operator=(const TKluczeWpisow &) = delete;

    // The next ready keys, waiting for them; nullptr with `Blad` set when the random source or
    // the derivation failed, or more keys are asked for than were announced.
    std::unique_ptr<TSzyfrWpisu::TKlucze> Wez(std::string &Blad);

    // Keys ready to be taken now.
    [[nodiscard]] std::size_t Gotowe();

    // Threads for this machine: the derivation is the whole cost of many small entries.
    static int Watki();

private:
    void Pracuj();

    const std::string fHaslo;
    std::mutex fM;
    std::condition_variable fCvPracownik;
    std::condition_variable fCvPisarz;
    std::deque<std::unique_ptr<TSzyfrWpisu::TKlucze>> fGotowe;
    std::size_t fPozostalo; // keys not yet begun
    std::size_t fWToku = 0; // keys being derived
    bool fKoniec = false;
    bool fBlad = false;
    std::vector<std::thread> fWatki;
};
