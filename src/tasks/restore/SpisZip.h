#pragma once

#include "tasks/restore/WpisKopii.h"

#include <functional>
#include <string>

// Reads a ZIP archive's central directory entry by entry, without holding it: a backup of a
// million files is listed and searched in a fraction of what a library that keeps every
// entry needs. Understands ZIP64, the extended timestamp (0x5455), the Unix owner (0x7875),
// the program's own file state (0x5A54, nanosecond times), Unix modes and DOS attributes.
class TSpisZip
{
public:
    // Calls `Wpis` for every entry in order until it returns false. Returns the error text
    // (not a ZIP archive, cut short, damaged), empty on success.
    [[nodiscard]] static std::string Czytaj(const std::string &Archiwum,
                                            const std::function<bool(const TWpisKopii &)> &Wpis);
    // Only the number of entries and the files' total size, from the same reading.
    [[nodiscard]] static std::string Policz(const std::string &Archiwum, std::uint64_t &Pliki,
                                            std::uint64_t &Bajty);
};
