// The bare block transform is kept by OpenSSL 3 for code written against 1.1.
#define OPENSSL_API_COMPAT 0x10100000L

#include "storage/Pbkdf2Sha1.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#include <immintrin.h>
#define TORMELIN_SHA_NI 1
#endif

namespace {

void Be32(unsigned char *P, std::uint32_t V)
{
    P[0] = static_cast<unsigned char>(V >> 24);
    P[1] = static_cast<unsigned char>(V >> 16);
    P[2] = static_cast<unsigned char>(V >> 8);
    P[3] = static_cast<unsigned char>(V);
}

// One block transform from the keyed state `Stan` over B (the last digest after the 64-byte
// pad), its digest written back over the start of B.
void Blok(SHA_CTX &C, const SHA_CTX &Stan, unsigned char (&B)[SHA_CBLOCK])
{
    C.h0 = Stan.h0;
    C.h1 = Stan.h1;
    C.h2 = Stan.h2;
    C.h3 = Stan.h3;
    C.h4 = Stan.h4;
    SHA1_Transform(&C, B);
    Be32(B, C.h0);
    Be32(B + 4, C.h1);
    Be32(B + 8, C.h2);
    Be32(B + 12, C.h3);
    Be32(B + 16, C.h4);
}

#ifdef TORMELIN_SHA_NI

// The rounds with the processor's SHA instructions, all chains of a key at a time: one chain
// waits on the latency of each four-round step, four fill the gaps. The loops over the chains
// are unrolled so that their arrays live in registers (GCC's -O2 keeps them in memory from
// three chains on). A chain's state is the SHA-NI layout, A..D in one register and E in the top
// lane of another; as big-endian words that is also the 20-byte message of the next block, so
// the rounds never turn bytes around.
#define TORMELIN_NI __attribute__((target("sha,sse4.1,ssse3"), always_inline)) inline

bool MaInstrukcjeSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
}

struct TLancuch
{
    __m128i Abcd, E;
};

// Four rounds of the block for every chain; the message words of group J are made from the
// four groups before it in the ring W.
template <int J, int L>
TORMELIN_NI void Grupa(TLancuch (&S)[L], __m128i (&Pop)[L], __m128i (&W)[L][4])
{
#pragma GCC unroll 4
    for (int l = 0; l < L; ++l) {
        if constexpr (J >= 4)
            W[l][J % 4] = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(W[l][J % 4], W[l][(J + 1) % 4]), W[l][(J + 2) % 4]),
                W[l][(J + 3) % 4]);
        const __m128i X = J == 0 ? _mm_add_epi32(S[l].E, W[l][0]) : _mm_sha1nexte_epu32(Pop[l], W[l][J % 4]);
        Pop[l] = S[l].Abcd;
        S[l].Abcd = _mm_sha1rnds4_epu32(S[l].Abcd, X, J / 5);
    }
}

template <int L, int... J>
TORMELIN_NI void Grupy(TLancuch (&S)[L], __m128i (&Pop)[L], __m128i (&W)[L][4],
                       std::integer_sequence<int, J...>)
{
    (Grupa<J, L>(S, Pop, W), ...);
}

// One block from the keyed state `Stan` over each chain's last digest (20 bytes padded as SHA-1
// pads 84), the new digest replacing it.
template <int L>
TORMELIN_NI void BlokNi(const TLancuch &Stan, TLancuch (&U)[L])
{
    const __m128i Dopelnienie = _mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0);
    const __m128i Dlugosc = _mm_set_epi32(0, 0, 0, 84 * 8);
    __m128i W[L][4], Pop[L];
    TLancuch S[L];
#pragma GCC unroll 4
    for (int l = 0; l < L; ++l) {
        W[l][0] = U[l].Abcd;
        W[l][1] = _mm_or_si128(U[l].E, Dopelnienie);
        W[l][2] = _mm_setzero_si128();
        W[l][3] = Dlugosc;
        S[l] = Stan;
    }
    Grupy<L>(S, Pop, W, std::make_integer_sequence<int, 20>());
#pragma GCC unroll 4
    for (int l = 0; l < L; ++l) {
        U[l].E = _mm_sha1nexte_epu32(Pop[l], Stan.E);
        U[l].Abcd = _mm_add_epi32(S[l].Abcd, Stan.Abcd);
    }
}

TORMELIN_NI TLancuch StanNi(const SHA_CTX &C)
{
    return {_mm_set_epi32(static_cast<int>(C.h0), static_cast<int>(C.h1), static_cast<int>(C.h2),
                          static_cast<int>(C.h3)),
            _mm_set_epi32(static_cast<int>(C.h4), 0, 0, 0)};
}

TORMELIN_NI __m128i Odwrocenie()
{
    return _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
}

// Rounds 2 to `Iteracje` of L chains whose first digests are in U, each XOR-sum written back.
template <int L>
__attribute__((target("sha,sse4.1,ssse3"))) void RundyNi(const SHA_CTX &Wew, const SHA_CTX &Zew,
                                                         unsigned char *const *U, int Iteracje)
{
    const TLancuch SW = StanNi(Wew), SZ = StanNi(Zew);
    TLancuch B[L], T[L];
#pragma GCC unroll 4
    for (int l = 0; l < L; ++l) {
        B[l].Abcd = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(U[l])), Odwrocenie());
        std::uint32_t e;
        std::memcpy(&e, U[l] + 16, 4);
        B[l].E = _mm_set_epi32(static_cast<int>(__builtin_bswap32(e)), 0, 0, 0);
        T[l] = B[l];
    }
    for (int i = 1; i < Iteracje; ++i) {
        BlokNi<L>(SW, B);
        BlokNi<L>(SZ, B);
#pragma GCC unroll 4
        for (int l = 0; l < L; ++l) {
            T[l].Abcd = _mm_xor_si128(T[l].Abcd, B[l].Abcd);
            T[l].E = _mm_xor_si128(T[l].E, B[l].E);
        }
    }
#pragma GCC unroll 4
    for (int l = 0; l < L; ++l) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(U[l]), _mm_shuffle_epi8(T[l].Abcd, Odwrocenie()));
        Be32(U[l] + 16, static_cast<std::uint32_t>(_mm_extract_epi32(T[l].E, 3)));
    }
    const TLancuch Zero = {_mm_setzero_si128(), _mm_setzero_si128()};
#pragma GCC unroll 4
    for (int l = 0; l < L; ++l)
        B[l] = T[l] = Zero;
}

#endif

// Rounds 2 to `Iteracje` of one chain through OpenSSL's block transform.
void Rundy(const SHA_CTX &Wew, const SHA_CTX &Zew, unsigned char *U, int Iteracje)
{
    unsigned char B[SHA_CBLOCK] = {};
    B[SHA_DIGEST_LENGTH] = 0x80;
    B[SHA_CBLOCK - 2] = static_cast<unsigned char>((84 * 8) >> 8);
    B[SHA_CBLOCK - 1] = static_cast<unsigned char>(84 * 8);
    unsigned char T[SHA_DIGEST_LENGTH];
    std::memcpy(T, U, sizeof T);
    std::memcpy(B, U, sizeof T);
    SHA_CTX C;
    for (int i = 1; i < Iteracje; ++i) {
        Blok(C, Wew, B);
        Blok(C, Zew, B);
        for (std::size_t j = 0; j < sizeof T; ++j)
            T[j] ^= B[j];
    }
    std::memcpy(U, T, sizeof T);
    OPENSSL_cleanse(&C, sizeof C);
    OPENSSL_cleanse(B, sizeof B);
    OPENSSL_cleanse(T, sizeof T);
}

} // namespace

bool Pbkdf2HmacSha1(const char *Haslo, std::size_t DlugoscHasla, const unsigned char *Sol,
                    std::size_t DlugoscSoli, int Iteracje, unsigned char *Wynik, std::size_t DlugoscWyniku,
                    bool Przenosnie)
{
    if (Iteracje < 1 || (DlugoscHasla > 0 && !Haslo))
        return false;
    unsigned char Klucz[SHA_CBLOCK] = {};
    if (DlugoscHasla > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char *>(Haslo), DlugoscHasla, Klucz);
    else if (DlugoscHasla > 0)
        std::memcpy(Klucz, Haslo, DlugoscHasla);
    unsigned char Pad[SHA_CBLOCK];
    SHA_CTX Wew, Zew;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        Pad[i] = Klucz[i] ^ 0x36;
    bool Ok = SHA1_Init(&Wew) == 1 && SHA1_Update(&Wew, Pad, sizeof Pad) == 1;
    for (int i = 0; i < SHA_CBLOCK; ++i)
        Pad[i] = Klucz[i] ^ 0x5c;
    Ok = Ok && SHA1_Init(&Zew) == 1 && SHA1_Update(&Zew, Pad, sizeof Pad) == 1;
    // Each 20-byte block of the result is a chain of its own; the first round of each hashes
    // the salt and the block's number.
    constexpr std::size_t NAJWIECEJ = 4; // the AE scheme's 66 bytes
    unsigned char U[NAJWIECEJ][SHA_DIGEST_LENGTH];
    for (std::size_t Od = 0, Nr = 1; Ok && Od < DlugoscWyniku; Od += NAJWIECEJ * SHA_DIGEST_LENGTH) {
        std::size_t N = 0;
        for (; Ok && N < NAJWIECEJ && Od + N * SHA_DIGEST_LENGTH < DlugoscWyniku; ++N, ++Nr) {
            unsigned char Licznik[4];
            Be32(Licznik, static_cast<std::uint32_t>(Nr));
            SHA_CTX C = Wew;
            Ok = SHA1_Update(&C, Sol, DlugoscSoli) == 1 && SHA1_Update(&C, Licznik, 4) == 1
                 && SHA1_Final(U[N], &C) == 1;
            C = Zew;
            Ok = Ok && SHA1_Update(&C, U[N], SHA_DIGEST_LENGTH) == 1 && SHA1_Final(U[N], &C) == 1;
            OPENSSL_cleanse(&C, sizeof C);
        }
        if (!Ok)
            break;
        std::size_t i = 0;
#ifdef TORMELIN_SHA_NI
        static const bool Ni = MaInstrukcjeSha();
        if (Ni && !Przenosnie) {
            unsigned char *const L[NAJWIECEJ] = {U[0], U[1], U[2], U[3]};
            switch (N) {
            case 4:
                RundyNi<4>(Wew, Zew, L, Iteracje);
                break;
            case 3:
                RundyNi<3>(Wew, Zew, L, Iteracje);
                break;
            case 2:
                RundyNi<2>(Wew, Zew, L, Iteracje);
                break;
            default:
                RundyNi<1>(Wew, Zew, L, Iteracje);
            }
            i = N;
        }
#endif
        for (; i < N; ++i)
            Rundy(Wew, Zew, U[i], Iteracje);
        for (i = 0; i < N; ++i) {
            const std::size_t Poczatek = Od + i * SHA_DIGEST_LENGTH;
            const std::size_t Ile = std::min<std::size_t>(DlugoscWyniku - Poczatek, SHA_DIGEST_LENGTH);
            std::memcpy(Wynik + Poczatek, U[i], Ile);
        }
    }
    OPENSSL_cleanse(Klucz, sizeof Klucz);
    OPENSSL_cleanse(Pad, sizeof Pad);
    OPENSSL_cleanse(U, sizeof U);
    OPENSSL_cleanse(&Wew, sizeof Wew);
    OPENSSL_cleanse(&Zew, sizeof Zew);
    return Ok;
}
