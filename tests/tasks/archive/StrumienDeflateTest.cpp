/*
 * Raw Deflate pieces made by TStrumienDeflate are joined here and inflated by two independent
 * decoders, zlib and libdeflate, which must both use up the whole stream and give back the input.
 * The input comes from seeded generators, so a seed named in a failure message repeats the same
 * data and the same cuts. Further cases check which finished streams DoKontynuacji accepts for
 * appending more blocks, and how Nieskompresowalny tells random bytes from repeated ones.
 */
#include "tasks/archive/StrumienDeflate.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using TBajty = std::vector<std::uint8_t>;

// Window bits of -15 select raw Deflate, with no zlib header or checksum. The result is true only
// if the block marked last was reached and no input is left, so a piece marked last too early
// fails here: inflate stops at it and the rest stays in avail_in.
bool RozpakujZlib(const TBajty &We, TBajty &Wy, std::size_t Rozmiar)
{
    z_stream S{};
    if (inflateInit2(&S, -15) != Z_OK)
        return false;
    // The spare byte keeps the buffer non-empty for Rozmiar 0, and lets a stream that inflates to
    // one byte too many show up as a longer Wy.
    Wy.assign(Rozmiar + 1, 0);
    S.next_in = const_cast<std::uint8_t *>(We.data());
    S.avail_in = static_cast<uInt>(We.size());
    S.next_out = Wy.data();
    S.avail_out = static_cast<uInt>(Wy.size());
    const int R = inflate(&S, Z_FINISH);
    Wy.resize(S.total_out);
    const bool Dobrze = R == Z_STREAM_END && S.avail_in == 0;
    inflateEnd(&S);
    return Dobrze;
}

// The _ex call reports how much input it used, which is compared with We.size() to catch bytes
// after the last block. Because it also reports the output length, a short output still counts as
// success; the caller finds that by comparing Wy with the original.
bool RozpakujLibdeflate(const TBajty &We, TBajty &Wy, std::size_t Rozmiar)
{
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)> D(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    Wy.assign(Rozmiar, 0);
    std::size_t Zuzyte = 0, Wyszlo = 0;
    const auto R = libdeflate_deflate_decompress_ex(D.get(), We.data(), We.size(), Wy.data(), Wy.size(),
                                                    &Zuzyte, &Wyszlo);
    Wy.resize(Wyszlo);
    return R == LIBDEFLATE_SUCCESS && Zuzyte == We.size();
}

// Data of every kind a file holds: random bytes, text, long runs, in random stretches.
TBajty Dane(std::mt19937 &Los, std::size_t Rozmiar)
{
    // Stretches run from 1 to 40000 bytes and the last is cut to fit. Rozmiar 0 returns an empty
    // vector without drawing from Los.
    TBajty D;
    D.reserve(Rozmiar);
    while (D.size() < Rozmiar) {
        const std::size_t Dl = std::min<std::size_t>(Rozmiar - D.size(), 1 + Los() % 40000);
        switch (Los() % 3) {
        case 0:
            for (std::size_t i = 0; i < Dl; ++i)
                D.push_back(static_cast<std::uint8_t>(Los()));
            break;
        case 1:
            // The text has 24 characters and 7 shares no factor with 24, so the index visits them
            // all before it repeats, every 24 bytes.
            for (std::size_t i = 0; i < Dl; ++i)
                D.push_back(static_cast<std::uint8_t>("kopia zapasowa archiwum "[(i * 7 + Dl) % 24]));
            break;
        default:
            D.insert(D.end(), Dl, static_cast<std::uint8_t>(Los()));
            break;
        }
    }
    return D;
}

} // namespace

// Pieces of any size, each deflated on its own (by libdeflate, by zlib, or kept as stored
// blocks), stitched in order: one raw Deflate stream that both inflaters read whole, to the
// data it was made from.
TEST(StrumienDeflate, ZszyteKawalkiToJedenStrumien)
{
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> C(
        libdeflate_alloc_compressor(TStrumienDeflate::POZIOM), libdeflate_free_compressor);
    for (unsigned Ziarno = 1; Ziarno <= 60; ++Ziarno) {
        std::mt19937 Los(Ziarno);
        // Seeds 10, 20 and so on up to 60 give empty input, which must still become a valid
        // stream.
        const TBajty We = Dane(Los, Ziarno % 10 == 0 ? 0 : Los() % (700u << 10));
        TBajty Strumien;
        std::size_t Od = 0;
        do {
            // About one piece in five is empty, even in the middle of the stream; the others are
            // under 300 KiB and cut to what is left.
            const std::size_t Ile =
                std::min<std::size_t>(We.size() - Od, Los() % 5 == 0 ? 0 : Los() % (300u << 10));
            // Once the data run out, three draws in four mark the piece as last. Otherwise the
            // loop goes on with empty pieces that are not last, so the stream may also end in an
            // empty block.
            const bool Ostatni = Od + Ile == We.size() && Los() % 4 != 0;
            TBajty Kawalek;
            std::size_t Dlugosc = 0;
            const unsigned Sposob = Los() % 4;
            if (Sposob == 0)
                ASSERT_TRUE(TStrumienDeflate::KompresujZlib(We.data() + Od, Ile, Ostatni, Kawalek, Dlugosc));
            else
                ASSERT_TRUE(TStrumienDeflate::Kawalek(C.get(), We.data() + Od, Ile, Ostatni, Sposob == 1,
                                                      Kawalek, Dlugosc));
            ASSERT_LE(Dlugosc, Kawalek.size());
            // Kawalek may be larger than what was written to it, so only its first Dlugosc bytes
            // join the stream.
            Strumien.insert(Strumien.end(), Kawalek.begin(),
                            Kawalek.begin() + static_cast<std::ptrdiff_t>(Dlugosc));
            Od += Ile;
            if (Ostatni)
                break;
        } while (true);
        TBajty Wy;
        ASSERT_TRUE(RozpakujZlib(Strumien, Wy, We.size())) << "ziarno " << Ziarno;
        EXPECT_TRUE(Wy == We) << "ziarno " << Ziarno;
        ASSERT_TRUE(RozpakujLibdeflate(Strumien, Wy, We.size())) << "ziarno " << Ziarno;
        EXPECT_TRUE(Wy == We) << "ziarno " << Ziarno;
    }
}

// Only one whole stream is made continuable: anything short of one, or more than one, is left
// to the zlib fallback.
TEST(StrumienDeflate, DoKontynuacjiTylkoCalegoStrumienia)
{
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> C(
        libdeflate_alloc_compressor(TStrumienDeflate::POZIOM), libdeflate_free_compressor);
    std::mt19937 Los(7);
    const TBajty We = Dane(Los, 100000);
    TBajty Caly(libdeflate_deflate_compress_bound(C.get(), We.size()));
    Caly.resize(libdeflate_deflate_compress(C.get(), We.data(), We.size(), Caly.data(), Caly.size()));
    ASSERT_FALSE(Caly.empty());

    // Two of these are malformed at the bit level. In 0x07 the low bits read last block, type 3,
    // which Deflate reserves. In the stored block the length is 5, so its complement should be
    // 0xFFFA, but it is 0.
    const std::vector<std::pair<const char *, TBajty>> Zle = {
        {"pusty", {}},
        {"ucięty", TBajty(Caly.begin(), Caly.end() - 3)},
        {"z bajtem po końcu",
         [&] {
             TBajty B = Caly;
             B.push_back(0);
             return B;
         }()},
        {"zarezerwowany typ bloku", {0x07, 0x00}},
        {"zły blok zapisany", {0x01, 0x05, 0x00, 0x00, 0x00, 'a'}},
    };
    for (const auto &[Nazwa, B] : Zle) {
        TBajty Kopia = B;
        std::size_t Dlugosc = Kopia.size();
        EXPECT_FALSE(TStrumienDeflate::DoKontynuacji(Kopia, Dlugosc)) << Nazwa;
    }
    TBajty Kopia = Caly;
    std::size_t Dlugosc = Kopia.size();
    ASSERT_TRUE(TStrumienDeflate::DoKontynuacji(Kopia, Dlugosc));
    Kopia.resize(Dlugosc);
    // These bytes are appended on a byte boundary. They are read as a block only if DoKontynuacji
    // left the stream ending on such a boundary with no block marked last; otherwise the inflater
    // would stop early or fail.
    Kopia.insert(Kopia.end(), {0x03, 0x00}); // an empty last block
    TBajty Wy;
    ASSERT_TRUE(RozpakujZlib(Kopia, Wy, We.size()));
    EXPECT_TRUE(Wy == We);
}

TEST(StrumienDeflate, NieskompresowalnaProbka)
{
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor *)> Szybki(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    std::mt19937 Los(3);
    // Both samples have 65536 bytes, so only their content can decide: random bytes gain nothing
    // from compression, while a single repeated letter shrinks to almost nothing.
    TBajty Losowe(65536);
    for (auto &B : Losowe)
        B = static_cast<std::uint8_t>(Los());
    const TBajty Tekst(65536, 'a');
    EXPECT_TRUE(TStrumienDeflate::Nieskompresowalny(Szybki.get(), Losowe.data(), Losowe.size()));
    EXPECT_FALSE(TStrumienDeflate::Nieskompresowalny(Szybki.get(), Tekst.data(), Tekst.size()));
}
