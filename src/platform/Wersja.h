#pragma once

#include <QString>

#include <cstdint>

// The version compiled into the program ("major.minor" when SHORT, else all four parts).
QString __Wersja(bool SHORT);
// The four parts of the program's version; all 0 when the file S does not exist.
void GetBuildInfo(const QString &S, std::uint16_t &V1, std::uint16_t &V2, std::uint16_t &V3,
                  std::uint16_t &V4);
