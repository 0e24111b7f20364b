// Arbitrary bytes as a piece's Deflate stream: the block walker accepts or refuses them without
// reading past them, and a stream it makes continuable inflates, with an empty last block
// after it, to what the stream itself inflates to. Built with libFuzzer by
// tests/update/fuzz.sh; in the normal build FuzzDriver.cpp drives it.
#include "tasks/archive/StrumienDeflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The raw Deflate stream's output, when it is one whole stream and all of the input.
bool Rozpakuj(const std::uint8_t *We, std::size_t N, std::string &Wy)
{
    z_stream S{};
    if (inflateInit2(&S, -15) != Z_OK)
        return false;
    S.next_in = const_cast<std::uint8_t *>(We);
    S.avail_in = static_cast<uInt>(N);
    std::uint8_t Bufor[16384];
    int R = Z_OK;
    while (R == Z_OK && Wy.size() < (16u << 20)) {
        S.next_out = Bufor;
        S.avail_out = sizeof(Bufor);
        R = inflate(&S, Z_NO_FLUSH);
        Wy.append(reinterpret_cast<const char *>(Bufor), sizeof(Bufor) - S.avail_out);
        if (R == Z_BUF_ERROR && S.avail_in == 0)
            break;
    }
    const bool Dobrze = R == Z_STREAM_END && S.avail_in == 0;
    inflateEnd(&S);
    return Dobrze;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Dane, std::size_t Rozmiar)
{
    // Exactly the input's bytes, so that a read past them is seen by the sanitizers.
    std::vector<std::uint8_t> Kawalek(Dane, Dane + Rozmiar);
    std::size_t Dlugosc = Rozmiar;
    if (!TStrumienDeflate::DoKontynuacji(Kawalek, Dlugosc))
        return 0;
    std::string Przed, Po;
    if (!Rozpakuj(Dane, Rozmiar, Przed))
        return 0; // a walk does not check what inflating does (distances into the history)
    static const std::uint8_t PustyOstatni[] = {0x03, 0x00};
    Kawalek.resize(Dlugosc);
    Kawalek.insert(Kawalek.end(), PustyOstatni, PustyOstatni + 2);
    if (!Rozpakuj(Kawalek.data(), Kawalek.size(), Po) || Po != Przed)
        std::abort();
    return 0;
}

std::vector<std::string> FuzzZiarna()
{
    std::vector<std::string> Z;
    const std::string Tekst = "kopia zapasowa, kopia zapasowa, archiwum ZIP, kopia zapasowa 0123456789";
    for (int Poziom : {1, 6, 12}) {
        libdeflate_compressor *C = libdeflate_alloc_compressor(Poziom);
        std::string Wy(libdeflate_deflate_compress_bound(C, Tekst.size()), '\0');
        Wy.resize(libdeflate_deflate_compress(C, Tekst.data(), Tekst.size(), Wy.data(), Wy.size()));
        libdeflate_free_compressor(C);
        Z.push_back(Wy);
    }
    std::vector<std::uint8_t> Zlib;
    std::size_t N = 0;
    if (TStrumienDeflate::KompresujZlib(reinterpret_cast<const std::uint8_t *>(Tekst.data()), Tekst.size(),
                                        true, Zlib, N))
        Z.emplace_back(reinterpret_cast<const char *>(Zlib.data()), N);
    Z.push_back(std::string("\x01\x03\x00\xFC\xFF"
                            "abc",
                            8)); // one stored block
    return Z;
}

std::vector<std::string> FuzzSlowa()
{
    return {std::string("\x00\x00\xFF\xFF", 4), std::string("\x03\x00", 2), std::string("\x01", 1),
            std::string("\xFF\xFF\xFF", 3),     std::string("\x05", 1),     std::string("\x04", 1)};
}
