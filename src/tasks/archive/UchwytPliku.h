#pragma once

#include <cstdio>

// Owns one open C stream and closes it when it goes. A writer closes it itself with `Zamknij`,
// whose result says whether the last bytes reached the file.
class TUchwytPliku
{
public:
    TUchwytPliku() = default;
    explicit TUchwytPliku(std::FILE *Plik) : fPlik(Plik) {}
    ~TUchwytPliku();
    TUchwytPliku(TUchwytPliku &&Inny) noexcept;
    TUchwytPliku &operator=(TUchwytPliku &&Inny) noexcept;
    TUchwytPliku(const TUchwytPliku &) = delete;
    TUchwytPliku &operator=(const TUchwytPliku &) = delete;

    [[nodiscard]] std::FILE *Plik() const { return fPlik; }
    explicit operator bool() const { return fPlik != nullptr; }

    // Closes the stream: 0 on success or when none is open, as `fclose` otherwise.
    int Zamknij();

private:
    std::FILE *fPlik = nullptr;
};
