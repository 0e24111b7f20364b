#pragma once

#include <QString>

#include <functional>

class TLicznikPostepu;

// Folder copy and move: recursive, keeping modification times and permissions, symbolic
// links copied as links; file contents are copied in the kernel, on two threads. Each returns an empty text on success,
// else the error text naming the first path that failed.
class TOperacjePlikowe
{
public:
    // Copies folder `zrodlo` into the existing folder `doFolderu` (it arrives under its
    // own name). `przerwij`, when given and answering true, abandons the copy
    // between files.
    // `postep`, when given, gets the totals of a quick walk first, then the bytes and files
    // as they are copied.
    [[nodiscard]] static QString KopiujFolder(const QString &zrodlo, const QString &doFolderu,
                                              const std::function<bool()> &przerwij = {},
                                              TLicznikPostepu *postep = nullptr);
    // Moves folder `zrodlo` into the existing folder `doFolderu`: a rename on the same file
    // system; across file systems a copy, and only after the whole copy succeeded the
    // removal of the source.
    [[nodiscard]] static QString PrzeniesFolder(const QString &zrodlo, const QString &doFolderu,
                                                const std::function<bool()> &przerwij = {},
                                                TLicznikPostepu *postep = nullptr);
    // Creates one folder level (the parent must exist; an existing folder is a failure).
    [[nodiscard]] static QString UtworzFolder(const QString &folder);
    // Why the path cannot be created on this system (a name over 255 bytes, a path over
    // 4095), stated before the path so it survives a cut-off display; empty when it fits.
    [[nodiscard]] static QString ZaDlugaSciezka(const QString &sciezka);
    [[nodiscard]] static QString UsunPustyFolder(const QString &folder);
};
