#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct libdeflate_compressor;
struct z_stream_s;

// One entry's Deflate data made of pieces compressed on their own and written one after
// another: every piece but the last ends on a byte boundary with no final block, so the pieces
// stitched together are one valid raw Deflate stream.
class TStrumienDeflate
{
public:
    static constexpr int POZIOM = 6;

    // Piece `We` (`N` bytes) into `Wy`, `Dlugosc` bytes of it: as stored blocks when `Zapisany`,
    // otherwise deflated by `C` (zlib when libdeflate's stream cannot be continued). `Ostatni`
    // ends the stream. False when it could not be compressed.
    [[nodiscard]] static bool Kawalek(libdeflate_compressor *C, const std::uint8_t *We, std::size_t N,
                                      bool Ostatni, bool Zapisany, std::vector<std::uint8_t> &Wy,
                                      std::size_t &Dlugosc);

    // The piece as stored blocks; every piece before it ended on a byte boundary.
    static void Zapisane(const std::uint8_t *We, std::size_t N, bool Ostatni, std::vector<std::uint8_t> &Wy,
                         std::size_t &Dlugosc);

    // A complete raw Deflate stream (`Dlugosc` bytes of `Dane`) becomes one that the next piece
    // can continue: the final-block bit of its last block is cleared and an empty stored block
    // pads it to a byte boundary. False for anything but one well-formed stream.
    [[nodiscard]] static bool DoKontynuacji(std::vector<std::uint8_t> &Dane, std::size_t &Dlugosc);

    // zlib's raw Deflate of the piece, ended by a sync flush unless `Ostatni`.
    [[nodiscard]] static bool KompresujZlib(const std::uint8_t *We, std::size_t N, bool Ostatni,
                                            std::vector<std::uint8_t> &Wy, std::size_t &Dlugosc);

    // A sample whose bytes do not shrink (a photo, an archive) by the fast compressor `Szybki`:
    // its piece is stored, not deflated.
    [[nodiscard]] static bool Nieskompresowalny(libdeflate_compressor *Szybki, const std::uint8_t *Probka,
                                                std::size_t N);

    // Below this size a whole entry goes to zlib (TMaly): on such inputs its output at the same
    // level is smaller than libdeflate's (about 6% at 4 KiB, 2% at 16 KiB), which decides the
    // size of an archive of many small files; above it libdeflate's is smaller and faster.
    static constexpr std::size_t MALY = 32u << 10;

    // zlib's compressor kept for many small entries, each a complete raw Deflate stream.
    class TMaly
    {
    public:
        TMaly();
        ~TMaly();
        TMaly(const TMaly &) = delete;
        TMaly &operator=(const TMaly &) = delete;
        [[nodiscard]] bool Kompresuj(const std::uint8_t *We, std::size_t N, std::vector<std::uint8_t> &Wy,
                                     std::size_t &Dlugosc);

    private:
        z_stream_s *fZ;
        bool fGotowy = false;
    };
};
