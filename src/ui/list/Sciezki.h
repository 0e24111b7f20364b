#pragma once

#include <QString>

// Folder paths as the editor compares them: cleaned, made absolute, and compared by whole
// path components, so that /dane/Dokumenty_stare is not taken for a part of /dane/Dokumenty.
class TSciezki
{
public:
    // The path cleaned of "..", "." and repeated or trailing slashes; symbolic links are
    // resolved where the folder exists. Empty for an empty text.
    static QString Czysta(const QString &sciezka);
    // True when `cel` is the folder `zrodlo` itself or lies anywhere below it.
    static bool CelWZrodle(const QString &zrodlo, const QString &cel);
};
