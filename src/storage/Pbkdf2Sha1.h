#pragma once

#include <cstddef>

// PBKDF2 with HMAC-SHA1 (RFC 8018), as the WinZip AE scheme derives its keys. The same result as
// OpenSSL's PKCS5_PBKDF2_HMAC_SHA1 at about half the cost: the keyed inner and outer hash states
// are made once, and each of the rounds is two bare SHA-1 block transforms instead of a round
// trip through the HMAC interface. With a thousand rounds a key per archive entry, that cost is
// what many small files pay. Where the processor has SHA instructions, the result's 20-byte
// chains run side by side on them (a third of the cost); `Przenosnie` keeps to the
// portable path, so that tests can compare the two.
[[nodiscard]] bool Pbkdf2HmacSha1(const char *Haslo, std::size_t DlugoscHasla, const unsigned char *Sol,
                                  std::size_t DlugoscSoli, int Iteracje, unsigned char *Wynik,
                                  std::size_t DlugoscWyniku, bool Przenosnie = false);
