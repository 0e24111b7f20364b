#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// Where a copy or an archive stands, written by the threads doing the work and read by
// another one a few times a second. The writers only add to atomics; the name of the
// current file is copied only when the reader has asked for a fresh one since, so the hot
// path takes no lock that the reader could hold for long.
class TLicznikPostepu
{
public:
    struct TStan
    {
        std::int64_t BajtyZrobione = 0;
        std::int64_t BajtyRazem = 0;
        std::int64_t PlikiZrobione = 0;
        std::int64_t PlikiRazem = 0;
        std::string Plik;
    };

    void UstawRazem(std::int64_t bajty, std::int64_t pliki)
    {
        fBajtyRazem.store(bajty, std::memory_order_relaxed);
        fPlikiRazem.store(pliki, std::memory_order_relaxed);
    }
    void DodajBajty(std::int64_t n) { fBajty.fetch_add(n, std::memory_order_relaxed); }
    void PlikGotowy() { fPliki.fetch_add(1, std::memory_order_relaxed); }
    void Plik(const std::string &sciezka)
    {
        if (!fProsba.load(std::memory_order_relaxed))
            return;
        const std::lock_guard<std::mutex> l(fMuteks);
        fPlik = sciezka;
        fProsba.store(false, std::memory_order_relaxed);
    }

    TStan Stan()
    {
        TStan s;
        s.BajtyZrobione = fBajty.load(std::memory_order_relaxed);
        s.BajtyRazem = fBajtyRazem.load(std::memory_order_relaxed);
        s.PlikiZrobione = fPliki.load(std::memory_order_relaxed);
        s.PlikiRazem = fPlikiRazem.load(std::memory_order_relaxed);
        {
            const std::lock_guard<std::mutex> l(fMuteks);
            s.Plik = fPlik;
        }
        fProsba.store(true, std::memory_order_relaxed);
        return s;
    }

private:
    std::atomic<std::int64_t> fBajty{0};
    std::atomic<std::int64_t> fBajtyRazem{0};
    std::atomic<std::int64_t> fPliki{0};
    std::atomic<std::int64_t> fPlikiRazem{0};
    std::atomic<bool> fProsba{true};
    std::mutex fMuteks;
    std::string fPlik;
};
