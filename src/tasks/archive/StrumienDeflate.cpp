/*
 * Compresses pieces of data into raw Deflate that can be laid end to end to form one stream. A
 * piece is either stored or compressed with libdeflate, which only produces finished streams, so a
 * piece that is not the last is walked block by block to find its final header, reopened there and
 * padded to a whole byte. When that route fails, zlib compresses the same input again. A sample
 * test for data not worth compressing and a reusable zlib compressor for whole buffers stand
 * beside this path.
 */
#include "tasks/archive/StrumienDeflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Walks the blocks of a complete raw Deflate stream without producing its output, which costs
// a fraction of inflating it: only the bit positions of the last block's header and of the
// stream's end are wanted. False for anything but one well-formed stream.
class TBloki
{
public:
    TBloki(const std::uint8_t *Dane, std::size_t Dlugosc) : fDane(Dane), fBajty(Dlugosc) {}

    // Sets both results only on success. Each turn uses up at least the three header bits or
    // fails, so the loop ends on damaged data too.
    bool Przejdz(std::uint64_t &Naglowek, std::uint64_t &Koniec)
    {
        for (;;) {
            const std::uint64_t Tu = fPoz;
            std::uint32_t Ostatni = 0, Typ = 0;
            if (!Wez(1, Ostatni) || !Wez(2, Typ))
                return false;
            // Stays false for block type 3, which Deflate reserves, so such a block ends the walk.
            bool Dobrze = false;
            if (Typ == 0)
                Dobrze = Zapisany();
            else if (Typ == 1)
                Dobrze = Symbole(Stale().first, Stale().second);
            else if (Typ == 2)
                Dobrze = Dynamiczny();
            if (!Dobrze)
                return false;
            if (Ostatni) {
                Naglowek = Tu;
                Koniec = fPoz;
                return true;
            }
        }
    }

private:
    // Lookup by the next `Bity` bits of the stream: symbol << 4 | code length, 0 where no code.
    struct TKod
    {
        std::vector<std::uint16_t> Tablica;
        int Bity = 0;

        // Builds a canonical Huffman table from code lengths, which must be 0 to 15. Fails when no
        // symbol has a code or when the lengths claim more codes than exist; an incomplete set is
        // accepted, its gaps staying 0 for the decoders to reject.
        bool Buduj(const std::uint8_t *Dl, int Ile)
        {
            int Liczby[16] = {};
            Bity = 0;
            for (int i = 0; i < Ile; ++i) {
                ++Liczby[Dl[i]];
                Bity = std::max<int>(Bity, Dl[i]);
            }
            if (Bity == 0)
                return false;
            Liczby[0] = 0;
            // Codes still free at each length. Lengths 1, 2, 2 leave 1 and then 0; three codes of
            // length 1 give 2 - 3 = -1 and are refused.
            int Wolne = 1;
            int Nast[16] = {};
            for (int d = 1; d <= 15; ++d) {
                Wolne = Wolne * 2 - Liczby[d];
                if (Wolne < 0)
                    return false;
                // First code of each length: for lengths 1, 2, 2 these are 0 and (0 + 1) << 1 = 2,
                // giving the codes 0, 10 and 11.
                Nast[d] = (d == 1 ? 0 : (Nast[d - 1] + Liczby[d - 1]) << 1);
            }
            Tablica.assign(std::size_t(1) << Bity, 0);
            for (int s = 0; s < Ile; ++s) {
                const int d = Dl[s];
                if (d == 0)
                    continue;
                const unsigned Kod = static_cast<unsigned>(Nast[d]++);
                // Deflate sends a Huffman code from its top bit, while the peeked value has the
                // earliest bit lowest, so the index needs the code reversed: 10 becomes 01.
                unsigned Odwr = 0;
                for (int b = 0; b < d; ++b)
                    Odwr |= ((Kod >> b) & 1u) << (d - 1 - b);
                // The bits above the code belong to whatever follows, so every index ending in
                // this code gets the entry: with a 3-bit table, 01 fills slots 1 and 5.
                for (std::size_t j = Odwr; j < Tablica.size(); j += std::size_t(1) << d)
                    Tablica[j] = static_cast<std::uint16_t>(s << 4 | d);
            }
            return true;
        }
    };

    static const std::pair<TKod, TKod> &Stale()
    {
        // Built once, on first use. The fixed codes include symbols 286, 287 and distances 30, 31,
        // which complete the code sets but are invalid in data; Symbole turns them away.
        static const std::pair<TKod, TKod> K = [] {
            std::pair<TKod, TKod> P;
            std::uint8_t Dl[288];
            std::fill(Dl, Dl + 144, 8);
            std::fill(Dl + 144, Dl + 256, 9);
            std::fill(Dl + 256, Dl + 280, 7);
            std::fill(Dl + 280, Dl + 288, 8);
            P.first.Buduj(Dl, 288);
            std::fill(Dl, Dl + 32, 5);
            P.second.Buduj(Dl, 32);
            return P;
        }();
        return K;
    }

    std::uint64_t Podglad() const
    {
        const std::size_t i = static_cast<std::size_t>(fPoz >> 3);
        std::uint64_t V = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The eight-byte load needs a little-endian machine and eight bytes left in the buffer;
        // otherwise the bytes are gathered singly. At bit 13 reading starts from byte 1, shifted
        // by 5.
        if (i + 8 <= fBajty) {
            std::memcpy(&V, fDane + i, 8);
            return V >> (fPoz & 7);
        }
#endif
        for (std::size_t k = 0; k < 8 && i + k < fBajty; ++k)
            V |= static_cast<std::uint64_t>(fDane[i + k]) << (8 * k);
        return V >> (fPoz & 7);
    }

    // Leaves the position alone when fewer than Ile bits remain.
    bool Wez(int Ile, std::uint32_t &V)
    {
        if (fPoz + static_cast<std::uint64_t>(Ile) > std::uint64_t(fBajty) * 8)
            return false;
        V = static_cast<std::uint32_t>(Podglad() & ((std::uint64_t(1) << Ile) - 1));
        fPoz += static_cast<std::uint64_t>(Ile);
        return true;
    }

    bool Dekoduj(const TKod &K, int &Symbol)
    {
        const std::uint16_t E =
            K.Tablica[static_cast<std::size_t>(Podglad() & ((std::uint64_t(1) << K.Bity) - 1))];
        const int d = E & 15;
        // The peek may have included zeros from beyond the end, so a matched code counts only if
        // all its bits lie inside the data.
        if (d == 0 || fPoz + static_cast<std::uint64_t>(d) > std::uint64_t(fBajty) * 8)
            return false;
        fPoz += static_cast<std::uint64_t>(d);
        Symbol = E >> 4;
        return true;
    }

    bool Zapisany()
    {
        // A stored block's lengths start on a byte boundary: position 3 moves to 8, while 16
        // stays.
        fPoz = (fPoz + 7) & ~std::uint64_t(7);
        std::uint32_t Dl = 0, Neg = 0;
        if (!Wez(16, Dl) || !Wez(16, Neg) || Dl != (~Neg & 0xFFFFu))
            return false;
        // The contents are skipped unread; a length running past the buffer is caught by the
        // comparison below.
        fPoz += std::uint64_t(Dl) * 8;
        return fPoz <= std::uint64_t(fBajty) * 8;
    }

    bool Dynamiczny()
    {
        static const std::uint8_t Kolejnosc[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                   11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::uint32_t Hlit = 0, Hdist = 0, Hclen = 0;
        if (!Wez(5, Hlit) || !Wez(5, Hdist) || !Wez(4, Hclen))
            return false;
        Hlit += 257;
        Hdist += 1;
        Hclen += 4;
        // Also keeps the lengths read below within the 286 + 30 entries of Dl.
        if (Hlit > 286 || Hdist > 30)
            return false;
        std::uint8_t Kl[19] = {};
        for (std::uint32_t i = 0; i < Hclen; ++i) {
            std::uint32_t V = 0;
            if (!Wez(3, V))
                return false;
            // Lengths come in Kolejnosc order, and those not sent stay 0, meaning no code.
            Kl[Kolejnosc[i]] = static_cast<std::uint8_t>(V);
        }
        TKod KodDl;
        if (!KodDl.Buduj(Kl, 19))
            return false;
        std::uint8_t Dl[286 + 30] = {};
        // Literal and distance lengths form one sequence, so a repeat may run from the first set
        // into the second.
        const std::uint32_t Razem = Hlit + Hdist;
        for (std::uint32_t i = 0; i < Razem;) {
            int S = 0;
            if (!Dekoduj(KodDl, S))
                return false;
            if (S < 16) {
                Dl[i++] = static_cast<std::uint8_t>(S);
                continue;
            }
            std::uint32_t Powt = 0, Dod = 0;
            std::uint8_t Wart = 0;
            // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first; 17
            // writes 3 to 10 zeros and 18 writes 11 to 138.
            if (S == 16) {
                if (i == 0 || !Wez(2, Dod))
                    return false;
                Wart = Dl[i - 1];
                Powt = 3 + Dod;
            } else if (S == 17) {
                if (!Wez(3, Dod))
                    return false;
                Powt = 3 + Dod;
            } else {
                if (!Wez(7, Dod))
                    return false;
                Powt = 11 + Dod;
            }
            if (i + Powt > Razem)
                return false;
            std::fill(Dl + i, Dl + i + Powt, Wart);
            i += Powt;
        }
        // Symbol 256 ends the block; without a code for it the block could never finish.
        if (Dl[256] == 0)
            return false;
        TKod Lit, Odl;
        if (!Lit.Buduj(Dl, static_cast<int>(Hlit)))
            return false;
        // A block of literals only may have no distance codes at all.
        const bool SaOdleglosci = Odl.Buduj(Dl + Hlit, static_cast<int>(Hdist));
        return Symbole(Lit, Odl, SaOdleglosci);
    }

    // One peek holds at least 57 bits: a length code, its extra bits, a distance code and its
    // extra bits take at most 48. Bits past the end read as zeros and are caught by the checks
    // on the position.
    bool Symbole(const TKod &Lit, const TKod &Odl, bool SaOdleglosci = true)
    {
        static const std::uint8_t DodDl[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        const std::uint64_t Kres = std::uint64_t(fBajty) * 8;
        const std::uint16_t *TL = Lit.Tablica.data();
        const std::uint64_t ML = (std::uint64_t(1) << Lit.Bity) - 1;
        const std::uint16_t *TO = SaOdleglosci ? Odl.Tablica.data() : nullptr;
        const std::uint64_t MO = SaOdleglosci ? (std::uint64_t(1) << Odl.Bity) - 1 : 0;
        for (;;) {
            // Zero bits past the end could decode as literals without limit; this check stops
            // them.
            if (fPoz > Kres)
                return false;
            std::uint64_t V = Podglad();
            std::uint16_t E = TL[V & ML];
            int d = E & 15;
            if (d == 0)
                return false;
            fPoz += static_cast<std::uint64_t>(d);
            const int S = E >> 4;
            if (S < 256)
                continue;
            if (S == 256)
                break;
            if (S > 285 || !TO)
                return false;
            V >>= d;
            const int x = DodDl[S - 257];
            V >>= x;
            E = TO[V & MO];
            d = E & 15;
            const int D = E >> 4;
            if (d == 0 || D >= 30)
                return false;
            // Here d is the distance code's length, the length code's having been added above.
            // Distance symbols 0 and 1 carry no extra bits, 4 carries 1 and 29 carries 13.
            fPoz += static_cast<std::uint64_t>(x + d + (D < 2 ? 0 : (D >> 1) - 1));
        }
        return fPoz <= Kres;
    }

    const std::uint8_t *fDane;
    std::size_t fBajty;
    std::uint64_t fPoz = 0;
};

} // namespace

bool TStrumienDeflate::Kawalek(libdeflate_compressor *C, const std::uint8_t *We, std::size_t N, bool Ostatni,
                               bool Zapisany, std::vector<std::uint8_t> &Wy, std::size_t &Dlugosc)
{
    if (Zapisany) {
        Zapisane(We, N, Ostatni, Wy, Dlugosc);
        return true;
    }
    // The 8 spare bytes leave room for the up to 5 that DoKontynuacji appends.
    Wy.resize(libdeflate_deflate_compress_bound(C, N) + 8);
    Dlugosc = libdeflate_deflate_compress(C, We, N, Wy.data(), Wy.size());
    bool Dobrze = Dlugosc > 0;
    if (Dobrze && !Ostatni)
        Dobrze = DoKontynuacji(Wy, Dlugosc);
    // zlib starts again from We and overwrites Wy, so nothing of the failed attempt remains.
    return Dobrze || KompresujZlib(We, N, Ostatni, Wy, Dlugosc);
}

// Each block is a 5-byte header and up to 65535 bytes. The header fills whole bytes, so the piece
// must begin on a byte boundary in the joined stream. For N = 70000 there are two blocks, of 65535
// and 4465 bytes, 70010 in all.
void TStrumienDeflate::Zapisane(const std::uint8_t *We, std::size_t N, bool Ostatni,
                                std::vector<std::uint8_t> &Wy, std::size_t &Dlugosc)
{
    constexpr std::size_t BLOK = 65535;
    // At least one block even for no input, so that an empty last piece still closes the stream.
    const std::size_t Bloki = std::max<std::size_t>(1, (N + BLOK - 1) / BLOK);
    Wy.resize(N + 5 * Bloki);
    std::uint8_t *P = Wy.data();
    std::size_t Od = 0;
    for (std::size_t b = 0; b < Bloki; ++b) {
        const std::size_t Dl = std::min(BLOK, N - Od);
        *P++ = (Ostatni && b + 1 == Bloki) ? 1 : 0;
        *P++ = static_cast<std::uint8_t>(Dl);
        *P++ = static_cast<std::uint8_t>(Dl >> 8);
        *P++ = static_cast<std::uint8_t>(~Dl);
        *P++ = static_cast<std::uint8_t>(~Dl >> 8);
        if (Dl > 0) // an empty piece may come with no buffer at all
            std::memcpy(P, We + Od, Dl);
        P += Dl;
        Od += Dl;
    }
    Dlugosc = static_cast<std::size_t>(P - Wy.data());
}

// Turns a finished stream into one that another piece can follow. Returns false before changing
// anything if the blocks cannot be walked or do not end in the last byte.
bool TStrumienDeflate::DoKontynuacji(std::vector<std::uint8_t> &Dane, std::size_t &Dlugosc)
{
    std::uint64_t Naglowek = 0; // bit position of the last block's header
    std::uint64_t Koniec = 0;   // bit position just after the last block
    if (!TBloki(Dane.data(), Dlugosc).Przejdz(Naglowek, Koniec))
        return false;
    if (Naglowek >= Koniec || (Koniec + 7) / 8 != Dlugosc)
        return false;
    const unsigned Wolne = static_cast<unsigned>(Dlugosc * 8 - Koniec);
    // The lowest bit of a block header marks the last block; cleared, it makes a decoder go on to
    // the next piece.
    Dane[Naglowek / 8] &= static_cast<std::uint8_t>(~(1u << (Naglowek % 8)));
    if (Wolne == 0)
        return true;
    // The unused high bits become the start of the empty block's header and must be zero. With 5
    // free the mask is 0x07.
    Dane[Dlugosc - 1] &= static_cast<std::uint8_t>((1u << (8 - Wolne)) - 1);
    static const std::uint8_t Pusty[] = {0x00, 0x00, 0x00, 0xFF, 0xFF};
    // An empty stored block pads to a whole byte: three zero header bits, then 00 00 FF FF. With 3
    // or more free bits the header fits in the last byte and 4 bytes follow; with 1 or 2 it spills
    // over, so a further zero byte is needed.
    const std::size_t Dodatek = Wolne >= 3 ? 4 : 5;
    if (Dane.size() < Dlugosc + Dodatek)
        Dane.resize(Dlugosc + Dodatek);
    std::memcpy(Dane.data() + Dlugosc, Pusty + (5 - Dodatek), Dodatek);
    Dlugosc += Dodatek;
    return true;
}

bool TStrumienDeflate::KompresujZlib(const std::uint8_t *We, std::size_t N, bool Ostatni,
                                     std::vector<std::uint8_t> &Wy, std::size_t &Dlugosc)
{
    z_stream S{};
    // Negative window bits select raw Deflate, without zlib's header and checksum.
    if (deflateInit2(&S, POZIOM, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    Wy.resize(deflateBound(&S, N) + 16);
    S.next_in = const_cast<std::uint8_t *>(We);
    S.avail_in = static_cast<uInt>(N);
    S.next_out = Wy.data();
    S.avail_out = static_cast<uInt>(Wy.size());
    // A sync flush ends on a byte boundary with an empty stored block and no final mark, so this
    // output joins like that of DoKontynuacji.
    const int R = deflate(&S, Ostatni ? Z_FINISH : Z_SYNC_FLUSH);
    const bool Dobrze = Ostatni ? R == Z_STREAM_END : (R == Z_OK && S.avail_in == 0);
    Dlugosc = S.total_out;
    deflateEnd(&S);
    return Dobrze;
}

bool TStrumienDeflate::Nieskompresowalny(libdeflate_compressor *Szybki, const std::uint8_t *Probka,
                                         std::size_t N)
{
    std::vector<std::uint8_t> Wy(libdeflate_deflate_compress_bound(Szybki, N));
    const std::size_t M = libdeflate_deflate_compress(Szybki, Probka, N, Wy.data(), Wy.size());
    // True when the sample shrinks by 5% or less: of 1000 bytes, 950 counts as incompressible and
    // 949 does not. An empty sample gives true.
    return M == 0 || M * 100 >= N * 95;
}

// A failed initialisation is only remembered here; Kompresuj then returns false and the destructor
// skips deflateEnd.
TStrumienDeflate::TMaly::TMaly() : fZ(new z_stream_s{})
{
    fGotowy = deflateInit2(fZ, POZIOM, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

TStrumienDeflate::TMaly::~TMaly()
{
    if (fGotowy)
        deflateEnd(fZ);
    delete fZ;
}

// Resets the one zlib state instead of allocating it for each call, so an object serves one call
// at a time. Every result is a complete stream of its own.
bool TStrumienDeflate::TMaly::Kompresuj(const std::uint8_t *We, std::size_t N, std::vector<std::uint8_t> &Wy,
                                        std::size_t &Dlugosc)
{
    if (!fGotowy || deflateReset(fZ) != Z_OK)
        return false;
    Wy.resize(deflateBound(fZ, static_cast<uLong>(N)) + 16);
    fZ->next_in = const_cast<std::uint8_t *>(We);
    fZ->avail_in = static_cast<uInt>(N);
    fZ->next_out = Wy.data();
    fZ->avail_out = static_cast<uInt>(Wy.size());
    // The buffer is sized by deflateBound, so a single call should finish; any result but
    // Z_STREAM_END is a failure and Wy must not be used.
    const int R = deflate(fZ, Z_FINISH);
    Dlugosc = fZ->total_out;
    return R == Z_STREAM_END;
}
