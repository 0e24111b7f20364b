#include "storage/Pbkdf2Sha1.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

// RFC 6070's vectors, and OpenSSL's own PBKDF2 for every length of password (across the
// 64-byte block, where the key is hashed first), salt and output the AE scheme and others use
// (one to four chains, so an odd one out of the pairs the SHA instructions run), on the fast
// path where the processor has one and on the portable one.
class Pbkdf2 : public ::testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(Paths, Pbkdf2, ::testing::Values(false, true),
                         [](const auto &I) { return I.param ? "Portable" : "Fastest"; });

TEST_P(Pbkdf2, TheSameAsTheStandardAndOpenSsl)
{
    const bool Przenosnie = GetParam();
    const struct
    {
        const char *Haslo, *Sol;
        int Iteracje;
        const char *Wynik;
    } Rfc[] = {{"password", "salt", 1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
               {"password", "salt", 2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
               {"password", "salt", 4096, "4b007901b765489abead49d926f721d065a429c1"}};
    for (const auto &R : Rfc) {
        unsigned char W[20];
        ASSERT_TRUE(Pbkdf2HmacSha1(R.Haslo, std::strlen(R.Haslo),
                                   reinterpret_cast<const unsigned char *>(R.Sol), std::strlen(R.Sol),
                                   R.Iteracje, W, sizeof W, Przenosnie));
        std::string Hex;
        for (unsigned char C : W) {
            Hex += "0123456789abcdef"[C >> 4];
            Hex += "0123456789abcdef"[C & 15];
        }
        EXPECT_EQ(Hex, R.Wynik) << R.Iteracje;
    }
    const unsigned char Sol[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    for (const std::size_t DlHasla : {0u, 1u, 13u, 63u, 64u, 65u, 200u})
        for (const std::size_t DlSoli : {8u, 12u, 16u})
            for (const std::size_t DlWyniku : {20u, 34u, 50u, 66u, 100u}) {
                const std::string Haslo(DlHasla, 'h');
                std::vector<unsigned char> Nasz(DlWyniku), Wzor(DlWyniku);
                ASSERT_TRUE(Pbkdf2HmacSha1(Haslo.data(), Haslo.size(), Sol, DlSoli, 1000, Nasz.data(),
                                           DlWyniku, Przenosnie));
                ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(Haslo.data(), int(Haslo.size()), Sol, int(DlSoli), 1000,
                                                 int(DlWyniku), Wzor.data()),
                          1);
                EXPECT_EQ(Nasz, Wzor) << DlHasla << " " << DlSoli << " " << DlWyniku;
            }
}
