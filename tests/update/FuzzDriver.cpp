// Drives LLVMFuzzerTestOneInput with mutated inputs for a given number of seconds, for
// compilers without libFuzzer. Each target gives its seed inputs and the words worth
// inserting. Usage: <fuzz program> [seconds] [seed]
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// The program must be linked with one target, which defines these three functions. The main loop
// copies a random seed input, makes one to eight random edits to it and hands the bytes to the
// target, until the time is up. The targets report a broken rule by aborting the process, so the
// return value is not looked at.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar);
std::vector<std::string> FuzzZiarna();
std::vector<std::string> FuzzSlowa();

int main(int argc, char **argv)
{
    const double Sekundy = argc > 1 ? std::atof(argv[1]) : 2.0;
    // A given seed repeats the same sequence of inputs, though the clock still decides how many of
    // them run.
    std::mt19937_64 Los(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : std::random_device{}());
    const std::vector<std::string> Ziarna = FuzzZiarna();
    const std::vector<std::string> Slowa = FuzzSlowa();
    std::uint64_t Liczba = 0;
    const auto Koniec = std::chrono::steady_clock::now() + std::chrono::duration<double>(Sekundy);
    while (std::chrono::steady_clock::now() < Koniec) {
        // The clock is read once per 256 inputs, so a run can pass its deadline by up to one
        // batch.
        for (int Runda = 0; Runda < 256; ++Runda, ++Liczba) {
            std::string S = Ziarna[Los() % Ziarna.size()];
            const int Zmiany = 1 + static_cast<int>(Los() % 8);
            for (int I = 0; I < Zmiany; ++I) {
                // Gdzie may equal the size, which is valid for inserting at the end. Erasing and
                // overwriting need a real character and are skipped there.
                const std::size_t Gdzie = S.empty() ? 0 : Los() % (S.size() + 1);
                switch (Los() % 4) {
                case 0:
                    S.insert(Gdzie, Slowa[Los() % Slowa.size()]);
                    break;
                case 1:
                    S.insert(Gdzie, 1, static_cast<char>(Los()));
                    break;
                case 2:
                    if (Gdzie < S.size())
                        S.erase(Gdzie, 1 + Los() % 4);
                    break;
                default:
                    if (Gdzie < S.size())
                        S[Gdzie] = static_cast<char>(Los());
                    break;
                }
            }
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(S.data()), S.size());
        }
    }
    std::printf("%llu inputs\n", static_cast<unsigned long long>(Liczba));
    return 0;
}
